// CRC-32 as ZIP and PNG use it: polynomial EDB88320h (bit-reversed),
// starting from all ones, the result complemented.
#pragma once
#include <stdint.h>

// Fills the 4 KiB of tables; call once before crc32_update.
void crc32_init();

// The CRC-32 of everything seen so far followed by `length` more bytes.
// Start with 0; feeding the data in pieces gives the same value as feeding
// it at once.
uint32_t crc32_update(uint32_t crc, const uint8_t* data, uint16_t length);

// Four tables of 256 steps each (filled by crc32_init): entry i of table k
// is the register after a byte of value i and then k zero bytes. Table 0
// is the one crc32_update looks up a byte at a time; the four together take
// four bytes at once.
const uint32_t* crc32_table();
