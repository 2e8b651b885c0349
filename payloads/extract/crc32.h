// CRC-32 as zip and PNG use it: polynomial EDB88320h (bit-reversed),
// starting from all ones, the result complemented.
#pragma once
#include <stdint.h>

// The CRC-32 of everything seen so far followed by `length` more bytes.
// Start with 0; feeding the data in pieces gives the same value as feeding
// it at once.
uint32_t crc32_update(uint32_t crc, const uint8_t* data, uint16_t length);
