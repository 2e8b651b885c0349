// The formatter: conversions by theme, against the host's printf where the
// two agree, and the bounds of the buffer writer.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdio.h>
#include <string>
#include "platform/rt/format.h"
#include "platform/sim/sim.h"

namespace {

// Formats into a local buffer and returns the text with its exact length, so results holding a NUL
// character can be compared. Results must stay below 512 characters, or the comparison sees a cut
// text.
std::string format(const char* fmt, ...) {
    char buf[512];
    va_list args;
    va_start(args, fmt);
    // The count can serve as the string's length because rt_vsnprintf returns the characters it
    // kept. The C library's vsnprintf returns the length the full text would have had, which could
    // run past the buffer.
    int n = rt_vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    return std::string(buf, (size_t)n);
}

// A sink that keeps everything it is given. The base must stay the first member, since append
// turns the pointer to it back into a pointer to the whole struct.
struct StringSink {
    FormatSink base;
    std::string text;
};

void append(FormatSink* sink, char ch) { ((StringSink*)sink)->text += ch; }

// Runs the formatter without the buffer writer, so the returned count and the produced text can be
// checked against each other with no limit in between. The old content of *out is replaced.
int format_unbounded(std::string* out, const char* fmt, ...) {
    StringSink sink = {{append}, std::string()};
    va_list args;
    va_start(args, fmt);
    int n = rt_vformat(&sink.base, fmt, args);
    va_end(args);
    *out = sink.text;
    return n;
}

// There is one row type for each argument type, because the value goes through a variable argument
// list: it must have exactly the type that the conversion reads.
struct IntCase { const char* fmt; int value; const char* expected; };
struct UnsignedCase { const char* fmt; unsigned value; const char* expected; };
struct LongCase { const char* fmt; long value; std::string expected; };
struct TextCase { const char* fmt; const char* value; const char* expected; };

}  // namespace

// Precision sets the least number of digits, without the sign, and width then pads the result: -7
// with %6.3d becomes 007, then -007, then two spaces in front. Zero padding goes between sign and
// digits, and it gives way to spaces when a precision or '-' is present. Precision 0 prints no
// digit for the value 0.
TEST(RtFormat, SignedDecimal) {
    sim_reset();
    const IntCase cases[] = {
        {"%d", 0, "0"},
        {"%d", 123, "123"},
        {"%d", -123, "-123"},
        {"%d", INT_MAX, "2147483647"},
        {"%d", INT_MIN, "-2147483648"},
        {"%5d", 42, "   42"},
        {"%-5d|", 42, "42   |"},
        {"%05d", -42, "-0042"},
        {"%-05d|", 42, "42   |"},
        {"%2d", 12345, "12345"},
        {"%.3d", -7, "-007"},
        {"%6.3d", -7, "  -007"},
        {"%-6.3d|", 7, "007   |"},
        {"%06.3d", 7, "   007"},
        {"%.0d", 0, ""},
        {"%3.0d|", 0, "   |"},
        {"%.0d", 5, "5"},
        {"%012d", INT_MIN, "-02147483648"},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.fmt);
        EXPECT_EQ(format(c.fmt, c.value), c.expected);
    }
}

TEST(RtFormat, UnsignedAndHex) {
    sim_reset();
    const UnsignedCase cases[] = {
        {"%u", 0, "0"},
        {"%u", 4294967295u, "4294967295"},
        {"%u", (unsigned)-1, "4294967295"},
        {"%x", 0xbeef, "beef"},
        {"%X", 0xbeef, "BEEF"},
        {"%x", 0xffffffffu, "ffffffff"},
        {"%x", 0, "0"},
        {"%08X", 0x1f, "0000001F"},
        {"%-6x|", 0xab, "ab    |"},
        {"%.4x", 0xa, "000a"},
        {"%.0x", 0, ""},
        {"%6.3u", 5, "   005"},
    };
    for (const UnsignedCase& c : cases) {
        SCOPED_TRACE(c.fmt);
        EXPECT_EQ(format(c.fmt, c.value), c.expected);
    }
}

// long is wider than int on the host: a value past 32 bits only comes out
// whole when the formatter takes a long from the argument list.
TEST(RtFormat, LongConversions) {
    sim_reset();
    // ULONG_MAX is stored in the row as the long -1; %lu reads the same bits back as the largest
    // unsigned value.
    const LongCase cases[] = {
        {"%ld", 0, "0"},
        {"%ld", -1, "-1"},
        {"%ld", 100000, "100000"},
        {"%ld", LONG_MAX, std::to_string(LONG_MAX)},
        {"%ld", LONG_MIN, std::to_string(LONG_MIN)},
        {"%lu", (long)ULONG_MAX, std::to_string(ULONG_MAX)},
        {"%lu", 4294967296L, "4294967296"},
        {"%lx", 0x123456789L, "123456789"},
        {"%lX", 0xabcdefL, "ABCDEF"},
        {"%8ld|", -12345, "  -12345|"},
        {"%-8lu|", 7, "7       |"},
        {"%08ld", -12345, "-0012345"},
    };
    for (const LongCase& c : cases) {
        SCOPED_TRACE(c.fmt);
        EXPECT_EQ(format(c.fmt, c.value), c.expected);
    }
}

