// Teletype output into a window: characters flow along the inner area
// (inside the frame, if any), wrap at its right edge and scroll it when
// they pass the bottom. The window's cur_col/cur_row hold the position.
#pragma once
#include <stdint.h>

// Only the low byte of ch counts. 07h does nothing; 08h moves left (not
// past column 0) without erasing; 0Dh returns to column 0; 0Ah moves down
// a row; every other code is put on screen as its glyph, keeping the
// cell's attribute. The screen alone is written: a row exposed by
// scrolling comes back from the window's cell image. The hardware cursor
// is left on the new position.
// WIN_OK, or WIN_BAD_HANDLE, or WIN_NOT_SHOWN (windows/window.h).
int16_t win_putc(int16_t window, int16_t ch);
