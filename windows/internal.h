// Helpers shared by the window library's files.
#pragma once
#include "windows/window.h"

// The slot of a valid handle (in range and in use), or null.
Window* win_slot(int16_t handle);

// The screen halves of win_put_char and win_refresh_row, for a window
// already known to be shown (the teletype).
void win_screen_char(const Window& w, int16_t col, int16_t row, uint8_t ch);
void win_screen_row(const Window& w, int16_t row);

// The snow guard: with g_snow_check set, wait for the retrace and blank the
// display before a screen update, and switch it on again afterwards.
// Without the switch neither touches a port.
void win_guard_on();
void win_guard_off();
