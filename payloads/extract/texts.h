// The texts the extractor writes, in the package's language: one list,
// payloads/extract/message_texts.h, packed by tools/msgpack as the
// installer's texts are.
#pragma once
#include <stdint.h>
#include "driver/messages.h"

enum ExtractText : uint16_t {
#define MSG(id, en, fr, de, it, es) id,
#include "payloads/extract/message_texts.h"
#undef MSG
};
constexpr uint16_t EXTRACT_TEXT_COUNT = 0
#define MSG(id, en, fr, de, it, es) +1
#include "payloads/extract/message_texts.h"
#undef MSG
    ;

// The texts that go in a file line's result column; every later one is a
// line of its own.
constexpr bool is_result_text(ExtractText id) { return id <= EXT_REFUSED_OWN_NAME; }

// Unpacks the texts of `language` (LANG_NONE: every text empty); until the
// first call every text is empty.
void use_language(Language language);

// The text in the language in use.
const char* text(ExtractText id);

// The language of the package this program came in, from the record behind
// its load image in `own_file` (format/package_language.h); the country's
// language (the installer's rule) when the record says automatic, or is
// missing, or `own_file` is not open (-1).
Language package_language(int16_t own_file);
