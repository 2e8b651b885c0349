// The simulated program's command tail, as a test sets it.
#include "platform/process.h"
#include "platform/sim/dos_state.h"
#include "platform/sim/sim.h"
#include <stdio.h>
#include <stdlib.h>
#include <string>

namespace {
// What DOS puts behind the count byte at PSP:80h, the CR left out.
std::string g_command_tail;
const size_t TAIL_MAX_CHARS = 126;
}  // namespace

void sim_reset_command_tail() { g_command_tail.clear(); }

void sim_set_command_tail(const char* tail) {
    g_command_tail = tail;
    if (g_command_tail.size() > TAIL_MAX_CHARS || g_command_tail.find('\r') != std::string::npos) {
        fprintf(stderr, "sim: a command tail holds at most %zu characters and no CR\n", TAIL_MAX_CHARS);
        abort();
    }
}

uint16_t dos_command_tail(char* out, uint16_t size) {
    if (size == 0) return 0;
    uint16_t n = 0;
    while (n < g_command_tail.size() && n + 1 < size) {
        out[n] = g_command_tail[n];
        n++;
    }
    out[n] = 0;
    return n;
}
