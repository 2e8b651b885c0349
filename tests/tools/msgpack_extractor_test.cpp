// msgpack's texts for the sample extractor: plain code page 437 behind one
// empty text, each message's texts side by side, and only the languages an
// extractor is built with; deflated, as zlib reads them back.
#include <gtest/gtest.h>
#include <zlib.h>
#include <string>
#include <vector>
#include "tools/msgpack/extractor_texts.h"

using namespace msgpack;

namespace {
// Raw Deflate unpacked by zlib; "!" when it is not one whole stream.
std::string zlib_inflated(const std::string& packed) {
    // zlib wants the allocator fields set before inflateInit2; zeros select its own allocator. The
    // window bits of -15 mean raw Deflate, with no zlib header or checksum around it.
    z_stream z = {};
    if (inflateInit2(&z, -15) != Z_OK) return "!";
    // Room for 65,536 bytes. A longer text would fill it before the stream ends, and the result
    // would then be "!".
    std::string out(1 << 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = (uInt)packed.size();
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = (uInt)out.size();
    int result = inflate(&z, Z_FINISH);
    out.resize(z.total_out);
    // Z_STREAM_END says the final block was reached and its output fitted; avail_in of 0 also
    // rejects bytes left over behind the stream.
    bool whole = result == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return whole ? out : "!";
}
}  // namespace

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
    // The s suffix keeps the zero bytes inside the literals: as plain C strings they would stop at
    // the leading one and be empty. 82h is é in code page 437.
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
        EXPECT_EQ(zlib_inflated(deflated(row.bytes)), row.bytes);
    }
    std::string header = extractor_texts_header(texts, only_language(LANG_GERMAN), "LIST");
    EXPECT_NE(header.find("from LIST"), std::string::npos) << header;
    EXPECT_NE(header.find("FIRST_LANGUAGE = 3;"), std::string::npos) << header;
    EXPECT_NE(header.find("LANGUAGES = 1;"), std::string::npos) << header;
    // 1 byte for the empty text, 3 for "ok" and 8 for "ersetzt", each with its closing zero: 12.
    EXPECT_NE(header.find("TEXTS_BYTES = 12;"), std::string::npos) << header;   // "\0ok\0ersetzt\0"
    std::string packed = deflated("\0ok\0ersetzt\0"s);
    std::string values;
    // Read as unsigned char, a byte such as 82h becomes "130"; a signed char would give a negative
    // number.
    for (unsigned char byte : packed) values += (values.empty() ? "" : ", ") + std::to_string(byte);
    EXPECT_NE(header.find("PACKED_TEXTS[] = {\n    " + values + "\n};"), std::string::npos) << header;
}
