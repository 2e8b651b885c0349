// Start-up through main up to the package check: the one line each fatal
// condition writes to standard output (as DOS receives it, so CR CR LF),
// the language it is in, and what is left changed behind it.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "driver/messages.h"
#include "driver/package.h"
#include "tests/host/package_fixture.h"
#include "platform/process.h"
#include "platform/sim/sim.h"

namespace {
// Compares segment and offset as stored, not the address they form: 1000h:0010h and 1001h:0000h
// name the same byte but count as different.
bool same(FarPtr a, FarPtr b) { return a.seg == b.seg && a.off == b.off; }

// A package whose header is well-formed apart from its magic, forcing German.
std::string package_with_magic(uint16_t magic) {
    // The size of 4 matches "DATA". German is forced so that a header applied in spite of its
    // fault would show in the language of the error line.
    PackageHeader h = package_header("PAYLOAD.EXE", "NOINST", 4, LANG_GERMAN);
    h.magic = magic;
    return package_bytes(h, "DATA");
}
}  // namespace

TEST(DrvStartup, FatalConditionsBeforeTheScreen) {
    struct Case {
        const char* what;
        uint8_t major, minor;
        uint16_t country;
        const char* program;      // the path DOS gives
        const std::string* file;  // written at that path, unless null
        bool read_only;
        const char* output;
        bool traps_installed;
    };
    // One bit away from the valid 0x5A56.
    const std::string bad_magic = package_with_magic(0x5A57);
    const std::string stub_alone = one_page_stub();
    const std::string five_bytes = stub_bytes(0, 1, 5);
    std::string no_nul = package_with_magic(PACKAGE_MAGIC);
    // The header starts at 512, behind the one-page stub. All 13 bytes of the name become 'A',
    // terminator included, and the length stays the same, so the fields behind it do not move and
    // the magic and language remain valid.
    no_nul.replace(512 + PACKAGE_PAYLOAD_NAME_OFFSET, PACKAGE_NAME_SIZE, PACKAGE_NAME_SIZE, 'A');
    // Where the country is read, it picks the language: 1 English, 33 French, 39 Italian, 49
    // German. The DOS 2 row has country 49 yet expects English, because the version is refused
    // before the country is asked for. The read-only row expects the "corrupted" line and not the
    // "cannot open" one, which proves that the open asked for no write access.
    const Case cases[] = {
        {"DOS 2 is refused in English, nothing changed", 2, 11, 49, "C:\\SETUP.EXE",
         &stub_alone, false, "Need Dos version 3.0 or higher.\r\r\n", false},
        {"a missing file, in French", 3, 0, 33, "C:\\GONE.EXE", nullptr, false,
         "Ouverture impossible C:\\GONE.EXE\r\r\n", true},
        {"the stub alone, in German", 3, 30, 49, "C:\\SETUP.EXE", &stub_alone, false,
         "Diese Zandorivexal-Datei ist fehlerhaft\r\r\n", true},
        {"a wrong magic: its German is not applied", 6, 22, 33, "C:\\SETUP.EXE",
         &bad_magic, false, "Ce fichier Zandorivexal est corrompu\r\r\n", true},
        {"a file of 5 bytes", 6, 22, 1, "C:\\SETUP.EXE", &five_bytes, false,
         "This Zandorivexal file is corrupted\r\r\n", true},
        {"a name field without its NUL: corrupt, its German not applied", 6, 22, 39,
         "C:\\SETUP.EXE", &no_nul, false, "Questo file di Zandorivexal \x8A danneggiato\r\r\n", true},
        {"a read-only package still opens", 6, 22, 1, "C:\\SETUP.EXE", &bad_magic, true,
         "This Zandorivexal file is corrupted\r\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim_reset();
        sim_set_dos_version(c.major, c.minor);
        sim_set_country(c.country);
        sim_set_program_path(c.program);
        if (c.file) write_dos_file(c.program, *c.file);
        if (c.read_only) sim_set_read_only(c.program, true);
        // Taken before the run, because the DOS 2 row must find these very values again; differing
        // from the driver's own routines would not prove them untouched.
        const FarPtr break_before = sim_vector(0x23), critical_before = sim_vector(0x24);

        // The exit code is 0 for every fatal condition here, as no /S is given, so only the
        // console line tells the rows apart.
        EXPECT_EQ(sim_run_main(), 0);
        EXPECT_EQ(sim_console(), c.output);
        EXPECT_EQ(sim_open_handles(), 0) << "the package file is closed";
        // DOS 2 must end without a country call; every later version makes exactly one.
        EXPECT_EQ(sim_country_calls(), c.major < 3 ? 0u : 1u);
        // Once the traps are in, Ctrl-C checking stays off and both vectors still point at the
        // driver's routines after main has ended. These checks read the state it leaves behind.
        EXPECT_EQ(sim_ctrl_c_check(), c.traps_installed ? 0 : 1);
        EXPECT_EQ(same(sim_vector(0x23), entry_routine(ENTRY_BREAK)), c.traps_installed);
        EXPECT_EQ(same(sim_vector(0x24), entry_routine(ENTRY_CRITICAL)), c.traps_installed);
        if (!c.traps_installed) {
            EXPECT_TRUE(same(sim_vector(0x23), break_before));
            EXPECT_TRUE(same(sim_vector(0x24), critical_before));
        }
    }
}

// A header whose names are not plain 8.3 names is corrupt: the console
// line and exit of a bad magic, before anything is drawn or written.
TEST(DrvStartup, HeaderNamesOutsideTheDestinationAreCorrupt) {
    struct Case { const char* payload; const char* setup; bool corrupt; };
    // Each corrupt row has one bad name beside a good one, so both fields are proved to be
    // checked. Device names are refused with an extension too (NUL.TXT, PRN.BAT), and an empty
    // setup name is corrupt: a package without a setup program says NOINST.
    const Case cases[] = {
        {"..\\X.EXE", "NOINST", true},   {"C:X.EXE", "NOINST", true},
        {"\\X.EXE", "NOINST", true},     {"X\\Y.EXE", "NOINST", true},
        {"CON", "NOINST", true},         {"NUL.TXT", "NOINST", true},
        {"A*.EXE", "NOINST", true},      {".", "NOINST", true},
        {"..", "NOINST", true},          {"ABCDEFGHI.EXE", "NOINST", true},
        {"A.EXEC", "NOINST", true},      {"", "NOINST", true},
        {"PAYLOAD.EXE", "..\\X.BAT", true}, {"PAYLOAD.EXE", "C:\\X.BAT", true},
        {"PAYLOAD.EXE", "PRN.BAT", true},   {"PAYLOAD.EXE", "", true},
        {"payload.exe", "noinst", false},   // lower case stays accepted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "payload \"" << c.payload << "\", setup \"" << c.setup << "\"");
        sim_reset();
        // No program path is set, so this relies on C:\SETUP.EXE being the path main opens after
        // sim_reset.
        write_dos_file("C:\\SETUP.EXE", package_bytes(package_header(c.payload, c.setup, 4), "DATA"));
        int status = sim_run_main();
        if (!c.corrupt) {
            // No keys are queued, so a run that gets as far as the dialog ends with this status.
            // That is how acceptance of the names shows.
            EXPECT_EQ(status, SIM_OUT_OF_KEYS) << "the installer waits in its dialog";
            // The checks below hold only for corrupt packages; an accepted one has already drawn
            // its dialog.
            continue;
        }
        EXPECT_EQ(status, 0);
        EXPECT_EQ(sim_console(), "This Zandorivexal file is corrupted\r\r\n");
        // 0x0720 is a space in attribute 07h, a blank text cell. The two cells are opposite
        // corners of the 80x25 screen, so a background fill would change them.
        EXPECT_EQ(sim_cell(0, 0), 0x0720) << "nothing drawn";
        EXPECT_EQ(sim_cell(79, 24), 0x0720);
        EXPECT_EQ(sim_open_handles(), 0);
        EXPECT_TRUE(sim_exec_log().empty());
        size_t entries = 0;
        // Counts files and directories alike, so a destination directory created too early would
        // also raise the count above 1.
        for (const auto& e : std::filesystem::directory_iterator(sim_host_dir('C'))) {
            (void)e;
            entries++;
        }
        EXPECT_EQ(entries, 1u) << "only the package on C:";
    }
}
