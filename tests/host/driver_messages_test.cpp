// The message catalogue: every text in every language byte for byte, the
// shared empty column, the answer keys and the lookup by g_language.
#include <gtest/gtest.h>
#include <iconv.h>
#include <string>
#include <string.h>
#include "driver/fill_in.h"
#include "driver/messages.h"
#include "platform/sim/sim.h"

namespace {
// glibc's code page 437 converter, the judge of msgpack's conversion: the
// UTF-8 text in code page 437, or "<iconv: ...>" when the converter has no
// code for a character.
std::string cp437_by_iconv(const std::string& utf8) {
    iconv_t cd = iconv_open("CP437", "UTF-8");
    if (cd == (iconv_t)-1) return "<iconv: no CP437 converter>";
    std::string in = utf8, out(utf8.size(), '\0');
    char* from = &in[0];
    char* to = &out[0];
    size_t from_left = in.size(), to_left = out.size();
    size_t done = iconv(cd, &from, &from_left, &to, &to_left);
    iconv_close(cd);
    if (done == (size_t)-1) return "<iconv: cannot convert \"" + utf8 + "\">";
    out.resize(out.size() - to_left);
    return out;
}

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F) {
            out += (char)c;
        } else {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

// The catalogue's source, the list the installer is built from (UTF-8).
struct Row {
    MessageId id;
    const char* name;
    const char* text[5];   // English, French, German, Italian, Spanish
    bool at_start;
};

const Row SOURCE[] = {
#define MSG(id, en, fr, de, it, es) {id, #id, {en, fr, de, it, es}, false},
#define MSG_AT_START(id, en, fr, de, it, es) {id, #id, {en, fr, de, it, es}, true},
#include "driver/message_texts.h"
#undef MSG_AT_START
#undef MSG
};

// A message's text as the installer gets it: held, or unpacked at start-up.
std::string text_of(MessageId id, Language language) {
    for (const Row& row : SOURCE) {
        if (row.id != id || !row.at_start) continue;
        return at_start_text(id, language);
    }
    return message_text(id, language);
}

const char* const LANGUAGE_NAMES[LANGUAGE_COUNT] = {
    "none", "English", "French", "German", "Italian", "Spanish"};
}  // namespace

// Each text the installer holds is its source text in code page 437, as
// glibc converts it: a wrong code, a text in another language or message's
// place and a lost or extra end all show here.
TEST(DrvMessages, EveryTextInEveryLanguage) {
    sim_reset();
    for (const Row& row : SOURCE) {
        for (uint16_t lang = LANG_ENGLISH; lang < LANGUAGE_COUNT; lang++) {
            SCOPED_TRACE(testing::Message() << row.name << ", " << LANGUAGE_NAMES[lang]);
            g_language = (Language)lang;
            if (row.at_start) {
                EXPECT_EQ(hex(text_of(row.id, Language(lang))), hex(cp437_by_iconv(row.text[lang - 1])));
                continue;
            }
            const char* got = message(row.id);
            EXPECT_EQ(got, message_text(row.id, Language(lang)));
            EXPECT_EQ(hex(got), hex(cp437_by_iconv(row.text[lang - 1])));
        }
    }
}

TEST(DrvMessages, LanguageNoneIsOneSharedEmptyText) {
    sim_reset();
    g_language = LANG_NONE;
    const char* empty = message_text(MessageId(0), LANG_NONE);
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    for (uint16_t row = 0; row < MESSAGE_COUNT; row++) {
        SCOPED_TRACE(testing::Message() << "message " << row);
        if (SOURCE[row].at_start) {
            EXPECT_EQ(text_of(MessageId(row), LANG_NONE), "");
            continue;
        }
        EXPECT_EQ(message_text(MessageId(row), LANG_NONE), empty);
        EXPECT_EQ(message((MessageId)row), empty);
    }
}

TEST(DrvMessages, StartsInEnglish) {
    sim_reset();
    EXPECT_EQ(g_language, LANG_ENGLISH);
    EXPECT_STREQ(message(MSG_BAD_DISK), "Bad disk");
}

TEST(DrvMessages, BothFailedStartsShareTheirTexts) {
    sim_reset();
    for (uint16_t lang = 0; lang < LANGUAGE_COUNT; lang++) {
        SCOPED_TRACE(LANGUAGE_NAMES[lang]);
        EXPECT_EQ(message_text(MSG_EXTRACT_FAILED, Language(lang)), message_text(MSG_SETUP_FAILED, Language(lang)));
    }
}

