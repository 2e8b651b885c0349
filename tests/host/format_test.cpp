// The file formats every reader shares: the MZ length rule, 8.3 names and
// the package header's checks.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "format/dos_name.h"
#include "format/mz.h"
#include "format/package_header.h"
#include "tests/host/package_fixture.h"

// The page count includes the last page, and a last-page count other than 0 says how many bytes of
// it are used. For 511 and 2 that is one full page plus 511 bytes, 1023.
TEST(FormatMz, ImageLengthFromThePageCounts) {
    // The expected length needs 32 bits: the largest row, 65534 * 512 + 65535, comes to 33618943.
    struct Case { uint16_t last_page, pages; uint32_t expected; };
    // A last-page count of 0 takes nothing off the page count, so 0 and 0 give 0, while 1 and 0
    // step the page count below zero and wrap it to 65535 pages.
    const Case cases[] = {
        {0, 61, 61u * 512},          // a full last page
        {384, 61, 31104},            // 60 full pages and 384 bytes
        {1, 1, 1},
        {511, 2, 1023},
        {0, 0, 0},
        {0, 0xFFFF, 0xFFFFu * 512},
        {1, 0, 65535u * 512 + 1},    // the page count wraps in 16 bits
        {0xFFFF, 1, 0xFFFF},         // the last-page count is used as found
        {600, 3, 1024 + 600},
        {0xFFFF, 0xFFFF, 65534u * 512 + 0xFFFF},
    };
    for (const Case& c : cases) {
        // A failed EXPECT does not stop the loop, so the trace has to tell which row it belongs
        // to.
        SCOPED_TRACE(testing::Message() << "last page " << c.last_page << ", pages " << c.pages);
        EXPECT_EQ(mz_image_length(c.last_page, c.pages), c.expected);
        // The same two numbers laid out as a file begins: the signature, then the last-page count
        // and the page count, each low byte first. 384 (180h) becomes 80h, 01h.
        const uint8_t start[MZ_LENGTH_FIELDS_END] = {'M', 'Z', (uint8_t)c.last_page,
                                                     (uint8_t)(c.last_page >> 8), (uint8_t)c.pages,
                                                     (uint8_t)(c.pages >> 8)};
        // Both ways in must give one result; swapped fields or a wrong byte order would show here
        // only.
        EXPECT_EQ(mz_image_length_from(start), c.expected);
    }
}

TEST(FormatDosName, PlainEightDotThreeNamesOnly) {
    struct Case { const char* name; int16_t expected; };
    // Several rows break two rules and so fix the order of the checks: "..\X.EXE" counts as two
    // dots before its backslash matters, and "." fails for its empty base before its empty
    // extension. A device is matched by the whole base name in any letter case, whatever the
    // extension, so NUL.TXT is refused but CONX.TXT passes.
    const Case cases[] = {
        {"SETUP.EXE", DOS_NAME_OK},       {"A", DOS_NAME_OK},
        {"ABCDEFGH.XYZ", DOS_NAME_OK},    {"X.1", DOS_NAME_OK},
        {"!#$%&'()", DOS_NAME_OK},        {"-@^_`{}~.{}~", DOS_NAME_OK},
        {"setup.exe", DOS_NAME_OK},       {"Read_Me.1st", DOS_NAME_OK},   // DOS makes them upper case
        {"NOINST", DOS_NAME_OK},          {"COM5", DOS_NAME_OK},
        {"CONX.TXT", DOS_NAME_OK},        {"CO", DOS_NAME_OK},
        {"LPT4", DOS_NAME_OK},            {"CLOCK", DOS_NAME_OK},
        {"", DOS_NAME_EMPTY},
        {".", DOS_NAME_BASE_LENGTH},      {"..", DOS_NAME_TWO_DOTS},
        {"..\\X.EXE", DOS_NAME_TWO_DOTS}, {"A.B.C", DOS_NAME_TWO_DOTS},
        {"ABCDEFGHI", DOS_NAME_BASE_LENGTH},   {"ABCDEFGHI.EXE", DOS_NAME_BASE_LENGTH},
        {".EXE", DOS_NAME_BASE_LENGTH},
        {"A.ABCD", DOS_NAME_EXTENSION_LENGTH}, {"A.", DOS_NAME_EXTENSION_LENGTH},
        {"C:X.EXE", DOS_NAME_BAD_CHARACTER},   {"\\X.EXE", DOS_NAME_BAD_CHARACTER},
        {"X\\Y.EXE", DOS_NAME_BAD_CHARACTER},  {"X/Y.EXE", DOS_NAME_BAD_CHARACTER},
        {"A*.EXE", DOS_NAME_BAD_CHARACTER},    {"A?", DOS_NAME_BAD_CHARACTER},
        {"A B", DOS_NAME_BAD_CHARACTER},       {"A+B", DOS_NAME_BAD_CHARACTER},
        {"TAB\t", DOS_NAME_BAD_CHARACTER},     {"A\x07.EXE", DOS_NAME_BAD_CHARACTER},
        {"\xE9T\xC9", DOS_NAME_BAD_CHARACTER}, {"X.E\x7F", DOS_NAME_BAD_CHARACTER},
        {"CON", DOS_NAME_DEVICE},         {"con", DOS_NAME_DEVICE},
        {"NUL.TXT", DOS_NAME_DEVICE},     {"nul.txt", DOS_NAME_DEVICE},
        {"PRN", DOS_NAME_DEVICE},         {"AUX.X", DOS_NAME_DEVICE},
        {"COM1", DOS_NAME_DEVICE},        {"COM4.BAT", DOS_NAME_DEVICE},
        {"LPT1", DOS_NAME_DEVICE},        {"LPT3.DOC", DOS_NAME_DEVICE},
        {"CLOCK$", DOS_NAME_DEVICE},      {"Clock$.X", DOS_NAME_DEVICE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "name \"" << c.name << "\"");
        EXPECT_EQ(dos_name_check(c.name), c.expected);
        // The yes-or-no form must agree with the detailed one on every row, true for DOS_NAME_OK
        // alone.
        EXPECT_EQ(dos_name_is_plain(c.name), c.expected == DOS_NAME_OK);
    }
}

