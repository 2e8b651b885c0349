// A fresh simulated PC and an installer whose modules have never run.
// Every test starts from here (tests/host/main.cpp), and so does each row
// of a table test, whose rows share one test.
#pragma once
#include "driver/reset.h"
#include "platform/sim/sim.h"

inline void fresh_pc() {
    sim_reset();
    installer_reset();
}
