// First-fit heap over one arena. The blocks, free or in use, lie end to end
// from the arena's start to its end, each behind a header that gives its
// size and whether it is in use: the walk from block to block is the list.
// A free block takes in the free blocks behind it when a walk comes to it,
// so freeing is only a mark, and freed neighbours are one block again by
// the time a walk needs them.
#include "platform/rt/heap.h"
#include "platform/heap_hooks.h"

namespace {

struct Block {
    size_t size;    // whole block, header included; a multiple of ALIGN
    size_t used;    // 1 in use, 0 free
};

// Two words: 16 bytes on the 64-bit host, 8 on DOS. The header is exactly
// one unit, so payloads stay aligned when the arena is.
constexpr size_t ALIGN = 2 * sizeof(void*);
static_assert(sizeof(Block) <= ALIGN, "header must fit one alignment unit");

Block* g_first = 0;
unsigned char* g_arena_end = 0;
size_t g_arena_size = 0;
bool g_closed = false;

void* payload(Block* b) { return (unsigned char*)b + ALIGN; }
Block* header(void* p) { return (Block*)((unsigned char*)p - ALIGN); }
Block* after(Block* b) { return (Block*)((unsigned char*)b + b->size); }
bool inside(Block* b) { return (unsigned char*)b < g_arena_end; }

// A free block with every free block right behind it, as one.
void take_in_free_neighbours(Block* b) {
    for (Block* next = after(b); inside(next) && !next->used; next = after(b)) b->size += next->size;
}

}  // namespace

void heap_init(void* base, size_t size) {
    uintptr_t start = ((uintptr_t)base + ALIGN - 1) & ~(uintptr_t)(ALIGN - 1);
    size_t skipped = (size_t)(start - (uintptr_t)base);
    g_first = (Block*)start;
    g_arena_end = (unsigned char*)start;
    g_arena_size = 0;
    heap_hooks_reset();
    g_closed = false;
    if (size < skipped + ALIGN) return;
    g_arena_size = (size - skipped) & ~(ALIGN - 1);
    g_arena_end += g_arena_size;
    g_first->size = g_arena_size;
    g_first->used = 0;
}

void* heap_alloc(size_t size) {
    if (g_closed) return 0;
    // Checked first so that the rounding below cannot wrap around.
    if (size > g_arena_size) return 0;
    size_t need = ALIGN + ((size + ALIGN - 1) & ~(ALIGN - 1));
    if (!heap_hooks_admit(need)) return 0;
    for (Block* b = g_first; inside(b); b = after(b)) {
        if (b->used) continue;
        take_in_free_neighbours(b);
        if (b->size < need) continue;
        // The rest, a multiple of ALIGN, stays free.
        if (b->size > need) {
            Block* rest = (Block*)((unsigned char*)b + need);
            rest->size = b->size - need;
            rest->used = 0;
            b->size = need;
        }
        b->used = 1;
        heap_hooks_handed_out(need);
        return payload(b);
    }
    return 0;
}

void heap_free(void* block) {
    if (!block) return;
    Block* b = header(block);
    b->used = 0;
    heap_hooks_given_back(b->size);
}

void* heap_trim() {
    // Only the last block can reach the end: cut off when it is free.
    Block* last = 0;
    for (Block* b = g_first; inside(b); b = after(b)) {
        if (!b->used) take_in_free_neighbours(b);
        last = b;
    }
    if (last && !last->used) g_arena_end = (unsigned char*)last;
    return g_arena_end;
}

void* heap_close() {
    g_closed = true;
    return heap_trim();
}
