// How deep the console capture's private stack has been used: fill it with
// a pattern before a child runs, look at it afterwards.
#pragma once
#include "types.h"

// Fills the whole capture stack with the pattern. Only while the capture
// is not armed.
void capture_stack_fill();
// Bytes of the capture stack, counted from its top, that are no longer the
// pattern since the last fill: the deepest use. 0 where the capture does
// not run on a stack of its own.
uint16_t capture_stack_used();
