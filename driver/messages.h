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

enum MessageId : uint16_t {
    MSG_NEED_DOS3      = 0,    // ends in its own CR LF
    MSG_HIT_ANY_KEY    = 1,
    MSG_OUTPUT_CAPTION = 2,
    MSG_OUT_OF_MEMORY  = 3,
    MSG_CANT_OPEN      = 4,    // %s: the program's path
    MSG_CORRUPTED      = 5,
    MSG_NO_ROOM_FOR    = 6,    // %s: payload file name
    MSG_CANT_CREATE    = 7,    // %s: payload file name
    MSG_PREPARING      = 8,
    MSG_OUT_OF_DISK    = 9,
    MSG_EXTRACTING     = 10,
    MSG_EXTRACT_FAILED = 11,   // %s: payload file name
    MSG_RUNNING_SETUP  = 12,
    MSG_NO_COMMAND_COM = 13,
    MSG_SETUP_FAILED   = 14,   // %s: setup program name
    MSG_WHERE          = 15,
    MSG_BAD_DISK       = 16,
    MSG_NOT_A_DIR      = 17,
    MSG_BAD_DIR        = 18,
    MSG_CREATE_DIR     = 19,
    MSG_MKDIR_FAILED   = 20,
    MSG_TITLE          = 21,
    MSG_PAYLOAD_FAILED = 22,   // %s: payload file name, %u: the 4Dh word
    MSG_OVERWRITE      = 23,   // %s: payload file name; a yes/no question
};
constexpr uint16_t MESSAGE_COUNT = 24;

// The language every text is looked up in; English until start-up sets it.
extern Language g_language;

// The text of a message in a language (the texts are in
// driver/message_texts.h). Column LANG_NONE of every row is the same empty
// text; equal texts of a language are one text (the same pointer). A text
// stays valid until a text of another language is asked for.
const char* message_text(MessageId id, Language language);

// Answer keys of the yes/no question, by language (no terminator).
extern const char g_yes_keys[LANGUAGE_COUNT];
extern const char g_no_keys[LANGUAGE_COUNT];

// The text of a message in the current language.
const char* message(MessageId id);

// English and nothing unpacked, as a program starts: for a second run in
// one process (the simulated PC, the host tests); the DOS program never
// calls it.
void messages_reset();
