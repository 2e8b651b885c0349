// The sample extractor's texts as it keeps them (msgpack's last stage for
// payloads/extract/message_texts.h): plain code page 437, each text with
// its end (NUL), one empty text first, then each message's texts side by
// side in language order. No pair coding: the extractor is packed whole by
// mzpack, whose matches find more in plain texts than pair coding leaves
// in them, and each language's words are next to the other languages'.
//
// An extractor holds all five languages (a package that takes the DOS
// country's), or one (a package that forces it), or none (a package of
// language "none", whose texts are all empty).
#pragma once
#include <string>
#include <vector>
#include "tools/msgpack/catalogue.h"

namespace msgpack {

// The languages an extractor's texts hold: `count` of them from `first`.
struct ExtractorLanguages {
    int first;
    int count;
};
const ExtractorLanguages EVERY_LANGUAGE = {LANG_ENGLISH, LANGUAGE_COUNT - 1};
// One language, or none for LANG_NONE.
inline ExtractorLanguages only_language(int language) {
    return language == LANG_NONE ? ExtractorLanguages{LANG_NONE, 0} : ExtractorLanguages{language, 1};
}

// The bytes of the extractor's TEXTS array.
std::string extractor_texts(const std::vector<Cp437Texts>& texts, ExtractorLanguages languages);

// The C++ header the extractor includes: FIRST_LANGUAGE, LANGUAGES and
// TEXTS; `source` names the list it was made from.
std::string extractor_texts_header(const std::vector<Cp437Texts>& texts, ExtractorLanguages languages,
                                   const std::string& source);

}  // namespace msgpack
