// The extractor's archive: a ZIP (stored and Deflate entries only) behind
// the extractor in the payload file. What is written and accepted is in
// ARCHIVE.md next to this file; the record layouts are format/zip.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sfxpack/bytes.h"

constexpr size_t ARCHIVE_MAX_ENTRIES = 65535;      // the end record's count, without ZIP64
constexpr uint64_t ARCHIVE_MAX_FILE_SIZE = 0xFFFFFFFFu;
constexpr size_t ARCHIVE_MAX_NAME = 63;            // bytes of a stored name

struct ArchiveFile {
    std::string name;  // checked upper-case 8.3 names joined by '/'; a directory ends in '/'
    uint16_t dos_date = 0;
    uint16_t dos_time = 0;
    uint8_t attributes = 0;  // DOS bits: 01h read-only, 02h hidden, 04h system, 10h directory, 20h archive
    Bytes data;
    bool is_directory() const { return !name.empty() && name.back() == '/'; }
};

// Sorts `files` into the order the extractor requires: byte order of the
// names with '/' below every other character and a directory's trailing
// '/' left out, so a directory comes right before what it holds.
void sort_archive_files(std::vector<ArchiveFile>& files);
int compare_archive_names(const std::string& a, const std::string& b);

// How hard each file is deflated: libdeflate's strongest level, or that
// and zopfli (about a hundred times slower), whichever is smaller.
enum class DeflateEffort { standard, best };

// Local headers and data, central directory and end record of `files` in
// the order given, each file deflated when that makes it smaller. Offsets
// count from `base`: the bytes that will stand in front of the ZIP in the
// payload file (the extractor). `files` must be checked and sorted.
Bytes encode_archive(const std::vector<ArchiveFile>& files, uint32_t base,
                     DeflateEffort effort = DeflateEffort::standard);

// Raw Deflate of `data` (libdeflate, its strongest level).
Bytes deflate_bytes(const Bytes& data);
