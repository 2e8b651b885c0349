// The message catalogue as the program keeps it: the texts of
// driver/message_texts.h in code page 437, laid out by tools/msgpack as a
// plain catalogue (tools/msgpack/catalogue.h), copied one language at a
// time.
#include "driver/messages.h"
#include "platform/process.h"
#include "message_catalogue.h"

Language g_language = LANG_ENGLISH;

namespace {
// The held texts of one language, copied, and where each of them starts.
char g_held_texts[LANGUAGE_BYTES];
uint16_t g_text_start[LANGUAGE_TEXTS];
uint16_t g_held_language = LANGUAGE_COUNT;   // none yet

void hold_language(uint16_t language) {
    const uint8_t* run = PACKED_TEXTS + PACKED_LANGUAGE[language];
    uint16_t held = (uint16_t)(PACKED_HELD_END[language] - PACKED_LANGUAGE[language]);
    uint16_t text = 0;
    g_text_start[0] = 0;
    for (uint16_t i = 0; i < held; i++) {
        g_held_texts[i] = (char)run[i];
        // The end of a text: the next one starts behind it.
        if (run[i] == 0 && text + 1u < LANGUAGE_TEXTS) g_text_start[++text] = (uint16_t)(i + 1);
    }
    g_held_language = language;
}
}  // namespace

void messages_reset() {
    g_language = LANG_ENGLISH;
    g_held_language = LANGUAGE_COUNT;
}

const char g_yes_keys[LANGUAGE_COUNT] = {'Y', 'Y', 'O', 'J', 'S', 'S'};
const char g_no_keys[LANGUAGE_COUNT] = {'N', 'N', 'N', 'N', 'N', 'N'};

// The catalogue's arrays are start-up data: once a child has run, the language
// copied by then is the only one there is (the run's language is final
// before its first window), and a text of any other is that language's.
const char* message_text(MessageId id, Language language) {
    if (language != g_held_language && startup_data_present()) hold_language(language);
    return g_held_texts + g_text_start[TEXT_OF[id][language]];
}

const char* message(MessageId id) {
    return message_text(id, g_language);
}

// Its place in the language's run is TEXT_OF's, behind the held texts.
const char* at_start_text(MessageId id, Language language) {
    const uint8_t* text = PACKED_TEXTS + PACKED_LANGUAGE[language];
    for (uint16_t skip = TEXT_OF[id][language]; skip; text++)
        if (*text == 0) skip--;
    return (const char*)text;
}
