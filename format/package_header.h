// The 34-byte package header that follows the stub's load image, and the
// checks every reader of a package makes. Numbers are little-endian.
//
//   offset  width  field
//   0       2      magic, 5A56h: the bytes "VZ"
//   2       13     payload_name: 8.3 name of a .EXE or .COM program,
//                  NUL-terminated, NUL-padded
//   15      13     setup_name: the same; "NOINST" (any case) runs none
//   28      4      payload_size: signed, only for the free-space check
//   32      2      language: below 6 forces a language; FFFFh automatic
#pragma once
#include <stddef.h>
#include <stdint.h>

const uint16_t PACKAGE_MAGIC = 0x5A56;
const uint16_t PACKAGE_HEADER_SIZE = 34;
const uint16_t PACKAGE_NAME_SIZE = 13;     // 12 characters and a NUL

const uint16_t PACKAGE_MAGIC_OFFSET = 0;
const uint16_t PACKAGE_PAYLOAD_NAME_OFFSET = 2;
const uint16_t PACKAGE_SETUP_NAME_OFFSET = 15;
const uint16_t PACKAGE_PAYLOAD_SIZE_OFFSET = 28;
const uint16_t PACKAGE_LANGUAGE_OFFSET = 32;

const uint16_t PACKAGE_LANGUAGE_AUTO = 0xFFFF;
const char PACKAGE_NO_SETUP_NAME[] = "NOINST";

// The header as it lies in the file, on a little-endian machine.
#pragma pack(push, 1)
struct PackageHeader {
    uint16_t magic;
    char     payload_name[PACKAGE_NAME_SIZE];
    char     setup_name[PACKAGE_NAME_SIZE];
    int32_t  payload_size;
    uint16_t language;
};
#pragma pack(pop)

static_assert(sizeof(PackageHeader) == PACKAGE_HEADER_SIZE, "header is 34 bytes");
static_assert(offsetof(PackageHeader, magic) == PACKAGE_MAGIC_OFFSET, "magic");
static_assert(offsetof(PackageHeader, payload_name) == PACKAGE_PAYLOAD_NAME_OFFSET, "payload_name");
static_assert(offsetof(PackageHeader, setup_name) == PACKAGE_SETUP_NAME_OFFSET, "setup_name");
static_assert(offsetof(PackageHeader, payload_size) == PACKAGE_PAYLOAD_SIZE_OFFSET, "payload_size");
static_assert(offsetof(PackageHeader, language) == PACKAGE_LANGUAGE_OFFSET, "language");

// Results of package_header_check (and of reading a header: PACKAGE_SHORT).
enum : int16_t {
    PACKAGE_OK                = 0,
    PACKAGE_SHORT             = -1,   // fewer than 34 header bytes
    PACKAGE_BAD_MAGIC         = -2,
    PACKAGE_BAD_NAME_FIELD    = -3,   // a name field without its NUL, or not NUL-padded
    PACKAGE_BAD_PAYLOAD_NAME  = -4,   // not a plain 8.3 name of a program (.EXE or .COM, dos_name.h)
    PACKAGE_BAD_SETUP_NAME    = -5,
};

// Everything a reader must refuse, first failure first: magic, the two
// name fields' NULs and padding, then the names themselves. A package
// that fails is corrupt: nothing of it may be written or run.
int16_t package_header_check(const PackageHeader* header);

// A NUL within the field's 13 bytes and only NULs after it.
bool package_name_field_is_clean(const char* field);

// "NOINST" in any letter case (a to z folded only): no setup program.
bool package_runs_no_setup(const char* setup_name);
