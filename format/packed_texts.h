// Message texts as tools/msgpack packs them (tools/msgpack/catalogue.h says
// how): byte-pair coded, each language's texts one run, unpacked one
// language at a time. The sample extractor's catalogue is read by this
// unpacker; the installer's is plain text (driver/messages.cpp reads it).
#pragma once
#include <stdint.h>

// The arrays of a generated catalogue header, by their names there.
struct PackedTexts {
    const uint8_t* chars;            // PACKED_CHARS: the character of each symbol below first_pair
    const uint8_t* pairs;            // PACKED_PAIRS: two symbols for each symbol from first_pair on
    uint16_t first_pair;             // FIRST_PAIR
    const uint8_t* stream;           // PACKED_TEXTS: every text's symbols and its end (0)
    const uint16_t* language_start;  // PACKED_LANGUAGE: where each language's run starts
    const uint16_t* held_end;        // PACKED_HELD_END: where its held texts end (the
                                     // texts written only at start-up follow)
    uint16_t language_texts;         // LANGUAGE_TEXTS: the most held texts of one language
};

// Unpacks the held texts of `language` into `out` (LANGUAGE_BYTES of the
// catalogue), each NUL-terminated, and where each starts into `starts`
// (language_texts entries).
void unpack_texts(const PackedTexts& packed, uint16_t language, char* out, uint16_t* starts);

// Unpacks text `index` of the run of `language` (held or not) into `out`,
// NUL-terminated.
void unpack_text_at(const PackedTexts& packed, uint16_t language, uint16_t index, char* out);
