// The installer's screen layout: the shaded background, the title bar,
// the status and error boxes (driver/boxes.h) and the payload's output
// window, all created once at start-up.
#pragma once
#include <stdint.h>

extern int16_t g_title_win;    // (T + 4) x 3 title bar, T the title's length
extern int16_t g_output_win;   // 74 x 7, the payload's console output

// Creates the title bar, the status box, the error box and the output
// window (all hidden) and writes their fixed texts. When any of them cannot
// be created, the console fatal exit is taken with MSG_OUT_OF_MEMORY.
void create_installer_windows();

// `caption` in attr, centred in the top row of a window `width` wide.
void write_caption(int16_t window, int16_t width, uint8_t attr, const char* caption);

// The shaded background on every screen row.
void paint_background();
// Blanks the screen to spaces in the attribute found under the cursor at
// start (blink cleared) and puts the cursor in the top-left corner.
void clear_screen();

// No title bar or output window yet, as a program starts: for a second run
// in one process (the simulated PC, the host tests); the DOS program never
// calls it.
void screens_reset();
