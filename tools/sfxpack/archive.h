// The sample extractor's archive: header, index of name/size/CRC-32, data.
// The format is described in ARCHIVE.md next to this file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bytes.h"

constexpr uint8_t ARCHIVE_MAGIC[4] = {'X', 'A', 'R', '1'};
constexpr uint16_t ARCHIVE_VERSION = 1;
constexpr size_t ARCHIVE_HEADER_SIZE = 8;
constexpr size_t ARCHIVE_ENTRY_SIZE = 24;
constexpr size_t ARCHIVE_NAME_FIELD = 13;
constexpr size_t ARCHIVE_MAX_FILES = 65535;

struct ArchiveFile {
    std::string name;  // a checked upper-case 8.3 name
    Bytes data;
};

// Header, index and data of `files` in the order given.
Bytes encode_archive(const std::vector<ArchiveFile>& files);

struct ArchiveEntry {
    std::string name;  // the name field up to its first NUL
    bool name_has_nul;
    bool name_padding_clean;
    uint32_t size;
    uint32_t crc32;
    uint64_t data_offset;  // from the start of the archive
};

struct ArchiveIndex {
    bool present = false;  // the magic was found
    uint16_t version = 0;
    uint16_t count = 0;
    bool index_complete = false;
    std::vector<ArchiveEntry> entries;  // the entries that were there to read
    uint64_t length = 0;                // bytes from the archive start to the end of the file
};

// Reads the archive that starts at `at` in `file`, if there is one.
ArchiveIndex read_archive(const Bytes& file, size_t at);

// Everything wrong with the archive: version, truncation, names, duplicates,
// data that ends early, CRC-32 mismatches, bytes after the last file.
std::vector<std::string> archive_problems(const Bytes& file, size_t at, const ArchiveIndex& index);
