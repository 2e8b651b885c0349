#include "platform/rt/heap.h"

// The extractor takes nothing from the near heap (its buffers are static,
// its window a DOS block), so it links no heap (platform/rt/heap.cpp):
// the start-up code's call finds nothing to set up.
void heap_init(void* base, size_t size) {}
