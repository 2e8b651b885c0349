// Stack and heap measurement for the measuring build of the stub: fill a
// stack or the heap with a pattern before it is used, find the bytes that
// are no longer the pattern afterwards. A byte written with the pattern's
// own value at the very edge is missed, so an answer can be a few bytes
// short.
#include "platform/stackcheck.h"
#include "platform/dos/interrupt_stacks.h"
#include "platform/files.h"
#include "platform/rt/format.h"
#include "platform/rt/heap.h"

extern "C" uint8_t g_capture_stack[CAPTURE_STACK_BYTES];
extern "C" uint8_t g_trap_stack[TRAP_STACK_BYTES];
extern "C" uint8_t __stack_bottom[], __stack_top[];

namespace {
const uint8_t PATTERN = 0xC5;
// Left alone below the stack pointer while the stack is marked: the
// marking's own call.
const uint16_t MARK_GUARD = 64;

void fill(uint8_t* from, uint8_t* to) {
    for (uint8_t* p = from; p < to; p++) *p = PATTERN;
}

// Bytes from the first changed one (counted from `from`) up to `to`: how
// deep a stack that grows down towards `from` was used.
uint16_t used_from_bottom(const uint8_t* from, const uint8_t* to) {
    const uint8_t* p = from;
    while (p < to && *p == PATTERN) p++;
    return (uint16_t)(to - p);
}

// Bytes from `from` up to the last changed one: how high a heap that fills
// upwards from `from` was used.
uint16_t used_from_top(const uint8_t* from, const uint8_t* to) {
    const uint8_t* p = to;
    while (p > from && p[-1] == PATTERN) p--;
    return (uint16_t)(p - from);
}

// Highest heap use seen at a check; whether a child has run since the
// heap gave back its free end (memory above that end is no longer ours).
uint16_t g_heap_high = 0;
bool g_heap_given_back = false;
uint8_t* g_heap_start;
uint8_t* g_heap_end;

void check_heap() {
    const uint8_t* end = g_heap_given_back ? (const uint8_t*)heap_trim() : g_heap_end;
    uint16_t used = used_from_top(g_heap_start, end);
    if (used > g_heap_high) g_heap_high = used;
}

void write_report(const char* file, const char* text, int length) {
    int16_t handle = dos_create(file);
    if (handle < 0) return;
    dos_write(handle, text, (uint16_t)length);
    dos_close(handle);
}
}  // namespace

void capture_stack_mark() { fill(g_capture_stack, g_capture_stack + CAPTURE_STACK_BYTES); }

void capture_stack_report() {
    char text[8];
    int length = rt_snprintf(text, sizeof text, "%u\r\n",
                             (unsigned)used_from_bottom(g_capture_stack, g_capture_stack + CAPTURE_STACK_BYTES));
    write_report("STACKUSE.TXT", text, length);
}

void memory_use_mark(char* heap, size_t heap_size) {
    uint32_t sp;
    asm volatile("movl %%esp, %0" : "=r"(sp));
    fill(__stack_bottom, (uint8_t*)(uintptr_t)(sp - MARK_GUARD));
    g_heap_start = (uint8_t*)heap;
    g_heap_end = g_heap_start + heap_size;
    fill(g_heap_start, g_heap_end);
    fill(g_trap_stack, g_trap_stack + TRAP_STACK_BYTES);
}

void memory_use_before_child() {
    check_heap();
    g_heap_given_back = true;
}

void memory_use_report() {
    check_heap();
    char text[64];
    int length = rt_snprintf(text, sizeof text, "heap %u\r\nstack %u\r\ntraps %u\r\n", (unsigned)g_heap_high,
                             (unsigned)used_from_bottom(__stack_bottom, __stack_top),
                             (unsigned)used_from_bottom(g_trap_stack, g_trap_stack + TRAP_STACK_BYTES));
    write_report("MEMUSE.TXT", text, length);
}