// Arguments of different sizes in one call stay in step.
TEST(RtFormat, MixedArguments) {
    sim_reset();
    EXPECT_EQ(format("%d %ld %d", 1, 2L, 3), "1 2 3");
    EXPECT_EQ(format("%lu/%u/%s", 4294967296UL, 7u, "x"), "4294967296/7/x");
    EXPECT_EQ(format("%s=%d (%c)", "size", -5, 'k'), "size=-5 (k)");
    // The precision only limits how much of the string is taken, while the width does the padding:
    // 3 characters and 61 spaces make 64.
    EXPECT_EQ(format("[%-64.64s]", "abc"), "[abc" + std::string(61, ' ') + "]");
}

// Precision cuts the text first and width pads what is left, so %5.1s turns "abc" into four spaces
// and "a". The 0 flag pads strings with spaces. A null pointer prints as the six characters
// "(null)", to which a width of 8 adds two spaces.
TEST(RtFormat, Strings) {
    sim_reset();
    const TextCase cases[] = {
        {"%s", "abc", "abc"},
        {"%s", "", ""},
        {"%5s", "abc", "  abc"},
        {"%-5s|", "abc", "abc  |"},
        {"%2s", "abcd", "abcd"},
        {"%.2s", "abc", "ab"},
        {"%.0s", "abc", ""},
        {"%.10s", "abc", "abc"},
        {"%5.1s", "abc", "    a"},
        {"%-5.1s|", "abc", "a    |"},
        {"%05s", "ab", "   ab"},
        {"%s", "\x82t\xe9\r\n", "\x82t\xe9\r\n"},
        {"%s", nullptr, "(null)"},
        {"%8s", nullptr, "  (null)"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.fmt);
        EXPECT_EQ(format(c.fmt, c.value), c.expected);
    }
}

// Only the low byte of the argument is printed, so 141h comes out as 41h, 'A'. Precision has no
// effect on a character.
TEST(RtFormat, Characters) {
    sim_reset();
    const IntCase cases[] = {
        {"%c", 'A', "A"},
        {"%3c", 'A', "  A"},
        {"%-3c|", 'A', "A  |"},
        {"%.0c", 'A', "A"},
        {"%c", 0xdb, "\xdb"},
        {"%c", 0x141, "A"},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.fmt);
        EXPECT_EQ(format(c.fmt, c.value), c.expected);
    }
    // A NUL character is produced and counted like any other.
    EXPECT_EQ(format("a%cb", 0), std::string("a\0b", 3));
    // The length is given because the text starts with a NUL: the NUL, two spaces of padding and
    // the bar make 4 characters.
    EXPECT_EQ(format("%-3c|", 0), std::string("\0  |", 4));
}

// A negative width argument means left alignment in its absolute value. A negative precision
// counts as none given, so %.*d with -1 prints the value 0 as "0", where precision 0 would print
// nothing.
TEST(RtFormat, StarWidthAndPrecision) {
    sim_reset();
    EXPECT_EQ(format("%*d", 5, 42), "   42");
    EXPECT_EQ(format("%-*d|", 5, 42), "42   |");
    EXPECT_EQ(format("%*d|", -5, 42), "42   |");
    EXPECT_EQ(format("%0*d", 5, -4), "-0004");
    EXPECT_EQ(format("%.*s", 2, "abc"), "ab");
    EXPECT_EQ(format("%.*s", -1, "abc"), "abc");
    EXPECT_EQ(format("%.*d", -1, 0), "0");
    EXPECT_EQ(format("%*.*s|", 6, 2, "abc"), "    ab|");
    // The star takes exactly one argument, so the string and the number after it still get their
    // own.
    EXPECT_EQ(format("%*s%d", 3, "a", 9), "  a9");
}

// Whatever is not a conversion of ours goes out as written and takes no
// argument.
TEST(RtFormat, PercentAndUnknownDirectives) {
    // Each row passes one int, whether or not its format uses it. In the last row %d still
    // receives the 5, which proves that the unknown %y before it took nothing. A directive broken
    // off by the end of the format comes out as far as it goes.
    sim_reset();
    const IntCase cases[] = {
        {"%%", 0, "%"},
        {"100%%", 0, "100%"},
        {"%%d", 0, "%d"},
        {"%q", 0, "%q"},
        {"%-5q", 0, "%-5q"},
        {"%ls", 0, "%ls"},
        {"%lc", 0, "%lc"},
        {"abc%", 0, "abc%"},
        {"abc%-0", 0, "abc%-0"},
        {"abc%l", 0, "abc%l"},
        {"%y%d", 5, "%y5"},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.fmt);
        EXPECT_EQ(format(c.fmt, c.value), c.expected);
    }
}