// DOS starts a program directly by an .EXE or .COM name only.
TEST(FormatDosName, ProgramNames) {
    struct Case { const char* name; bool program; };
    // The extension must match as a whole and stand after a dot: EX and EXEC both fail, and so do
    // a bare EXE and COM used as the base name.
    const Case cases[] = {
        {"SETUP.EXE", true}, {"X.COM", true}, {"setup.exe", true}, {"x.Com", true},
        {"SETUP.BAT", false}, {"SETUP.TXT", false}, {"SETUP", false}, {"SETUP.", false},
        {"SETUP.EX", false}, {"SETUP.EXEC", false}, {"EXE", false}, {"COM.X", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dos_name_is_program(c.name), c.program);
    }
}

TEST(FormatPackageHeader, WhatEveryReaderRefuses) {
    struct Case { const char* what; PackageHeader header; int16_t expected; };
    PackageHeader swapped = package_header("A.EXE", "B.EXE");
    // Both names stay good, so only the magic can cause the refusal.
    swapped.magic = 0x565A;
    PackageHeader no_nul = package_header("", "NOINST");
    // All 13 bytes of the field are filled, leaving no room for a NUL; the empty name given above
    // is overwritten completely.
    memcpy(no_nul.payload_name, "ABCDEFGHIJKLM", PACKAGE_NAME_SIZE);
    PackageHeader dirty_setup = package_header("A.EXE", "NOINST");
    // NOINST ends at index 6, so code reading the field as a C string would never notice this
    // byte; the check has to look at the raw field.
    dirty_setup.setup_name[9] = 'X';            // after the NUL
    PackageHeader dirty_payload = package_header("A.EXE", "NOINST");
    // Index 12 is the field's last byte, which proves that the padding is checked to its very end.
    dirty_payload.payload_name[12] = 1;
    PackageHeader setup_no_nul = package_header("A.EXE", "");
    memcpy(setup_no_nul.setup_name, "ABCDEFGHIJKLM", PACKAGE_NAME_SIZE);
    // The table copies the headers, so the changes above must come before it. A payload must be
    // named as a program, while a setup name may also be a batch file. An empty setup name is an
    // error; NOINST is how a package goes without one.
    const Case cases[] = {
        {"good", package_header("PAYLOAD.EXE", "INSTALL.BAT"), PACKAGE_OK},
        {"12-character names", package_header("ABCDEFGH.EXE", "INSTALLX.BAT"), PACKAGE_OK},
        {"lower case", package_header("payload.exe", "noinst"), PACKAGE_OK},
        {"magic bytes swapped", swapped, PACKAGE_BAD_MAGIC},
        {"payload name without NUL", no_nul, PACKAGE_BAD_NAME_FIELD},
        {"setup name without NUL", setup_no_nul, PACKAGE_BAD_NAME_FIELD},
        {"NOINST and a byte in its padding", dirty_setup, PACKAGE_BAD_NAME_FIELD},
        {"a byte in the payload name's padding", dirty_payload, PACKAGE_BAD_NAME_FIELD},
        {"payload ..\\EVIL.EXE", package_header("..\\EVIL.EXE", "NOINST"), PACKAGE_BAD_PAYLOAD_NAME},
        {"payload C:X.EXE", package_header("C:X.EXE", "NOINST"), PACKAGE_BAD_PAYLOAD_NAME},
        {"payload \\X.EXE", package_header("\\X.EXE", "NOINST"), PACKAGE_BAD_PAYLOAD_NAME},
        {"payload CON", package_header("CON", "NOINST"), PACKAGE_BAD_PAYLOAD_NAME},
        {"payload empty", package_header("", "NOINST"), PACKAGE_BAD_PAYLOAD_NAME},
        {"payload a batch file", package_header("PAYLOAD.BAT", "NOINST"), PACKAGE_BAD_PAYLOAD_NAME},
        {"payload a text file", package_header("README.TXT", "NOINST"), PACKAGE_BAD_PAYLOAD_NAME},
        {"payload without extension", package_header("PAYLOAD", "NOINST"), PACKAGE_BAD_PAYLOAD_NAME},
        {"payload .COM", package_header("X.COM", "NOINST"), PACKAGE_OK},
        {"setup a batch file", package_header("X.COM", "SETUP.BAT"), PACKAGE_OK},
        {"setup ..\\X.BAT", package_header("A.EXE", "..\\X.BAT"), PACKAGE_BAD_SETUP_NAME},
        {"setup NUL.TXT", package_header("A.EXE", "NUL.TXT"), PACKAGE_BAD_SETUP_NAME},
        {"setup empty", package_header("A.EXE", ""), PACKAGE_BAD_SETUP_NAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(package_header_check(&c.header), c.expected);
    }
}

TEST(FormatPackageHeader, NoSetupInAnyLetterCase) {
    struct Case { const char* name; bool none; };
    // The whole name must match: neither a prefix nor an added extension counts, and an empty name
    // does not mean "no setup".
    const Case cases[] = {
        {"NOINST", true}, {"noinst", true}, {"NoInst", true},
        {"NOINST.EXE", false}, {"NOINS", false}, {"", false}, {"SETUP.EXE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(package_runs_no_setup(c.name), c.none);
    }
}
