// Doubling a lookup table in place, in one string move on DOS: the Huffman
// tables are built a code length at a time, each length's table twice the
// one before.
#pragma once
#include <stdint.h>

// Entries [0, n) copied to [n, 2n); n is even.
void double_table(uint16_t* table, uint16_t n);
