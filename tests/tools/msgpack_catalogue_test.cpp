// msgpack's stages: every text comes back from the catalogue as its
// language's code page 437 text, identical texts of a language are kept
// once, and the limits of the installer stop the build.
#include <gtest/gtest.h>
#include <array>
#include <string>
#include <vector>
#include "tools/msgpack/catalogue.h"

using namespace msgpack;

namespace {

// The language's texts, unpacked from its run of the stream.
std::vector<std::string> unpack_language(const Catalogue& c, int language) {
    std::vector<std::string> texts = {""};
    for (int i = c.language_start[language]; i < c.language_start[language + 1]; i++) {
        if (c.stream[i] == 0) {
            texts.push_back("");
            continue;
        }
        texts.back() += (char)c.stream[i];
    }
    texts.pop_back();   // after the last end
    return texts;
}

Catalogue catalogue_of(const std::vector<SourceMessage>& messages, std::vector<Cp437Texts>& texts) {
    std::vector<std::string> problems;
    texts = convert_texts(messages, problems);
    EXPECT_TRUE(problems.empty());
    std::vector<bool> at_start;
    for (const SourceMessage& m : messages) at_start.push_back(m.at_start);
    DistinctTexts distinct = distinct_texts(texts, at_start);
    return join(distinct);
}

const std::vector<SourceMessage> INSTALLER_MESSAGES = {
#define MSG(id, en, fr, de, it, es) {#id, {"", en, fr, de, it, es}, false},
#define MSG_AT_START(id, en, fr, de, it, es) {#id, {"", en, fr, de, it, es}, true},
#include "driver/message_texts.h"
#undef MSG_AT_START
#undef MSG
};

}  // namespace

// The installer's own texts and a small table with shared and repeated
// texts: each message's text in each language is what TEXT_OF and its
// language's run give back.
TEST(MsgpackCatalogue, EveryTextComesBack) {
    const std::vector<SourceMessage> small = {
        {"A", {"", "Yes", "Oui", "Ja", "S\u00ec", "S\u00ed"}},
        {"B", {"", "Yes", "Non", "Ja", "No", "No"}},
        {"C", {"", "", "Disque d\u00e9fectueux d\u00e9fectueux", "Ja", "S\u00ec", "S\u00ed"}},
    };
    struct Case { const char* what; const std::vector<SourceMessage>* messages; };
    const Case cases[] = {
        {"the installer's texts", &INSTALLER_MESSAGES},
        {"a small table", &small},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Cp437Texts> texts;
        Catalogue catalogue = catalogue_of(*c.messages, texts);
        EXPECT_EQ(check_limits(catalogue), "");
        for (int l = 0; l < LANGUAGE_COUNT; l++) {
            std::vector<std::string> run = unpack_language(catalogue, l);
            EXPECT_LE(catalogue.distinct.held_texts[l], (int)catalogue.distinct.language_texts);
            for (size_t m = 0; m < c.messages->size(); m++) {
                SCOPED_TRACE(testing::Message() << (*c.messages)[m].name << ", language " << l);
                int index = catalogue.distinct.text_of[m][l];
                ASSERT_LT(index, (int)run.size());
                EXPECT_EQ(run[index], texts[m][l]);
            }
        }
    }
    // Kept once per language: none 1 (""), English 2, French 3, German 1,
    // Italian and Spanish 2 each.
    std::vector<Cp437Texts> texts;
    Catalogue catalogue = catalogue_of(small, texts);
    EXPECT_EQ(catalogue.distinct.texts.size(), 11u);
    EXPECT_EQ(catalogue.distinct.language_texts, 3u);
}

