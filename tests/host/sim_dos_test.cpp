// The simulated DOS behaving like DOS where the installer relies on it:
// paths and current directories across drives, handles, read-only files,
// full disks, console bytes, critical errors and the handler's answer,
// memory blocks and child programs.
#include <gtest/gtest.h>
#include <string.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "platform/sim/sim.h"

namespace {
namespace fs = std::filesystem;

// Writes straight to the host file behind a DOS path, so a test can set up its disk without using
// the DOS file calls or taking a handle. The parent folder must exist already, because an ofstream
// creates none. Binary mode keeps the bytes exact on every host.
void put_host_file(const char* dos_path, const std::string& bytes) {
    std::ofstream out(sim_host_path(dos_path), std::ios::binary);
    out << bytes;
}

// A missing file reads as "", just like an empty one, so a test that expects "" needs another
// check, such as a successful delete, to show that the file is there.
std::string host_file(const char* dos_path) {
    std::ifstream in(sim_host_path(dos_path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives the current drive's directory as DOS reports it: no drive letter and no leading backslash,
// so the root is "" and C:\A is "A".
std::string current_dir() {
    char buf[DOS_DIR_BUFFER];
    EXPECT_EQ(0, dos_get_current_dir(buf));
    return buf;
}

bool same(FarPtr a, FarPtr b) { return a.seg == b.seg && a.off == b.off; }

// A DOS command tail starts with its length byte and ends in a carriage return that the length
// does not count. This one holds no characters.
const uint8_t EMPTY_TAIL[] = {0, 0x0D};

// ---- paths and drives ----------------------------------------------------------

TEST(SimDos, PathsResolveLikeDos) {
    sim_reset();
    ASSERT_EQ(0, dos_mkdir("C:\\GAMES"));
    ASSERT_EQ(0, dos_mkdir("C:\\GAMES\\DOOM"));
    // The relative rows below start from here, two levels deep, so "..\\..\\X" lands in the root
    // and one more ".." would climb above it and is refused. The lower case also shows that chdir
    // finds GAMES\DOOM whatever the case.
    ASSERT_EQ(0, dos_chdir("\\games\\doom"));
    struct Row { const char* dos; const char* host; };   // host "" = refused
    // Accepted names come back in upper case and cut to eight and three characters:
    // LONGFILENAME.TEXT becomes LONGFILE.TEX. A second dot, a wildcard, a space or a doubled
    // backslash refuses the path instead of being repaired.
    const Row rows[] = {
        {"SAVE.DAT", "GAMES/DOOM/SAVE.DAT"},
        {"save.dat", "GAMES/DOOM/SAVE.DAT"},
        {"c:level1", "GAMES/DOOM/LEVEL1"},
        {".", "GAMES/DOOM"},
        {"C:.", "GAMES/DOOM"},
        {"..\\QUAKE", "GAMES/QUAKE"},
        {"..\\..\\X", "X"},
        {"\\TOP.TXT", "TOP.TXT"},
        {"C:\\", ""},            // the root itself: the host folder
        {"C:\\games/doom\\", "GAMES/DOOM"},
        {"LONGFILENAME.TEXT", "GAMES/DOOM/LONGFILE.TEX"},
        {"..\\..\\..\\X", nullptr},
        {"A.B.C", nullptr},
        {"WHAT?.TXT", nullptr},
        {"MY FILE", nullptr},
        {"A\\\\B", nullptr},
        {"", nullptr},
        {"C:", nullptr},
        {"1:\\X", nullptr},
        {"Q:\\X", nullptr},       // no such drive
    };
    const fs::path root = sim_host_dir('C');
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dos);
        // There are three kinds of row: nullptr expects a refusal, which sim_host_path reports as
        // an empty string; an empty host name expects the drive's folder itself; anything else is
        // appended to it. The root needs its own case because root / "" would add a trailing
        // separator and the strings would differ.
        std::string expected = row.host == nullptr ? ""
                               : row.host[0] == 0  ? root.string()
                                                   : (root / row.host).string();
        EXPECT_EQ(expected, sim_host_path(row.dos));
    }
}

TEST(SimDos, CurrentDirectoryIsKeptPerDrive) {
    sim_reset();
    sim_set_drive_state('D', SIM_DRIVE_READY);   // on a fresh folder
    ASSERT_EQ(0, dos_mkdir("C:\\A"));
    ASSERT_EQ(0, dos_mkdir("D:\\B"));
    put_host_file("C:\\A\\FILE.TXT", "x");

    // Changing the directory of another drive only updates what DOS remembers for that drive. The
    // current drive stays 2, which is C: when A: counts as 0, and its own directory is still the
    // root.
    EXPECT_EQ(0, dos_chdir("D:\\B"));            // another drive's directory
    EXPECT_EQ(2, dos_get_drive());
    EXPECT_EQ("", current_dir());
    EXPECT_EQ("B", sim_current_dir('D'));

    dos_set_drive(3);
    EXPECT_EQ(3, dos_get_drive());
    EXPECT_EQ("B", current_dir());
    int16_t h = dos_create("NEW.TXT");           // relative to D:\B
    // DOS gives a program handles 0 to 4 already open, so the first file a program opens gets 5.
    EXPECT_GE(h, 5);
    dos_close(h);
    EXPECT_TRUE(fs::exists(sim_host_dir('D') + "/B/NEW.TXT"));

    // The failed selection is seen only by asking for the drive afterwards: it is still 3, D:.
    dos_set_drive(25);                           // Z: does not exist
    EXPECT_EQ(3, dos_get_drive());
    dos_set_drive(2);
    // A refused chdir must leave the old directory in place, which the empty current_dir() after
    // both failures confirms.
    EXPECT_EQ(-1, dos_chdir("A\\FILE.TXT"));     // a file, not a directory
    EXPECT_EQ(-1, dos_chdir("MISSING"));
    EXPECT_EQ("", current_dir());
    EXPECT_EQ(0, dos_chdir("A"));
    EXPECT_EQ("A", current_dir());
    EXPECT_EQ(0, dos_chdir(".."));
    EXPECT_EQ("", current_dir());

    sim_set_drive_state('A', SIM_DRIVE_NOT_READY);
    dos_set_drive(0);                            // selecting needs no medium
    EXPECT_EQ(0, dos_get_drive());
    EXPECT_EQ("", current_dir());
    EXPECT_EQ(0u, sim_crit_errors());
}

TEST(SimDos, MkdirRefusesExistingMissingParentAndTooDeep) {
    sim_reset();
    fs::create_directories(sim_host_dir('C') + "/EXIST");
    // Six levels: "AAAAAAAA\\...\\FFFFFFFF" is 53 characters.
    fs::create_directories(sim_host_dir('C') +
                           "/AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF");
    put_host_file("C:\\FILE.TXT", "x");
    // With both its outer backslashes this prefix leaves 54 characters after the leading one.
    // Adding the 9 of "ABCDEFG.I" gives 63, the limit, and the 10 of "ABCDEFGH.I" gives 64, one
    // too many.
    const char* deep = "\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\";
    struct Row { std::string path; int16_t result; };
    // The rows share one disk and run in order; the checks after the loop use the directories that
    // the second row and the 63-character row made.
    const Row rows[] = {
        {"NEW", 0},
        {"c:\\new2", 0},
        {"EXIST", -1},
        {"FILE.TXT", -1},
        {"MISSING\\SUB", -1},
        {"C:\\", -1},
        {"", -1},
        {std::string(deep) + "ABCDEFG.I", 0},    // 63 characters: the deepest
        {std::string(deep) + "ABCDEFGH.I", -1},  // 64
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(row.result, dos_mkdir(row.path.c_str()));
    }
    // The directory was made as "c:\\new2". Finding it as NEW2 on the host shows that the name is
    // stored in upper case, which matters where host names are case-sensitive.
    EXPECT_EQ(ATTR_DIRECTORY, dos_get_attr("NEW2"));
    EXPECT_TRUE(fs::is_directory(sim_host_dir('C') + "/NEW2"));
    EXPECT_EQ(0, dos_chdir((std::string(deep) + "ABCDEFG.I").c_str()));
    // The length counts neither the drive nor the leading backslash, the same way as the limit in
    // the rows above.
    EXPECT_EQ(63u, current_dir().size());
}

TEST(SimDos, AttributesAndFreeSpace) {
    sim_reset();
    put_host_file("C:\\FILE.TXT", "x");
    // As MS-DOS: no attributes for a root, however it is spelled, nor for
    // a path ending in a backslash.
    ASSERT_EQ(0, dos_mkdir("C:\\DIR"));
    EXPECT_EQ(ATTR_DIRECTORY, dos_get_attr("C:\\DIR"));
    EXPECT_EQ(-1, dos_get_attr("C:\\DIR\\"));
    EXPECT_EQ(-1, dos_get_attr("C:\\"));
    EXPECT_EQ(-1, dos_get_attr("\\"));
    EXPECT_EQ(-1, dos_get_attr("C:."));
    // This path resolves to the root, so it is refused like the root's plainer spellings.
    EXPECT_EQ(-1, dos_get_attr("C:\\DIR\\.."));
    EXPECT_EQ(-1, dos_get_attr("C:\\FILE.TXT\\"));
    // "C:." was refused above while it meant the root. From inside DIR the same text names an
    // ordinary directory and has attributes, so the answer depends on the current directory and
    // not on the spelling.
    EXPECT_EQ(0, dos_chdir("C:\\DIR"));
    EXPECT_EQ(ATTR_DIRECTORY, dos_get_attr("C:."));
    EXPECT_EQ(0, dos_chdir("\\"));
    // 0x20 is the DOS archive bit, which the simulated DOS reports even for a file written
    // directly on the host.
    EXPECT_EQ(0x20, dos_get_attr("FILE.TXT"));
    EXPECT_EQ(-1, dos_get_attr("NONE.TXT"));
    EXPECT_EQ(-1, dos_get_attr("Q:\\"));

    // Free bytes are the product of the three values: 4 * 10000 * 512 = 20,480,000 after a reset,
    // and 1 * 7 * 1024 = 7168 once the drive is changed below.
    uint16_t spc = 0, clusters = 0, bps = 0;
    EXPECT_EQ(0, dos_free_space(&spc, &clusters, &bps));
    EXPECT_EQ(4, spc);
    EXPECT_EQ(10000, clusters);
    EXPECT_EQ(512, bps);
    sim_set_free_space('C', 1, 7, 1024);
    EXPECT_EQ(0, dos_free_space(&spc, &clusters, &bps));
    EXPECT_EQ(1, spc);
    EXPECT_EQ(7, clusters);
    EXPECT_EQ(1024, bps);
}

// ---- files ---------------------------------------------------------------------

TEST(SimDos, FilesReadWriteSeekAndCut) {
    sim_reset();
    int16_t h = dos_create("DATA.BIN");
    ASSERT_GE(h, 5);
    EXPECT_EQ(1, sim_open_handles());
    EXPECT_EQ(11, dos_write(h, "HELLO WORLD", 11));
    // Seeking counts from the start of the file. Writing "DOS" at 6 replaces "WOR" and leaves the
    // tail alone, so the 11 bytes end as "HELLO DOSLD".
    EXPECT_EQ(0, dos_seek(h, 6));
    EXPECT_EQ(3, dos_write(h, "DOS", 3));
    EXPECT_EQ(0, dos_close(h));
    EXPECT_EQ(-1, dos_close(h));
    EXPECT_EQ("HELLO DOSLD", host_file("DATA.BIN"));

    h = dos_open("data.bin", OPEN_READ);
    ASSERT_GE(h, 5);
    char buf[32] = {};
    EXPECT_EQ(4, dos_read(h, buf, 4));
    EXPECT_EQ(0, memcmp(buf, "HELL", 4));
    // The file has 11 bytes and 4 are read, so a request for 32 returns the remaining 7. A short
    // count is not an error, and the next read gives 0.
    EXPECT_EQ(7, dos_read(h, buf, sizeof buf));
    EXPECT_EQ(0, dos_read(h, buf, sizeof buf));  // end of file
    EXPECT_EQ(-1, dos_write(h, "X", 1));         // opened for reading
    dos_close(h);

    h = dos_open("DATA.BIN", OPEN_WRITE);
    ASSERT_GE(h, 5);
    EXPECT_EQ(-1, dos_read(h, buf, 1));          // opened for writing
    EXPECT_EQ(0, dos_seek(h, 5));
    // In DOS a write of zero bytes sets the file's length to the current position, here 5. A
    // caller that passes a count of 0 by accident would therefore truncate its file.
    EXPECT_EQ(0, dos_write(h, "", 0));           // cuts the file here
    dos_close(h);
    EXPECT_EQ("HELLO", host_file("DATA.BIN"));

    h = dos_create("DATA.BIN");                  // over an existing file
    dos_close(h);
    EXPECT_EQ("", host_file("DATA.BIN"));
    // The successful delete also shows that the empty result above came from an existing file and
    // not from a missing one.
    EXPECT_EQ(0, dos_delete("DATA.BIN"));
    EXPECT_EQ(-1, dos_delete("DATA.BIN"));
    EXPECT_EQ(-1, dos_open("DATA.BIN", OPEN_READ));
    EXPECT_EQ(-1, dos_create("NODIR\\DATA.BIN"));
    EXPECT_EQ(0, sim_open_handles());
}

TEST(SimDos, HandlesRunOutAfterNineteen) {
    sim_reset();
    put_host_file("C:\\F.TXT", "x");
    std::vector<int16_t> handles;
    // Fifteen opens use up handles 5 to 19, the rest of the twenty that DOS gives a program by
    // default. The sixteenth open fails even though the file itself is fine.
    for (int i = 0; i < 15; i++) handles.push_back(dos_open("F.TXT", OPEN_READ));
    EXPECT_EQ(5, handles.front());
    EXPECT_EQ(19, handles.back());
    EXPECT_EQ(-1, dos_open("F.TXT", OPEN_READ));
    // A closed handle becomes free at once, and as 7 is the only free one, the next open must
    // return it.
    dos_close(7);
    EXPECT_EQ(7, dos_open("F.TXT", OPEN_READ));
}

TEST(SimDos, ReadOnlyFileOpensOnlyForReading) {
    sim_reset();
    put_host_file("C:\\RO.TXT", "keep");
    sim_set_read_only("C:\\RO.TXT", true);
    EXPECT_EQ(0x20 | ATTR_READONLY, dos_get_attr("RO.TXT"));
    int16_t h = dos_open("RO.TXT", OPEN_READ);
    EXPECT_GE(h, 5);
    dos_close(h);
    EXPECT_EQ(-1, dos_open("RO.TXT", OPEN_WRITE));
    // Creating over an existing file would empty it, so the refusal has to come before the file is
    // touched. The "keep" check below would catch a create that fails but has already cut the
    // file.
    EXPECT_EQ(-1, dos_create("RO.TXT"));
    EXPECT_EQ(-1, dos_delete("RO.TXT"));
    EXPECT_EQ("keep", host_file("RO.TXT"));

    sim_set_read_only("C:\\RO.TXT", false);
    h = dos_open("RO.TXT", OPEN_WRITE);
    EXPECT_GE(h, 5);
    dos_close(h);
}

TEST(SimDos, FullDiskGivesShortWrites) {
    sim_reset();
    sim_set_drive_state('D', SIM_DRIVE_READY);   // on a fresh folder
    // Room for ten bytes is used up across calls: 6 fit, then 4 of the next 6, then none. DOS
    // reports a full disk only through the smaller count, not through -1, so callers must compare
    // the count with what they asked for.
    sim_set_write_room('C', 10);
    int16_t h = dos_create("C:\\OUT.BIN");
    int16_t other = dos_create("D:\\OUT.BIN");
    EXPECT_EQ(6, dos_write(h, "ABCDEF", 6));
    EXPECT_EQ(4, dos_write(h, "GHIJKL", 6));
    EXPECT_EQ(0, dos_write(h, "MNOPQR", 6));
    EXPECT_EQ(6, dos_write(other, "ABCDEF", 6));  // other drives have room
    dos_close(h);
    dos_close(other);
    EXPECT_EQ("ABCDEFGHIJ", host_file("C:\\OUT.BIN"));
}

TEST(SimDos, FarTransfersUseSimMemory) {
    sim_reset();
    uint16_t seg = 0;
    // 0x100 paragraphs of 16 bytes make 4096 bytes, so offsets 0x10 and 0x800 both lie inside the
    // block.
    ASSERT_EQ(0, dos_alloc(0x100, &seg));
    uint8_t* mem = sim_memory();
    // A real-mode address is segment * 16 + offset, used here as an index into the simulated
    // memory.
    memcpy(mem + seg * 16 + 0x10, "FAR DATA", 8);
    int16_t h = dos_create("FAR.BIN");
    EXPECT_EQ(8, dos_write_far(h, seg, 0x10, 8));
    EXPECT_EQ(0, dos_seek(h, 4));
    // The file has 8 bytes and the position is 4, so a request for 100 brings back only the last
    // 4, "DATA".
    EXPECT_EQ(4, dos_read_far(h, seg, 0x800, 100));
    dos_close(h);
    EXPECT_EQ("FAR DATA", host_file("FAR.BIN"));
    EXPECT_EQ(0, memcmp(mem + seg * 16 + 0x800, "DATA", 4));
}

// ---- console, start values, environment, vectors --------------------------------

TEST(SimDos, ConsoleGetsExactBytesThroughInt29) {
    sim_reset();
    EXPECT_EQ(4, dos_write(1, "A\r\nB", 4));
    EXPECT_EQ(2, dos_write(2, "\0\xFF", 2));
    sim_child_print("c");
    // The explicit length of 7 is needed because the text contains a NUL. The literal is split
    // before "c" because c is a hex digit and would otherwise be read as part of the \xFF escape.
    EXPECT_EQ(std::string("A\r\nB\0\xFF" "c", 7), sim_console());

    std::vector<uint16_t> captured;
    sim_replace_capture([&](uint16_t ax) { captured.push_back(ax); });
    // Once int 29h points to our entry, console output goes to the capture function, one character
    // per call in the low byte of AX. Both a child's printing and the program's own dos_write take
    // this path.
    sim_set_vector(0x29, entry_routine(ENTRY_CAPTURE));
    sim_child_print("ok");
    dos_write(1, "!", 1);
    ASSERT_EQ(3u, captured.size());
    EXPECT_EQ('o', captured[0] & 0xFF);
    EXPECT_EQ('k', captured[1] & 0xFF);
    EXPECT_EQ('!', captured[2] & 0xFF);
    EXPECT_EQ(7u, sim_console().size());         // nothing more arrived here
}

TEST(SimDos, VersionCountryBreakAndStartValues) {
    sim_reset();
    EXPECT_EQ(6, dos_major_version());
    EXPECT_EQ(22, dos_minor_version());
    EXPECT_EQ(0x07, start_console_attr());
    EXPECT_EQ(1, sim_ctrl_c_check());
    uint16_t code = 0;
    EXPECT_EQ(0, dos_get_country(&code));
    EXPECT_EQ(1, code);

    sim_set_dos_version(3, 30);
    sim_set_start_attr(0x1E);
    sim_set_country(49);
    dos_set_ctrl_c_check(0);
    EXPECT_EQ(3, dos_major_version());
    EXPECT_EQ(30, dos_minor_version());
    EXPECT_EQ(0x1E, start_console_attr());
    EXPECT_EQ(0, sim_ctrl_c_check());
    EXPECT_EQ(0, dos_get_country(&code));
    EXPECT_EQ(49, code);
    sim_fail_country();
    code = 0;
    EXPECT_EQ(-1, dos_get_country(&code));
    EXPECT_EQ(0, code);
    // The count takes in the failed call as well as the two that worked.
    EXPECT_EQ(3u, sim_country_calls());
}

// The size given to env_get includes the closing NUL. The result is 0 when the value fits, 1 when
// it is cut, and -1 when there is no such variable or no room even for the NUL. Names must match
// in full and in case, so "comspec" and "COMSPE" find nothing.
TEST(SimDos, EnvironmentLookup) {
    sim_reset();
    sim_set_env("TEMP", "C:\\TMP");
    sim_set_env("GONE", "x");
    // Setting a variable to nullptr removes it, which the GONE row checks.
    sim_set_env("GONE", nullptr);
    struct Row { const char* name; uint16_t size; int16_t result; const char* value; };
    const Row rows[] = {
        {"COMSPEC", 15, 0, "Z:\\COMMAND.COM"},   // 14 characters and the NUL
        {"COMSPEC", 14, 1, "Z:\\COMMAND.CO"},    // cut to fit
        {"COMSPEC", 1, 1, ""},
        {"COMSPEC", 0, -1, nullptr},
        {"comspec", 64, -1, nullptr},
        {"TEMP", 64, 0, "C:\\TMP"},
        {"GONE", 64, -1, nullptr},
        {"COMSPE", 64, -1, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " size " + std::to_string(row.size));
        char out[64] = "unchanged";
        EXPECT_EQ(row.result, env_get(row.name, out, row.size));
        if (row.value != nullptr) {
            EXPECT_STREQ(row.value, out);
        }
    }
}

TEST(SimDos, VectorsLiveInTheVectorTable) {
    sim_reset();
    // After a reset these vectors point into segment 0xF000, so a test can tell them from the
    // installer's own entries.
    for (uint8_t n : {0x23, 0x24, 0x29}) EXPECT_EQ(0xF000, dos_get_vector(n).seg);
    FarPtr entries[] = {entry_routine(ENTRY_BREAK), entry_routine(ENTRY_CRITICAL),
                        entry_routine(ENTRY_CAPTURE)};
    EXPECT_FALSE(same(entries[0], entries[1]));
    EXPECT_FALSE(same(entries[1], entries[2]));
    EXPECT_FALSE(same(entries[0], entries[2]));

    dos_set_vector(0x24, entries[1]);
    // Each vector takes four bytes from address 0, the offset first and then the segment, both low
    // byte first. Vector 0x24 thus starts at 0x90.
    const uint8_t* ivt = sim_memory() + 0x24 * 4;
    EXPECT_EQ(entries[1].off, ivt[0] | ivt[1] << 8);
    EXPECT_EQ(entries[1].seg, ivt[2] | ivt[3] << 8);
    EXPECT_TRUE(same(entries[1], sim_vector(0x24)));
    sim_set_vector(0x81, {0x1234, 0x5678});
    EXPECT_TRUE(same(FarPtr{0x1234, 0x5678}, dos_get_vector(0x81)));
}

TEST(SimDos, RunEndsByExitOrUnhandledBreak) {
    // The rows call this from inside the run, after the loop's sim_reset, because a reset puts
    // DOS's own vectors back.
    auto hook_break = [](int16_t answer) {
        sim_set_vector(0x23, entry_routine(ENTRY_BREAK));
        sim_replace_break_handler([answer] { return answer; });
    };
    struct Row { const char* name; std::function<void()> run; int status; };
    // A status of -1 means that the function returned by itself. With our break handler an answer
    // of 1 lets the program continue, while 0 ends it just as DOS's own vector does.
    const Row rows[] = {
        {"exit", [] { dos_exit(7); }, 7},
        {"returns", [] {}, -1},
        {"break, DOS's vector", [] { sim_ctrl_break(); }, SIM_ENDED_BY_BREAK},
        {"break, ours, go on", [&] { hook_break(1); sim_ctrl_break(); }, -1},
        {"break, ours, answer 0", [&] { hook_break(0); sim_ctrl_break(); }, SIM_ENDED_BY_BREAK},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sim_reset();
        EXPECT_EQ(row.status, sim_run(row.run));
    }
}

// ---- critical errors -------------------------------------------------------------

// A PC whose A: has a file, a directory and two open handles, then loses
// its medium; int 24h is our entry with a stand-in handler that records
// its arguments and gives `answer`.
struct NotReadyA {
    // Both handles are opened while the medium is still present, so that reads and writes can fail
    // on the drive and not on a bad handle.
    int16_t reader = -1, writer = -1;
    std::vector<std::vector<uint16_t>> calls;
    explicit NotReadyA(int16_t answer) {
        sim_reset();
        sim_set_drive_state('A', SIM_DRIVE_READY);
        put_host_file("A:\\F.TXT", "data");
        dos_mkdir("A:\\D");
        reader = dos_open("A:\\F.TXT", OPEN_READ);
        writer = dos_open("A:\\F.TXT", OPEN_WRITE);
        // The medium goes away only after the files are set up and opened; earlier, those calls
        // would raise critical errors themselves and spoil the counts the tests check.
        sim_set_drive_state('A', SIM_DRIVE_NOT_READY);
        sim_set_vector(0x24, entry_routine(ENTRY_CRITICAL));
        // The handler keeps a pointer to this object, so the object must stay alive and in place
        // for as long as DOS calls can reach the handler. A copy would not receive the recorded
        // calls.
        sim_replace_crit_handler([this, answer](uint16_t code, uint16_t flags, uint16_t seg,
                                                uint16_t off) {
            calls.push_back({code, flags});
            return answer;
        });
    }
};

TEST(SimDos, EveryDiskCallOnANotReadyDriveRaisesCriticalError) {
    struct Row { const char* name; std::function<int32_t(NotReadyA&)> call; bool writing; };
    char buf[8];
    const Row rows[] = {
        {"get_attr", [](NotReadyA&) { return dos_get_attr("A:\\F.TXT"); }, false},
        {"chdir", [](NotReadyA&) { return dos_chdir("A:\\D"); }, false},
        {"mkdir", [](NotReadyA&) { return dos_mkdir("A:\\NEW"); }, true},
        {"open", [](NotReadyA&) { return dos_open("A:\\F.TXT", OPEN_READ); }, false},
        {"create", [](NotReadyA&) { return dos_create("A:\\NEW.TXT"); }, true},
        {"delete", [](NotReadyA&) { return dos_delete("A:\\F.TXT"); }, true},
        {"read", [&](NotReadyA& a) { return dos_read(a.reader, buf, 4); }, false},
        {"write", [](NotReadyA& a) { return dos_write(a.writer, "x", 1); }, true},
        {"free space",
         [](NotReadyA&) {
             uint16_t s, c, b;
             // dos_free_space asks about the current drive, so A: has to be selected first.
             // Selecting it raises no error of its own, which keeps the count at one.
             dos_set_drive(0);
             return dos_free_space(&s, &c, &b);
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new object for each row resets the simulator, so the counts start at zero. The answer
        // 3 is Fail, which makes the DOS call return its error to the caller.
        NotReadyA a(3);
        EXPECT_EQ(-1, row.call(a));
        EXPECT_EQ(1u, sim_crit_errors());
        // Retry and Fail allowed, bit 0 for a write; AL = 0: drive A.
        EXPECT_EQ(row.writing ? 0x1900 : 0x1800, sim_last_crit_ax());
        // In DI, error code 2 stands for a drive that is not ready. The handler gets this code as
        // its first argument and AX as its second.
        EXPECT_EQ(2, sim_last_crit_di());
        ASSERT_EQ(1u, a.calls.size());
        EXPECT_EQ(2, a.calls[0][0]);
        EXPECT_EQ(sim_last_crit_ax(), a.calls[0][1]);
        EXPECT_EQ(0u, sim_crit_prompts());
    }
}

TEST(SimDos, CallsThatNeedNoMediumRaiseNothing) {
    NotReadyA a(3);
    char buf[DOS_DIR_BUFFER];
    dos_set_drive(0);
    EXPECT_EQ(0, dos_get_drive());
    // DOS remembers the directory itself, and a seek only moves the position kept for the handle,
    // so neither has to touch the disk.
    EXPECT_EQ(0, dos_get_current_dir(buf));
    EXPECT_EQ(0, dos_seek(a.reader, 0));
    EXPECT_EQ(0, dos_close(a.reader));
    EXPECT_EQ(0u, sim_crit_errors());
}

TEST(SimDos, HandlerAnswerDecidesHowTheCallEnds) {
    struct Row {
        const char* name;
        uint8_t major, minor;
        int action_bits;        // -1: by version
        // Answer 3 is Fail, 1 Retry and 0 Ignore. An answer of -1 makes the handler return
        // directly to the program, past DOS, which is the way out when Fail is not allowed.
        int16_t answer;
        // AH is 0x18 when both Retry (0x10) and Fail (0x08) are allowed. Version 3.0 does not
        // offer Fail, so it gives 0x10, as does the row that forces the bits.
        uint16_t ah;
        int16_t free_result;    // and with a direct return, AX = 3600h
        // A set top bit marks a DOS error with its code in the low byte: 0x8053 is error 0x53,
        // failure through int 24h. After a direct return there is no DOS error code, and the
        // result is 0xFFFF.
        uint16_t exec_result;
        uint32_t prompts;
    };
    const Row rows[] = {
        {"6.22 fail", 6, 22, -1, 3, 0x18, -1, 0x8053, 0},
        {"3.10 fail", 3, 10, -1, 3, 0x18, -1, 0x8053, 0},
        {"3.0 direct return", 3, 0, -1, -1, 0x10, 0, 0xFFFF, 0},
        {"6.22 without fail bit", 6, 22, 0x10, -1, 0x10, 0, 0xFFFF, 0},
        {"answer retry: DOS prompts", 6, 22, -1, 1, 0x18, -1, 0x8053, 1},
        {"answer ignore: DOS prompts", 6, 22, -1, 0, 0x18, -1, 0x8053, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NotReadyA a(row.answer);
        // These settings must follow the construction of NotReadyA, because its constructor resets
        // the simulator.
        sim_set_dos_version(row.major, row.minor);
        sim_set_crit_action_bits(row.action_bits);
        sim_register_program("A:\\RUN.EXE", [](const std::string&) { return (uint8_t)0; });
        dos_set_drive(0);
        // Starting from 1 makes the zeros expected after a direct return prove that the call
        // really stored them.
        uint16_t spc = 1, clusters = 1, bps = 1;
        EXPECT_EQ(row.free_result, dos_free_space(&spc, &clusters, &bps));
        EXPECT_EQ(row.ah << 8, sim_last_crit_ax());
        if (row.free_result == 0) {
            EXPECT_EQ(0x3600, spc);
            EXPECT_EQ(0, clusters);
            EXPECT_EQ(0, bps);
        }
        EXPECT_EQ(row.exec_result, dos_exec("A:\\RUN.EXE", EMPTY_TAIL));
        EXPECT_EQ(2u, sim_crit_errors());
        // The free-space call and the exec each raise one critical error, so a row whose answer
        // leads to a prompt counts two.
        EXPECT_EQ(2 * row.prompts, sim_crit_prompts());
    }
}

TEST(SimDos, CriticalErrorPromptsWhenTheVectorIsNotOurs) {
    NotReadyA a(3);
    sim_set_vector(0x24, {0x0100, 0xF000});
    EXPECT_EQ(-1, dos_get_attr("A:\\F.TXT"));
    EXPECT_EQ(0u, a.calls.size());
    EXPECT_EQ(1u, sim_crit_prompts());

    // Our vector and no stand-in: the driver's handler, which never lets
    // DOS prompt.
    sim_set_vector(0x24, entry_routine(ENTRY_CRITICAL));
    sim_replace_crit_handler(nullptr);
    EXPECT_EQ(-1, dos_get_attr("A:\\F.TXT"));
    // The count stays at the one prompt from above, although a second critical error has been
    // raised since.
    EXPECT_EQ(1u, sim_crit_prompts());
    EXPECT_EQ(2u, sim_crit_errors());
}

// ---- memory and child programs ---------------------------------------------------

TEST(SimDos, MemoryBlocksFirstFitBehindHeaders) {
    sim_reset();
    sim_set_dos_memory(1000);
    uint16_t a = 0, b = 0, c = 0;
    ASSERT_EQ(0, dos_alloc(100, &a));
    ASSERT_EQ(0, dos_alloc(200, &b));
    EXPECT_GE(a, 0x2001);
    EXPECT_GE(b, a + 100 + 1);                   // after a and b's header
    EXPECT_EQ(2, sim_dos_blocks());
    // The blocks hold 300 paragraphs, but their headers take memory too. Asking for 700 therefore
    // fails, while 698 succeeds further down.
    EXPECT_EQ(-1, dos_alloc(1000 - 300, &c));    // two headers taken already
    EXPECT_EQ(0, dos_free(a));
    // Freeing a block twice, or a segment that was never allocated, returns an error and leaves
    // the other blocks usable.
    EXPECT_EQ(-1, dos_free(a));
    EXPECT_EQ(-1, dos_free(0x1234));
    ASSERT_EQ(0, dos_alloc(100, &c));            // a's place again
    EXPECT_EQ(a, c);
    ASSERT_EQ(0, dos_alloc(1000 - 300 - 2, &c)); // the rest exactly
    // With the memory used up, even a block of size 0 is refused.
    EXPECT_EQ(-1, dos_alloc(0, &c));
    EXPECT_EQ(3, sim_dos_blocks());
}

TEST(SimDos, ExecRunsRegisteredChildrenAndLogsEveryCall) {
    sim_reset();
    dos_mkdir("C:\\DEST");
    dos_chdir("C:\\DEST");
    std::string seen_tail;
    // Programs are matched by their resolved path, whatever the case, so this one is found later
    // as plain "PAYLOAD.EXE" from C:\DEST.
    sim_register_program("c:\\dest\\payload.exe", [&](const std::string& tail) {
        seen_tail = tail;
        sim_child_print("unpacking\r\n");
        // The current directory belongs to DOS and not to each program, so the parent finds itself
        // in the root after the child ends. A parent that needs its old directory has to set it
        // again.
        dos_chdir("\\");                          // the child moves DOS's directory
        int16_t h = dos_create("C:\\DEST\\FILE.TXT");
        dos_write(h, "made", 4);
        dos_close(h);
        return (uint8_t)5;
    });
    sim_register_program("Z:\\COMMAND.COM", [](const std::string&) { return (uint8_t)0; });
    uint16_t seg;
    // This block is held during the first exec and freed before the second, so that the log's
    // block counts, 1 and then 0, show what was allocated at each call.
    dos_alloc(16, &seg);
    const uint8_t tail[] = {4, '/', 'c', ' ', 'X', 0x0D};
    // The length says 1, so the tail is "Y" alone. The byte after it is 'Z' where the carriage
    // return belongs, and the log must record that.
    const uint8_t no_cr[] = {1, 'Y', 'Z'};

    EXPECT_EQ(0x0005, dos_exec("PAYLOAD.EXE", tail));     // relative to C:\DEST
    EXPECT_EQ("/c X", seen_tail);
    EXPECT_EQ("unpacking\r\n", sim_console());
    EXPECT_EQ("", current_dir());
    EXPECT_EQ("made", host_file("C:\\DEST\\FILE.TXT"));
    dos_free(seg);
    // No program is registered under this path, so exec returns DOS error 2, file not found, with
    // the top bit set. The call is logged all the same.
    EXPECT_EQ(0x8002, dos_exec("C:\\DEST\\SETUP.EXE", EMPTY_TAIL));
    EXPECT_EQ(0x0000, dos_exec("Z:\\COMMAND.COM", no_cr));  // Z: need not exist

    const std::vector<SimExecRecord>& log = sim_exec_log();
    ASSERT_EQ(3u, log.size());
    // The log keeps the program name as the caller passed it, not the full path it resolved to.
    EXPECT_EQ("PAYLOAD.EXE", log[0].program);
    EXPECT_EQ("/c X", log[0].tail);
    EXPECT_TRUE(log[0].tail_ends_in_cr);
    EXPECT_EQ(1, log[0].dos_blocks);
    EXPECT_EQ(0x0005, log[0].result);
    EXPECT_EQ("C:\\DEST\\SETUP.EXE", log[1].program);
    EXPECT_EQ("", log[1].tail);
    EXPECT_EQ(0, log[1].dos_blocks);
    EXPECT_EQ(0x8002, log[1].result);
    EXPECT_EQ("Y", log[2].tail);
    EXPECT_FALSE(log[2].tail_ends_in_cr);
}

}  // namespace
