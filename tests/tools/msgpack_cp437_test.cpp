// msgpack's conversion of the UTF-8 message texts to code page 437: the
// upper half's characters, ASCII as it is, and every character or byte it
// must refuse, named.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "format/cp437.h"
#include "tools/msgpack/cp437_text.h"

TEST(MsgpackCp437, ConvertsOrNamesEveryCharacter) {
    struct Case {
        const char* utf8;
        const char* cp437;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"", "", {}},
        {"Disque défectueux", "Disque d\x82" "fectueux", {}},
        {"¿Qué?", "\xA8Qu\x82?", {}},
        {"│─┼░ÿ\u00A0", "\xB3\xC4\xC5\xB0\x98\xFF", {}},
        {"Need Dos 3.0.\r\n", "Need Dos 3.0.\r\n", {}},
        {"l’été €", "l?\x82t\x82 ?",
         {"U+2019 '’' has no code page 437 code", "U+20AC '€' has no code page 437 code"}},
        // The VGA font draws 01h as a smiley, but in a text it is a control code.
        {"☺", "?", {"U+263A '☺' has no code page 437 code"}},
        {"𝄞", "?", {"U+1D11E '𝄞' has no code page 437 code"}},
        {"a\xC3", "a", {"byte C3h at byte 1 is not UTF-8"}},                 // cut short
        {"ab\x80z", "ab", {"byte 80h at byte 2 is not UTF-8"}},              // stray continuation
        {"\xC3(", "", {"byte C3h at byte 0 is not UTF-8"}},                  // continuation missing
        {"\xC0\xAF", "", {"byte C0h at byte 0 is not UTF-8"}},               // overlong '/'
        {"\xE0\x80\xAF", "", {"byte E0h at byte 0 is not UTF-8"}},           // overlong '/'
        {"\xED\xA0\x80", "", {"byte EDh at byte 0 is not UTF-8"}},           // a surrogate
        {"\xF4\x90\x80\x80", "", {"byte F4h at byte 0 is not UTF-8"}},       // past U+10FFFF
        {"caf\xE9", "caf", {"byte E9h at byte 3 is not UTF-8"}},             // Latin-1, not UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        std::vector<std::string> problems;
        EXPECT_EQ(utf8_to_cp437(c.utf8, &problems), c.cp437);
        EXPECT_EQ(problems, c.problems);
    }
}

// Each character of the upper half comes back as its own code.
TEST(MsgpackCp437, EveryUpperHalfCharacterRoundTrips) {
    for (int code = 0x80; code < 0x100; code++) {
        SCOPED_TRACE(testing::Message() << std::hex << "code " << code << "h");
        char utf8[3];
        std::vector<std::string> problems;
        EXPECT_EQ(utf8_to_cp437(std::string(utf8, cp437_utf8((uint8_t)code, utf8)), &problems),
                  std::string(1, (char)code));
        EXPECT_TRUE(problems.empty());
    }
}
