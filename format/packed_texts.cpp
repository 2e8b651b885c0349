#include "format/packed_texts.h"

namespace {
// Writes the characters a symbol stands for; returns the end.
char* unpack_symbol(const PackedTexts& packed, uint8_t symbol, char* out) {
    while (symbol >= packed.first_pair) {
        const uint8_t* pair = packed.pairs + 2 * (symbol - packed.first_pair);
        out = unpack_symbol(packed, pair[0], out);
        symbol = pair[1];
    }
    *out++ = (char)packed.chars[symbol];
    return out;
}
}  // namespace

void unpack_texts(const PackedTexts& packed, uint16_t language, char* out, uint16_t* starts) {
    char* at = out;
    uint16_t text = 0;
    starts[0] = 0;
    for (uint16_t i = packed.language_start[language]; i < packed.held_end[language]; i++) {
        uint8_t symbol = packed.stream[i];
        at = unpack_symbol(packed, symbol, at);
        // The end of a text: the next one starts here.
        if (symbol == 0 && text + 1u < packed.language_texts) starts[++text] = (uint16_t)(at - out);
    }
}

void unpack_text_at(const PackedTexts& packed, uint16_t language, uint16_t index, char* out) {
    uint16_t i = packed.language_start[language];
    for (uint16_t skip = index; skip; i++)
        if (packed.stream[i] == 0) skip--;
    for (; packed.stream[i]; i++) out = unpack_symbol(packed, packed.stream[i], out);
    *out = 0;
}
