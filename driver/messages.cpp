// The message catalogue as the program keeps it: the texts of
// driver/message_texts.h in code page 437, by tools/msgpack (one
// character a symbol: mzpack packs them with the rest of the program),
// unpacked one language at a time (format/packed_texts.h).
#include "driver/messages.h"
#include "format/packed_texts.h"
#include "platform/process.h"
#include "message_catalogue.h"

Language g_language = LANG_ENGLISH;

namespace {
// The texts of one language, unpacked, and where each of them starts.
char g_unpacked[LANGUAGE_BYTES];
uint16_t g_text_start[LANGUAGE_TEXTS];
uint16_t g_unpacked_language = LANGUAGE_COUNT;   // none yet

const PackedTexts PACKED = {PACKED_CHARS, PACKED_PAIRS,    FIRST_PAIR,
                            PACKED_TEXTS, PACKED_LANGUAGE, PACKED_HELD_END, LANGUAGE_TEXTS};

void unpack_language(uint16_t language) {
    unpack_texts(PACKED, language, g_unpacked, g_text_start);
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
    unpack_text_at(PACKED, language, TEXT_OF[id][language], out);
}

uint16_t at_start_text_bytes() { return AT_START_BYTES; }
