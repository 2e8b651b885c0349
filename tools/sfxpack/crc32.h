// CRC-32 as zlib computes it (reflected polynomial EDB88320h, initial value and final XOR FFFFFFFFh).
#pragma once
#include <cstddef>
#include <cstdint>

uint32_t crc32_of(const uint8_t* data, size_t length);
// `crc` (a CRC-32 of the bytes before) carried on over `length` more bytes.
uint32_t crc32_update(uint32_t crc, const uint8_t* data, size_t length);
