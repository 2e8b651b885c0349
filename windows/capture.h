// Console capture: while armed, every character DOS writes to the console
// (interrupt 29h) goes into a window through the teletype instead.
#pragma once
#include <stdint.h>
#include "types.h"

// The window that receives captured output; -1 until the first start.
extern int16_t g_capture_window;
// The interrupt 29h vector found when the capture was armed; 0:0 while
// not armed.
extern FarPtr g_capture_prev;

// Sets the target window; arms the capture unless it is armed already.
void capture_start(int16_t window);
// Puts the vector found at arming back. Harmless when not armed.
void capture_stop();

// One character handed over by the interrupt 29h entry: AL holds it, AH
// is whatever DOS left there. Nothing is reported: a character for a
// hidden or invalid window is dropped.
ASM_CALL void capture_char(uint16_t ax);
