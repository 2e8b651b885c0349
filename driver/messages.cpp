// The message catalogue as the program keeps it: the texts of
// driver/message_texts.h in code page 437, packed by tools/msgpack
// (byte-pair coding, about half their size), unpacked one language at a
// time.
#include "messages.h"
#include "process.h"
#include "message_catalogue.h"

Language g_language = LANG_ENGLISH;

namespace {
// The texts of one language, unpacked, and where each of them starts.
char g_unpacked[LANGUAGE_BYTES];
uint16_t g_text_start[LANGUAGE_TEXTS];
uint16_t g_unpacked_language = LANGUAGE_COUNT;   // none yet

// Writes the characters a symbol stands for; returns the end.
char* unpack_symbol(uint8_t symbol, char* out) {
    while (symbol >= FIRST_PAIR) {
        const uint8_t* pair = PACKED_PAIRS + 2 * (symbol - FIRST_PAIR);
        out = unpack_symbol(pair[0], out);
        symbol = pair[1];
    }
    *out++ = (char)PACKED_CHARS[symbol];
    return out;
}

void unpack_language(uint16_t language) {
    char* out = g_unpacked;
    uint16_t text = 0;
    g_text_start[0] = 0;
    for (uint16_t i = PACKED_LANGUAGE[language]; i < PACKED_HELD_END[language]; i++) {
        uint8_t symbol = PACKED_TEXTS[i];
        out = unpack_symbol(symbol, out);
        // The end of a text: the next one starts here.
        if (symbol == 0 && text + 1u < LANGUAGE_TEXTS) g_text_start[++text] = (uint16_t)(out - g_unpacked);
    }
    g_unpacked_language = language;
}
}  // namespace

void messages_reset() {
    g_language = LANG_ENGLISH;
    g_unpacked_language = LANGUAGE_COUNT;
}

const char g_yes_keys[LANGUAGE_COUNT] = {'Y', 'Y', 'O', 'J', 'S', 'S'};
const char g_no_keys[LANGUAGE_COUNT] = {'N', 'N', 'N', 'N', 'N', 'N'};

// The packed arrays are start-up data: once a child has run, the language
// unpacked by then is the only one there is (the run's language is final
// before its first window), and a text of any other is that language's.
const char* message_text(MessageId id, Language language) {
    if (language != g_unpacked_language && startup_data_present()) unpack_language(language);
    return g_unpacked + g_text_start[TEXT_OF[id][language]];
}

const char* message(MessageId id) {
    return message_text(id, g_language);
}

// Its place in the language's run is TEXT_OF's, behind the held texts.
void unpack_at_start_text(MessageId id, Language language, char* out) {
    uint16_t i = PACKED_LANGUAGE[language];
    for (uint16_t skip = TEXT_OF[id][language]; skip; i++)
        if (PACKED_TEXTS[i] == 0) skip--;
    for (; PACKED_TEXTS[i]; i++) out = unpack_symbol(PACKED_TEXTS[i], out);
    *out = 0;
}

uint16_t at_start_text_bytes() { return AT_START_BYTES; }