// Start-up texts end each language's run, behind its held texts (where
// held_end points), and count only in at_start_bytes: a start-up text equal
// to a held one is kept twice, two equal start-up texts once.
TEST(MsgpackCatalogue, StartUpTextsAreHeldApart) {
    const std::vector<SourceMessage> messages = {
        {"A", {"", "Yes", "Oui", "Ja", "Si", "Si"}, false},
        {"U", {"", "Yes", "usage", "Hilfe", "uso", "uso"}, true},
        {"B", {"", "No", "Non", "Nein", "No", "No"}, false},
        {"V", {"", "usage text", "usage", "Hilfe", "uso", "uso"}, true},
    };
    std::vector<Cp437Texts> texts;
    Catalogue c = catalogue_of(messages, texts);
    EXPECT_EQ(c.distinct.held_texts, (std::array<int, LANGUAGE_COUNT>{1, 2, 2, 2, 2, 2}));
    EXPECT_EQ(c.distinct.language_bytes, 8u);   // "Ja" and "Nein" with their ends
    EXPECT_EQ(c.distinct.at_start_bytes, 11u);  // "usage text"
    for (int l = 0; l < LANGUAGE_COUNT; l++) {
        SCOPED_TRACE(l);
        std::vector<std::string> run = unpack_language(c, l);
        const int held = c.distinct.held_texts[l];
        EXPECT_EQ(c.distinct.text_of[1][l], held);
        EXPECT_EQ(run[c.distinct.text_of[1][l]], texts[1][l]);
        EXPECT_EQ(run[c.distinct.text_of[3][l]], texts[3][l]);
        // held_end: the stream position of the first start-up text.
        int at = c.language_start[l];
        for (int skip = held; skip; at++)
            if (c.stream[at] == 0) skip--;
        EXPECT_EQ(c.held_end[l], at);
    }
    EXPECT_EQ(c.distinct.text_of[3][2], c.distinct.text_of[1][2]);   // French: one "usage"
    EXPECT_NE(c.distinct.text_of[1][1], c.distinct.text_of[0][1]);   // English "Yes" twice
}

// A plain catalogue's stream is its texts' code page 437 bytes with their
// NULs, and its header has no symbol table and no pairs.
TEST(MsgpackCatalogue, PlainTextsAreTheirBytes) {
    const std::vector<SourceMessage> messages = {{"A", {"", "Caf\u00e9", "\u00bfS\u00ed?", "a", "b", "c"}}};
    std::vector<Cp437Texts> texts;
    Catalogue c = catalogue_of(messages, texts);
    const std::vector<int> english = {'C', 'a', 'f', 0x82, 0};
    const std::vector<int> french = {0xA8, 'S', 0xA1, '?', 0};
    EXPECT_EQ(std::vector<int>(c.stream.begin() + c.language_start[LANG_ENGLISH],
                               c.stream.begin() + c.language_start[LANG_FRENCH]),
              english);
    EXPECT_EQ(std::vector<int>(c.stream.begin() + c.language_start[LANG_FRENCH],
                               c.stream.begin() + c.language_start[LANG_GERMAN]),
              french);
    std::string header = catalogue_header(c, "test");
    EXPECT_EQ(header.find("PACKED_CHARS"), std::string::npos);
    EXPECT_EQ(header.find("PACKED_PAIRS"), std::string::npos);
    EXPECT_NE(header.find("PACKED_TEXTS"), std::string::npos);
}

TEST(MsgpackCatalogue, ProblemsNameTheMessageAndTheLanguage) {
    const std::vector<SourceMessage> messages = {
        {"MSG_FINE", {"", "a", "b", "c", "d", "e"}},
        {"MSG_QUOTE", {"", "it's", "l\u2019\u00e9t\u00e9", "x", "caf\xE9", "y"}},
    };
    std::vector<std::string> problems;
    convert_texts(messages, problems);
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "MSG_QUOTE, French: U+2019 '\u2019' has no code page 437 code",
                            "MSG_QUOTE, Italian: byte E9h at byte 3 is not UTF-8",
                        }));
}

// What the installer cannot take: 16-bit offsets and counts, and a text
// index in a byte.
TEST(MsgpackCatalogue, LimitsOfTheInstaller) {
    struct Case { const char* what; Catalogue catalogue; std::string error; };
    Case cases[] = {
        {"stream of 65,535 bytes", {}, ""},
        {"stream of 65,536 bytes", {}, "catalogue over 64 KiB"},
        {"a language of 65,536 bytes", {}, "catalogue over 64 KiB"},
        {"256 texts in a language", {}, "catalogue over 64 KiB"},
    };
    cases[0].catalogue.stream.resize(0xFFFF);
    cases[1].catalogue.stream.resize(0x10000);
    cases[2].catalogue.distinct.language_bytes = 0x10000;
    cases[3].catalogue.distinct.language_texts = 256;
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(check_limits(c.catalogue), c.error);
    }
}
