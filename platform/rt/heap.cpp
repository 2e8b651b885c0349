// First-fit heap over one arena. Every block, free or in use, starts with
// a header; free blocks form a list in address order so that a freed block
// can be merged with the free blocks right before and after it.
#include "platform/rt/heap.h"

namespace {

struct Block {
    size_t size;    // whole block, header included; a multiple of ALIGN
    Block* next;    // next free block (free blocks only)
};

// Two pointers: 16 bytes on the 64-bit host, 8 on DOS. The header is
// exactly one unit, so payloads stay aligned when the arena is.
constexpr size_t ALIGN = 2 * sizeof(void*);
static_assert(sizeof(Block) == ALIGN, "header must be one alignment unit");

Block* g_free = 0;
unsigned char* g_arena_end = 0;
size_t g_arena_size = 0;
size_t g_in_use = 0;
size_t g_limit = 0;
int32_t g_successes_left = -1;
bool g_closed = false;

void* payload(Block* b) { return (unsigned char*)b + ALIGN; }
Block* header(void* p) { return (Block*)((unsigned char*)p - ALIGN); }
Block* after(Block* b) { return (Block*)((unsigned char*)b + b->size); }

// Unlinks b (whose predecessor in the free list is prev) and hands out its
// first `need` bytes; the rest, a multiple of ALIGN, stays free.
void take(Block* prev, Block* b, size_t need) {
    Block* rest = b->next;
    if (b->size > need) {
        rest = (Block*)((unsigned char*)b + need);
        rest->size = b->size - need;
        rest->next = b->next;
        b->size = need;
    }
    if (prev) prev->next = rest;
    else g_free = rest;
}

}  // namespace

void heap_init(void* base, size_t size) {
    uintptr_t start = ((uintptr_t)base + ALIGN - 1) & ~(uintptr_t)(ALIGN - 1);
    size_t skipped = (size_t)(start - (uintptr_t)base);
    g_free = 0;
    g_arena_end = (unsigned char*)start;
    g_arena_size = 0;
    g_in_use = 0;
    g_closed = false;
    if (size < skipped + ALIGN) return;
    g_arena_size = (size - skipped) & ~(ALIGN - 1);
    g_arena_end = (unsigned char*)start + g_arena_size;
    g_free = (Block*)start;
    g_free->size = g_arena_size;
    g_free->next = 0;
}

void* heap_alloc(size_t size) {
    if (g_successes_left == 0 || g_closed) return 0;
    // Checked first so that the rounding below cannot wrap around.
    if (size > g_arena_size) return 0;
    size_t need = ALIGN + ((size + ALIGN - 1) & ~(ALIGN - 1));
    if (g_limit && g_in_use + need > g_limit) return 0;
    Block* prev = 0;
    for (Block* b = g_free; b; prev = b, b = b->next) {
        if (b->size < need) continue;
        take(prev, b, need);
        g_in_use += need;
        if (g_successes_left > 0) g_successes_left--;
        return payload(b);
    }
    return 0;
}

void heap_free(void* block) {
    if (!block) return;
    Block* b = header(block);
    g_in_use -= b->size;
    Block* prev = 0;
    Block* next = g_free;
    while (next && next < b) {
        prev = next;
        next = next->next;
    }
    b->next = next;
    if (next && after(b) == next) {
        b->size += next->size;
        b->next = next->next;
    }
    if (!prev) {
        g_free = b;
    } else if (after(prev) == b) {
        prev->size += b->size;
        prev->next = b->next;
    } else {
        prev->next = b;
    }
}

size_t heap_in_use() { return g_in_use; }

void* heap_trim() {
    // Free blocks are in address order: only the last can reach the end.
    Block* prev = 0;
    Block* last = g_free;
    if (!last) return g_arena_end;
    while (last->next) {
        prev = last;
        last = last->next;
    }
    if ((unsigned char*)after(last) != g_arena_end) return g_arena_end;
    if (prev) prev->next = 0;
    else g_free = 0;
    g_arena_end = (unsigned char*)last;
    return g_arena_end;
}

void* heap_close() {
    g_closed = true;
    return heap_trim();
}

void heap_set_limit(size_t limit) { g_limit = limit; }

void heap_fail_after(int32_t count) { g_successes_left = count; }
