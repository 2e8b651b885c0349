// Running another program as our child and waiting for it to end.
#pragma once
#include <stdint.h>

// Characters a DOS command tail can carry, its count and CR not included.
const uint16_t TAIL_MAX_CHARS = 126;

// Runs `program` (a path DOS can open) with the argument strings that
// follow it, up to a null pointer, joined by single spaces into its
// command tail. 0 when DOS loaded and ran the program, whatever its exit
// code; 2 when DOS refused to load it or the joined arguments are longer
// than TAIL_MAX_CHARS (then DOS is not asked at all).
int16_t run_program(const char* program, ...);