// Every flag, width and precision combination of our conversions gives
// what the host C library gives.
TEST(RtFormat, AgreesWithHostPrintf) {
    sim_reset();
    const char* flags[] = {"", "-", "0", "-0"};
    const char* widths[] = {"", "1", "5", "12"};
    const char* precisions[] = {"", ".", ".0", ".1", ".3", ".8"};
    const int ints[] = {0, 1, -1, 42, -42, 12345, INT_MAX, INT_MIN};
    const unsigned uints[] = {0, 1, 0xabc, 0x80000000u, 0xffffffffu};
    const long longs[] = {0, -3, 99, LONG_MIN, LONG_MAX};
    const char* texts[] = {"", "a", "hello"};
    for (const char* flag : flags) {
        for (const char* width : widths) {
            for (const char* precision : precisions) {
                // The brackets show where the padding begins and ends. A full format looks like
                // "<%-12.3d>", and the lone "." stands for precision 0.
                std::string spec = std::string("<%") + flag + width + precision;
                char expected[128];
                for (int v : ints) {
                    std::string f = spec + "d>";
                    SCOPED_TRACE(f + " " + std::to_string(v));
                    snprintf(expected, sizeof expected, f.c_str(), v);
                    EXPECT_EQ(format(f.c_str(), v), expected);
                }
                for (const char* conversion : {"u>", "x>", "X>"}) {
                    for (unsigned v : uints) {
                        std::string f = spec + conversion;
                        SCOPED_TRACE(f + " " + std::to_string(v));
                        snprintf(expected, sizeof expected, f.c_str(), v);
                        EXPECT_EQ(format(f.c_str(), v), expected);
                    }
                }
                // Negative values also go to the unsigned conversions. Both formatters receive the
                // same bits, so they must print the same large number.
                for (const char* conversion : {"ld>", "lu>", "lx>"}) {
                    for (long v : longs) {
                        std::string f = spec + conversion;
                        SCOPED_TRACE(f + " " + std::to_string(v));
                        snprintf(expected, sizeof expected, f.c_str(), v);
                        EXPECT_EQ(format(f.c_str(), v), expected);
                    }
                }
                for (const char* v : texts) {
                    std::string f = spec + "s>";
                    SCOPED_TRACE(f + " \"" + v + "\"");
                    snprintf(expected, sizeof expected, f.c_str(), v);
                    EXPECT_EQ(format(f.c_str(), v), expected);
                }
            }
        }
    }
}

// At every buffer size the text is cut, terminated and nothing is written
// past the end; the byte after the buffer stays as it was.
TEST(RtFormat, TruncatesAtEverySize) {
    // The full text has 14 characters, so size 15 is the first that holds it with its NUL. Smaller
    // sizes keep size - 1 characters: size 5 keeps "abc-" and cuts inside the number's field.
    sim_reset();
    const char* full = "abc--0042|ff  ";
    const size_t n = strlen(full);
    for (size_t size = 0; size <= n + 2; size++) {
        SCOPED_TRACE("size " + std::to_string(size));
        char buf[32];
        memset(buf, '#', sizeof buf);
        int written = rt_snprintf(buf, size, "%s-%05d|%-4x", "abc", -42, 0xff);
        size_t kept = size == 0 ? 0 : (size - 1 < n ? size - 1 : n);
        EXPECT_EQ(written, (int)kept);
        EXPECT_EQ(std::string(buf, kept), std::string(full, kept));
        if (size > 0) {
            EXPECT_EQ(buf[kept], '\0');
        }
        // Starting at size covers the whole buffer when size is 0, where not even a terminator may
        // be written.
        for (size_t i = size; i < sizeof buf; i++) ASSERT_EQ(buf[i], '#') << "byte " << i;
    }
}

// The result is 0, the number of characters stored, and not the 5 that the C library's snprintf
// would report.
TEST(RtFormat, SizeZeroAcceptsNullBuffer) {
    sim_reset();
    EXPECT_EQ(rt_snprintf(nullptr, 0, "%d", 12345), 0);
}

// The formatter itself counts every character, however many the sink keeps;
// a field far wider than any buffer still goes out whole and bounded.
TEST(RtFormat, FormatterCountsAllCharacters) {
    sim_reset();
    std::string out;
    // The field gives 299 spaces and the digit, and "|end" adds 4 characters, 304 in all.
    EXPECT_EQ(format_unbounded(&out, "%300d|%s", 7, "end"), 304);
    EXPECT_EQ(out, std::string(299, ' ') + "7|end");

    EXPECT_EQ(format_unbounded(&out, "%c%c", 0, 'x'), 2);
    EXPECT_EQ(out, std::string("\0x", 2));

    // An absurd width is clamped rather than overflowing the count.
    int n = format_unbounded(&out, "%99999999999999999999d", 1);
    // The bound is loose on purpose of not fixing the clamped width. What matters is that the
    // count is positive, equals the characters sent out, and the digit still ends the field.
    EXPECT_GT(n, 1000);
    EXPECT_EQ((size_t)n, out.size());
    EXPECT_EQ(out.back(), '1');

    // The writer is told of 7 bytes out of 8, so the last one shows any overrun. Of the 4999
    // padding spaces, 6 fit before the NUL.
    char small[8];
    small[7] = '#';
    EXPECT_EQ(rt_snprintf(small, 7, "%*d", 5000, 3), 6);
    EXPECT_STREQ(small, "      ");
    EXPECT_EQ(small[7], '#');
}