// Only the start-up check and the usage text have line ends (the console
// exit writes the others' own); "%s" appears exactly where a caller fills
// a name in (fill_in), and no other '%' anywhere.
TEST(DrvMessages, LineEndsAndPlaceholders) {
    sim_reset();
    for (uint16_t row = 0; row < MESSAGE_COUNT; row++) {
        // The conversions the callers pass values for, in order.
        std::string expected;
        if (row == MSG_CANT_OPEN || row == MSG_NO_ROOM_FOR || row == MSG_CANT_CREATE ||
            row == MSG_EXTRACT_FAILED || row == MSG_SETUP_FAILED || row == MSG_OVERWRITE ||
            row == MSG_PAYLOAD_INTERRUPTED || row == MSG_PAYLOAD_CRITICAL_ERROR)
            expected = "%s";
        if (row == MSG_PAYLOAD_FAILED) expected = "%s%u";
        for (uint16_t lang = LANG_ENGLISH; lang < LANGUAGE_COUNT; lang++) {
            SCOPED_TRACE(testing::Message() << "message " << row << ", " << LANGUAGE_NAMES[lang]);
            std::string text = text_of(MessageId(row), Language(lang));
            ASSERT_FALSE(text.empty());
            std::string conversions;
            for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 2))
                conversions += text.substr(at, 2);
            EXPECT_EQ(conversions, expected);
            if (row == MSG_NEED_DOS3) {
                EXPECT_EQ(text.find_first_of("\r\n"), text.size() - 2);
                EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
            } else if (row == MSG_USAGE) {
                // Lines of at most 79 characters, each ending in CR LF
                // (the text goes to DOS as it is), so that none wraps on an
                // 80-column console.
                EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
                for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
                    ASSERT_GT(end, start);
                    EXPECT_EQ(text[end - 1], '\r');
                    EXPECT_LE(end - 1 - start, 79u) << text.substr(start, end - 1 - start);
                }
            } else {
                EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
            }
        }
    }
}

// The boxes are sized for these: the longest text and a formatted one.
TEST(DrvMessages, LengthsTheBoxesAreSizedFor) {
    sim_reset();
    size_t longest = 0;
    for (uint16_t row = 0; row < MESSAGE_COUNT; row++) {
        if (SOURCE[row].at_start) continue;   // console lines, never in a box
        for (uint16_t lang = 0; lang < LANGUAGE_COUNT; lang++) {
            size_t n = std::string(message_text(MessageId(row), Language(lang))).size();
            if (n > longest) longest = n;
        }
    }
    EXPECT_EQ(longest, 63u);
    EXPECT_EQ(std::string(message_text(MSG_NOT_A_DIR, LANG_SPANISH)).size(), 63u);

    char buf[80];
    g_language = LANG_GERMAN;
    fill_in(buf, sizeof buf, message(MSG_NO_ROOM_FOR), "SETUPDAT.EXE");
    EXPECT_EQ(std::string(buf), "Nicht genug Plattenspeicher zum Erstellen von SETUPDAT.EXE");
}

// The placeholders filled in, bounded by the buffer: a guard byte behind
// the size given must stay as it was.
TEST(DrvMessages, FillIn) {
    struct Case { const char* text; const char* name; uint16_t number; uint16_t size; const char* filled; };
    const Case cases[] = {
        {"%s exists.", "A.EXE", 0, 40, "A.EXE exists."},
        {"%s failed with exit code %u", "X.EXE", 255, 40, "X.EXE failed with exit code 255"},
        {"%u|%u", "", 0, 40, "0|0"},
        {"%u", "", 65535, 40, "65535"},
        {"%s%s", "AB", 0, 40, "ABAB"},
        {"100% %d %S %", "N", 7, 40, "100% %d %S %"},   // nothing else is a placeholder
        {"abcdefgh", "", 0, 6, "abcde"},                // cut in the text
        {"%s!", "ABCDEF", 0, 4, "ABC"},                 // cut in the name
        {"x%u", "", 12345, 4, "x12"},                   // cut in the number
        {"abc", "", 0, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char buf[41];
        memset(buf, '#', sizeof buf);
        fill_in(buf, c.size, c.text, c.name, c.number);
        EXPECT_EQ(std::string(buf), c.filled);
        EXPECT_EQ(buf[c.size], '#');
    }
}

TEST(DrvMessages, AnswerKeysNamedByTheQuestion) {
    sim_reset();
    const char yes[] = "YYOJSS";
    for (uint16_t lang = 0; lang < LANGUAGE_COUNT; lang++) {
        SCOPED_TRACE(LANGUAGE_NAMES[lang]);
        EXPECT_EQ(g_yes_keys[lang], yes[lang]);
        EXPECT_EQ(g_no_keys[lang], 'N');
        if (lang == LANG_NONE) continue;
        // "Y/n", "O/n", "J/N", "S/n": the yes key, a slash, the no key in
        // either case.
        std::string question = message_text(MSG_CREATE_DIR, Language(lang));
        size_t slash = question.find('/');
        ASSERT_NE(slash, std::string::npos);
        ASSERT_GT(slash, 0u);
        EXPECT_EQ(question[slash - 1], g_yes_keys[lang]);
        EXPECT_EQ(toupper((unsigned char)question[slash + 1]), g_no_keys[lang]);
    }
}
