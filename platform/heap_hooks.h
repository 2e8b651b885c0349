// What the heap (platform/rt/heap.cpp) tells its backend of each block, for
// the test hooks of platform/rt/heap.h (heap_in_use, heap_set_limit,
// heap_fail_after). The simulated PC keeps the count and refuses what a
// test asks it to refuse; on DOS the calls do nothing and every block is
// admitted, so the shipped programs carry no hook.
#pragma once
#include <stddef.h>

void heap_hooks_reset();                    // heap_init: nothing handed out
bool heap_hooks_admit(size_t bytes);        // may a block of `bytes`, header included, go out?
void heap_hooks_handed_out(size_t bytes);   // it went out
void heap_hooks_given_back(size_t bytes);   // heap_free took one back
