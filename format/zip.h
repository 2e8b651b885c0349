// The ZIP records an archive of ours is made of (PKWARE's layout, all
// numbers little-endian): for each entry a local header, its name and its
// data; then one central header per entry with its name; then the end
// record. Only what the extractor and sfxpack use is named here; what they
// write and accept is in tools/sfxpack/ARCHIVE.md.
#pragma once
#include <stdint.h>

// A little-endian word and double word of a record.
inline uint16_t zip_word(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
inline uint32_t zip_dword(const uint8_t* p) { return (uint32_t)zip_word(p) | ((uint32_t)zip_word(p + 2) << 16); }

enum : uint32_t {
    ZIP_LOCAL_SIGNATURE   = 0x04034B50u,   // "PK\3\4"
    ZIP_CENTRAL_SIGNATURE = 0x02014B50u,   // "PK\1\2"
    ZIP_END_SIGNATURE     = 0x06054B50u,   // "PK\5\6"
};

enum : uint16_t {
    ZIP_METHOD_STORED  = 0,
    ZIP_METHOD_DEFLATE = 8,
    ZIP_VERSION_STORED  = 10,   // "version needed": 1.0 for stored entries and directories
    ZIP_VERSION_DEFLATE = 20,   // 2.0 for Deflate
    ZIP_MADE_BY_DOS     = 20,   // "version made by": host 0 (MS-DOS), 2.0
    ZIP_FLAG_ENCRYPTED  = 0x0001,
    ZIP_FLAG_STRONG_ENCRYPTION = 0x0040,
    ZIP_NAME_MAX = 63,          // our limit on a stored name, in bytes
};

// Local header: 30 bytes, then the name, then the extra field, then the data.
enum {
    ZIP_LOCAL_SIZE              = 30,
    ZIP_LOCAL_AT_VERSION        = 4,
    ZIP_LOCAL_AT_FLAGS          = 6,
    ZIP_LOCAL_AT_METHOD         = 8,
    ZIP_LOCAL_AT_TIME           = 10,
    ZIP_LOCAL_AT_DATE           = 12,
    ZIP_LOCAL_AT_CRC            = 14,
    ZIP_LOCAL_AT_PACKED_SIZE    = 18,
    ZIP_LOCAL_AT_SIZE           = 22,
    ZIP_LOCAL_AT_NAME_LENGTH    = 26,
    ZIP_LOCAL_AT_EXTRA_LENGTH   = 28,
};

// Central header: 46 bytes, then the name, the extra field and the comment.
enum {
    ZIP_CENTRAL_SIZE             = 46,
    ZIP_CENTRAL_AT_MADE_BY       = 4,
    ZIP_CENTRAL_AT_VERSION       = 6,
    ZIP_CENTRAL_AT_FLAGS         = 8,
    ZIP_CENTRAL_AT_METHOD        = 10,
    ZIP_CENTRAL_AT_TIME          = 12,
    ZIP_CENTRAL_AT_DATE          = 14,
    ZIP_CENTRAL_AT_CRC           = 16,
    ZIP_CENTRAL_AT_PACKED_SIZE   = 20,
    ZIP_CENTRAL_AT_SIZE          = 24,
    ZIP_CENTRAL_AT_NAME_LENGTH   = 28,
    ZIP_CENTRAL_AT_EXTRA_LENGTH  = 30,
    ZIP_CENTRAL_AT_COMMENT_LENGTH = 32,
    ZIP_CENTRAL_AT_DISK          = 34,
    ZIP_CENTRAL_AT_INTERNAL_ATTR = 36,
    ZIP_CENTRAL_AT_EXTERNAL_ATTR = 38,   // DOS attributes in its low byte
    ZIP_CENTRAL_AT_LOCAL_OFFSET  = 42,
};

// End of central directory record: 22 bytes, then the archive comment.
enum {
    ZIP_END_SIZE               = 22,
    ZIP_END_AT_DISK            = 4,
    ZIP_END_AT_CENTRAL_DISK    = 6,
    ZIP_END_AT_DISK_ENTRIES    = 8,
    ZIP_END_AT_ENTRIES         = 10,
    ZIP_END_AT_CENTRAL_SIZE    = 12,
    ZIP_END_AT_CENTRAL_OFFSET  = 16,
    ZIP_END_AT_COMMENT_LENGTH  = 20,
};

// DOS attribute bits as the external attributes carry them.
enum : uint8_t {
    ZIP_ATTR_READONLY  = 0x01,
    ZIP_ATTR_HIDDEN    = 0x02,
    ZIP_ATTR_SYSTEM    = 0x04,
    ZIP_ATTR_DIRECTORY = 0x10,
    ZIP_ATTR_ARCHIVE   = 0x20,
    ZIP_ATTR_FILE_BITS = 0x27,   // what the extractor sets on a file
};

// ---- reading an archive: the rules the extractor reads its archive by, and
// sfxpack foretells it by --------------------------------------------------

// Where the central directory lies, from the end record. The file is the one
// the extractor reads (in a package, the payload); offsets in the archive
// may count from anywhere before or in it, as the central directory's place
// tells: each is taken `shift` bytes on, modulo 2^32.
struct ZipEnd {
    uint32_t central_start;   // in the file
    uint32_t central_size;
    uint32_t shift;           // added to every offset the archive gives, modulo 2^32
    uint16_t entries;
};

enum ZipEndResult {
    ZIP_END_OK,
    ZIP_END_NOT_FOUND,   // the file's last ZIP_END_SIZE bytes are no end record without a comment
    ZIP_END_DAMAGED,     // an end record that cannot be right
    ZIP_END_EMPTY,       // no entries
};

// `end` holds the last ZIP_END_SIZE bytes of a file of `file_length` bytes
// (fewer than that: not found, and `end` is not read).
ZipEndResult zip_read_end(const uint8_t* end, uint32_t file_length, ZipEnd* out);

// Where an entry's local header lies in the file.
inline uint32_t zip_file_offset(const ZipEnd* zip, uint32_t archive_offset) {
    return archive_offset + zip->shift;
}

// True when `name` (`length` bytes, a directory's with its trailing '/') is
// the program's own file name `own` in any letter case, at the top level:
// extracting it, a file or a folder, would meet the running extractor.
bool zip_is_own_name(const char* name, uint16_t length, const char* own);
