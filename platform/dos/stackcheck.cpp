// The shipped stub does not measure its capture stack (see
// platform/dos/measure/stackcheck.cpp for the build that does).
#include "platform/stackcheck.h"

void capture_stack_mark() {}
void capture_stack_report() {}
void memory_use_mark(char*, size_t) {}
void memory_use_before_child() {}
void memory_use_report() {}
