// Reading and checking the package header behind the stub image, and the
// header's language.
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include "driver/messages.h"
#include "driver/package.h"
#include "files.h"
#include "sim.h"

namespace {
const char PACKAGE_PATH[] = "C:\\PKG.EXE";

// Low byte first. The braces build a string of exactly two characters, so zero bytes are kept.
std::string le16(uint16_t v) {
    return std::string{(char)(v & 0xFF), (char)(v >> 8)};
}

std::string le32(uint32_t v) {
    return le16((uint16_t)v) + le16((uint16_t)(v >> 16));
}

// `length` bytes of stub: an MZ signature, the two page counts, filler.
std::string stub(uint16_t last_page, uint16_t pages, size_t length) {
    // The image size follows from the page counts: full 512-byte pages before the last, plus the
    // bytes used in the last, where 0 means a full page. 384 and 61 give 60 * 512 + 384 = 31104; 0
    // and 2 give 1024.
    std::string s = "MZ" + le16(last_page) + le16(pages);
    s.resize(length, '\x5A');
    return s.substr(0, length);
}

// Pads with NULs to the fixed field width. A name of up to 12 characters keeps at least one
// terminator.
std::string name_field(const std::string& name) {
    std::string field = name;
    field.resize(PACKAGE_NAME_SIZE, '\0');
    return field;
}

// The fields in file order, 2 + 13 + 13 + 4 + 2 = 34 bytes. Names come in as ready-made fields so
// that a test can pass one without a NUL.
std::string header(uint16_t magic, const std::string& payload_field, const std::string& setup_field,
                   uint32_t payload_size, uint16_t language) {
    return le16(magic) + payload_field + setup_field + le32(payload_size) + le16(language);
}

std::string good_header() {
    return header(PACKAGE_MAGIC, name_field("PAYLOAD.EXE"), name_field("SETUP.BAT"), 1234, 0xFFFF);
}

int16_t open_package(const std::string& bytes) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before dos_open reads it. Binary mode keeps the bytes unchanged.
    std::ofstream(sim_host_path(PACKAGE_PATH), std::ios::binary) << bytes;
    return dos_open(PACKAGE_PATH, OPEN_READ);
}
}  // namespace

TEST(DrvPackage, HeaderChecks) {
    const std::string good = good_header();
    std::string no_nul = "ABCDEFGHIJKLM";   // 13 bytes, no terminator
    struct Case { const char* what; std::string file; int16_t expected; };
    // The short cases stop at different points: before the page counts are complete, at the end of
    // the image, and one byte before the end of the 34-byte header. With 0 and 1 the image claims
    // 512 bytes, beyond the end of a 134-byte file. One byte late, the first word read is filler
    // 5A followed by 56, so the magic does not match.
    const Case cases[] = {
        {"empty file", "", PACKAGE_SHORT},
        {"3 bytes", "MZ\x01", PACKAGE_SHORT},
        {"5 bytes", "MZ" + le16(0) + "\x01", PACKAGE_SHORT},
        {"stub alone", stub(100, 1, 100), PACKAGE_SHORT},
        {"33 header bytes", stub(100, 1, 100) + good.substr(0, 33), PACKAGE_SHORT},
        {"header bytes swapped", stub(100, 1, 100) + header(0x565A, name_field("A.EXE"),
                                                           name_field("B.EXE"), 0, 0xFFFF),
         PACKAGE_BAD_MAGIC},
        {"header one byte late", stub(100, 1, 101) + good, PACKAGE_BAD_MAGIC},
        {"header not behind the image", stub(0, 1, 100) + good, PACKAGE_SHORT},
        {"payload name without NUL", stub(100, 1, 100) + header(PACKAGE_MAGIC, no_nul,
                                                                name_field("SETUP.EXE"), 0, 0xFFFF),
         PACKAGE_BAD_NAME_FIELD},
        {"setup name without NUL", stub(100, 1, 100) + header(PACKAGE_MAGIC, name_field("P.EXE"),
                                                              no_nul, 0, 0xFFFF),
         PACKAGE_BAD_NAME_FIELD},
        {"12-character names", stub(100, 1, 100) + header(PACKAGE_MAGIC, name_field("ABCDEFGH.EXE"),
                                                          name_field("INSTALLX.BAT"), 0, 0xFFFF),
         PACKAGE_OK},
        {"exact header, no payload", stub(100, 1, 100) + good, PACKAGE_OK},
        {"full last page", stub(0, 2, 1024) + good + "payload", PACKAGE_OK},
        {"384 bytes in page 61", stub(384, 61, 31104) + good + "payload", PACKAGE_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Handles are not closed at the end of a case; the count of one open handle below relies
        // on this reset.
        sim_reset();
        int16_t handle = open_package(c.file);
        ASSERT_GE(handle, 0);
        PackageHeader h;
        EXPECT_EQ(read_package_header(handle, &h), c.expected);
        EXPECT_EQ(sim_open_handles(), 1) << "the file stays open for the caller";
    }
}

TEST(DrvPackage, GoodHeaderIsReadAsStoredAndFileIsLeftAtThePayload) {
    sim_reset();
    // A size with the top bit set shows that the reader hands the field on as stored, without
    // judging it.
    std::string file = stub(384, 61, 31104) +
                       header(PACKAGE_MAGIC, name_field("DEMO.EXE"), name_field("noinst"),
                              0x80000001u, 3) +
                       "Payload";
    int16_t handle = open_package(file);
    ASSERT_GE(handle, 0);
    PackageHeader h;
    ASSERT_EQ(read_package_header(handle, &h), PACKAGE_OK);
    EXPECT_EQ(h.magic, 0x5A56);
    // Built with an explicit length, so the padding after the name is compared too.
    EXPECT_EQ(std::string(h.payload_name, PACKAGE_NAME_SIZE), name_field("DEMO.EXE"));
    EXPECT_EQ(std::string(h.setup_name, PACKAGE_NAME_SIZE), name_field("noinst"));
    EXPECT_EQ(h.payload_size, (int32_t)0x80000001u);
    EXPECT_EQ(h.language, 3);

    char rest[16] = {};
    // Asks for 16 bytes and gets the 7 that are left, which puts the file position exactly on the
    // first payload byte. The zeroed buffer terminates the text.
    EXPECT_EQ(dos_read(handle, rest, sizeof rest), 7);
    EXPECT_EQ(std::string(rest), "Payload");
}

TEST(DrvPackage, HeaderLanguage) {
    struct Case { uint16_t language; bool applies; Language result; };
    const Case cases[] = {
        {0, true, LANG_NONE},
        {3, true, LANG_GERMAN},
        {5, true, LANG_SPANISH},
        {6, false, LANG_FRENCH},
        {0x0100, false, LANG_FRENCH},   // not just the low byte
        {0xFFFF, false, LANG_FRENCH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language);
        sim_reset();
        // A value other than the ones the headers set, so a header that does not apply is seen to
        // leave it alone. 5 is the last language and 6 the first value past it; 0x0100 cut to its
        // low byte would wrongly select LANG_NONE.
        g_language = LANG_FRENCH;   // as detected
        PackageHeader h = {};
        h.language = c.language;
        EXPECT_EQ(header_language_applies(c.language), c.applies);
        apply_header_language(&h);
        EXPECT_EQ(g_language, c.result);
    }
}
