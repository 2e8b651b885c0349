// A fresh simulated PC and libraries and installer modules that have never
// run. Every test starts from here (see fresh_state.cpp), and so does each
// row of a table test, whose rows share one test.
#pragma once
#include "driver/boxes.h"
#include "driver/messages.h"
#include "driver/screens.h"
#include "driver/traps.h"
#include "screen/screen.h"
#include "sim.h"
#include "windows/capture.h"
#include "windows/window.h"

inline void fresh_pc() {
    sim_reset();
    win_reset();
    scr_reset();
    capture_reset();
    messages_reset();
    boxes_reset();
    screens_reset();
    traps_reset();
}
