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
// Byte-pair coding: the characters the texts use are symbols 1..N (0 is a
// text's end); every further symbol stands for a pair of symbols, chosen
// again and again as the most frequent pair, while one still occurs three
// times. A language's texts are packed one after another, each of them
// once; the installer unpacks the run of one language at a time into a
// buffer of LANGUAGE_BYTES, and TEXT_OF says which of the language's texts
// (at most LANGUAGE_TEXTS) each message is. The texts of the messages
// written at start-up (MSG_AT_START) end each language's run, behind
// PACKED_HELD_END: the buffer leaves them out, and each is unpacked on its
// own into AT_START_BYTES.
//
// The installer's catalogue is plain: its symbols are the characters
// themselves (no PACKED_CHARS, no pairs), so PACKED_TEXTS holds each text
// as it is shown, with its NUL. The catalogue lies in STUBFULL.EXE, which
// mzpack packs, and plain texts pack smaller there than byte-pair coded
// ones; the installer copies a language's held texts into its buffer and
// reads a start-up text where it lies (driver/messages.cpp).
#pragma once
#include <array>
#include <string>
#include <utility>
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

using Symbols = std::vector<int>;

// The texts as symbols: the characters used, the pairs chosen, and each
// text coded with them (no end symbol yet).
struct PairCoding {
    std::vector<int> chars = {0};            // the character of each symbol below first_pair
    std::vector<std::pair<int, int>> pairs;  // symbol first_pair + i stands for pairs[i]
    std::vector<Symbols> texts;
    bool plain = false;                      // symbols are characters: no chars, no pairs
    int first_pair() const { return (int)chars.size(); }
};

// What the installer's header holds.
struct Catalogue {
    PairCoding coding;
    DistinctTexts distinct;
    std::vector<int> stream;           // every text's symbols and its end symbol, end to end
    std::vector<int> language_start;   // where each language's run starts; the last: the end
    std::vector<int> held_end;         // where each language's held texts end
    int deepest = 0;                   // the deepest chain of first halves of pairs
};

// The most nested pairs the installer's unpacker takes: it recurses into the
// first half of a pair and loops over the second.
const int MAX_PAIR_DEPTH = 16;

// Stage 1: every text in code page 437. Each problem adds a line
// "NAME, Language: what" to problems.
std::vector<Cp437Texts> convert_texts(const std::vector<SourceMessage>& messages,
                                      std::vector<std::string>& problems);
// Stage 2: each language's distinct texts in message order, the held ones
// first, then those of the messages `at_start` marks (none when it is empty).
DistinctTexts distinct_texts(const std::vector<Cp437Texts>& texts, const std::vector<bool>& at_start = {});
// Stage 3: byte-pair coding of the texts.
PairCoding pair_code(const std::vector<std::string>& texts);
// Stage 3 of a plain catalogue: each text as its characters.
PairCoding plain_code(const std::vector<std::string>& texts);
// Stage 4: the coded texts end to end with their ends, the languages'
// starts, and how deep the pairs nest.
Catalogue join(PairCoding coding, DistinctTexts distinct);
// Stage 5: what the installer cannot take ("catalogue over 64 KiB", "pairs
// nest N deep, more than 16"), or "" when it takes the catalogue.
std::string check_limits(const Catalogue& catalogue);
// Stage 6: the C++ header; `source` names the list it was made from.
std::string catalogue_header(const Catalogue& catalogue, const std::string& source);

}  // namespace msgpack
