// A DOS program has no heap test hooks: every block is admitted.
#include "platform/heap_hooks.h"

void heap_hooks_reset() {}
bool heap_hooks_admit(size_t) { return true; }
void heap_hooks_handed_out(size_t) {}
void heap_hooks_given_back(size_t) {}
