// The texts the extractor writes, in the package's language: one list,
// payloads/extract/message_texts.h, turned by tools/msgpack into the
// catalogue this program is built with (tools/msgpack/extractor_texts.h):
// all five languages, or only the one a package forces, or none.
#pragma once
#include <stdint.h>
#include "driver/messages.h"

enum ExtractText : uint8_t {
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

struct Input;
struct Window;

// The catalogue keeps its texts deflated: this unpacks them with the
// inflater, through the input and the window a file's data goes through
// (both free until the first file). Call it once, before use_language.
void unpack_texts(Input* in, Window* out);

// Makes `language` the one in use; for LANG_NONE, or a language the
// catalogue does not hold, every text is empty, and so it is until the
// first call.
void use_language(Language language);

// The text in the language in use.
const char* text(ExtractText id);

// The language of the package this program came in: the catalogue's one
// language when it holds one (or none); otherwise the one the record
// behind its load image in `own_file` says (format/package_language.h), or
// the country's (the installer's rule) when the record says automatic, or
// is missing, or `own_file` is not open (-1).
Language package_language(int16_t own_file);
