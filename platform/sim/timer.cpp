// The simulated PC's clock: pauses take no real time, they advance a
// virtual millisecond counter that tests read.
#include "platform/timer.h"
#include "platform/sim/internal.h"
#include "platform/sim/sim.h"

namespace {
uint32_t g_clock_ms;
}

void sim_reset_timer() { g_clock_ms = 0; }

void delay_ms(uint16_t ms) {
    sim_notify_wait(SIM_WAIT_PAUSE, ms);
    g_clock_ms += ms;
}

uint32_t sim_clock_ms() { return g_clock_ms; }
