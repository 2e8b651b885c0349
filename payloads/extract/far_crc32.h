// The inner loop of a table-driven CRC-32 over bytes in far memory (a DOS
// block), in assembly on DOS: no copy to near memory, about three and a
// half instructions a byte.
#pragma once
#include "platform/types.h"

// For each of `count` bytes at seg:off: reg = (reg >> 8) ^ table[(reg ^ byte) & FFh].
// `table` holds 256 entries in near memory; `reg` is the register as is
// (the caller applies the initial value and the final complement).
uint32_t far_crc32_step(uint32_t reg, const uint32_t* table, uint16_t seg, uint16_t off, uint16_t count);
