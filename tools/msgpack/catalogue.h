// The message catalogue the installer keeps, made from the message texts
// (driver/message_texts.h) in stages: msgpack runs them in order and writes
// the result as a C++ header. The sample extractor's texts
// (payloads/extract/message_texts.h) go through stage 1 the same way, then
// are laid out for the extractor (extractor_texts.h).
//
// The texts are written in UTF-8 and converted to code page 437
// (cp437_text.h); a character the code page does not have, or bytes that
// are not UTF-8, are problems named with the message and the language.
//
// The catalogue is plain: each text is its code page 437 bytes with a NUL.
// A language's texts lie one after another, each of them once; the
// installer copies the held run of one language at a time into a buffer of
// LANGUAGE_BYTES, and TEXT_OF says which of the language's texts (at most
// LANGUAGE_TEXTS) each message is. The texts of the messages written at
// start-up (MSG_AT_START) end each language's run, behind PACKED_HELD_END:
// the buffer leaves them out, and the installer reads each where it lies
// (driver/messages.cpp). The catalogue lies in STUBFULL.EXE, which mzpack
// packs, and plain texts pack smaller there than byte-pair coded ones did.
#pragma once
#include <array>
#include <string>
#include <vector>
#include "driver/messages.h"

namespace msgpack {

// One message as written: its name and its text in each language (the
// language "none" always empty).
struct SourceMessage {
    std::string name;
    std::array<std::string, LANGUAGE_COUNT> utf8;
    bool at_start = false;   // written at start-up, not held (MSG_AT_START)
};

// A message's texts in code page 437, one per language.
using Cp437Texts = std::array<std::string, LANGUAGE_COUNT>;

// Each language's distinct texts, end to end in language order, and which
// of its language's texts each message is.
struct DistinctTexts {
    std::vector<std::string> texts;
    std::array<int, LANGUAGE_COUNT + 1> first_text_of_language = {};   // the last one: texts.size()
    std::vector<std::array<int, LANGUAGE_COUNT>> text_of;         // one row per message
    size_t language_bytes = 0;   // the most any language's held texts take, each with its end
    size_t language_texts = 0;   // the most distinct held texts of any language
    std::array<int, LANGUAGE_COUNT> held_texts = {};   // each language's held texts, the first ones of its run
    size_t at_start_bytes = 1;   // the longest start-up text with its end
};

// What the installer's header holds.
struct Catalogue {
    DistinctTexts distinct;
    std::vector<int> stream;           // every text's bytes and its NUL, end to end
    std::vector<int> language_start;   // where each language's run starts; the last: the end
    std::vector<int> held_end;         // where each language's held texts end
};

// Stage 1: every text in code page 437. Each problem adds a line
// "NAME, Language: what" to problems.
std::vector<Cp437Texts> convert_texts(const std::vector<SourceMessage>& messages,
                                      std::vector<std::string>& problems);
// Stage 2: each language's distinct texts in message order, the held ones
// first, then those of the messages `at_start` marks (none when it is empty).
DistinctTexts distinct_texts(const std::vector<Cp437Texts>& texts, const std::vector<bool>& at_start = {});
// Stage 3: the texts end to end with their ends, the languages' starts
// and where their held texts end.
Catalogue join(DistinctTexts distinct);
// Stage 4: what the installer cannot take ("catalogue over 64 KiB"), or ""
// when it takes the catalogue.
std::string check_limits(const Catalogue& catalogue);
// The values of a C array's initialiser, 20 to a line, each line indented:
// what goes between its braces.
std::string c_array_values(const std::vector<int>& values);
// Stage 5: the C++ header; `source` names the list it was made from.
std::string catalogue_header(const Catalogue& catalogue, const std::string& source);

}  // namespace msgpack
