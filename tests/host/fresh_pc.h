// A fresh simulated PC and a window library that has never run. Rows of a
// table test share one process, so each row starts from here.
#pragma once
#include "screen/screen.h"
#include "sim.h"
#include "windows/window.h"

inline void fresh_pc() {
    sim_reset();
    g_windows = nullptr;
    g_window_count = 0;
    g_first_open = 1;
    g_adapter = ADAPTER_CGA;
    g_mono_attrs = 0;
    g_snow_check = 0;
}
