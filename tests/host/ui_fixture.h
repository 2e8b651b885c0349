// A fresh simulated PC for the installer's screens: the window library,
// the language, the trap flag and the saved-cursor stack as at program
// start, so that rows of a table cannot leak into each other.
#pragma once
#include "driver/boxes.h"
#include "driver/screens.h"
#include "driver/messages.h"
#include "driver/traps.h"
#include "screen/screen.h"
#include "sim.h"
#include "windows/window.h"
#include "tests/host/fresh_pc.h"

namespace ui {

inline void fresh_pc() {
    // A run cut short while waiting for a key leaves saves behind.
    for (int i = 0; i < 4 * CURSOR_STACK_DEPTH; i++) scr_restore_cursor();
    ::fresh_pc();
    g_language = LANG_ENGLISH;
    g_crit_error = 0;
    g_title_win = g_status_win = g_error_win = g_output_win = -1;
}

}  // namespace ui
