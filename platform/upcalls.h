// The calls that go up. Calls go downwards everywhere else; these four are
// the exception: DOS enters platform/dos's interrupt entry routines
// (entries.S), which call the C++ halves that live above the platform, in
// driver/traps.cpp and windows/capture.cpp. platform/sim calls the same
// functions where the real machine would enter its entry routine. Both
// backends and the implementations include this header, so a signature is
// written once.
//
// The answers are read by the assembler as well, hence macros; the rest is
// C++ alone.
#pragma once

// What critical_error_handler answers: one of DOS's four (AL when the int
// 24h handler returns to DOS) or our own, straight back to the program.
#define CRIT_IGNORE 0
#define CRIT_RETRY  1
#define CRIT_ABORT  2
#define CRIT_FAIL   3    // DOS fails the call
#define CRIT_RETURN (-1) // to the program, after its int 21h, with its failure value

// capture_dos_call's answer for a call it does not take: the entry hands it
// to DOS (any negative answer does).
#define CAPTURE_DOS_PASS (-1)

#ifndef __ASSEMBLER__
#include <stdint.h>
#include "platform/types.h"

// int 23h, Ctrl-Break (driver/traps.cpp). Nonzero: carry on as if no break
// had been typed.
ASM_CALL int16_t break_handler();

// int 24h, a critical error (driver/traps.cpp): error_code is DI's low byte,
// error_flags AX (AH the error's class and the actions allowed, AL the
// drive), the device header at device_seg:device_off. A CRIT_* answer.
ASM_CALL int16_t critical_error_handler(uint16_t error_code, uint16_t error_flags,
                                        uint16_t device_seg, uint16_t device_off);

// Error flags (AX at int 24h): AH bit 3, Fail is allowed.
constexpr uint16_t CRIT_FLAG_FAIL_ALLOWED = 0x0800;

// int 29h, one character of console output (windows/capture.cpp): AL holds
// it, AH is whatever DOS left there. Nothing is reported: a character for a
// hidden or invalid window is dropped.
ASM_CALL void capture_char(uint16_t ax);

// int 21h, one call of an output function (windows/capture.cpp), handed
// over with the caller's AX, CX, DX and DS; `device_info` is the IOCTL
// 4400h word of the handle the call writes to (BX for 40h, standard output,
// handle 1, for 02h, 06h and 09h; 0 when the IOCTL failed). Takes 02h, 06h
// with DL other than FFh, 09h and 40h when that handle has bits 7 (a
// device) and 1 (console output) set, writing into the capture's window,
// and returns the AX DOS would return (02h and 06h: AL = DL; 09h: AL = 24h;
// 40h: AX = CX, carry cleared by the entry). Anything else, output
// redirected to a file or NUL included: CAPTURE_DOS_PASS.
ASM_CALL int32_t capture_dos_call(uint16_t ax, uint16_t cx, uint16_t dx, uint16_t ds,
                                  uint16_t device_info);

// The installer's main (driver/main.cpp), renamed so in the host build,
// where the simulated PC calls it to run the installer (sim_run_main).
int installer_main(int argc, char** argv);
#endif
