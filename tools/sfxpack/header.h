// The package header as the tool builds and reads it; the layout and the
// stub's checks are format/package_header.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/sfxpack/bytes.h"
#include "format/package_header.h"

using NameField = char[PACKAGE_NAME_SIZE];

// A header with the right magic and the names NUL-padded. Names longer than
// 12 characters are cut (callers check names first).
PackageHeader make_header(const std::string& payload_name, const std::string& setup_name,
                          int32_t payload_size, uint16_t language);

Bytes encode_header(const PackageHeader& header);

// Decodes the 34 bytes at `at`; the caller makes sure they are there.
PackageHeader decode_header(const Bytes& file, size_t at);

// The characters of a name field up to its first NUL (all 13 when it has none).
std::string name_field_text(const NameField& field);
bool name_field_has_nul(const NameField& field);
// True when every byte after the first NUL is a NUL too.
bool name_field_padding_is_clean(const NameField& field);

// The stub skips the setup program when the name is NOINST in any letter case.
bool is_no_setup_name(const std::string& setup_name);
// The stub sends a setup program through COMSPEC when its path holds ".BAT".
bool runs_through_comspec(const std::string& setup_name);
