// msgpack: packs the message texts (driver/message_texts.h) into the
// catalogue the installer keeps, written as a C++ header on standard output.
//
// The texts are written in UTF-8 and converted to code page 437 here
// (cp437_text.h). A character the code page does not have, or bytes that
// are not UTF-8, stop the program with the message, the language and the
// character named on standard error, and nothing on standard output.
//
// Byte-pair coding: the characters the texts use are symbols 1..N (0 is a
// text's end); every further symbol stands for a pair of symbols, chosen
// again and again as the most frequent pair, while one still occurs three
// times. A language's texts are packed one after another, each of them
// once; the installer unpacks the run of one language at a time into a
// buffer of LANGUAGE_BYTES, and TEXT_OF says which of the language's texts
// (at most LANGUAGE_TEXTS) each message is.
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "cp437_text.h"
#include "driver/messages.h"

namespace {

struct Message {
    const char* name;
    const char* utf8[LANGUAGE_COUNT];   // none (always empty), English, ...
};

const Message MESSAGES[] = {
#define MSG(id, en, fr, de, it, es) {#id, {"", en, fr, de, it, es}},
#include "driver/message_texts.h"
#undef MSG
};

const char* const LANGUAGE_NAMES[LANGUAGE_COUNT] = {"none", "English", "French", "German", "Italian", "Spanish"};

using Symbols = std::vector<int>;

// The packed arrays are read only while a language is unpacked: they are
// start-up data (STARTUP_DATA, platform/dos/target.h).
void print_bytes(const char* type_and_name, const std::vector<int>& values) {
    printf("const %s[] STARTUP_DATA = {", type_and_name);
    for (size_t i = 0; i < values.size(); i++)
        printf("%s%d", i == 0 ? "\n    " : i % 20 ? ", " : ",\n    ", values[i]);
    printf("\n};\n");
}

}  // namespace

