// String, case and memory routines of the runtime.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "platform/rt/mem.h"
#include "platform/rt/str.h"
#include "platform/sim/sim.h"

namespace {
// Each comparison gives 0 or 1, so the difference is -1, 0 or 1: a result of 37 becomes 1 and can
// be checked against a table.
int sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

TEST(RtString, LengthCopyAndConcatenate) {
    sim_reset();
    EXPECT_EQ(rt_strlen(""), 0u);
    EXPECT_EQ(rt_strlen("abc"), 3u);
    // Only a zero byte ends a string; FFh and 80h count like other characters.
    EXPECT_EQ(rt_strlen("\xff\x80z"), 3u);

    char buf[16];
    // The filler shows a write past the terminator: after the copy of "abc", the byte at offset 4
    // must still be '#'.
    memset(buf, '#', sizeof buf);
    EXPECT_EQ(rt_strcpy(buf, "abc"), buf);
    EXPECT_EQ(std::string(buf, 5), std::string("abc\0#", 5));
    EXPECT_EQ(rt_strcat(buf, "de"), buf);
    EXPECT_EQ(std::string(buf, 7), std::string("abcde\0#", 7));
    EXPECT_EQ(rt_strcat(buf, ""), buf);
    EXPECT_STREQ(buf, "abcde");
    // Cutting the string to nothing makes the append start at offset 0; "bcde" still lies behind
    // the terminator and must not show.
    buf[0] = 0;
    rt_strcat(buf, "x");
    EXPECT_STREQ(buf, "x");
}

TEST(RtString, FindCharacter) {
    sim_reset();
    const char* s = "a.b.\x82";
    EXPECT_EQ(rt_strchr(s, '.'), s + 1);
    EXPECT_EQ(rt_strchr(s, 'a'), s);
    EXPECT_EQ(rt_strchr(s, 'z'), nullptr);
    // The terminator can be searched for too: five characters precede it, hence offset 5.
    EXPECT_EQ(rt_strchr(s, 0), s + 5);
    // A byte above 7Fh is found whether it comes as 82h or sign-extended.
    EXPECT_EQ(rt_strchr(s, 0x82), s + 4);
    EXPECT_EQ(rt_strchr(s, (char)0x82), s + 4);
    EXPECT_EQ(rt_strchr("", 'a'), nullptr);
}

TEST(RtString, FindSubstring) {
    sim_reset();
    struct Case { const char* haystack; const char* needle; int at; };
    const Case cases[] = {
        {"abc", "", 0},
        {"", "", 0},
        {"", "a", -1},
        {"abc", "c", 2},
        {"aab", "ab", 1},
        {"abcabd", "abd", 3},
        {"abc", "abcd", -1},
        {"abc", "abc", 0},
        {"SETUP.BAT", ".BAT", 5},
        {"SETUP.bat", ".BAT", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.haystack) + " / " + c.needle);
        const char* found = rt_strstr(c.haystack, c.needle);
        // A null result becomes -1, so one number in the table covers both a position and a miss.
        EXPECT_EQ(found ? (int)(found - c.haystack) : -1, c.at);
    }
}

// Results compare by sign only; bytes above 7Fh sort above ASCII.
TEST(RtString, Compare) {
    sim_reset();
    struct Case { const char* a; const char* b; int exact; int folded; };
    const Case cases[] = {
        {"", "", 0, 0},
        {"abc", "abc", 0, 0},
        {"abc", "ABC", 1, 0},
        {"ab", "abc", -1, -1},
        {"abc", "ab", 1, 1},
        {"abd", "abc", 1, 1},
        {"a\x82", "a!", 1, 1},
        {"\x81", "\x9a", -1, -1},    // lower and upper u-umlaut: not folded
        {"a_", "aZ", 1, 1},
        {"a_", "az", -1, 1},         // folding goes to upper case
        {"C:\\Dos", "c:\\DOS", -1, 0},
        {"@", "`", -1, -1},          // neighbours of the letters stay apart
        {"[", "{", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(sign(rt_strcmp(c.a, c.b)), c.exact);
        // For "a_" and "az" the exact order is 5Fh below 7Ah, giving -1; folding turns 7Ah into
        // 5Ah, and the sign flips to 1.
        EXPECT_EQ(sign(rt_stricmp(c.a, c.b)), c.folded);
    }
}

TEST(RtString, UpperCaseOfAsciiLettersOnly) {
    sim_reset();
    // The range spans a byte passed as a signed char (from -128) and as an unsigned one (up to
    // 255).
    for (int ch = -128; ch < 256; ch++) {
        int expected = (ch >= 'a' && ch <= 'z') ? ch - 32 : ch;
        ASSERT_EQ(rt_toupper(ch), expected) << "ch " << ch;
    }
}

// Every overlap of source and destination, both ways, against the host.
TEST(RtMemory, MoveHandlesEveryOverlap) {
    sim_reset();
    const char pattern[] = "0123456789abcdef";
    for (int src = 0; src < 16; src++) {
        for (int dst = 0; dst < 16; dst++) {
            // Both bounds keep source and destination within the 16 characters: with src 4 and dst
            // 10, n ends at 6.
            for (int n = 0; n + src <= 16 && n + dst <= 16; n++) {
                char ours[17], host[17];
                memcpy(ours, pattern, 17);
                memcpy(host, pattern, 17);
                EXPECT_EQ(rt_memmove(ours + dst, ours + src, (size_t)n), ours + dst);
                memmove(host + dst, host + src, (size_t)n);
                ASSERT_EQ(std::string(ours, 16), std::string(host, 16))
                    << "src " << src << " dst " << dst << " n " << n;
            }
        }
    }
}

TEST(RtMemory, CopyFillAndCompare) {
    sim_reset();
    char buf[8];
    memset(buf, '#', sizeof buf);
    // Exactly three bytes go over, no terminator, so offset 4 keeps its '#'.
    EXPECT_EQ(rt_memcpy(buf + 1, "abc", 3), buf + 1);
    EXPECT_EQ(std::string(buf, 8), "#abc####");
    rt_memcpy(buf, "zz", 0);
    EXPECT_EQ(buf[0], '#');

    // Only the low byte of the value counts: 1FFh fills with FFh.
    EXPECT_EQ(rt_memset(buf + 2, 0x1ff, 3), buf + 2);
    EXPECT_EQ(std::string(buf, 8), "#a\xff\xff\xff###");
    rt_memset(buf, 0, 0);
    EXPECT_EQ(buf[0], '#');

    EXPECT_EQ(rt_memcmp("abc", "abd", 2), 0);
    EXPECT_LT(rt_memcmp("abc", "abd", 3), 0);
    // Bytes compare as unsigned: 128 is above 127, where signed chars would give -128 and the
    // opposite order.
    EXPECT_GT(rt_memcmp("\x80", "\x7f", 1), 0);
    EXPECT_EQ(rt_memcmp("a\0b", "a\0b", 3), 0);
    // A zero byte does not end the comparison; the difference behind it decides.
    EXPECT_LT(rt_memcmp("a\0a", "a\0b", 3), 0);
    EXPECT_EQ(rt_memcmp("x", "y", 0), 0);
}
