// The simulated PC has no private capture stack to measure.
#include "platform/stackcheck.h"

void capture_stack_mark() {}
void capture_stack_report() {}
void memory_use_mark(char*, size_t) {}
void memory_use_before_child() {}
void memory_use_report() {}
