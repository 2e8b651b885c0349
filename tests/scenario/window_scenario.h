// A fixed sequence of window operations drawn in stages over a patterned
// background: frames of every style, shadows, text written each of the six
// ways, scrolls, and hides in both orders. The same stages run on the
// simulated PC and under DOS, so their screens can be compared cell by cell.
#pragma once
#include <stdint.h>

int16_t window_scenario_stages();
// Stages run once each, in order from 0, on a fresh machine.
void window_scenario_run_stage(int16_t stage);
