// The simulated DOS's output functions as a program calls them: int 21h
// 02h, 06h and 09h (to standard output, handle 1), 40h, and IOCTL 4400h,
// through the int 21h vector.
// When the vector is our capture's DOS entry, the entry is modelled by a
// direct call: the four output functions go to capture_dos_call (with the
// handle's device word for 40h) and DOS serves whatever it passes on.
#include "platform/sim/dos_state.h"
#include "platform/farmem.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/sim/sim.h"
#include "platform/upcalls.h"
#include <stdio.h>
#include <stdlib.h>

namespace {
const uint8_t FN_PUT_CHAR = 0x02;
const uint8_t FN_DIRECT_CONSOLE = 0x06;
const uint8_t FN_PUT_STRING = 0x09;   // 02h, 06h and 09h write to STANDARD_OUTPUT
const uint8_t FN_WRITE_HANDLE = 0x40;
const uint8_t FN_IOCTL = 0x44;
const uint16_t ERROR_BAD_HANDLE = 6;
const uint16_t ERROR_ACCESS_DENIED = 5;

FarPtr g_chain = {0, 0};

uint8_t function_of(const SimRegs& r) { return (uint8_t)(r.ax >> 8); }

void set_al(SimRegs& r, uint8_t al) { r.ax = (uint16_t)((r.ax & 0xFF00) | al); }

void fail(SimRegs& r, uint16_t error) {
    r.ax = error;
    r.carry = true;
}

// DOS itself.
void dos_serve(SimRegs& r) {
    uint8_t dl = (uint8_t)r.dx;
    switch (function_of(r)) {
    case FN_PUT_CHAR:
        dos_write(STANDARD_OUTPUT, &dl, 1);
        set_al(r, dl);
        return;
    case FN_DIRECT_CONSOLE:
        if (dl == 0xFF) {   // a key read: none waits
            set_al(r, 0);
            return;
        }
        dos_write(STANDARD_OUTPUT, &dl, 1);
        set_al(r, dl);
        return;
    case FN_PUT_STRING:
        for (uint16_t off = r.dx, left = 0xFFFF; left != 0 && far_peek8(r.ds, off) != '$'; off++, left--) {
            uint8_t ch = far_peek8(r.ds, off);
            dos_write(STANDARD_OUTPUT, &ch, 1);
        }
        set_al(r, '$');
        return;
    case FN_WRITE_HANDLE: {
        if (handle_device_info((int16_t)r.bx) < 0) return fail(r, ERROR_BAD_HANDLE);
        int32_t written = dos_write_far((int16_t)r.bx, r.ds, r.dx, r.cx);
        if (written < 0) return fail(r, ERROR_ACCESS_DENIED);
        r.ax = (uint16_t)written;
        r.carry = false;
        return;
    }
    case FN_IOCTL:
        if ((uint8_t)r.ax == 0x00) {
            int32_t info = handle_device_info((int16_t)r.bx);
            if (info < 0) return fail(r, ERROR_BAD_HANDLE);
            r.dx = (uint16_t)info;
            r.carry = false;
            return;
        }
        break;
    }
    fprintf(stderr, "sim: int 21h AX=%04X is not modelled\n", (unsigned)r.ax);
    abort();
}

// The entry: the four output functions are candidates, with the device
// word of the handle they write to; the rest, and what capture_dos_call
// passes on, reach DOS untouched.
bool capture_entry_takes(SimRegs& r) {
    FarPtr vector = dos_get_vector(0x21), ours = entry_routine(ENTRY_CAPTURE_DOS);
    if (vector.seg != ours.seg || vector.off != ours.off) return false;
    uint8_t fn = function_of(r);
    if (fn != FN_PUT_CHAR && fn != FN_DIRECT_CONSOLE && fn != FN_PUT_STRING && fn != FN_WRITE_HANDLE)
        return false;
    int32_t info = handle_device_info(fn == FN_WRITE_HANDLE ? (int16_t)r.bx : STANDARD_OUTPUT);
    uint16_t device = info >= 0 ? (uint16_t)info : 0;
    int32_t answer = capture_dos_call(r.ax, r.cx, r.dx, r.ds, device);
    if (answer < 0) return false;
    r.ax = (uint16_t)answer;
    if (fn == FN_WRITE_HANDLE) r.carry = false;
    return true;
}
}  // namespace

void sim_reset_console_calls() { g_chain = {0, 0}; }

void sim_int21(SimRegs& r) {
    if (!capture_entry_takes(r)) dos_serve(r);
}

void sim_child_print(const char* text) {
    for (const char* p = text; *p != 0; p++) {
        SimRegs r = {(uint16_t)(FN_PUT_CHAR << 8), 0, 0, (uint8_t)*p, 0, false};
        sim_int21(r);
    }
}

FarPtr capture_dos_chain() { return g_chain; }
void set_capture_dos_chain(FarPtr previous) { g_chain = previous; }
