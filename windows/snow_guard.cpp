// The window library's snow guard around screen updates.
#include "windows/internal.h"

void win_guard_on() {
    if (!g_snow_check) return;
    scr_wait_retrace();
    scr_video_off();
}

void win_guard_off() {
    if (g_snow_check) scr_video_on();
}
