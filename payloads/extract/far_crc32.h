// The inner loop of a table-driven CRC-32 over bytes in far memory (a DOS
// block), in assembly on DOS: no copy to near memory, four bytes at a time
// in under three instructions a byte.
#pragma once
#include "platform/types.h"

// The register after `count` bytes at seg:off, from crc32_table()'s four
// tables in near memory: for four bytes b0..b3 XORed into the register,
// reg = T3[b0] ^ T2[b1] ^ T1[b2] ^ T0[b3]; for each byte of the rest,
// reg = (reg >> 8) ^ T0[(reg ^ byte) & FFh]. `reg` is the register as is
// (the caller applies the initial value and the final complement).
uint32_t far_crc32_step(uint32_t reg, const uint32_t* tables, uint16_t seg, uint16_t off, uint16_t count);
