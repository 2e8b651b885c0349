// The package's language as sfxpack records it for the sample extractor,
// which never sees the package header: six bytes right behind the
// extractor's load image, in front of its archive, "LANG" and the header's
// language field (a little-endian word: 0 to 5 a Language, anything else
// automatic). A payload without them (one packed before the record
// existed, or another program's) is taken as automatic.
#pragma once
#include <stdint.h>

const uint16_t LANGUAGE_RECORD_BYTES = 6;
const uint16_t LANGUAGE_RECORD_AUTOMATIC = 0xFFFF;

// The record of `language`.
void language_record(uint16_t language, uint8_t* out);

// Whether the LANGUAGE_RECORD_BYTES at `bytes` are a record.
bool is_language_record(const uint8_t* bytes);

// The language field of a record, or LANGUAGE_RECORD_AUTOMATIC when the
// bytes are not one.
uint16_t language_of_record(const uint8_t* bytes);
