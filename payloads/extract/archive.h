// The archive appended to this program's file: where it starts and how its
// header and index entries are laid out (all numbers little-endian).
//
//   at E:               "XAR1", version word (1), entry count word
//   at E + 8:           count index entries of 24 bytes
//   after the index:    each entry's data, in index order
#pragma once
#include <stdint.h>

enum {
    ARCHIVE_HEADER_BYTES = 8,
    INDEX_ENTRY_BYTES    = 24,
    ENTRY_NAME_BYTES     = 13,
};

struct IndexEntry {
    char name[ENTRY_NAME_BYTES + 1];   // always NUL-terminated
    uint32_t size;
    uint32_t crc32;
};

// The entry count of a valid archive header (0 to 65535), or -1 when the
// magic or the version is wrong.
int32_t archive_entry_count(const uint8_t* header);

// Decodes one index entry. A name field without a NUL gives a 13-character
// name, which no name check accepts.
void decode_index_entry(const uint8_t* bytes, IndexEntry* entry);

// Offset of index entry i and of the first byte of data.
uint32_t index_entry_offset(uint32_t archive_start, uint16_t i);
uint32_t first_data_offset(uint32_t archive_start, uint16_t count);

// offset + size, or FFFFFFFFh when that does not fit: reading there finds
// no data, so a huge size cannot wrap around to earlier bytes.
uint32_t offset_after(uint32_t offset, uint32_t size);
