// The simulated PC calls the capture directly on the host stack: there is
// no private stack to measure.
#include "stackcheck.h"

void capture_stack_fill() {}

uint16_t capture_stack_used() { return 0; }
