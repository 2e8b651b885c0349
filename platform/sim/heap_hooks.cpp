// The heap's test hooks on the simulated PC: the bytes handed out, a limit
// on them and a count of allocations before every one fails.
#include "platform/heap_hooks.h"
#include "platform/rt/heap.h"

namespace {
size_t g_in_use = 0;
size_t g_limit = 0;
int32_t g_successes_left = -1;
}  // namespace

void heap_hooks_reset() { g_in_use = 0; }

bool heap_hooks_admit(size_t bytes) {
    if (g_successes_left == 0) return false;
    return !g_limit || g_in_use + bytes <= g_limit;
}

void heap_hooks_handed_out(size_t bytes) {
    g_in_use += bytes;
    if (g_successes_left > 0) g_successes_left--;
}

void heap_hooks_given_back(size_t bytes) { g_in_use -= bytes; }

size_t heap_in_use() { return g_in_use; }

void heap_set_limit(size_t limit) { g_limit = limit; }

void heap_fail_after(int32_t count) { g_successes_left = count; }
