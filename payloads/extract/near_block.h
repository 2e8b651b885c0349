// A near buffer seen as far memory, for the inflater, whose window is
// always a block of far memory: the extractor's texts are unpacked into
// one at start-up.
#pragma once
#include <stdint.h>

// The segment at whose offset 0 `buffer` (16-byte aligned, `bytes` long)
// starts. The simulated PC keeps near memory outside sim memory: there it
// is a stand-in block of sim memory, which near_block_done copies into
// `buffer` (on DOS it does nothing).
uint16_t near_block(uint8_t* buffer, uint16_t bytes);
void near_block_done(uint8_t* buffer, uint16_t bytes);
