// Capture stack measurement for the measuring build of the stub: fill the
// stack with a pattern before the payload runs, find the deepest byte that is
// no longer the pattern afterwards. entries.S owns the stack.
#include "stackcheck.h"
#include "files.h"
#include "rt/format.h"

extern "C" uint8_t g_capture_stack[256];

namespace {
const uint16_t CAPTURE_STACK_BYTES = sizeof g_capture_stack;
const uint8_t STACK_PATTERN = 0xC5;
const char REPORT_FILE[] = "STACKUSE.TXT";

// The stack grows down from its top: the lowest changed byte marks the
// deepest push. A pushed byte that happens to equal the pattern at that
// very depth is missed, so the answer can be a few bytes short.
uint16_t bytes_used() {
    uint16_t lowest = 0;
    while (lowest < CAPTURE_STACK_BYTES && g_capture_stack[lowest] == STACK_PATTERN) lowest++;
    return (uint16_t)(CAPTURE_STACK_BYTES - lowest);
}
}  // namespace

void capture_stack_mark() {
    for (uint16_t i = 0; i < CAPTURE_STACK_BYTES; i++) g_capture_stack[i] = STACK_PATTERN;
}

void capture_stack_report() {
    char text[8];
    int length = rt_snprintf(text, sizeof text, "%u\r\n", (unsigned)bytes_used());
    int16_t handle = dos_create(REPORT_FILE);
    if (handle < 0) return;
    dos_write(handle, text, (uint16_t)length);
    dos_close(handle);
}
