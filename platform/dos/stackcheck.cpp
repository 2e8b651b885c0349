// Depth measurement of the capture stack (entries.S owns the stack).
#include "stackcheck.h"

extern "C" uint8_t g_capture_stack[256];

namespace {
const uint16_t CAPTURE_STACK_BYTES = sizeof g_capture_stack;
const uint8_t STACK_PATTERN = 0xC5;
}  // namespace

void capture_stack_fill() {
    for (uint16_t i = 0; i < CAPTURE_STACK_BYTES; i++) g_capture_stack[i] = STACK_PATTERN;
}

// The stack grows down from its top: the lowest changed byte marks the
// deepest push. A pushed byte that happens to equal the pattern at that
// very depth is missed, so the answer can be a few bytes short.
uint16_t capture_stack_used() {
    uint16_t lowest = 0;
    while (lowest < CAPTURE_STACK_BYTES && g_capture_stack[lowest] == STACK_PATTERN) lowest++;
    return (uint16_t)(CAPTURE_STACK_BYTES - lowest);
}
