// Layout of a package: the stub's MZ image, a PackageHeader, the payload.
#pragma once
#include <stddef.h>
#include <stdint.h>

constexpr uint16_t PACKAGE_MAGIC = 0x5A56;     // the bytes "VZ"
constexpr uint16_t PACKAGE_NAME_SIZE = 13;     // 8.3 name and its NUL

#pragma pack(push, 1)
struct PackageHeader {
    uint16_t magic;
    char     payload_name[PACKAGE_NAME_SIZE];  // NUL-terminated, NUL-padded
    char     setup_name[PACKAGE_NAME_SIZE];    // "NOINST": no setup program
    int32_t  payload_size;                     // only for the free-space check
    uint16_t language;                         // below 6 forces a Language
};
#pragma pack(pop)

constexpr uint16_t PACKAGE_HEADER_SIZE = 34;
static_assert(sizeof(PackageHeader) == PACKAGE_HEADER_SIZE, "header is 34 bytes");
static_assert(offsetof(PackageHeader, magic) == 0, "magic at 0");
static_assert(offsetof(PackageHeader, payload_name) == 2, "payload_name at 2");
static_assert(offsetof(PackageHeader, setup_name) == 15, "setup_name at 15");
static_assert(offsetof(PackageHeader, payload_size) == 28, "payload_size at 28");
static_assert(offsetof(PackageHeader, language) == 32, "language at 32");

// Length of an MZ image from header bytes 2-3 (bytes in the last page, 0
// for a full page) and 4-5 (512-byte pages, the partial one included).
uint32_t stub_image_length(uint16_t last_page, uint16_t pages);

// Results of read_package_header.
enum : int16_t {
    PACKAGE_OK         = 0,
    PACKAGE_SHORT      = -1,   // fewer than 34 header bytes, or a failed read
    PACKAGE_BAD_MAGIC  = -2,
    PACKAGE_BAD_NAME   = -3,   // a name field without its NUL
};

// Reads the MZ page counts from the start of the open package file, seeks
// past the stub image and reads the header behind it into *header. The
// file is left open and positioned after the header.
int16_t read_package_header(int16_t handle, PackageHeader* header);

// Whether a header's language field replaces the detected language.
bool header_language_applies(uint16_t language);
// Sets g_language from the header when its language field applies.
void apply_header_language(const PackageHeader* header);
