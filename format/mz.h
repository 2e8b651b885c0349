// The length of an MZ program's load image, from its own header: what DOS
// loads, and so where anything appended to the program begins.
#pragma once
#include <stdint.h>

const uint16_t MZ_PAGE_SIZE = 512;
const uint16_t MZ_LAST_PAGE_OFFSET = 2;    // word: bytes used in the last page, 0 when full
const uint16_t MZ_PAGES_OFFSET = 4;        // word: pages, the partial last one counted
const uint16_t MZ_LENGTH_FIELDS_END = 6;   // the bytes the length is read from
const uint16_t MZ_HEADER_SIZE = 28;        // the fixed part of an MZ header
// The other words of the fixed part.
const uint16_t MZ_RELOCATIONS_OFFSET = 6;      // relocation entries
const uint16_t MZ_HEADER_PARAS_OFFSET = 8;     // header size in paragraphs
const uint16_t MZ_MIN_ALLOC_OFFSET = 10;       // paragraphs needed past the load image
const uint16_t MZ_MAX_ALLOC_OFFSET = 12;       // paragraphs wanted past the load image
const uint16_t MZ_SS_OFFSET = 14;              // from the load image's start
const uint16_t MZ_SP_OFFSET = 16;
const uint16_t MZ_IP_OFFSET = 20;
const uint16_t MZ_CS_OFFSET = 22;              // from the load image's start
const uint16_t MZ_RELOCATION_TABLE_OFFSET = 24;

// pages * 512 when the last page is full, else (pages - 1) * 512 + last,
// pages - 1 taken as a 16-bit number (0 pages wraps to 65535). The
// last-page count is used as found, even when it is 512 or more.
uint32_t mz_image_length(uint16_t last_page, uint16_t pages);

// The same from the first MZ_LENGTH_FIELDS_END bytes of a file.
uint32_t mz_image_length_from(const uint8_t* start);

// The header our tools write: 32 bytes (two paragraphs), no relocations.
const uint16_t MZ_OUR_HEADER_BYTES = 32;
struct MzLayout {
    uint32_t image_bytes;    // the load image, behind the header
    uint16_t alloc_paras;    // minimum and maximum allocation past it
    uint16_t ss, sp, cs, ip; // segments from the load image's start
};
// Fills header[0..MZ_OUR_HEADER_BYTES) for a file of the header and an
// image of layout.image_bytes.
void mz_write_header(uint8_t* header, const MzLayout& layout);

// A little-endian word of a header: read, and written.
uint16_t mz_word(const uint8_t* start, uint16_t offset);
void mz_put_word(uint8_t* start, uint16_t offset, uint16_t value);
