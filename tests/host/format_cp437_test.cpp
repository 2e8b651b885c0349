// The code page 437 table every host tool, test and the end-to-end harness
// share, judged by glibc's converter where it has an opinion (20h-7Eh and
// 80h-FFh; it gives control codes for the rest, which the VGA font draws as
// symbols).
#include <gtest/gtest.h>
#include <iconv.h>
#include <set>
#include <string>
#include "format/cp437.h"

namespace {
// One code page 437 byte in UTF-8 as glibc converts it; empty if it cannot.
std::string utf8_by_iconv(uint8_t code) {
    iconv_t cd = iconv_open("UTF-8", "CP437");
    if (cd == (iconv_t)-1) return "";
    char in[1] = {(char)code}, out[8];
    char* from = in;
    char* to = out;
    size_t from_left = 1, to_left = sizeof out;
    size_t done = iconv(cd, &from, &from_left, &to, &to_left);
    iconv_close(cd);
    if (done == (size_t)-1) return "";
    return std::string(out, sizeof out - to_left);
}

std::string utf8_of(uint8_t code) {
    char utf8[3];
    return std::string(utf8, cp437_utf8(code, utf8));
}
}  // namespace

TEST(FormatCp437, PrintableCodesAsGlibcConvertsThem) {
    ASSERT_EQ(utf8_by_iconv(0x82), "é") << "glibc's CP437 converter is missing";
    for (int code = 0x20; code < 0x100; code++) {
        if (code == 0x7F) continue;
        SCOPED_TRACE(testing::Message() << std::hex << "code " << code << "h");
        EXPECT_EQ(utf8_of((uint8_t)code), utf8_by_iconv((uint8_t)code));
    }
}

// A row shifted or a glyph written twice shows as two codes drawn alike.
// Only 00h and 20h both draw as a blank; no symbol of the control codes is
// a printable ASCII character.
TEST(FormatCp437, EveryCodeDrawsItsOwnCharacter) {
    EXPECT_EQ(CP437_UNICODE[0x00], 0x20);
    std::set<uint16_t> seen;
    for (int code = 1; code < 0x100; code++) {
        SCOPED_TRACE(testing::Message() << std::hex << "code " << code << "h");
        EXPECT_TRUE(seen.insert(CP437_UNICODE[code]).second);
        if (code < 0x20 || code == 0x7F) {
            EXPECT_GE(CP437_UNICODE[code], 0x80);
        }
    }
}
