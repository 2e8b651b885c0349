// Reading the ZIP behind this program: the end record (the last bytes of
// the file), the central directory it points to, and each entry's local
// header. Offsets in the archive may all count from elsewhere by the same
// number of bytes (from the start of a package, from the ZIP's own start);
// the central directory's place tells how many (format/zip.h).
#pragma once
#include <stdint.h>
#include "format/zip.h"

// The end record's figures, and the file they are in.
struct ZipArchive : ZipEnd {
    int16_t file;
};

ZipEndResult zip_open(int16_t file, ZipArchive* zip);

struct ZipEntry {
    char name[ZIP_NAME_MAX + 1];   // NUL-terminated; '/' separates names
    // As the central header has them, from ZIP_CENTRAL_AT_FLAGS on (read
    // in one copy: both targets are little-endian, as the format is).
    uint16_t flags, method, time, date;
    uint32_t crc, packed_size, size;
    uint16_t name_length;
    uint32_t local_offset;         // in the file (zip_file_offset)
    uint8_t attributes;            // DOS attribute bits
    bool directory;                // the name ends in '/'
};

enum ZipEntryResult {
    ZIP_ENTRY_OK,
    ZIP_ENTRY_DAMAGED,     // not a central header, or it runs past the directory
    ZIP_ENTRY_NAME_LONG,   // longer than ZIP_NAME_MAX (the name is cut)
};

// Reads the central header at `*offset` (a file offset inside the central
// directory) and moves `*offset` past it.
ZipEntryResult zip_read_entry(const ZipArchive* zip, uint32_t* offset, ZipEntry* entry);

// The file offset of the entry's data after checking its local header
// (signature, method and name as in the central directory, data that ends
// before the central directory); 0 when the local header is wrong.
uint32_t zip_data_offset(const ZipArchive* zip, const ZipEntry* entry);
