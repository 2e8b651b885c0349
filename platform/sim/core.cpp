// The simulated PC's memory, reset and program runs.
#include "platform/sim/internal.h"
#include "platform/sim/sim.h"
#include "platform/reserves.h"
#include "platform/rt/heap.h"
#include <string.h>

uint8_t g_sim_mem[0x100000];

namespace {
struct ProgramEnd {
    int status;
};
// The stub's own heap reserve: what does not fit there fails here too.
alignas(16) uint8_t g_heap_arena[STUB_HEAP_BYTES];
// What a child leaves in memory it was given.
const uint8_t CHILD_SCRIBBLE = 0xA5;
SimWaitWatcher g_wait_watcher;
}  // namespace

uint8_t* sim_memory() { return g_sim_mem; }

void sim_reset() {
    memset(g_sim_mem, 0, sizeof g_sim_mem);
    heap_init(g_heap_arena, sizeof g_heap_arena);
    heap_set_limit(0);
    heap_fail_after(-1);
    g_wait_watcher = nullptr;
    sim_reset_bios();
    sim_reset_dos();
}

void sim_give_heap_end_away() {
    uint8_t* end = (uint8_t*)heap_close();
    memset(end, CHILD_SCRIBBLE, (size_t)(g_heap_arena + sizeof g_heap_arena - end));
}

void sim_on_wait(SimWaitWatcher fn) { g_wait_watcher = std::move(fn); }

void sim_notify_wait(SimWait what, uint16_t ms) {
    if (g_wait_watcher) g_wait_watcher(what, ms);
}

[[noreturn]] void sim_end_program(int status) { throw ProgramEnd{status}; }

int sim_run(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ProgramEnd& end) {
        return end.status;
    }
    return -1;
}
