/*
 * Decodes the header and index entries of an XAR1 archive byte by byte, whatever their alignment,
 * and computes where entries and data lie.
 */
#include "archive.h"

namespace {
const uint8_t MAGIC[4] = {'X', 'A', 'R', '1'};
const uint16_t VERSION = 1;

uint16_t word_at(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

uint32_t dword_at(const uint8_t* p) {
    return (uint32_t)word_at(p) | ((uint32_t)word_at(p + 2) << 16);
}
}  // namespace

int32_t archive_entry_count(const uint8_t* header) {
    for (uint16_t i = 0; i < 4; i++) {
        if (header[i] != MAGIC[i]) return -1;
    }
    if (word_at(header + 4) != VERSION) return -1;
    return word_at(header + 6);
}

void decode_index_entry(const uint8_t* bytes, IndexEntry* entry) {
    for (uint16_t i = 0; i < ENTRY_NAME_BYTES; i++) entry->name[i] = (char)bytes[i];
    entry->name[ENTRY_NAME_BYTES] = 0;
    // Bytes 13 to 15, between name and size, are skipped.
    entry->size = dword_at(bytes + 16);
    entry->crc32 = dword_at(bytes + 20);
}

uint32_t index_entry_offset(uint32_t archive_start, uint16_t i) {
    return archive_start + ARCHIVE_HEADER_BYTES + (uint32_t)i * INDEX_ENTRY_BYTES;
}

uint32_t first_data_offset(uint32_t archive_start, uint16_t count) {
    // The index ends where entry `count` would start: archive_start 1000 and 2 entries give 1000 +
    // 8 + 48 = 1056.
    return index_entry_offset(archive_start, count);
}

uint32_t offset_after(uint32_t offset, uint32_t size) {
    // Tested by subtraction, because offset + size could already have wrapped.
    return size > 0xFFFFFFFFu - offset ? 0xFFFFFFFFu : offset + size;
}
