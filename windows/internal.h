// Helpers shared by the window library's files.
#pragma once
#include "windows/window.h"

// The slot of a valid handle (in range and in use), or null.
Window* win_slot(int16_t handle);

// The snow guard: with g_snow_check set, wait for the retrace and blank the
// display before a screen update, and switch it on again afterwards.
// Without the switch neither touches a port.
void win_guard_on();
void win_guard_off();
