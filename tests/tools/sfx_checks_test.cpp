// sfxpack create's checks: payloads DOS could not run, setup and output
// names, and the notes and warnings, one line each on standard error naming
// the file, that -q leaves out.
#include <algorithm>

#include "tests/tools/sfx_fixture.h"

using namespace sfxtest;

namespace {

// One byte is written for each character and no terminating NUL is added, so a payload holds
// exactly what its literal spells out.
Bytes text_of(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Splits at each newline. Text that ends in a newline gives no extra empty line at the end, and
// empty text gives an empty list, which is what a case with no expected line is compared with. A
// blank line inside the text does count as a line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One run of create in a folder of its own. The status also settles whether the output file must
// exist afterwards: 0 means it must, 1 means it must not.
struct Case {
    const char* what;
    // Written as PAYLOAD.EXE in every case, so a COM program or a text has to be told apart by its
    // bytes and not by its extension.
    Bytes payload;
    Args more;  // after "create -o D/<output> --payload D/PAYLOAD.EXE --stub D/STUB.EXE"
    const char* output;
    int status;
    // The one line expected on standard error ("" for none): "@" stands for the folder.
    const char* err_line;
};

}  // namespace

// The payload cases sit on both sides of the COM limit: 65,280 bytes (65,536 less the 256 bytes
// DOS puts before a COM program) pass without a word, and 65,281 are refused. A payload that
// --force lets through gives status 0 and a warning in place of the refusal.
TEST(SfxChecks, PayloadsNamesAndTheirNotices) {
    // A payload that causes no message itself, so in the name cases the one line on standard error
    // can come from the setup or output name alone.
    const Bytes com = com_program();
    const Case cases[] = {
        // Payloads DOS cannot run: refused, or packed with a warning under --force.
        {"text payload", text_of("@echo off\r\necho hello\r\n"), {}, "OUT.EXE", 1,
         "sfxpack: DOS cannot run the payload @/PAYLOAD.EXE: text, not a DOS program (no MZ header, and no machine "
         "code); give --force to pack it all the same"},
        {"UTF-8 text payload", text_of("Gr\xC3\xBC\xC3\x9F" "e\n\x1A"), {}, "OUT.EXE", 1,
         "sfxpack: DOS cannot run the payload @/PAYLOAD.EXE: text, not a DOS program (no MZ header, and no machine "
         "code); give --force to pack it all the same"},
        {"empty payload", {}, {}, "OUT.EXE", 1,
         "sfxpack: payload @/PAYLOAD.EXE is empty; give --force to pack it all the same"},
        {"COM over 65,280 bytes", Bytes(65281, 0x90), {}, "OUT.EXE", 1,
         "sfxpack: DOS cannot run the payload @/PAYLOAD.EXE: not a DOS program (no MZ header, and more than 65280 "
         "bytes for a COM program); give --force to pack it all the same"},
        {"text payload forced", text_of("hello\n"), {"--force"}, "OUT.EXE", 0,
         "sfxpack: warning: @/PAYLOAD.EXE: DOS cannot run this payload (text, not a DOS program (no MZ header, and "
         "no machine code)); packed all the same (--force)"},
        {"empty payload forced", {}, {"-f"}, "OUT.EXE", 0,
         "sfxpack: warning: @/PAYLOAD.EXE: DOS cannot run this payload (it is empty); packed all the same (--force)"},
        {"COM of 65,280 bytes", Bytes(65280, 0x90), {}, "OUT.EXE", 0, ""},
        {"a COM program with text-like bytes and one int 21h", cat(text_of("ABC"), {0xCD, 0x21}), {}, "OUT.EXE", 0,
         ""},
        // Setup names.
        {"NOINST as a setup name", com, {"--setup", "NOINST"}, "OUT.EXE", 1,
         "sfxpack: setup name NOINST is how a package says it has no setup program; give --no-setup"},
        {"noinst in lower case", com, {"--setup", "noinst", "-q"}, "OUT.EXE", 1,
         "sfxpack: setup name NOINST is how a package says it has no setup program; give --no-setup"},
        {"setup name of a text file", com, {"--setup", "README.TXT"}, "OUT.EXE", 0,
         "sfxpack: warning: @/OUT.EXE: setup name README.TXT is not a .EXE, .COM or .BAT name; the stub runs it as "
         "a program all the same"},
        {"setup name without extension", com, {"--setup", "INSTALL"}, "OUT.EXE", 0,
         "sfxpack: warning: @/OUT.EXE: setup name INSTALL is not a .EXE, .COM or .BAT name; the stub runs it as a "
         "program all the same"},
        {"setup programs DOS starts", com, {"--setup", "GO.COM"}, "OUT.EXE", 0, ""},
        {"setup name in lower case", com, {"--setup", "install.bat"}, "OUT.EXE", 0,
         "sfxpack: note: @/OUT.EXE: setup name \"install.bat\" is written as INSTALL.BAT"},
        {"quiet", com, {"--setup", "install.txt", "-q"}, "OUT.EXE", 0, ""},
        // Output names.
        {"output name too long", com, {}, "MY-SETUP-PROGRAM.EXE", 0,
         "sfxpack: warning: @/MY-SETUP-PROGRAM.EXE: \"MY-SETUP-PROGRAM.EXE\" needs 1 to 8 characters before the dot: "
         "DOS cannot start the package by this name (rename it to an 8.3 name)"},
        {"output name with a space", com, {}, "MY SETUP.EXE", 0,
         "sfxpack: warning: @/MY SETUP.EXE: \"MY SETUP.EXE\" has a character DOS does not allow in a file name "
         "(letters, digits and ! # $ % & ' ( ) - @ ^ _ ` { } ~ only; no path or drive): DOS cannot start the package "
         "by this name (rename it to an 8.3 name)"},
        {"output not a program name", com, {}, "SETUP.BIN", 0,
         "sfxpack: warning: @/SETUP.BIN: DOS starts programs by .EXE or .COM names, not SETUP.BIN"},
        {"output in lower case", com, {}, "setup.exe", 0, ""},
        {"output name too long, quiet", com, {"--quiet"}, "MY-SETUP-PROGRAM.EXE", 0, ""},
        // The language in any case.
        {"language in capitals", com, {"--language", "DE"}, "OUT.EXE", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case: no output is there yet, so no case needs -f to get past the
        // check for an existing file.
        TempDir d;
        // The page fields have to match the size or the stub is refused: for 1000 bytes they say 2
        // pages with 488 in the last, and 512 + 488 = 1000.
        write_bytes(d / "STUB.EXE", fake_mz(1000, 3));
        write_bytes(d / "PAYLOAD.EXE", c.payload);
        Args args = {"create", "-o", d / c.output, "--payload", d / "PAYLOAD.EXE", "--stub", d / "STUB.EXE"};
        args.insert(args.end(), c.more.begin(), c.more.end());
        // The note that no setup program will run is SfxCreate's; these cases say which one runs.
        if (std::find(c.more.begin(), c.more.end(), "--setup") == c.more.end()) args.push_back("--no-setup");
        RunResult r = run(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        std::string expected = c.err_line;
        // Replaces just the "@" and keeps the slash, so @/OUT.EXE becomes the folder's path
        // followed by /OUT.EXE. The search is for "@/" because the message about characters DOS
        // does not allow has an "@" of its own, followed by a space, which must stay.
        for (size_t at; (at = expected.find("@/")) != std::string::npos;) expected.replace(at, 1, d.path);
        // The whole list is compared, so one notice too many fails the case just like a missing
        // one. This is how the quiet cases show that nothing was printed.
        EXPECT_EQ(lines_of(r.err), expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
        // A refusal must leave no output file behind, and a package made with a warning must still
        // be there.
        EXPECT_EQ(std::filesystem::exists(d / c.output), c.status == 0);
    }
}

// The three rounds share one folder, so each run passes -f to replace the OUT.EXE of the round
// before.
TEST(SfxChecks, ALanguageInAnyCaseIsWrittenAsItsValue) {
    TempDir d;
    write_bytes(d / "STUB.EXE", fake_mz(1000, 3));
    write_bytes(d / "HELLO.COM", com_program());
    for (const char* word : {"Es", "ES", "es"}) {
        SCOPED_TRACE(word);
        RunResult r = run({"create", "-f", "-o", d / "OUT.EXE", "--payload", d / "HELLO.COM", "--stub",
                           d / "STUB.EXE", "--language", word});
        ASSERT_EQ(r.status, 0) << r.err;
        // The header starts right after the stub, at offset 1000. All three spellings must give 5,
        // the value of "es".
        EXPECT_EQ(decode_header(read_bytes(d / "OUT.EXE"), 1000).language, 5);
    }
}

// Three packages cover the three answers: a packed folder whose extracted size is known, a plain
// program whose own writes are not, and a header that turns the free-space check off.
TEST(SfxChecks, InfoGivesTheDiskTheInstallationNeedsAndTheFreeSpaceCheck) {
    TempDir d;
    write_bytes(d / "STUB.EXE", fake_mz(1000, 3));
    write_bytes(d / "EXTRACT.EXE", fake_mz(700, 4));
    write_bytes(d / "HELLO.COM", com_program());
    std::filesystem::create_directory(d / "PRODUCT");
    write_bytes(d / "PRODUCT/A.TXT", Bytes(1000, 'a'));
    write_bytes(d / "PRODUCT/B.DAT", Bytes(250, 'b'));
    // The two product files come to 1000 + 250 = 1250 bytes, the extracted size expected further
    // down.
    ASSERT_EQ(run({"create", "-o", d / "FILES.EXE", "--from-dir", d / "PRODUCT", "--extractor", d / "EXTRACT.EXE",
                   "--stub", d / "STUB.EXE"})
                  .status,
              0);
    ASSERT_EQ(run({"create", "-o", d / "COM.EXE", "--payload", d / "HELLO.COM", "--stub", d / "STUB.EXE"}).status, 0);
    // The same package with payload_size -1: the stub checks nothing.
    Bytes unchecked = read_bytes(d / "COM.EXE");
    // payload_size is at offset 28 of the header, after 2 bytes of magic and two 13-byte names, so
    // here it is at 1028. All bits set read as -1 in the signed field.
    put_le32(unchecked, 1000 + 28, 0xFFFFFFFFu);
    write_bytes(d / "UNCHECK.EXE", unchecked);
    // The size of the payload built from the folder is not known beforehand, so it is measured:
    // the file less the 1000-byte stub and the 34-byte header.
    uint64_t files_payload = read_bytes(d / "FILES.EXE").size() - 1000 - 34;
    // While both exist, the disk holds the payload copy and the 1250 extracted bytes, so the peak
    // is their sum.
    std::string copy = std::to_string(files_payload), peak = std::to_string(files_payload + 1250);
    struct Row {
        const char* package;
        std::string disk_line, check_line;
    } rows[] = {
        {"FILES.EXE",
         "disk needed: " + peak + " bytes at most: the payload copy (" + copy +
             ") and the extracted files (1250) until the copy is deleted, then 1250",
         "free-space check: more than " + copy + " bytes free on the destination drive; it does not count the "
                                                 "extracted files"},
        {"COM.EXE", "disk needed: the payload copy (5 bytes) and whatever the payload writes (not known here)",
         "free-space check: more than 5 bytes free on the destination drive"},
        {"UNCHECK.EXE", "disk needed: the payload copy (5 bytes) and whatever the payload writes (not known here)",
         "free-space check: none (payload_size is negative: any amount passes)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.package);
        RunResult r = run({"info", d / row.package});
        ASSERT_EQ(r.status, 0) << r.err;
        // Joined by newlines, the two lines must follow each other directly in this order, with
        // nothing after either text on its line.
        EXPECT_TRUE(contains(r.out, row.disk_line + "\n" + row.check_line + "\n")) << r.out;
    }
    // The JSON must give the same numbers as the text form, with these four keys next to each
    // other, in this order and with this indentation.
    RunResult json = run({"info", "--json", d / "FILES.EXE"});
    EXPECT_TRUE(contains(json.out, "\"payload_copy_bytes\": " + copy + ",\n  \"extracted_bytes\": 1250,\n"
                                   "  \"disk_needed_bytes\": " + peak + ",\n  \"free_space_check_more_than\": " +
                                       copy + ",\n"))
        << json.out;
}
