// Building blocks of the package format: the MZ length rule, the header's
// bytes, 8.3 names, language words and the CRC-32.
#include <cctype>
#include <cstring>

#include "tools/sfxpack/crc32.h"
#include "tools/sfxpack/dos_name.h"
#include "tools/sfxpack/json_writer.h"
#include "tools/sfxpack/language.h"
#include "tools/sfxpack/mz.h"
#include "tests/tools/sfx_fixture.h"

using namespace sfxtest;

// A last-page count of 0 means the last page is full, so the length is pages * 512. Otherwise it
// is (pages - 1) * 512 + last: for 384 and 61 that is 60 * 512 + 384 = 31104, and for 600 and 2 it
// is 512 + 600 = 1112.
TEST(SfxMzLength, FromLastPageAndPageCount) {
    struct Row {
        uint16_t last, pages;
        uint32_t length;
    } rows[] = {
        {0, 61, 61 * 512},  // full last page
        {384, 61, 31104},   // 60 full pages and 384 bytes
        {1, 1, 1},
        {511, 1, 511},
        {0, 0, 0},
        {1, 0, 65535u * 512 + 1},  // pages - 1 wraps as a 16-bit number
        {600, 2, 512 + 600},       // a last-page count of 512 or more is used as found
        {0, 65535, 65535u * 512},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("last=" + std::to_string(r.last) + " pages=" + std::to_string(r.pages));
        EXPECT_EQ(mz_image_length(r.last, r.pages), r.length);
        // Six bytes are the least that holds both fields, the last-page count at offset 2 and the
        // page count at offset 4. The length must be found from them without a full MZ header.
        Bytes file = {'M', 'Z', 0, 0, 0, 0};
        put_le16(file, 2, r.last);
        put_le16(file, 4, r.pages);
        // Reading the fields from a file must give the same length as passing them directly, for
        // the odd values too.
        EXPECT_EQ(mz_image_length_of(file), r.length);
    }
}

// Other tests use fake_mz for stubs that create has to accept, so its page fields must be right at
// the page edges: 512 is written as 1 page with 0 in the last, 513 as 2 pages with 1.
TEST(SfxMzLength, FakeProgramsDescribeTheirOwnLength) {
    for (uint32_t length : {28u, 511u, 512u, 513u, 1024u, 31104u}) {
        SCOPED_TRACE(length);
        std::string error;
        EXPECT_TRUE(check_bare_mz_program(fake_mz(length), "stub", error)) << error;
    }
}

// Fixes the layout byte by byte: magic at 0, payload name at 2, setup name at 15, size at 28,
// language at 32, 34 bytes in all. The four bytes of 0x01020304 all differ, so a wrong byte order
// would show.
TEST(SfxHeader, BytesOfOneHeader) {
    Bytes bytes = encode_header(make_header("SFX.EXE", "INSTALL.BAT", 0x01020304, 3));
    const uint8_t expected[34] = {0x56, 0x5A, 'S', 'F', 'X',  '.',  'E',  'X',  'E',  0,   0,   0,
                                  0,    0,    0,   'I', 'N',  'S',  'T',  'A',  'L',  'L', '.', 'B',
                                  'A',  'T',  0,   0,   0x04, 0x03, 0x02, 0x01, 0x03, 0x00};
    // Must stop the test on failure, because memcmp would read past the end of a shorter result.
    ASSERT_EQ(bytes.size(), PACKAGE_HEADER_SIZE);
    EXPECT_EQ(0, std::memcmp(bytes.data(), expected, sizeof expected));
}

TEST(SfxHeader, DecodeGivesBackWhatWasEncoded) {
    PackageHeader h = make_header("ABCDEFGH.ABC", "NOINST", -2, 0xFFFF);
    // Five filler bytes in front show that the offset is honoured and the header need not be at
    // the start.
    Bytes file = cat(Bytes(5, 0xAA), encode_header(h));
    PackageHeader back = decode_header(file, 5);
    EXPECT_EQ(back.magic, PACKAGE_MAGIC);
    EXPECT_EQ(name_field_text(back.payload_name), "ABCDEFGH.ABC");
    EXPECT_EQ(name_field_text(back.setup_name), "NOINST");
    EXPECT_EQ(back.payload_size, -2);
    EXPECT_EQ(back.language, 0xFFFF);
    // Looks at the raw bytes as well, at 5 + 28 = 33: -2 is stored in two's complement as
    // 0xFFFFFFFE.
    EXPECT_EQ(get_le32(file, 5 + 28), 0xFFFFFFFEu);
}

