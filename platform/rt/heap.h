// Near heap of the freestanding runtime: first fit over one arena.
#pragma once
#include <stddef.h>
#include <stdint.h>

void  heap_init(void* base, size_t size);
// null when it does not fit. heap_alloc(0) gives a block of its own (a
// header and no room): a unique pointer that heap_free takes back.
void* heap_alloc(size_t size);
void  heap_free(void* block);        // null is ignored

// Gives up the free space at the end of the arena: from now on the heap
// only reuses what lies below the highest block in use. Returns the new end
// of the arena (memory from there on may be given away).
void* heap_trim();
// heap_trim, and from now on every heap_alloc fails (heap_free still takes
// blocks back): what a program does after a child has run cannot allocate,
// so what it shows then must have its memory already (heap_init opens the
// heap again). Returns the new end of the arena.
void* heap_close();

// Test hooks, on the simulated PC only (platform/sim/heap_hooks.cpp; a DOS
// program has none): the bytes handed out, headers included; refuse any
// allocation that would bring heap_in_use() above limit (0 = no limit), and
// refuse every allocation after the next `count` successful ones (-1 =
// never).
size_t heap_in_use();
void heap_set_limit(size_t limit);
void heap_fail_after(int32_t count);
