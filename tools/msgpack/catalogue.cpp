// The catalogue's stages (catalogue.h).
#include "tools/msgpack/catalogue.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <map>
#include "tools/msgpack/cp437_text.h"

namespace msgpack {

namespace {

const char* const LANGUAGE_NAMES[LANGUAGE_COUNT] = {"none", "English", "French", "German", "Italian", "Spanish"};

void append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void append(std::string& out, const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out += line;
}

// The packed arrays are read only while a language is unpacked: they are
// start-up data (STARTUP_DATA, platform/dos/target.h).
void append_array(std::string& out, const char* type_and_name, const std::vector<int>& values) {
    append(out, "const %s[] STARTUP_DATA = {", type_and_name);
    for (size_t i = 0; i < values.size(); i++)
        append(out, "%s%d", i == 0 ? "\n    " : i % 20 ? ", " : ",\n    ", values[i]);
    out += "\n};\n";
}

// The most frequent pair of neighbours in the texts, and how often it occurs.
std::pair<std::pair<int, int>, int> most_frequent_pair(const std::vector<Symbols>& texts) {
    std::map<std::pair<int, int>, int> counts;
    for (const Symbols& s : texts)
        for (size_t i = 0; i + 1 < s.size(); i++) counts[{s[i], s[i + 1]}]++;
    std::pair<std::pair<int, int>, int> best = {{0, 0}, 0};
    for (const auto& c : counts)
        if (c.second > best.second) best = c;
    return best;
}

// Every occurrence of `pair` in s, left to right, replaced by `code`.
Symbols replace_pair(const Symbols& s, std::pair<int, int> pair, int code) {
    Symbols out;
    for (size_t i = 0; i < s.size(); i++) {
        if (i + 1 < s.size() && s[i] == pair.first && s[i + 1] == pair.second) {
            out.push_back(code);
            i++;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

}  // namespace

std::vector<Cp437Texts> convert_texts(const std::vector<SourceMessage>& messages,
                                      std::vector<std::string>& problems) {
    std::vector<Cp437Texts> out(messages.size());
    for (size_t m = 0; m < messages.size(); m++) {
        for (int l = 0; l < LANGUAGE_COUNT; l++) {
            std::vector<std::string> found;
            out[m][l] = utf8_to_cp437(messages[m].utf8[l], &found);
            for (const std::string& problem : found)
                problems.push_back(messages[m].name + ", " + LANGUAGE_NAMES[l] + ": " + problem);
        }
    }
    return out;
}

DistinctTexts distinct_texts(const std::vector<Cp437Texts>& texts, const std::vector<bool>& at_start) {
    DistinctTexts out;
    out.text_of.resize(texts.size());
    for (int l = 0; l < LANGUAGE_COUNT; l++) {
        out.first_text_of_language[l] = (int)out.texts.size();
        // The held texts, then the start-up ones: a start-up text shares
        // only with another start-up text.
        int index = 0;
        for (bool starting : {false, true}) {
            std::map<std::string, int> index_of;
            size_t bytes = 0;
            for (size_t m = 0; m < texts.size(); m++) {
                if ((m < at_start.size() && at_start[m]) != starting) continue;
                const std::string& t = texts[m][l];
                auto found = index_of.find(t);
                if (found == index_of.end()) {
                    found = index_of.emplace(t, index++).first;
                    bytes += t.size() + 1;
                    out.texts.push_back(t);
                    if (starting) out.at_start_bytes = std::max(out.at_start_bytes, t.size() + 1);
                }
                out.text_of[m][l] = found->second;
            }
            if (starting) continue;
            out.held_texts[l] = index;
            out.language_bytes = std::max(out.language_bytes, bytes);
            out.language_texts = std::max(out.language_texts, index_of.size());
        }
    }
    out.first_text_of_language[LANGUAGE_COUNT] = (int)out.texts.size();
    return out;
}

PairCoding pair_code(const std::vector<std::string>& texts) {
    PairCoding out;
    // The characters used become symbols 1..N, in the order they first occur.
    int symbol_of[256] = {};
    for (const std::string& t : texts)
        for (unsigned char ch : t)
            if (!symbol_of[ch]) {
                symbol_of[ch] = (int)out.chars.size();
                out.chars.push_back(ch);
            }
    for (const std::string& t : texts) {
        Symbols s;
        for (unsigned char ch : t) s.push_back(symbol_of[ch]);
        out.texts.push_back(s);
    }
    while (out.first_pair() + (int)out.pairs.size() < 256) {
        std::pair<std::pair<int, int>, int> best = most_frequent_pair(out.texts);
        if (best.second < 3) break;
        int code = out.first_pair() + (int)out.pairs.size();
        out.pairs.push_back(best.first);
        for (Symbols& s : out.texts) s = replace_pair(s, best.first, code);
    }
    return out;
}

PairCoding plain_code(const std::vector<std::string>& texts) {
    PairCoding out;
    out.plain = true;
    out.chars.clear();
    for (const std::string& t : texts) out.texts.push_back(Symbols(t.begin(), t.end()));
    for (Symbols& s : out.texts)
        for (int& ch : s) ch &= 0xFF;   // the bytes of code page 437, not signed chars
    return out;
}

Catalogue join(PairCoding coding, DistinctTexts distinct) {
    Catalogue c;
    c.coding = std::move(coding);
    c.distinct = std::move(distinct);
    // The texts end to end, each with its end symbol; each language's run
    // begins where its first text does.
    const std::vector<Symbols>& texts = c.coding.texts;
    for (size_t i = 0; i < texts.size(); i++) {
        for (int l = 0; l <= LANGUAGE_COUNT; l++)
            if (c.distinct.first_text_of_language[l] == (int)i && (int)c.language_start.size() == l)
                c.language_start.push_back((int)c.stream.size());
        for (int l = 0; l < LANGUAGE_COUNT; l++)
            if (c.distinct.first_text_of_language[l] + c.distinct.held_texts[l] == (int)i &&
                (int)c.held_end.size() == l)
                c.held_end.push_back((int)c.stream.size());
        c.stream.insert(c.stream.end(), texts[i].begin(), texts[i].end());
        c.stream.push_back(0);
    }
    while ((int)c.language_start.size() <= LANGUAGE_COUNT) c.language_start.push_back((int)c.stream.size());
    while ((int)c.held_end.size() < LANGUAGE_COUNT) c.held_end.push_back((int)c.stream.size());
    // A pair nests one deeper than its first half, and as deep as its second.
    const int first_pair = c.coding.first_pair();
    std::vector<int> depth(first_pair + c.coding.pairs.size(), 0);
    for (size_t i = 0; i < c.coding.pairs.size(); i++) {
        int code = first_pair + (int)i;
        depth[code] = std::max(1 + depth[c.coding.pairs[i].first], depth[c.coding.pairs[i].second]);
        c.deepest = std::max(c.deepest, depth[code]);
    }
    return c;
}

std::string check_limits(const Catalogue& c) {
    if (c.stream.size() > 0xFFFF || c.distinct.language_bytes > 0xFFFF || c.distinct.language_texts > 0xFF ||
        c.distinct.at_start_bytes > 0xFFFF)
        return "catalogue over 64 KiB";
    if (c.deepest > MAX_PAIR_DEPTH)
        return "pairs nest " + std::to_string(c.deepest) + " deep, more than " + std::to_string(MAX_PAIR_DEPTH);
    return "";
}

std::string catalogue_header(const Catalogue& c, const std::string& source) {
    std::string out = "// Generated by tools/msgpack from " + source + ": do not edit.\n";
    if (c.coding.plain)
        append(out, "// %zu texts, %zu bytes, plain.\n", c.distinct.texts.size(), c.stream.size());
    else
        append(out, "// %zu texts, %zu bytes packed with %zu pairs nested at most %d deep.\n",
               c.distinct.texts.size(), c.stream.size(), c.coding.pairs.size(), c.deepest);
    if (!c.coding.plain) append(out, "const uint16_t FIRST_PAIR = %d;\n", c.coding.first_pair());
    append(out, "const uint16_t LANGUAGE_BYTES = %zu;\n", c.distinct.language_bytes);
    append(out, "const uint16_t LANGUAGE_TEXTS = %zu;\n", c.distinct.language_texts);
    append(out, "const uint16_t AT_START_BYTES = %zu;\n", c.distinct.at_start_bytes);
    if (!c.coding.plain) {
        append_array(out, "uint8_t PACKED_CHARS", c.coding.chars);
        std::vector<int> flat_pairs;
        for (const auto& p : c.coding.pairs) {
            flat_pairs.push_back(p.first);
            flat_pairs.push_back(p.second);
        }
        if (flat_pairs.empty()) flat_pairs = {0, 0};
        append_array(out, "uint8_t PACKED_PAIRS", flat_pairs);
    }
    append_array(out, "uint8_t PACKED_TEXTS", c.stream);
    append_array(out, "uint16_t PACKED_LANGUAGE", c.language_start);
    append_array(out, "uint16_t PACKED_HELD_END", c.held_end);
    append(out, "const uint8_t TEXT_OF[%zu][%d] = {\n", c.distinct.text_of.size(), LANGUAGE_COUNT);
    for (const auto& row : c.distinct.text_of) {
        out += "    {";
        for (int l = 0; l < LANGUAGE_COUNT; l++) append(out, "%s%d", l ? ", " : "", row[l]);
        out += "},\n";
    }
    out += "};\n";
    return out;
}

}  // namespace msgpack
