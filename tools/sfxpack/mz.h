// MZ programs as the tool reads them; the length rule is format/mz.h.
#pragma once
#include <cstdint>
#include <string>

#include "tools/sfxpack/bytes.h"
#include "format/mz.h"

// Image length from the first bytes of `file` (which must hold at least
// MZ_LENGTH_FIELDS_END bytes).
uint32_t mz_image_length_of(const Bytes& file);

bool has_mz_signature(const Bytes& file);

// Checks that `file` is an MZ program whose image length is exactly its file
// length, so that whatever is appended to it starts right behind the image.
// `what` names the file in the message ("stub", "extractor").
bool check_bare_mz_program(const Bytes& file, const std::string& what, std::string& error);
