// The message catalogue as the program keeps it: the texts of
// driver/message_texts.h in code page 437, laid out by tools/msgpack as a
// plain catalogue (tools/msgpack/catalogue.h), copied one language at a
// time.
#include "driver/messages.h"
#include "platform/process.h"
#include "message_catalogue.h"

Language g_language = LANG_ENGLISH;

namespace {
// The held texts of one language, copied.
char g_held_texts[LANGUAGE_BYTES];
uint16_t g_held_language = LANGUAGE_COUNT;   // none yet

void hold_language(uint16_t language) {
    const uint8_t* run = PACKED_TEXTS + PACKED_LANGUAGE[language];
    uint16_t held = (uint16_t)(PACKED_HELD_END[language] - PACKED_LANGUAGE[language]);
    for (uint16_t i = 0; i < held; i++) g_held_texts[i] = (char)run[i];
    g_held_language = language;
}

// Text `index` of a run of texts, each ended by its NUL.
const char* text_in_run(const char* run, uint16_t index) {
    for (; index; run++)
        if (*run == 0) index--;
    return run;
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
    return text_in_run(g_held_texts, TEXT_OF[id][language]);
}

const char* message(MessageId id) {
    return message_text(id, g_language);
}

// Its place in the language's run is TEXT_OF's, behind the held texts.
const char* at_start_text(MessageId id, Language language) {
    return text_in_run((const char*)PACKED_TEXTS + PACKED_LANGUAGE[language], TEXT_OF[id][language]);
}
