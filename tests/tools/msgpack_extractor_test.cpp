// msgpack's texts for the sample extractor: plain code page 437 behind one
// empty text, each message's texts side by side, and only the languages an
// extractor is built with.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tools/msgpack/extractor_texts.h"

using namespace msgpack;

TEST(MsgpackExtractor, TextsOfEachBuild) {
    std::vector<std::string> problems;
    const std::vector<Cp437Texts> texts = convert_texts(
        {{"OK", {"", "ok", "ok", "ok", "ok", "ok"}},
         {"REPLACED", {"", "replaced", "remplacé", "ersetzt", "sostituito", "reemplazado"}}},
        problems);
    ASSERT_TRUE(problems.empty());
    using namespace std::string_literals;
    struct Row {
        const char* what;
        ExtractorLanguages languages;
        std::string bytes;
    };
    const Row rows[] = {
        {"every language", EVERY_LANGUAGE,
         "\0ok\0ok\0ok\0ok\0ok\0replaced\0remplac\x82\0ersetzt\0sostituito\0reemplazado\0"s},
        {"French alone", only_language(LANG_FRENCH), "\0ok\0remplac\x82\0"s},
        {"Spanish alone", only_language(LANG_SPANISH), "\0ok\0reemplazado\0"s},
        {"none", only_language(LANG_NONE), "\0"s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(extractor_texts(texts, row.languages), row.bytes);
    }
    std::string header = extractor_texts_header(texts, only_language(LANG_GERMAN), "LIST");
    EXPECT_NE(header.find("from LIST"), std::string::npos) << header;
    EXPECT_NE(header.find("FIRST_LANGUAGE = 3;"), std::string::npos) << header;
    EXPECT_NE(header.find("LANGUAGES = 1;"), std::string::npos) << header;
    EXPECT_NE(header.find("TEXTS[] = {\n    0, 111, 107, 0, 101, 114"), std::string::npos) << header;
}
