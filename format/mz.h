// The length of an MZ program's load image, from its own header: what DOS
// loads, and so where anything appended to the program begins.
#pragma once
#include <stdint.h>

const uint16_t MZ_PAGE_SIZE = 512;
const uint16_t MZ_LAST_PAGE_OFFSET = 2;    // word: bytes used in the last page, 0 when full
const uint16_t MZ_PAGES_OFFSET = 4;        // word: pages, the partial last one counted
const uint16_t MZ_LENGTH_FIELDS_END = 6;   // the bytes the length is read from
const uint16_t MZ_HEADER_SIZE = 28;        // the fixed part of an MZ header

// pages * 512 when the last page is full, else (pages - 1) * 512 + last,
// pages - 1 taken as a 16-bit number (0 pages wraps to 65535). The
// last-page count is used as found, even when it is 512 or more.
uint32_t mz_image_length(uint16_t last_page, uint16_t pages);

// The same from the first MZ_LENGTH_FIELDS_END bytes of a file.
uint32_t mz_image_length_from(const uint8_t* start);
