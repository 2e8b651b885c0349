// Console capture: while armed, every character DOS writes to the console
// goes into a window through the teletype instead. DOS hands console output
// to interrupt 29h, which the capture hooks; a DOS that does not (found out
// when arming) gets interrupt 21h hooked as well, and the capture takes the
// console output functions there.
#pragma once
#include <stdint.h>
#include "platform/types.h"
#include "platform/upcalls.h"   // capture_char and capture_dos_call, the entries' halves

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