int main() {
    // Every text in code page 437.
    std::string cp437[MESSAGE_COUNT][LANGUAGE_COUNT];
    bool converted = true;
    for (int m = 0; m < MESSAGE_COUNT; m++) {
        for (int l = 0; l < LANGUAGE_COUNT; l++) {
            std::vector<std::string> problems;
            cp437[m][l] = utf8_to_cp437(MESSAGES[m].utf8[l], &problems);
            for (const std::string& problem : problems)
                fprintf(stderr, "msgpack: driver/message_texts.h: %s, %s: %s\n", MESSAGES[m].name,
                        LANGUAGE_NAMES[l], problem.c_str());
            if (!problems.empty()) converted = false;
        }
    }
    if (!converted) return 1;

    // Each language's distinct texts in message order, and which of them
    // each message is.
    std::vector<std::string> texts;
    std::vector<int> language_first_text;
    int text_of[MESSAGE_COUNT][LANGUAGE_COUNT];
    size_t language_bytes = 0, language_texts = 0;
    for (int l = 0; l < LANGUAGE_COUNT; l++) {
        language_first_text.push_back((int)texts.size());
        std::map<std::string, int> index_of;
        size_t bytes = 0;
        for (int m = 0; m < MESSAGE_COUNT; m++) {
            const std::string& t = cp437[m][l];
            auto found = index_of.find(t);
            if (found == index_of.end()) {
                found = index_of.emplace(t, (int)index_of.size()).first;
                bytes += t.size() + 1;
                texts.push_back(t);
            }
            text_of[m][l] = found->second;
        }
        language_bytes = std::max(language_bytes, bytes);
        language_texts = std::max(language_texts, index_of.size());
    }
    language_first_text.push_back((int)texts.size());

    // The characters used become symbols 1..N.
    int symbol_of[256] = {};
    std::vector<int> chars = {0};
    for (const std::string& t : texts)
        for (unsigned char ch : t)
            if (!symbol_of[ch]) {
                symbol_of[ch] = (int)chars.size();
                chars.push_back(ch);
            }
    const int first_pair = (int)chars.size();
    std::vector<Symbols> packed;
    for (const std::string& t : texts) {
        Symbols s;
        for (unsigned char ch : t) s.push_back(symbol_of[ch]);
        packed.push_back(s);
    }

    std::vector<std::pair<int, int>> pairs;
    while (first_pair + (int)pairs.size() < 256) {
        std::map<std::pair<int, int>, int> counts;
        for (const Symbols& s : packed)
            for (size_t i = 0; i + 1 < s.size(); i++) counts[{s[i], s[i + 1]}]++;
        std::pair<int, int> best;
        int best_count = 0;
        for (const auto& c : counts)
            if (c.second > best_count) {
                best = c.first;
                best_count = c.second;
            }
        if (best_count < 3) break;
        int code = first_pair + (int)pairs.size();
        pairs.push_back(best);
        for (Symbols& s : packed) {
            Symbols out;
            for (size_t i = 0; i < s.size(); i++) {
                if (i + 1 < s.size() && s[i] == best.first && s[i + 1] == best.second) {
                    out.push_back(code);
                    i++;
                } else {
                    out.push_back(s[i]);
                }
            }
            s = out;
        }
    }

    // The packed texts end to end, each with its end symbol; each
    // language's run begins at PACKED_LANGUAGE[language].
    std::vector<int> stream, language_start;
    for (size_t i = 0; i < packed.size(); i++) {
        for (int l = 0; l <= LANGUAGE_COUNT; l++)
            if (language_first_text[l] == (int)i && (int)language_start.size() == l) language_start.push_back((int)stream.size());
        stream.insert(stream.end(), packed[i].begin(), packed[i].end());
        stream.push_back(0);
    }
    while ((int)language_start.size() <= LANGUAGE_COUNT) language_start.push_back((int)stream.size());
    if (stream.size() > 0xFFFF || language_bytes > 0xFFFF || language_texts > 0xFF) {
        fprintf(stderr, "msgpack: catalogue over 64 KiB\n");
        return 1;
    }

    // The unpacker recurses into the first half of a pair and loops over the
    // second: its depth is the deepest chain of first halves.
    const int MAX_DEPTH = 16;
    std::vector<int> depth(first_pair + pairs.size(), 0);
    int deepest = 0;
    for (size_t i = 0; i < pairs.size(); i++) {
        int code = first_pair + (int)i;
        depth[code] = std::max(1 + depth[pairs[i].first], depth[pairs[i].second]);
        deepest = std::max(deepest, depth[code]);
    }
    if (deepest > MAX_DEPTH) {
        fprintf(stderr, "msgpack: pairs nest %d deep, more than %d\n", deepest, MAX_DEPTH);
        return 1;
    }

    printf("// Generated by tools/msgpack from driver/message_texts.h: do not edit.\n");
    printf("// %zu texts, %zu bytes packed with %zu pairs nested at most %d deep.\n", texts.size(),
           stream.size(), pairs.size(), deepest);
    printf("const uint16_t FIRST_PAIR = %d;\n", first_pair);
    printf("const uint16_t LANGUAGE_BYTES = %zu;\n", language_bytes);
    printf("const uint16_t LANGUAGE_TEXTS = %zu;\n", language_texts);
    print_bytes("uint8_t PACKED_CHARS", chars);
    std::vector<int> flat_pairs;
    for (const auto& p : pairs) {
        flat_pairs.push_back(p.first);
        flat_pairs.push_back(p.second);
    }
    if (flat_pairs.empty()) flat_pairs = {0, 0};
    print_bytes("uint8_t PACKED_PAIRS", flat_pairs);
    print_bytes("uint8_t PACKED_TEXTS", stream);
    print_bytes("uint16_t PACKED_LANGUAGE", language_start);
    printf("const uint8_t TEXT_OF[%d][%d] = {\n", MESSAGE_COUNT, LANGUAGE_COUNT);
    for (int m = 0; m < MESSAGE_COUNT; m++) {
        printf("    {");
        for (int l = 0; l < LANGUAGE_COUNT; l++) printf("%s%d", l ? ", " : "", text_of[m][l]);
        printf("},\n");
    }
    printf("};\n");
    return 0;
}
