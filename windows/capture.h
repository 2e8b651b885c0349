// Console capture: while armed, every character DOS writes to the console
// goes into a window through the teletype instead. DOS hands console output
// to interrupt 29h, which the capture hooks; a DOS that does not (found out
// when arming) gets interrupt 21h hooked as well, and the capture takes the
// console output functions there.
#pragma once
#include <stdint.h>
#include "types.h"

// The window that receives captured output; -1 until the first start.
extern int16_t g_capture_window;
// The interrupt 29h vector found when the capture was armed; 0:0 while
// not armed.
extern FarPtr g_capture_prev;
// The interrupt 21h vector found when the capture hooked it; 0:0 while
// interrupt 21h is not taken (not armed, or DOS calls interrupt 29h).
extern FarPtr g_capture_dos_prev;

// Sets the target window; arms the capture unless it is armed already.
// Arming hooks interrupt 29h, then writes one carriage return through DOS
// to the console device CON (the cursor saved and restored around it):
// when interrupt 29h did not see it, or CON could not be opened,
// interrupt 21h is hooked too.
void capture_start(int16_t window);
// Puts the vectors found at arming back: interrupt 21h only while it is
// still ours (one hooked over it stays, and ours then passes every call
// on). Harmless when not armed.
void capture_stop();

// Disarmed, as a program starts: for a second run in one process (the
// simulated PC, the host tests). Restores no vector; the DOS program never
// calls it.
void capture_reset();

// One character handed over by the interrupt 29h entry: AL holds it, AH
// is whatever DOS left there. Nothing is reported: a character for a
// hidden or invalid window is dropped.
ASM_CALL void capture_char(uint16_t ax);

// One int 21h call of an output function, handed over by the interrupt
// 21h entry with the caller's AX, CX, DX and DS; `device_info` is the
// IOCTL 4400h word of the handle the call writes to (BX for 40h, standard
// output, handle 1, for 02h, 06h and 09h; 0 when the IOCTL failed). Takes
// 02h, 06h with DL other than FFh, 09h and 40h when that handle has bits
// 7 (a device) and 1 (console output) set, writing into the target window,
// and returns the AX DOS would return (02h and 06h: AL = DL; 09h: AL =
// 24h; 40h: AX = CX, carry cleared by the entry). Anything else, output
// redirected to a file or NUL included: CAPTURE_DOS_PASS, and the entry
// hands the call to DOS.
const int32_t CAPTURE_DOS_PASS = -1;
ASM_CALL int32_t capture_dos_call(uint16_t ax, uint16_t cx, uint16_t dx, uint16_t ds,
                                  uint16_t device_info);