// A field is clean when nothing but zeros follows its first NUL. One with all 13 bytes used has no
// NUL, still counts as clean, and its text must stop at the end of the field. An X after the NUL
// makes the padding unclean but does not change the text.
TEST(SfxHeader, NameFieldTerminationAndPadding) {
    struct Row {
        const char* bytes;  // 13 bytes
        bool has_nul, clean;
        const char* text;
    } rows[] = {
        {"SETUP.EXE\0\0\0\0", true, true, "SETUP.EXE"},  {"ABCDEFGH.ABC\0", true, true, "ABCDEFGH.ABC"},
        {"ABCDEFGH.ABCD", false, true, "ABCDEFGH.ABCD"}, {"A.EXE\0\0X\0\0\0\0\0", true, false, "A.EXE"},
        {"\0\0\0\0\0\0\0\0\0\0\0\0\0", true, true, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        NameField field;
        // Copies a fixed 13 bytes, since a string copy would stop at the first NUL and lose the
        // padding under test.
        std::memcpy(field, r.bytes, PACKAGE_NAME_SIZE);
        EXPECT_EQ(name_field_has_nul(field), r.has_nul);
        EXPECT_EQ(name_field_padding_is_clean(field), r.clean);
        EXPECT_EQ(name_field_text(field), r.text);
    }
}

// The two questions treat case differently. NOINST is recognised in any case but only as the whole
// name, while .BAT counts only in capitals and also when more letters follow, as in X.BATCH.
TEST(SfxHeader, SetupNameHandling) {
    struct Row {
        const char* name;
        bool no_setup, comspec;
    } rows[] = {
        {"NOINST", true, false},      {"noinst", true, false},      {"NoInst", true, false},
        {"NOINST.EXE", false, false}, {"INSTALL.BAT", false, true}, {"install.bat", false, false},
        {"SETUP.EXE", false, false},  {"X.BATCH", false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(is_no_setup_name(r.name), r.no_setup);
        EXPECT_EQ(runs_through_comspec(r.name), r.comspec);
    }
}

// A device name is refused in any case and with any extension, as nul.txt shows, but only when it
// is the whole part before the dot: CONFIG.SYS is fine. Lower case is no error, just a verdict of
// its own with the corrected name.
TEST(SfxNames, EightDotThree) {
    struct Row {
        const char* input;
        NameCheck verdict;
        const char* fixed;
    } rows[] = {
        {"SETUP.EXE", NameCheck::ok, "SETUP.EXE"},
        {"A", NameCheck::ok, "A"},
        {"ABCDEFGH.ABC", NameCheck::ok, "ABCDEFGH.ABC"},
        {"{A}~1.$$$", NameCheck::ok, "{A}~1.$$$"},
        {"CONFIG.SYS", NameCheck::ok, "CONFIG.SYS"},
        {"setup.exe", NameCheck::fixed_case, "SETUP.EXE"},
        {"Read_Me.1st", NameCheck::fixed_case, "READ_ME.1ST"},
        {"", NameCheck::empty, ""},
        {"ABCDEFGHI", NameCheck::base_length, ""},
        {".EXE", NameCheck::base_length, ""},
        {"A.", NameCheck::extension_length, ""},
        {"A.ABCD", NameCheck::extension_length, ""},
        {"A.B.C", NameCheck::two_dots, ""},
        {"..", NameCheck::two_dots, ""},
        {"A B", NameCheck::bad_character, ""},
        {"C:X.EXE", NameCheck::bad_character, ""},
        {"DIR\\X", NameCheck::bad_character, ""},
        {"DIR/X", NameCheck::bad_character, ""},
        {"A*.EXE", NameCheck::bad_character, ""},
        {"A?", NameCheck::bad_character, ""},
        {"A+B", NameCheck::bad_character, ""},
        {"A\tB", NameCheck::bad_character, ""},
        {"\xC3\xA9T\xC3\xA9", NameCheck::bad_character, ""},
        {"CON", NameCheck::device_name, ""},
        {"nul.txt", NameCheck::device_name, ""},
        {"LPT1.X", NameCheck::device_name, ""},
        {"CLOCK$", NameCheck::device_name, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("input \"") + r.input + "\"");
        std::string fixed;
        EXPECT_EQ(check_dos_name(r.input, fixed), r.verdict)
            << name_check_reason(check_dos_name(r.input, fixed));
        // The corrected name is compared just for the verdicts that accept the input; for the
        // others the table makes no statement about it.
        if (r.verdict == NameCheck::ok || r.verdict == NameCheck::fixed_case) {
            EXPECT_EQ(fixed, r.fixed);
        }
    }
}

// The name suggested in place of one DOS cannot have: valid, and as close as
// the 8.3 rule lets it be.
TEST(SfxNames, SuggestedInPlaceOfABadOne) {
    // "my long name.txt" loses its spaces, is put in capitals and is cut to eight characters:
    // MYLONGNA.TXT. With several dots the last one starts the extension, so a.b.c gives AB.C. A
    // device name gets an underscore, and when nothing is left before the dot there is no
    // suggestion.
    const struct {
        const char* input;
        const char* suggestion;
    } rows[] = {
        {"my long name.txt", "MYLONGNA.TXT"},
        {"README.TEXT", "README.TEX"},
        {"INSTALLER.BAT", "INSTALLE.BAT"},
        {"a.b.c", "AB.C"},
        {"Read+Me", "README"},
        {"\xC3\xA9t\xC3\xA9.doc", "T.DOC"},  // the bytes of a non-ASCII letter are left out
        {"CON.EXE", "CON_.EXE"},
        {"lpt1", "LPT1_"},
        {"setup.", "SETUP"},
        {".profile", ""},
        {"...", ""},
        {"", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.input);
        EXPECT_EQ(suggested_dos_name(row.input), row.suggestion);
    }
}

// Words are accepted in any case, but turning a value back into a word must give lower case.
// Numbers and words with a space inside are refused.
TEST(SfxLanguage, OptionWordsAndValues) {
    struct Row {
        const char* word;
        bool valid;
        uint16_t value;
    } rows[] = {
        {"auto", true, 0xFFFF}, {"none", true, 0}, {"en", true, 1}, {"fr", true, 2},
        {"de", true, 3},        {"it", true, 4},   {"es", true, 5}, {"EN", true, 1},
        {"Fr", true, 2},        {"AUTO", true, 0xFFFF},
        {"german", false, 0},   {"6", false, 0},   {"", false, 0},  {"e n", false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.word);
        // A start value that belongs to no language, so a parser that reports success without
        // storing anything is caught.
        uint16_t value = 1234;
        EXPECT_EQ(parse_language_option(r.word, value), r.valid);
        if (r.valid) {
            EXPECT_EQ(value, r.value);
            std::string lower = r.word;
            // The cast to unsigned char is needed because tolower is undefined for negative values
            // other than EOF.
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_EQ(language_option_name(value), lower);
            EXPECT_TRUE(is_written_language_value(value));
        }
    }
    // The nearest values outside the written ones: 6 follows "es" at 5, and 0xFFFE is just below
    // 0xFFFF for "auto".
    EXPECT_FALSE(is_written_language_value(6));
    EXPECT_FALSE(is_written_language_value(0xFFFE));
}

// The nine digits are the usual check input for CRC-32. The empty text must give 0 and is also the
// case of a zero length.
TEST(SfxCrc32, KnownValues) {
    struct Row {
        const char* text;
        uint32_t crc;
    } rows[] = {
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // strlen leaves out the closing NUL, which would otherwise change the sum.
        EXPECT_EQ(crc32_of(reinterpret_cast<const uint8_t*>(r.text), std::strlen(r.text)), r.crc);
    }
}

TEST(SfxJson, StringsFromFilesStayValid) {
    EXPECT_EQ(json_quote("A.EXE"), "\"A.EXE\"");
    // A quote and a backslash each get a backslash in front, as either would otherwise break the
    // JSON string.
    EXPECT_EQ(json_quote("a\"b\\c"), "\"a\\\"b\\\\c\"");
    // A byte that is not part of well-formed UTF-8 stands for the character of its number.
    EXPECT_EQ(json_quote(std::string("\x01\n\xFF", 3)), "\"\\u0001\\n\xC3\xBF\"");
    // Well-formed UTF-8 (a host path) is kept; a broken or overlong sequence is taken byte by byte.
    EXPECT_EQ(json_quote("caf\xC3\xA9/\xE2\x82\xAC"), "\"caf\xC3\xA9/\xE2\x82\xAC\"");
    // C3 has no continuation byte after it, C0 AF is an overlong form and E2 82 is cut short, so
    // each byte becomes its own character: C3 turns into U+00C3, written C3 83, and AF into
    // U+00AF, written C2 AF. The "(" after the first byte must not be swallowed.
    EXPECT_EQ(json_quote("\xC3(\xC0\xAF\xE2\x82"), "\"\xC3\x83(\xC3\x80\xC2\xAF\xC3\xA2\xC2\x82\"");
}
