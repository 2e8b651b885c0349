#include "payloads/extract/far_inflate.h"

// The simulated PC decodes every symbol in the caller's careful loop.
void far_inflate_fast() {}
