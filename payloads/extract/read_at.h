// Reading a piece of a file at a given offset.
#pragma once
#include <stdint.h>

// Seeks `file` to `offset` and reads `count` bytes into `out`: true when all
// of them came.
bool read_at(int16_t file, uint32_t offset, void* out, uint16_t count);
