// Reading and checking the package header behind the stub image, and the
// header's language.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "driver/messages.h"
#include "driver/package.h"
#include "platform/files.h"
#include "tests/host/package_fixture.h"
#include "platform/sim/sim.h"

namespace {
const char PACKAGE_PATH[] = "C:\\PKG.EXE";

// Returns the open handle, or a negative value if the open fails. Nothing here closes it, so
// callers run sim_reset first to start from an empty machine.
int16_t open_package(const std::string& bytes) {
    write_dos_file(PACKAGE_PATH, bytes);
    return dos_open(PACKAGE_PATH, OPEN_READ);
}
}  // namespace

TEST(DrvPackage, HeaderChecks) {
    // The 1234-byte payload this header announces is absent in the "exact header, no payload" row,
    // which still expects PACKAGE_OK: the size is not compared with the file's length.
    const std::string good = header_bytes(package_header("PAYLOAD.EXE", "SETUP.BAT", 1234));
    PackageHeader swapped = package_header("A.EXE", "B.EXE");
    swapped.magic = 0x565A;
    // 13 bytes, no terminator
    PackageHeader payload_no_nul = package_header("", "SETUP.EXE");
    // Copies the 13 letters but not the literal's own NUL, so the field is full. The setup name
    // stays valid, leaving this field as the only fault.
    memcpy(payload_no_nul.payload_name, "ABCDEFGHIJKLM", PACKAGE_NAME_SIZE);
    PackageHeader setup_no_nul = package_header("P.EXE", "");
    memcpy(setup_no_nul.setup_name, "ABCDEFGHIJKLM", PACKAGE_NAME_SIZE);
    const std::string stub = stub_bytes(100, 1, 100);
    struct Case { const char* what; std::string file; int16_t expected; };
    // The arguments of stub_bytes are bytes in the last page, 512-byte pages, and bytes really
    // written. The header is sought where the image ends: 384 in page 61 gives 60 * 512 + 384 =
    // 31104, and 0 means a full page, so 2 pages end at 1024. With (0, 1, 100) the header is
    // sought at 512, past the end of the file, hence PACKAGE_SHORT; with (100, 1, 101) the read at
    // 100 takes the filler byte as half of the magic.
    const Case cases[] = {
        {"empty file", "", PACKAGE_SHORT},
        {"3 bytes", "MZ\x01", PACKAGE_SHORT},
        {"5 bytes", stub_bytes(0, 1, 5), PACKAGE_SHORT},
        {"stub alone", stub, PACKAGE_SHORT},
        {"33 header bytes", stub + good.substr(0, 33), PACKAGE_SHORT},
        {"header bytes swapped", stub + header_bytes(swapped), PACKAGE_BAD_MAGIC},
        {"header one byte late", stub_bytes(100, 1, 101) + good, PACKAGE_BAD_MAGIC},
        {"header not behind the image", stub_bytes(0, 1, 100) + good, PACKAGE_SHORT},
        {"payload name without NUL", stub + header_bytes(payload_no_nul), PACKAGE_BAD_NAME_FIELD},
        {"setup name without NUL", stub + header_bytes(setup_no_nul), PACKAGE_BAD_NAME_FIELD},
        {"12-character names", stub + header_bytes(package_header("ABCDEFGH.EXE", "INSTALLX.BAT")),
         PACKAGE_OK},
        {"exact header, no payload", stub + good, PACKAGE_OK},
        {"full last page", stub_bytes(0, 2, 1024) + good + "payload", PACKAGE_OK},
        {"384 bytes in page 61", stub_bytes(384, 61, 31104) + good + "payload", PACKAGE_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim_reset();
        int16_t handle = open_package(c.file);
        ASSERT_GE(handle, 0);
        PackageHeader h;
        EXPECT_EQ(read_package_header(handle, &h), c.expected);
        // Holds for failed reads too: read_package_header never closes the handle it is given.
        EXPECT_EQ(sim_open_handles(), 1) << "the file stays open for the caller";
    }
}

TEST(DrvPackage, GoodHeaderIsReadAsStoredAndFileIsLeftAtThePayload) {
    sim_reset();
    // 0x80000001 is negative as an int32_t, which shows that the size is passed on bit for bit and
    // not range-checked.
    const PackageHeader stored = package_header("DEMO.EXE", "noinst", (int32_t)0x80000001u, 3);
    int16_t handle = open_package(package_bytes(stored, "Payload", stub_bytes(384, 61, 31104)));
    ASSERT_GE(handle, 0);
    PackageHeader h;
    ASSERT_EQ(read_package_header(handle, &h), PACKAGE_OK);
    EXPECT_EQ(h.magic, 0x5A56);
    EXPECT_EQ(header_bytes(h), header_bytes(stored)) << "every field as stored";
    EXPECT_EQ(h.payload_size, (int32_t)0x80000001u);
    EXPECT_EQ(h.language, 3);

    char rest[16] = {};
    // Asks for 16 bytes and gets 7, so the position is exactly behind the header. The zeroed
    // buffer supplies the NUL for the comparison below.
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
        // No row that applies yields French, so a changed g_language can only come from the
        // header. Language 0 applies as well and replaces the detected language with LANG_NONE.
        g_language = LANG_FRENCH;   // as detected
        PackageHeader h = {};
        h.language = c.language;
        EXPECT_EQ(header_language_applies(c.language), c.applies);
        apply_header_language(&h);
        EXPECT_EQ(g_language, c.result);
    }
}
