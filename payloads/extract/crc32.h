// CRC-32 as ZIP and PNG use it: polynomial EDB88320h (bit-reversed),
// starting from all ones, the result complemented.
#pragma once
#include <stdint.h>

// Fills the 1 KiB table; call once before crc32_update.
void crc32_init();

// The CRC-32 of everything seen so far followed by `length` more bytes.
// Start with 0; feeding the data in pieces gives the same value as feeding
// it at once.
uint32_t crc32_update(uint32_t crc, const uint8_t* data, uint16_t length);

// The 256 steps crc32_update looks up (filled by crc32_init).
const uint32_t* crc32_table();
