// Arming and disarming the console capture, finding out whether DOS calls
// interrupt 29h, and the capture's work for one interrupt 29h character
// and for one int 21h call (the entry routines around them save registers
// and switch to the capture stack). The int 21h half decides what is
// console output and writes it into the target window; it reads the
// caller's text from far memory and calls no DOS service.
#include "windows/capture.h"
#include "windows/teletype.h"
#include "screen/screen.h"
#include "platform/files.h"
#include "platform/farmem.h"
#include "platform/process.h"
#include "platform/upcalls.h"

namespace {
const uint8_t CONSOLE_OUTPUT_VECTOR = 0x29;
const uint8_t DOS_VECTOR = 0x21;
const uint8_t CH_RETURN = 0x0D;

// While the probe's carriage return is on its way, interrupt 29h only
// notes that it was called.
enum Probe : uint8_t { PROBE_OFF, PROBE_WAITING, PROBE_SEEN };
volatile Probe g_probe = PROBE_OFF;

// One carriage return through DOS to the console while interrupt 29h is
// ours: to CON, as standard output may be redirected to a file. Where DOS
// writes it to the screen itself it moves only the cursor, which is put
// back. Without a handle for CON the answer is no: the int 21h hook takes
// only what goes to the console, so it shows nothing twice either way.
bool dos_calls_console_output_vector() {
    int16_t console = dos_open("CON", OPEN_WRITE);
    if (console < 0) return false;
    const char ret = CH_RETURN;
    g_probe = PROBE_WAITING;
    scr_save_cursor();
    dos_write(console, &ret, 1);
    scr_restore_cursor();
    bool seen = g_probe == PROBE_SEEN;
    g_probe = PROBE_OFF;
    dos_close(console);
    return seen;
}

// A hook of ours left in the chain by an earlier run still holds its
// chain: hooking again would make it chain to itself.
void take_dos_console_calls() {
    if (!far_is_null(capture_dos_chain())) return;
    g_capture_dos_prev = dos_get_vector(DOS_VECTOR);
    set_capture_dos_chain(g_capture_dos_prev);
    dos_set_vector(DOS_VECTOR, entry_routine(ENTRY_CAPTURE_DOS));
}

void release_dos_console_calls() {
    if (far_is_null(g_capture_dos_prev)) return;
    if (far_equal(dos_get_vector(DOS_VECTOR), entry_routine(ENTRY_CAPTURE_DOS))) {
        dos_set_vector(DOS_VECTOR, g_capture_dos_prev);
        set_capture_dos_chain(FarPtr{0, 0});
    }
    g_capture_dos_prev.off = 0;
    g_capture_dos_prev.seg = 0;
}
}  // namespace

int16_t g_capture_window = -1;
FarPtr g_capture_prev = {0, 0};
FarPtr g_capture_dos_prev = {0, 0};

void capture_reset() {
    g_capture_window = -1;
    g_capture_prev = FarPtr{0, 0};
    g_capture_dos_prev = FarPtr{0, 0};
    g_probe = PROBE_OFF;
}

void capture_start(int16_t window) {
    g_capture_window = window;
    if (!far_is_null(g_capture_prev)) return;
    g_capture_prev = dos_get_vector(CONSOLE_OUTPUT_VECTOR);
    dos_set_vector(CONSOLE_OUTPUT_VECTOR, entry_routine(ENTRY_CAPTURE));
    if (!dos_calls_console_output_vector()) take_dos_console_calls();
}

void capture_stop() {
    if (far_is_null(g_capture_prev)) return;
    release_dos_console_calls();
    dos_set_vector(CONSOLE_OUTPUT_VECTOR, g_capture_prev);
    g_capture_prev.off = 0;
    g_capture_prev.seg = 0;
}

ASM_CALL void capture_char(uint16_t ax) {
    if (g_probe != PROBE_OFF) {
        g_probe = PROBE_SEEN;
        return;
    }
    win_putc(g_capture_window, (int16_t)ax);
}

// ---- one int 21h call, on a DOS that does not call interrupt 29h ----------------

namespace {
const uint8_t FN_PUT_CHAR = 0x02;
const uint8_t FN_DIRECT_CONSOLE = 0x06;
const uint8_t FN_PUT_STRING = 0x09;
const uint8_t FN_WRITE_HANDLE = 0x40;
const uint8_t DIRECT_CONSOLE_INPUT = 0xFF;   // 06h with DL = FFh reads a key
const uint8_t STRING_END = '$';
// IOCTL 4400h: bit 7 a character device, bit 1 the console output device
// (for a file the low bits are its drive, so bit 1 alone says nothing).
const uint16_t DEVICE_CONSOLE_OUTPUT = 0x0082;

void put(uint8_t ch) { win_putc(g_capture_window, ch); }

int32_t with_al(uint16_t ax, uint8_t al) { return (int32_t)((ax & 0xFF00) | al); }
}  // namespace

ASM_CALL int32_t capture_dos_call(uint16_t ax, uint16_t cx, uint16_t dx, uint16_t ds,
                                  uint16_t device_info) {
    if (far_is_null(g_capture_dos_prev)) return CAPTURE_DOS_PASS;
    if ((device_info & DEVICE_CONSOLE_OUTPUT) != DEVICE_CONSOLE_OUTPUT) return CAPTURE_DOS_PASS;
    uint8_t dl = (uint8_t)dx;
    uint8_t function = (uint8_t)(ax >> 8);
    switch (function) {
    case FN_DIRECT_CONSOLE:
        if (dl == DIRECT_CONSOLE_INPUT) return CAPTURE_DOS_PASS;
        [[fallthrough]];
    case FN_PUT_CHAR:
        put(dl);
        return with_al(ax, dl);
    case FN_PUT_STRING:
    case FN_WRITE_HANDLE: {
        // 09h: up to the '$'; a text without one ends where the segment
        // does. 40h: CX bytes.
        bool to_dollar = function == FN_PUT_STRING;
        uint16_t count = to_dollar ? 0xFFFF : cx;
        for (uint16_t i = 0; i < count; i++) {
            uint8_t ch = far_peek8(ds, (uint16_t)(dx + i));
            if (to_dollar && ch == STRING_END) break;
            put(ch);
        }
        return to_dollar ? with_al(ax, STRING_END) : cx;
    }
    default:
        return CAPTURE_DOS_PASS;
    }
}
