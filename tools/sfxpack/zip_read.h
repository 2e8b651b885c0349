// Reading a ZIP: the end record, the central directory and each entry's
// local header and data. Used to check the archive of a package (by the
// extractor's rules) and to take in a ZIP given to create --from-zip.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sfxpack/bytes.h"
#include "format/zip.h"

struct ZipRecord {
    std::string name;
    uint16_t made_by = 0, flags = 0, method = 0, dos_time = 0, dos_date = 0;
    uint32_t crc32 = 0, packed_size = 0, size = 0, external_attributes = 0;
    uint32_t local_offset = 0;  // as the central header gives it
    uint64_t data_offset = 0;   // in the file, once the local header was found good
    std::string local_problem;  // why the local header is wrong, or ""

    // A directory entry's name ends in '/'.
    bool is_directory() const { return !name.empty() && name.back() == '/'; }
};

struct ZipListing {
    bool found = false;              // an end record was found
    std::string damage;              // why the central directory cannot be read, or ""
    uint64_t from = 0;               // where the file the extractor reads starts
    uint64_t end_offset = 0;         // of the end record, in the file
    uint16_t comment_length = 0;
    uint64_t central_start = 0;      // in the file
    ZipEnd end{};                    // the end record's figures, in the extractor's file (from `from`)
    int64_t archive_start = 0;       // the file offset the archive's offsets count from
    uint16_t entries = 0;            // as the end record says
    std::vector<ZipRecord> records;  // those that could be read
};

// Reads the archive as the extractor does (format/zip.h) when it runs as
// the file that starts at `from` in `file` (a package's payload; 0 for a
// payload file or a ZIP): the end record as the last 22 bytes only, or
// (any_comment) with an archive comment behind it too, to be reported.
ZipListing read_zip(const Bytes& file, uint64_t from, bool any_comment);

// The entry's bytes, copied or inflated; false with `error` set when the
// data is damaged, ends early or does not match its size or CRC-32. `out`
// grows only with the bytes the data really gives, never by the size the
// entry declares.
bool zip_record_data(const Bytes& file, const ZipRecord& record, Bytes& out, std::string& error);

// The same checks without keeping the bytes: inflated a piece at a time
// into a buffer of fixed size.
bool zip_record_check(const Bytes& file, const ZipRecord& record, std::string& error);
