// The sample extractor's texts as it keeps them (msgpack's last stage for
// payloads/extract/message_texts.h): plain code page 437, each text with
// its end (NUL), one empty text first, then each message's texts side by
// side in language order, each language's words next to the other
// languages'. The extractor keeps them deflated by zopfli and unpacks them
// with its own inflater when it starts: all five languages' 4,193 bytes
// deflate to 1,574, where mzpack, which packs the extractor whole, made
// 1,780 of them plain (one language's: 384 and 447).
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

// `bytes` as raw Deflate (RFC 1951), as small as zopfli makes it.
std::string deflated(const std::string& bytes);

// The C++ header the extractor includes: FIRST_LANGUAGE, LANGUAGES,
// TEXTS_BYTES (extractor_texts' length) and PACKED_TEXTS (those bytes
// deflated); `source` names the list it was made from.
std::string extractor_texts_header(const std::vector<Cp437Texts>& texts, ExtractorLanguages languages,
                                   const std::string& source);

}  // namespace msgpack
