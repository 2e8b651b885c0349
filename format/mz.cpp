/*
 * Converts between an MZ file's length and the page counts in its header: reading turns the two
 * words into a length, writing derives them from the image size, both through the same
 * little-endian word helpers.
 */
#include "format/mz.h"

uint32_t mz_image_length(uint16_t last_page, uint16_t pages) {
    // A partial last page is one of the pages counted.
    uint16_t full_pages = (uint16_t)(pages - (last_page != 0));
    // Widened before multiplying, as the product can pass 16 bits: 3 pages with 100 in the last
    // give 1124.
    return (uint32_t)full_pages * MZ_PAGE_SIZE + last_page;
}

uint16_t mz_word(const uint8_t* start, uint16_t offset) {
    return (uint16_t)(start[offset] | start[offset + 1] << 8);
}

void mz_put_word(uint8_t* start, uint16_t offset, uint16_t value) {
    start[offset] = (uint8_t)value;
    start[offset + 1] = (uint8_t)(value >> 8);
}

uint32_t mz_image_length_from(const uint8_t* start) {
    return mz_image_length(mz_word(start, MZ_LAST_PAGE_OFFSET), mz_word(start, MZ_PAGES_OFFSET));
}

void mz_write_header(uint8_t* header, const MzLayout& layout) {
    // Fields not set below, the relocation count among them, stay 0.
    for (uint16_t i = 0; i < MZ_OUR_HEADER_BYTES; i++) header[i] = 0;
    uint32_t file_bytes = MZ_OUR_HEADER_BYTES + layout.image_bytes;
    header[0] = 'M';
    header[1] = 'Z';
    // The inverse of mz_image_length: 1124 bytes give 100 and 3, 1024 give 0 and 2.
    mz_put_word(header, MZ_LAST_PAGE_OFFSET, (uint16_t)(file_bytes % MZ_PAGE_SIZE));
    mz_put_word(header, MZ_PAGES_OFFSET, (uint16_t)((file_bytes + MZ_PAGE_SIZE - 1) / MZ_PAGE_SIZE));
    mz_put_word(header, MZ_HEADER_PARAS_OFFSET, MZ_OUR_HEADER_BYTES / 16);
    mz_put_word(header, MZ_MIN_ALLOC_OFFSET, layout.alloc_paras);
    mz_put_word(header, MZ_MAX_ALLOC_OFFSET, layout.alloc_paras);
    mz_put_word(header, MZ_SS_OFFSET, layout.ss);
    mz_put_word(header, MZ_SP_OFFSET, layout.sp);
    mz_put_word(header, MZ_IP_OFFSET, layout.ip);
    mz_put_word(header, MZ_CS_OFFSET, layout.cs);
    mz_put_word(header, MZ_RELOCATION_TABLE_OFFSET, MZ_OUR_HEADER_BYTES);
}
