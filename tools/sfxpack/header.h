// The 34-byte package header that follows the stub image.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "bytes.h"

constexpr size_t PACKAGE_HEADER_SIZE = 34;
constexpr uint16_t PACKAGE_MAGIC = 0x5A56;  // the bytes 'V', 'Z'
constexpr size_t HEADER_NAME_FIELD = 13;    // 12 characters and a NUL
constexpr const char* NO_SETUP_NAME = "NOINST";

struct PackageHeader {
    uint16_t magic;
    uint8_t payload_name[HEADER_NAME_FIELD];
    uint8_t setup_name[HEADER_NAME_FIELD];
    int32_t payload_size;
    uint16_t language;
};

// A header with the right magic and the names NUL-padded. Names longer than
// 12 characters are cut (callers check names first).
PackageHeader make_header(const std::string& payload_name, const std::string& setup_name,
                          int32_t payload_size, uint16_t language);

Bytes encode_header(const PackageHeader& header);

// Decodes the 34 bytes at `at`; the caller makes sure they are there.
PackageHeader decode_header(const Bytes& file, size_t at);

// The characters of a name field up to its first NUL (all 13 when it has none).
std::string name_field_text(const uint8_t (&field)[HEADER_NAME_FIELD]);
bool name_field_has_nul(const uint8_t (&field)[HEADER_NAME_FIELD]);
// True when every byte after the first NUL is a NUL too.
bool name_field_padding_is_clean(const uint8_t (&field)[HEADER_NAME_FIELD]);

// The stub skips the setup program when the name is NOINST in any letter case.
bool is_no_setup_name(const std::string& setup_name);
// The stub sends a setup program through COMSPEC when its path holds ".BAT".
bool runs_through_comspec(const std::string& setup_name);
