// How far the extraction is through the archive's bytes: from its first
// local header to the central directory.
#pragma once
#include <stdint.h>

struct Progress {
    uint32_t start;   // the archive's first byte in the file
    uint32_t span;    // bytes from there to the central directory
};

// The per cent of the span before `offset` (a file offset), rounded down:
// 0 to 100, and 100 for an empty span.
uint16_t percent_at(const Progress& progress, uint32_t offset);
