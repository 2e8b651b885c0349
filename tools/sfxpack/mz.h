// The length of an MZ program's load image, from its own header.
#pragma once
#include <cstdint>
#include <string>

#include "bytes.h"

// The two header fields the length comes from: bytes 2-3 (bytes used in the
// last 512-byte page, 0 for a full page) and bytes 4-5 (page count).
constexpr size_t MZ_LENGTH_FIELDS_END = 6;
constexpr size_t MZ_HEADER_SIZE = 28;

// Load image length: pages * 512 when the last page is full, otherwise
// (pages - 1) * 512 + last, with pages - 1 taken as a 16-bit number. The
// last-page count is used as found, even when it is 512 or more.
uint32_t mz_image_length(uint16_t last_page_bytes, uint16_t pages);

// Image length from the first bytes of `file` (which must hold at least
// MZ_LENGTH_FIELDS_END bytes).
uint32_t mz_image_length_of(const Bytes& file);

bool has_mz_signature(const Bytes& file);

// Checks that `file` is an MZ program whose image length is exactly its file
// length, so that whatever is appended to it starts right behind the image.
// `what` names the file in the message ("stub", "extractor").
bool check_bare_mz_program(const Bytes& file, const std::string& what, std::string& error);
