// The user-interface languages and the catalogue of every text the
// installer shows. Texts are NUL-terminated code page 437 strings.
#pragma once
#include <stdint.h>

enum Language : uint16_t {
    LANG_NONE    = 0,   // every text empty
    LANG_ENGLISH = 1,
    LANG_FRENCH  = 2,
    LANG_GERMAN  = 3,
    LANG_ITALIAN = 4,
    LANG_SPANISH = 5,
};
constexpr uint16_t LANGUAGE_COUNT = 6;

// The messages, numbered in the order of driver/message_texts.h.
enum MessageId : uint16_t {
#define MSG(id, en, fr, de, it, es) id,
#define MSG_AT_START(id, en, fr, de, it, es) id,
#include "driver/message_texts.h"
#undef MSG_AT_START
#undef MSG
};
constexpr uint16_t MESSAGE_COUNT = 0
#define MSG(id, en, fr, de, it, es) +1
#define MSG_AT_START(id, en, fr, de, it, es) +1
#include "driver/message_texts.h"
#undef MSG_AT_START
#undef MSG
    ;
// The numbers stay as they are: a message added anywhere but at the end
// would renumber the ones after it.
static_assert(MSG_OVERWRITE == 23, "new messages go at the end of driver/message_texts.h");

// The language every text is looked up in; English until start-up sets it.
extern Language g_language;

// The text of a message in a language (the texts are in
// driver/message_texts.h), for every message but the MSG_AT_START ones. Column LANG_NONE of every row is the same empty
// text; equal texts of a language are one text (the same pointer). A text
// stays valid until a text of another language is asked for.
const char* message_text(MessageId id, Language language);

// Answer keys of the yes/no question, by language (no terminator).
extern const char g_yes_keys[LANGUAGE_COUNT];
extern const char g_no_keys[LANGUAGE_COUNT];

// The text of a message in the current language.
const char* message(MessageId id);

// A MSG_AT_START text in a language, where it lies in the catalogue's
// start-up data: only before the first child runs.
const char* at_start_text(MessageId id, Language language);

// English and nothing copied, as a program starts: for a second run in
// one process (the simulated PC, the host tests); the DOS program never
// calls it.
void messages_reset();
