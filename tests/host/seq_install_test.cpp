// The installation from the accepted destination to the end, on the
// simulated PC: the payload copied out of the package, run with its output
// in the output window and deleted, the setup program started directly or
// through COMSPEC, and every failure with its error box, the files it
// leaves and the cursor it ends with. The whole installer runs from main.
#include <gtest/gtest.h>
#include <stdint.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include "platform/bios.h"
#include "driver/package.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "tests/host/golden.h"
#include "tests/host/grid.h"
#include "tests/host/keys.h"
#include "tests/host/package_fixture.h"
#include "platform/process.h"
#include "tests/host/fresh_pc.h"
#include "driver/boxes.h"
#include "driver/messages.h"
#include "driver/switches.h"
#include "platform/rt/heap.h"
#include "screen/screen.h"
#include "windows/window.h"
#include "tests/host/sim_package.h"
#include "windows/capture.h"

namespace fs = std::filesystem;

namespace {

const SimCursor START_CURSOR = {17, 40, 5, 7};
const uint8_t START_ATTR = 0x9E;          // blinking yellow on blue
const uint16_t CLEARED = 0x1E20;          // a space in it, blink cleared
const uint16_t SHADE = 0x70B1;
// The payload leaves the cursor in this shape: after it has run, the
// common ending must bring back this one, not the shape found at start.
const uint8_t PAYLOAD_SHAPE_START = 1, PAYLOAD_SHAPE_END = 4;
const FarPtr ORIGINAL_29H = {0xFF29, 0xF000};   // where sim_reset points it
const FarPtr ORIGINAL_21H = {0xFF21, 0xF000};

// A fresh PC with the destination current (made when missing), so that
// Enter accepts it in the dialog.
void prepare(const Package& p, const std::string& dest = "C:\\DEST") {
    fresh_pc();
    sim_set_start_attr(START_ATTR);
    sim_set_cursor(START_CURSOR);
    if (dest.size() > 3) {
        ASSERT_EQ(dos_mkdir(dest.c_str()), 0) << dest;
    }
    ASSERT_EQ(dos_chdir(dest.c_str()), 0) << dest;
    write_package(p);
}

int run(const std::vector<uint16_t>& keys) {
    for (uint16_t key : keys) sim_push_key(key);
    return sim_run_main();
}

// ---- what the payload does and sees -----------------------------------------

struct PayloadScript {
    int lines = 3;                       // "payload line N" printed through DOS
    std::vector<uint16_t> keys;          // typed while it runs
    std::string chdir_to;                // left current when it ends
    uint16_t ends = 0;                   // what 4Dh reports: type and exit code
};

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; i++) out += s;
    return out;
}

std::string trimmed(const std::string& s) {
    size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The text of the status box or the error box (by its top row), or
// "<hidden>" when its frame is not on the screen.
std::string box_text(int top) {
    if ((sim_cell(STATUS_BOX_RECT.x, top) & 0xFF) != 0xC9) return "<hidden>";
    return trimmed(sim_row_text(top + BOX_TEXT_ROW).substr(STATUS_BOX_RECT.x + 1, BOX_TEXT_MAX));
}
const int STATUS_TOP = STATUS_BOX_RECT.y, ERROR_TOP = ERROR_BOX_RECT.y;

bool title_shown() {
    return sim_row_text(2).find(message_text(MSG_TITLE, Language(g_language))) != std::string::npos;
}

struct PayloadSeen {
    int runs = 0;
    std::string tail;
    std::vector<uint8_t> copy;           // its own file as it found it
    size_t keys_waiting = 0;
    int open_handles = -1;
    bool capture_armed = false;
    bool dos_hooked = false;             // int 21h is our capture's
    std::string status;
    SimCursor cursor = {};
    std::vector<std::string> window;     // output window after its lines
    grid::Screen before, after;          // the screen at its start and end
};

std::vector<uint8_t> read_dos_file(const std::string& dos_path) {
    std::vector<uint8_t> bytes;
    int16_t handle = dos_open(dos_path.c_str(), OPEN_READ);
    if (handle < 0) return bytes;
    uint8_t chunk[4096];
    for (int32_t got; (got = dos_read(handle, chunk, sizeof chunk)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + got);
    dos_close(handle);
    return bytes;
}

bool same_far(FarPtr a, FarPtr b) { return a.seg == b.seg && a.off == b.off; }

void register_payload(const std::string& dos_path, const PayloadScript& script,
                      PayloadSeen* seen) {
    sim_register_program(dos_path.c_str(), [=](const std::string& tail) {
        seen->runs++;
        seen->tail = tail;
        seen->copy = read_dos_file(dos_path);
        seen->keys_waiting = sim_keys_waiting();
        seen->open_handles = sim_open_handles();
        seen->capture_armed = same_far(sim_vector(0x29), entry_routine(ENTRY_CAPTURE));
        seen->dos_hooked = same_far(sim_vector(0x21), entry_routine(ENTRY_CAPTURE_DOS));
        seen->status = box_text(STATUS_TOP);
        seen->cursor = sim_cursor();
        seen->before = grid::snapshot();
        for (int i = 1; i <= script.lines; i++)
            sim_child_print(("payload line " + std::to_string(i) + "\r\n").c_str());
        const WindowRect& out = OUTPUT_RECT;
        seen->window = grid::text(out.x, out.y, out.width, out.height);
        seen->after = grid::snapshot();
        for (uint16_t key : script.keys) sim_push_key(key);
        if (!script.chdir_to.empty()) {
            dos_mkdir(script.chdir_to.c_str());
            dos_chdir(script.chdir_to.c_str());
        }
        bios_set_cursor_shape(PAYLOAD_SHAPE_START, PAYLOAD_SHAPE_END);
        return script.ends;
    });
}

// Names under a DOS directory, subdirectories with a trailing '/', sorted.
std::vector<std::string> files_in(const std::string& dos_dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(sim_host_path(dos_dir.c_str())))
        names.push_back(fs::relative(e.path(), sim_host_path(dos_dir.c_str())).string() +
                        (e.is_directory() ? "/" : ""));
    std::sort(names.begin(), names.end());
    return names;
}

// The common ending: the screen cleared, the cursor in the top-left corner
// in the shape of the most recent save, and every save taken back (one
// more restore changes nothing).
void expect_common_ending(uint8_t start_line, uint8_t end_line) {
    EXPECT_TRUE(grid::SameScreen(grid::snapshot(), grid::Screen(80 * 25, CLEARED)));
    SimCursor c = sim_cursor();
    EXPECT_EQ(c.row, 0);
    EXPECT_EQ(c.column, 0);
    EXPECT_EQ(c.start_line, start_line);
    EXPECT_EQ(c.end_line, end_line);
    sim_set_cursor({9, 9, 9, 9});
    scr_restore_cursor();
    SimCursor after = sim_cursor();
    EXPECT_EQ(after.start_line, 9) << "a cursor save was left on the stack";
    EXPECT_EQ(after.row, 9);
}

// ---- the copy -----------------------------------------------------------------------

// Every payload length around the chunk size arrives whole in the payload's
// own file, an older and longer file of that name is cut to the payload,
// and the copy is gone afterwards. The payload runs by its full path, with
// an empty tail, both files closed and the copy buffer given back.
TEST(SeqCopy, PayloadArrivesWhole) {
    struct Case { size_t length; size_t older_file; };
    const Case cases[] = {{0, 0},     {1, 0},     {32767, 0}, {32768, 0},
                          {32769, 0}, {65536, 0}, {100000, 0}, {1000, 70000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "payload of " << c.length << " bytes, older file of "
                                        << c.older_file);
        Package p;
        p.payload = payload_bytes(c.length);
        prepare(p);
        if (c.older_file) {
            std::ofstream old(sim_host_path("C:\\DEST\\PAYLOAD.EXE"), std::ios::binary);
            old << std::string(c.older_file, 'x');
        }
        PayloadSeen seen;
        register_payload("C:\\DEST\\PAYLOAD.EXE", {}, &seen);
        // The older file is replaced once the user agrees.
        std::vector<uint16_t> keys = {KEY_WORD_ENTER};
        if (c.older_file) keys.push_back(KEY_WORD_SHIFT_Y);
        EXPECT_EQ(run(keys), 0);

        EXPECT_EQ(seen.runs, 1);
        EXPECT_TRUE(seen.copy == p.payload) << "copy of " << seen.copy.size() << " bytes";
        EXPECT_EQ(seen.open_handles, 0);
        ASSERT_EQ(sim_exec_log().size(), 1u);
        const SimExecRecord& exec = sim_exec_log()[0];
        EXPECT_EQ(exec.program, "C:\\DEST\\PAYLOAD.EXE");
        EXPECT_EQ(exec.tail, "");
        EXPECT_TRUE(exec.tail_ends_in_cr);
        EXPECT_EQ(exec.dos_blocks, 0);
        EXPECT_EQ(files_in("C:\\DEST"), std::vector<std::string>{});
        expect_common_ending(PAYLOAD_SHAPE_START, PAYLOAD_SHAPE_END);
    }
}

std::string host_file_text(const char* dos_path) {
    std::ifstream in(sim_host_path(dos_path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file of the payload's name is replaced only when the user says yes to
// the question (in the status box, in the current language); no ends the
// installation with the file as it was and nothing run.
TEST(SeqCopy, ExistingFileIsReplacedOnlyWhenTheUserAgrees) {
    struct Case {
        const char* what;
        uint16_t language;
        std::vector<uint16_t> answer;
        const char* question;
        bool replaced;
    };
    const Case cases[] = {
        {"yes", LANG_ENGLISH, {KEY_WORD_SHIFT_Y}, "PAYLOAD.EXE exists. Overwrite Y/n ?", true},
        {"no", LANG_ENGLISH, {KEY_WORD_N}, "PAYLOAD.EXE exists. Overwrite Y/n ?", false},
        {"Enter, Esc and F1 ignored, then no", LANG_ENGLISH, {KEY_WORD_ENTER, KEY_WORD_ESC, KEY_WORD_F1, KEY_WORD_N},
         "PAYLOAD.EXE exists. Overwrite Y/n ?", false},
        {"French yes", LANG_FRENCH, {KEY_WORD_SHIFT_O}, "PAYLOAD.EXE existe d\x82j\x85. Le remplacer O/n ?",
         true},
        {"Y is no answer in French", LANG_FRENCH, {KEY_WORD_SHIFT_Y, KEY_WORD_N},
         "PAYLOAD.EXE existe d\x82j\x85. Le remplacer O/n ?", false},
        {"language 0: no question shown, Y still answers", LANG_NONE, {KEY_WORD_SHIFT_Y}, "<hidden>", true},
    };
    for (const Case& c : cases) {
        for (bool answered : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (answered ? "" : ", while asking"));
            Package p;
            p.language = c.language;
            prepare(p);
            std::ofstream(sim_host_path("C:\\DEST\\PAYLOAD.EXE"), std::ios::binary) << "older";
            PayloadSeen seen;
            register_payload("C:\\DEST\\PAYLOAD.EXE", {}, &seen);
            std::vector<uint16_t> keys = {KEY_WORD_ENTER};
            if (answered) keys.insert(keys.end(), c.answer.begin(), c.answer.end());
            int status = run(keys);
            if (!answered) {
                EXPECT_EQ(status, SIM_OUT_OF_KEYS);
                EXPECT_EQ(box_text(STATUS_TOP), c.question);
                EXPECT_EQ(box_text(ERROR_TOP), "<hidden>");
                EXPECT_EQ(host_file_text("C:\\DEST\\PAYLOAD.EXE"), "older");
                EXPECT_EQ(sim_open_handles(), 1) << "only the package is open";
                continue;
            }
            EXPECT_EQ(status, 0);
            EXPECT_EQ(seen.runs, c.replaced ? 1 : 0);
            EXPECT_EQ(sim_exec_log().size(), c.replaced ? 1u : 0u);
            if (c.replaced) {
                EXPECT_TRUE(seen.copy == p.payload);
                EXPECT_EQ(files_in("C:\\DEST"), std::vector<std::string>{});
            } else {
                EXPECT_EQ(host_file_text("C:\\DEST\\PAYLOAD.EXE"), "older");
                expect_common_ending(START_CURSOR.start_line, START_CURSOR.end_line);
            }
            EXPECT_EQ(sim_open_handles(), 0);
        }
    }
}

// The package is never the copy's target, however DOS gave its path: it is
// refused as a file that cannot be created, and stays whole.
TEST(SeqCopy, ThePackageItselfIsNeverWritten) {
    struct Case { const char* what; const char* program_path; bool canonical_names; };
    const Case cases[] = {
        {"the same spelling", "C:\\DEST\\SETUP.EXE", true},
        {"lower case", "c:\\dest\\setup.exe", true},
        {"through . and ..", "C:\\DEST\\..\\DEST\\.\\SETUP.EXE", true},
        {"forward slashes", "C:/DEST/SETUP.EXE", true},
        {"no 60h: the full paths compared", "C:\\DEST\\SETUP.EXE", false},
        {"no 60h, lower case", "c:\\dest\\setup.exe", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Package p;
        p.payload_name = "SETUP.EXE";
        prepare(p);
        write_package(p, "C:\\DEST\\SETUP.EXE");
        std::string package = host_file_text("C:\\DEST\\SETUP.EXE");
        sim_set_program_path(c.program_path);
        sim_set_canonical_names(c.canonical_names);
        PayloadSeen seen;
        register_payload("C:\\DEST\\SETUP.EXE", {}, &seen);
        EXPECT_EQ(run({KEY_WORD_ENTER}), SIM_OUT_OF_KEYS);
        EXPECT_EQ(box_text(ERROR_TOP), "Can't create SETUP.EXE");
        EXPECT_EQ(box_text(STATUS_TOP), "<hidden>") << "no question is asked";
        EXPECT_EQ(sim_open_handles(), 0);
        EXPECT_EQ(host_file_text("C:\\DEST\\SETUP.EXE"), package);
        EXPECT_TRUE(sim_exec_log().empty());
    }
    // Another package of the same name elsewhere is an ordinary older file.
    Package p;
    p.payload_name = "SETUP.EXE";
    prepare(p);
    std::ofstream(sim_host_path("C:\\DEST\\SETUP.EXE"), std::ios::binary) << "older";
    PayloadSeen seen;
    register_payload("C:\\DEST\\SETUP.EXE", {}, &seen);
    EXPECT_EQ(run({KEY_WORD_ENTER, KEY_WORD_SHIFT_Y}), 0);
    EXPECT_EQ(seen.runs, 1);
    EXPECT_TRUE(seen.copy == p.payload);
}

// Destinations typed as users type them, from C:\ with C:\GAMES there: the
// payload lands and runs in the directory meant, by a path with one
// backslash after the drive.
TEST(SeqCopy, TypedDestinations) {
    struct Case { const char* typed; const char* copy; };
    const Case cases[] = {
        {"C:\\", "C:\\PAYLOAD.EXE"},
        {"\\", "C:\\PAYLOAD.EXE"},
        {"C:", "C:\\PAYLOAD.EXE"},
        {"C:\\GAMES\\", "C:\\GAMES\\PAYLOAD.EXE"},
        {"c:\\games\\", "C:\\GAMES\\PAYLOAD.EXE"},
        {"C:GAMES", "C:\\GAMES\\PAYLOAD.EXE"},
        {"C:\\GAMES\\..\\", "C:\\PAYLOAD.EXE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Package p;
        prepare(p, "C:\\");
        ASSERT_EQ(dos_mkdir("C:\\GAMES"), 0);
        PayloadSeen seen;
        register_payload(c.copy, {}, &seen);
        std::vector<uint16_t> keys;
        for (const char* ch = c.typed; *ch; ch++) keys.push_back(typed_key(*ch));
        keys.push_back(KEY_WORD_ENTER);
        EXPECT_EQ(run(keys), 0);
        EXPECT_EQ(seen.runs, 1);
        EXPECT_TRUE(seen.copy == p.payload);
        ASSERT_EQ(sim_exec_log().size(), 1u);
        EXPECT_EQ(sim_exec_log()[0].program, c.copy);
        EXPECT_FALSE(fs::exists(sim_host_path(c.copy)));
    }
}

// The free space must be greater than payload_size, compared as signed
// 32-bit numbers: a size of 2^31 or more always passes, and a drive whose
// free bytes pass 2^31 (or 2^32) must not look small.
TEST(SeqCopy, FreeSpaceCheck) {
    struct Case { uint16_t sectors, clusters, bytes; int32_t payload_size; bool runs; };
    const Case cases[] = {
        {4, 10000, 512, 20480000, false},          // equal is not enough
        {4, 10000, 512, 20479999, true},
        {0, 0, 0, 0, false},
        {1, 1, 512, INT32_MIN, true},              // 2^31 read as a signed number
        {1, 1, 512, -1, true},
        {64, 65535, 1024, 2000000000, true},       // 4,294,901,760 bytes free
        {256, 32769, 512, 1000000, true},          // 2^32 + 131072 bytes free
        {128, 65535, 512, INT32_MAX, false},       // 4,294,901,760 seen as 2^31 - 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sectors << " x " << c.clusters << " x " << c.bytes
                                        << " free, payload_size " << c.payload_size);
        Package p;
        p.size_given = true;
        p.payload_size = c.payload_size;
        prepare(p);
        sim_set_free_space('C', c.sectors, c.clusters, c.bytes);
        PayloadSeen seen;
        register_payload("C:\\DEST\\PAYLOAD.EXE", {}, &seen);
        EXPECT_EQ(run({KEY_WORD_ENTER, KEY_WORD_SHIFT_Y}), 0);
        EXPECT_EQ(seen.runs, c.runs ? 1 : 0);
        EXPECT_EQ(sim_open_handles(), 0);
        EXPECT_EQ(files_in("C:\\DEST"), std::vector<std::string>{});
    }
}

// ---- every failure -------------------------------------------------------------------

// Each failure is seen twice: stopped while its error box waits for the key
// (the screen, the files at that moment), then run on with the key to the
// common ending (files left, open handles, cursor). Keys for a box after
// the payload are typed by the payload, since the keyboard is emptied
// before it starts.
TEST(SeqFailures, EachFailureShowsItsBoxAndEndsCleanly) {
    const std::string title = message_text(MSG_TITLE, LANG_ENGLISH);
    struct Row {
        const char* name;
        std::function<void(Package&)> package;
        std::function<void()> pc;            // after prepare, before the run
        bool payload_registered;
        const char* error;
        const char* status;                  // while the error box is shown
        std::vector<std::string> files_at_box;
        std::vector<std::string> files_left;
        int handles_left;                    // the package stays open on some paths
        size_t execs;
        bool after_payload;
        uint16_t payload_ends = 0;
    };
    const std::vector<std::string> none;
    const std::vector<std::string> copy_only = {"PAYLOAD.EXE"};
    auto nothing = [](Package&) {};
    const Row rows[] = {
        {"no DOS memory for the copy buffer", nothing, [] { sim_set_dos_memory(2047); }, true,
         "Out of memory.", "<hidden>", none, none, 1, 0, false},
        {"free space equal to payload_size",
         [](Package& p) { p.size_given = true; p.payload_size = 4 * 10000 * 512; }, [] {}, true,
         "Not enough disk space to create PAYLOAD.EXE", "<hidden>", none, none, 0, 0, false},
        {"a directory of the payload's name", nothing,
         [] { ASSERT_EQ(dos_mkdir("C:\\DEST\\PAYLOAD.EXE"), 0); }, true,
         "Can't create PAYLOAD.EXE", "<hidden>", {"PAYLOAD.EXE/"}, {"PAYLOAD.EXE/"}, 0, 0, false},
        {"a read-only file of the payload's name", nothing,
         [] {
             std::ofstream(sim_host_path("C:\\DEST\\PAYLOAD.EXE")) << "old";
             sim_set_read_only("C:\\DEST\\PAYLOAD.EXE", true);
         },
         true, "Can't create PAYLOAD.EXE", "<hidden>", copy_only, copy_only, 0, 0, false},
        {"the disk fills during the copy", [](Package& p) { p.payload = payload_bytes(70000); },
         [] { sim_set_write_room('C', 40000); }, true, "Out of disk space",
         "Preparing to extract files...", copy_only, none, 0, 0, false},
        {"the payload cannot be started", nothing, [] {}, false, "Problem executing PAYLOAD.EXE",
         "Extracting files...", copy_only, copy_only, 0, 1, true},
        {"a batch setup program without COMSPEC",
         [](Package& p) { p.setup_name = "INSTALL.BAT"; },
         [] { sim_set_env("COMSPEC", nullptr); }, true, "Can't find COMMAND.COM", "<hidden>", none,
         none, 0, 1, true},
        {"a setup program that cannot be started",
         [](Package& p) { p.setup_name = "INSTALL.EXE"; }, [] {}, true,
         "Problem executing INSTALL.EXE", "<hidden>", none, none, 0, 2, true},
        {"a command interpreter that cannot be started",
         [](Package& p) { p.setup_name = "INSTALL.BAT"; },
         [] { sim_set_env("COMSPEC", "C:\\NONE\\COMMAND.COM /P"); }, true,
         "Problem executing INSTALL.BAT", "<hidden>", none, none, 0, 2, true},
        // A payload that fails: its copy deleted, the setup program not started.
        {"the payload ends with code 1", [](Package& p) { p.setup_name = "INSTALL.EXE"; },
         [] {}, true, "PAYLOAD.EXE failed with exit code 1", "Extracting files...", none, none, 0,
         1, true, 1},
        {"the payload ends with code 255", [](Package& p) { p.setup_name = "INSTALL.EXE"; },
         [] {}, true, "PAYLOAD.EXE failed with exit code 255", "Extracting files...", none, none,
         0, 1, true, 255},
        {"the payload ended by Ctrl-C", [](Package& p) { p.setup_name = "INSTALL.BAT"; }, [] {},
         true, "PAYLOAD.EXE was interrupted", "Extracting files...", none, none, 0, 1,
         true, SIM_END_CTRL_C},
        {"the payload ended by a critical error", nothing, [] {}, true,
         "PAYLOAD.EXE was stopped by a critical error", "Extracting files...", none, none, 0, 1, true,
         SIM_END_CRITICAL | 3},
        // The code is AL alone, whatever the high byte says.
        {"the payload stayed resident with code 2", nothing, [] {}, true,
         "PAYLOAD.EXE failed with exit code 2", "Extracting files...", none, none, 0, 1, true, 0x0302},
    };
    for (const Row& row : rows) {
        for (bool key_given : {false, true}) {
            SCOPED_TRACE(testing::Message() << row.name << (key_given ? ", key given" : ""));
            // Nothing can type the key after the keyboard flush when no
            // program runs: that box is seen only waiting.
            if (key_given && row.after_payload && !row.payload_registered) continue;
            Package p;
            row.package(p);
            prepare(p);
            row.pc();
            PayloadScript script;
            script.ends = row.payload_ends;
            if (key_given && row.after_payload) script.keys = {KEY_WORD_SHIFT_Y};
            PayloadSeen seen;
            if (row.payload_registered) register_payload("C:\\DEST\\PAYLOAD.EXE", script, &seen);
            std::vector<uint16_t> keys = {KEY_WORD_ENTER};
            if (key_given && !row.after_payload) keys.push_back(KEY_WORD_SHIFT_Y);

            int status = run(keys);
            EXPECT_EQ(sim_exec_log().size(), row.execs);
            EXPECT_EQ(sim_console(), "");
            EXPECT_TRUE(same_far(sim_vector(0x29), ORIGINAL_29H));
            if (!key_given) {
                EXPECT_EQ(status, SIM_OUT_OF_KEYS);
                EXPECT_EQ(box_text(ERROR_TOP), row.error);
                EXPECT_EQ(box_text(STATUS_TOP), row.status);
                EXPECT_TRUE(title_shown()) << sim_row_text(2);
                // Rows no box covers show the shade: after a failed setup
                // start, the background has been drawn again.
                for (int r : {0, 5, 6, 7, 8, 15, 24})
                    EXPECT_TRUE(grid::Matches(grid::attrs(0, r, 80, 1), grid::attrs(0, 0, 80, 1)))
                        << "row " << r;
                EXPECT_EQ(sim_cell(0, 0), SHADE);
                EXPECT_EQ(files_in("C:\\DEST"), row.files_at_box);
                continue;
            }
            EXPECT_EQ(status, 0);
            EXPECT_EQ(files_in("C:\\DEST"), row.files_left);
            EXPECT_EQ(sim_open_handles(), row.handles_left);
            if (row.after_payload)
                expect_common_ending(PAYLOAD_SHAPE_START, PAYLOAD_SHAPE_END);
            else
                expect_common_ending(START_CURSOR.start_line, START_CURSOR.end_line);
        }
    }
}

// A short write leaves a partial payload on the disk until the key: it
// holds exactly the bytes that fitted, and is closed while the box waits.
TEST(SeqFailures, PartialCopyUntilTheKey) {
    Package p;
    p.payload = payload_bytes(70000);
    prepare(p);
    sim_set_write_room('C', 40000);
    EXPECT_EQ(run({KEY_WORD_ENTER}), SIM_OUT_OF_KEYS);
    std::vector<uint8_t> partial = read_dos_file("C:\\DEST\\PAYLOAD.EXE");
    EXPECT_TRUE(std::equal(partial.begin(), partial.end(), p.payload.begin()));
    EXPECT_EQ(partial.size(), 40000u);
    EXPECT_EQ(sim_open_handles(), 0);
}

// ---- while the payload runs ------------------------------------------------------------

// The payload finds the output window shown with its caption and the
// capture armed, its output scrolled inside the frame and not on the
// console, the status line (none in language 0), the cursor visible as
// the program found it, and no key left from before. Afterwards the
// vector is as before.
// The same on a DOS that writes its console output without calling int
// 29h: the capture takes it at int 21h instead, and the probe's carriage
// return is the one byte that reaches DOS's console.
TEST(SeqPayload, WhatThePayloadSees) {
    struct Case { uint16_t language; const char* status; bool dos_calls_int29; };
    const Case cases[] = {{LANG_ENGLISH, "Extracting files...", true},
                          {LANG_NONE, "<hidden>", true},
                          {LANG_ENGLISH, "Extracting files...", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language << ", DOS calls int 29h "
                                        << c.dos_calls_int29);
        Package p;
        p.language = c.language;
        prepare(p);
        sim_set_dos_calls_int29(c.dos_calls_int29);
        PayloadScript script;
        script.lines = 9;
        PayloadSeen seen;
        register_payload("C:\\DEST\\PAYLOAD.EXE", script, &seen);
        EXPECT_EQ(run({KEY_WORD_ENTER, KEY_WORD_SHIFT_Y, KEY_WORD_SHIFT_Y, KEY_WORD_ESC}), 0);

        EXPECT_EQ(seen.keys_waiting, 0u);
        EXPECT_TRUE(seen.capture_armed);
        EXPECT_EQ(seen.status, c.status);
        EXPECT_EQ(seen.cursor.start_line, START_CURSOR.start_line);
        EXPECT_EQ(seen.cursor.end_line, START_CURSOR.end_line);
        // Nine lines, each ending in CR LF, in five inner rows: the last
        // four and the empty row below them.
        std::vector<std::string> expected;
        for (int line = 6; line <= 9; line++)
            expected.push_back("│payload line " + std::to_string(line) + std::string(58, ' ') + "│");
        expected.push_back("│" + std::string(72, ' ') + "│");
        ASSERT_EQ(seen.window.size(), 7u);
        EXPECT_TRUE(grid::Matches({seen.window.begin() + 1, seen.window.begin() + 6}, expected));
        EXPECT_EQ(seen.window[6], "└" + repeat("─", 72) + "┘");
        EXPECT_EQ(seen.window[0].substr(0, 3), "┌");
        EXPECT_EQ(sim_console(), c.dos_calls_int29 ? "" : "\r");
        EXPECT_EQ(seen.dos_hooked, !c.dos_calls_int29);
        // Nothing outside the window's inner rows changed while it printed.
        const WindowRect& out = OUTPUT_RECT;
        for (int row = out.y + 1; row < out.y + out.height - 1; row++)
            for (int col = out.x + 1; col < out.x + out.width - 1; col++) seen.before[row * 80 + col] = seen.after[row * 80 + col];
        EXPECT_TRUE(grid::SameScreen(seen.after, seen.before));
        EXPECT_TRUE(same_far(sim_vector(0x29), ORIGINAL_29H));
        EXPECT_TRUE(same_far(sim_vector(0x21), ORIGINAL_21H));
    }
}

// A payload that leaves another directory current: the copy is deleted
// where it was written, an unrelated file of its name in the new directory
// stays, and the setup program is looked for in the new directory.
TEST(SeqPayload, PayloadThatChangesDirectory) {
    Package p;
    p.setup_name = "INSTALL.EXE";
    prepare(p);
    ASSERT_EQ(dos_mkdir("C:\\DEST\\AWAY"), 0);
    std::ofstream(sim_host_path("C:\\DEST\\AWAY\\PAYLOAD.EXE")) << "not ours";
    PayloadScript script;
    script.chdir_to = "AWAY";
    PayloadSeen seen;
    register_payload("C:\\DEST\\PAYLOAD.EXE", script, &seen);
    int setup_runs = 0;
    sim_register_program("C:\\DEST\\AWAY\\INSTALL.EXE", [&](const std::string&) {
        setup_runs++;
        return (uint8_t)0;
    });
    EXPECT_EQ(run({KEY_WORD_ENTER}), 0);
    EXPECT_EQ(setup_runs, 1);
    EXPECT_EQ(files_in("C:\\DEST"), (std::vector<std::string>{"AWAY/", "AWAY/PAYLOAD.EXE"}));
    EXPECT_EQ(read_dos_file("C:\\DEST\\AWAY\\PAYLOAD.EXE").size(), 8u);
}

// A payload that leaves the deepest directory DOS keeps current (63
// characters): the setup program's full path, 79 characters with a
// 12-character name, is built whole, for a direct start and inside the
// interpreter's tail; the copy is still deleted where it was written.
TEST(SeqPayload, DeepestDirectoryLeftByThePayload) {
    const std::string deep =
        "C:\\DEST\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GHIJ";
    ASSERT_EQ(deep.size() - 3, 63u);
    struct Case { const char* setup; std::string program, tail; };
    const Case cases[] = {
        {"ABCDEFGH.EXE", deep + "\\ABCDEFGH.EXE", ""},
        {"ABCDEFGH.BAT", "Z:\\COMMAND.COM", "/c " + deep + "\\ABCDEFGH.BAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        Package p;
        p.setup_name = c.setup;
        prepare(p);
        sim_set_env("COMSPEC", "Z:\\COMMAND.COM");
        for (size_t at = deep.find('\\', 8); at != std::string::npos; at = deep.find('\\', at + 1))
            ASSERT_EQ(dos_mkdir(deep.substr(0, at).c_str()), 0);
        ASSERT_EQ(dos_mkdir(deep.c_str()), 0);
        PayloadScript script;
        script.chdir_to = deep;
        PayloadSeen seen;
        register_payload("C:\\DEST\\PAYLOAD.EXE", script, &seen);
        int setup_runs = 0;
        sim_register_program(c.program.c_str(), [&](const std::string&) {
            setup_runs++;
            return (uint8_t)0;
        });
        EXPECT_EQ(run({KEY_WORD_ENTER}), 0);

        EXPECT_EQ(setup_runs, 1);
        ASSERT_EQ(sim_exec_log().size(), 2u);
        EXPECT_EQ(sim_exec_log()[1].program, c.program);
        EXPECT_EQ(sim_exec_log()[1].tail, c.tail);
        EXPECT_FALSE(fs::exists(sim_host_path("C:\\DEST\\PAYLOAD.EXE")));
        EXPECT_EQ(sim_console(), "");
    }
}

// ---- the setup program -------------------------------------------------------------------

// Which program starts with which tail: directly by its full path, or a
// path with ".BAT" anywhere (also a lower-case name, also in the directory)
// through COMSPEC up to its first space with "/c" and the path. It finds a
// cleared screen and the cursor as the payload left it, in the top-left
// corner; its output goes to the console; whatever it returns, the
// installer ends at once with status 0 and leaves its screen alone.
TEST(SeqSetup, HowTheSetupProgramStarts) {
    struct Case { const char* dest; const char* setup; const char* comspec;
                  const char* program; const char* tail; };
    // Longer than any buffer for it: the path before its first space counts.
    const std::string long_comspec = "C:\\DOS\\COMMAND.COM /E:1024 /P " + std::string(300, 'x');
    const Case cases[] = {
        {"C:\\DEST", "INSTALL.EXE", "Z:\\COMMAND.COM", "C:\\DEST\\INSTALL.EXE", ""},
        {"C:\\", "INSTALL.EXE", "Z:\\COMMAND.COM", "C:\\INSTALL.EXE", ""},
        {"C:\\DEST", "BAT.EXE", "Z:\\COMMAND.COM", "C:\\DEST\\BAT.EXE", ""},
        {"C:\\DEST", "INSTALL.BAT", "C:\\COMMAND.COM /E:512", "C:\\COMMAND.COM",
         "/c C:\\DEST\\INSTALL.BAT"},
        {"C:\\DEST", "install.bat", "Z:\\COMMAND.COM", "Z:\\COMMAND.COM",
         "/c C:\\DEST\\INSTALL.BAT"},
        {"C:\\", "INSTALL.BAT", "Z:\\COMMAND.COM", "Z:\\COMMAND.COM", "/c C:\\INSTALL.BAT"},
        {"C:\\DEST", "INSTALL.BAT", long_comspec.c_str(), "C:\\DOS\\COMMAND.COM",
         "/c C:\\DEST\\INSTALL.BAT"},
        {"C:\\GO.BAT", "INSTALL.EXE", "C:\\COMMAND.COM", "C:\\COMMAND.COM",
         "/c C:\\GO.BAT\\INSTALL.EXE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dest << " " << c.setup << ", COMSPEC " << c.comspec);
        Package p;
        p.setup_name = c.setup;
        prepare(p, c.dest);
        sim_set_env("COMSPEC", c.comspec);
        PayloadSeen seen;
        register_payload(std::string(c.dest) + (c.dest[3] ? "\\" : "") + "PAYLOAD.EXE", {}, &seen);
        bool screen_cleared = false, capture_off = false;
        SimCursor found = {};
        sim_register_program(c.program, [&](const std::string&) {
            screen_cleared = grid::SameScreen(grid::snapshot(), grid::Screen(80 * 25, CLEARED));
            capture_off = same_far(sim_vector(0x29), ORIGINAL_29H);
            found = sim_cursor();
            sim_child_print("setup says hello\r\n");
            sim_set_cell(5, 5, 0x4F41);
            sim_set_cursor({12, 34, 6, 7});
            return (uint8_t)3;
        });
        EXPECT_EQ(run({KEY_WORD_ENTER}), 0);

        ASSERT_EQ(sim_exec_log().size(), 2u);
        EXPECT_EQ(sim_exec_log()[1].program, c.program);
        EXPECT_EQ(sim_exec_log()[1].tail, c.tail);
        EXPECT_TRUE(sim_exec_log()[1].tail_ends_in_cr);
        EXPECT_EQ(sim_exec_log()[1].result, 3);
        EXPECT_EQ(sim_exec_log()[1].dos_blocks, 0);   // nothing kept from DOS
        // The opening pauses, the two around the payload, the two before
        // the setup program and the 1.5 s of its status line.
        EXPECT_EQ(sim_clock_ms(), 1500u + 1000u + 1000u + 1500u);
        EXPECT_TRUE(screen_cleared);
        EXPECT_TRUE(capture_off);
        EXPECT_EQ(found.row, 0);
        EXPECT_EQ(found.column, 0);
        EXPECT_EQ(found.start_line, PAYLOAD_SHAPE_START);
        EXPECT_EQ(found.end_line, PAYLOAD_SHAPE_END);
        EXPECT_EQ(sim_console(), "setup says hello\r\n");
        EXPECT_EQ(sim_key_reads(), 1u);   // the dialog's Enter: no error box
        // Nothing drawn after it: its cell and cursor stay.
        EXPECT_EQ(sim_cell(5, 5), 0x4F41);
        EXPECT_EQ(sim_cell(0, 0), CLEARED);
        SimCursor left = sim_cursor();
        EXPECT_EQ(left.row, 12);
        EXPECT_EQ(left.column, 34);
        EXPECT_EQ(left.start_line, 6);
    }
}

// "NOINST" in any case: the payload runs and is deleted, then the common
// ending, with no other program started.
TEST(SeqSetup, NoSetupProgram) {
    for (const char* name : {"NOINST", "noinst", "NoInSt"}) {
        SCOPED_TRACE(name);
        Package p;
        p.setup_name = name;
        prepare(p);
        PayloadSeen seen;
        register_payload("C:\\DEST\\PAYLOAD.EXE", {}, &seen);
        EXPECT_EQ(run({KEY_WORD_ENTER}), 0);
        EXPECT_EQ(sim_exec_log().size(), 1u);
        EXPECT_EQ(files_in("C:\\DEST"), std::vector<std::string>{});
        expect_common_ending(PAYLOAD_SHAPE_START, PAYLOAD_SHAPE_END);
        EXPECT_EQ(sim_clock_ms(), 1500u + 1000u + 1000u);   // no setup pause
    }
}

// ---- the display page ------------------------------------------------------------------

// Started while page 1 is shown, the installer shows page 0 for its
// screens, which are then what a start on page 0 shows, the cursor
// included; a payload that leaves page 1 shown does not hide the box after
// it. The common ending shows page 1 again, cleared, the cursor in its
// top-left corner.
TEST(SeqScreen, StartedOnPageOne) {
    auto start = [](uint8_t page) {
        Package p;
        prepare(p);
        bios_show_page(page);
        sim_set_cursor(START_CURSOR);
        bios_clear_screen(START_ATTR);   // what the user saw: the page's own cells
    };
    start(0);
    EXPECT_EQ(run({}), SIM_OUT_OF_KEYS);
    grid::Screen dialog = grid::snapshot();
    SimCursor dialog_cursor = sim_cursor();
    start(1);
    EXPECT_EQ(run({}), SIM_OUT_OF_KEYS);
    EXPECT_EQ(bios_shown_page(), 0);
    EXPECT_TRUE(grid::SameScreen(grid::snapshot(), dialog));
    EXPECT_EQ(sim_cursor().row, dialog_cursor.row);
    EXPECT_EQ(sim_cursor().column, dialog_cursor.column);

    // The payload fails and leaves page 1 shown: its box is on the screen.
    start(1);
    sim_register_program("C:\\DEST\\PAYLOAD.EXE", [](const std::string&) -> uint16_t {
        bios_show_page(1);
        return 1;
    });
    EXPECT_EQ(run({KEY_WORD_ENTER}), SIM_OUT_OF_KEYS);
    EXPECT_EQ(bios_shown_page(), 0);
    EXPECT_EQ(box_text(ERROR_TOP), "PAYLOAD.EXE failed with exit code 1");

    start(1);
    EXPECT_EQ(run({KEY_WORD_ESC}), 0);
    EXPECT_EQ(bios_shown_page(), 1);
    expect_common_ending(START_CURSOR.start_line, START_CURSOR.end_line);
}

// ---- the heap reserve ------------------------------------------------------------------

// The simulated PC's heap is the stub's own reserve: in every language, on
// every display, each screen of each path must still be drawn whole. A
// window that no longer fits shows as a missing box (or the console's
// out-of-memory line), so each row ends at its box and looks for its text.
TEST(SeqHeap, EveryScreenFitsTheStubsReserve) {
    struct Row {
        const char* name;
        std::function<void(Package&)> package;
        std::function<void()> pc;
        std::vector<uint16_t> keys;      // after the dialog's first key read
        bool payload_registered;
        MessageId message;
        const char* argument;            // for its %s
        int box_top;
        uint16_t payload_ends;           // the 4Dh word; its exit code for the %u
    };
    auto nothing = [](Package&) {};
    auto no_pc = [] {};
    std::vector<uint16_t> new_dir;
    for (char ch : std::string("C:\\NEW\r")) new_dir.push_back(ch == '\r' ? KEY_WORD_ENTER : (uint16_t)(uint8_t)ch);
    std::vector<uint16_t> a_file;
    for (char ch : std::string("C:\\FILE\r")) a_file.push_back(ch == '\r' ? KEY_WORD_ENTER : (uint16_t)(uint8_t)ch);
    const Row rows[] = {
        {"the dialog", nothing, no_pc, {}, true, MSG_WHERE, "", -1, 0},
        {"the question to create a directory", nothing, no_pc, new_dir, true, MSG_CREATE_DIR, "", STATUS_TOP, 0},
        {"a file named as the destination", nothing,
         [] { std::ofstream(sim_host_path("C:\\FILE")) << "x"; }, a_file, true, MSG_NOT_A_DIR, "", ERROR_TOP, 0},
        {"too little free space", [](Package& p) { p.size_given = true; p.payload_size = 4 * 10000 * 512; },
         no_pc, {KEY_WORD_ENTER}, true, MSG_NO_ROOM_FOR, "PAYLOAD.EXE", ERROR_TOP, 0},
        {"the copy cannot be created", nothing,
         [] { ASSERT_EQ(dos_mkdir("C:\\DEST\\PAYLOAD.EXE"), 0); }, {KEY_WORD_ENTER}, true, MSG_CANT_CREATE,
         "PAYLOAD.EXE", ERROR_TOP, 0},
        {"the disk fills", [](Package& p) { p.payload = payload_bytes(70000); },
         [] { sim_set_write_room('C', 40000); }, {KEY_WORD_ENTER}, true, MSG_OUT_OF_DISK, "", ERROR_TOP, 0},
        {"the payload cannot be started", nothing, no_pc, {KEY_WORD_ENTER}, false, MSG_EXTRACT_FAILED,
         "PAYLOAD.EXE", ERROR_TOP, 0},
        {"no COMSPEC for a batch setup", [](Package& p) { p.setup_name = "INSTALL.BAT"; },
         [] { sim_set_env("COMSPEC", nullptr); }, {KEY_WORD_ENTER}, true, MSG_NO_COMMAND_COM, "", ERROR_TOP, 0},
        {"the setup program cannot be started", [](Package& p) { p.setup_name = "INSTALL.EXE"; }, no_pc,
         {KEY_WORD_ENTER}, true, MSG_SETUP_FAILED, "INSTALL.EXE", ERROR_TOP, 0},
        {"the question to replace a file", nothing,
         [] { std::ofstream(sim_host_path("C:\\DEST\\PAYLOAD.EXE")) << "old"; }, {KEY_WORD_ENTER}, true,
         MSG_OVERWRITE, "PAYLOAD.EXE", STATUS_TOP, 0},
        {"the payload fails", nothing, no_pc, {KEY_WORD_ENTER}, true, MSG_PAYLOAD_FAILED, "PAYLOAD.EXE",
         ERROR_TOP, 1},
        {"the payload is interrupted", nothing, no_pc, {KEY_WORD_ENTER}, true, MSG_PAYLOAD_INTERRUPTED,
         "PAYLOAD.EXE", ERROR_TOP, SIM_END_CTRL_C},
        {"the payload meets a critical error", nothing, no_pc, {KEY_WORD_ENTER}, true,
         MSG_PAYLOAD_CRITICAL_ERROR, "PAYLOAD.EXE", ERROR_TOP, SIM_END_CRITICAL | 3},
    };
    const SimAdapter adapters[] = {SIM_MDA, SIM_CGA, SIM_EGA, SIM_VGA};
    for (uint16_t language = LANG_NONE; language < LANGUAGE_COUNT; language++) {
        for (SimAdapter adapter : adapters) {
            for (const Row& row : rows) {
                SCOPED_TRACE(testing::Message() << row.name << ", language " << language << ", adapter " << adapter);
                Package p;
                p.language = language;
                row.package(p);
                prepare(p);
                sim_set_adapter(adapter);
                row.pc();
                PayloadSeen seen;
                PayloadScript script;
                script.ends = row.payload_ends;
                if (row.payload_registered) register_payload("C:\\DEST\\PAYLOAD.EXE", script, &seen);
                EXPECT_EQ(run(row.keys), SIM_OUT_OF_KEYS);
                EXPECT_EQ(sim_console(), "") << "no window may fail";
                std::string title = message_text(MSG_TITLE, Language(language));
                EXPECT_NE(sim_row_text(2).find(title), std::string::npos) << sim_row_text(2);
                char text[200];
                snprintf(text, sizeof text, message_text(row.message, Language(language)), row.argument,
                         (unsigned)(row.payload_ends & 0xFF));
                std::string expected = text;
                if (expected.size() > BOX_TEXT_MAX) expected = expected.substr(expected.size() - BOX_TEXT_MAX);
                if (row.box_top < 0) {
                    bool found = false;
                    for (int r = 0; r < 25; r++) found = found || sim_row_text(r).find(expected) != std::string::npos;
                    EXPECT_TRUE(found) << "the dialog's caption";
                } else if (!expected.empty()) {
                    EXPECT_EQ(box_text(row.box_top), expected);
                } else if (row.box_top == ERROR_TOP) {
                    EXPECT_EQ(box_text(ERROR_TOP), "");   // the box is shown, its text empty
                }
            }
        }
    }
}

}  // namespace

// ---- switches on the command tail --------------------------------------------------------

namespace {
// The usage text as it reaches DOS: the program's name, then the text of
// the language as it is (its lines end in CR LF).
std::string usage_on_console(const char* name, Language language) {
    return std::string(name) + at_start_text(MSG_USAGE, language);
}
}  // namespace

// /? and a bad tail: the usage text on standard output, in the run's
// language (the country's, then the header's, then /L's; English for a
// package without texts), and nothing else: the screen as it was, no key
// read, no file written, nothing run. /? ends with 0, a bad tail with 2,
// with or without /S.
TEST(SeqSwitches, UsageText) {
    struct Case {
        const char* tail;
        uint16_t country;
        uint16_t header_language;
        Language shown;
        int status;
    };
    const Case cases[] = {
        {"/?", 1, 0xFFFF, LANG_ENGLISH, 0},
        {"-?", 49, 0xFFFF, LANG_GERMAN, 0},
        {"/? /L:it", 49, 0xFFFF, LANG_ITALIAN, 0},
        {"/L:es /?", 1, LANG_FRENCH, LANG_SPANISH, 0},
        {"/?", 1, LANG_FRENCH, LANG_FRENCH, 0},
        {"/?", 33, LANG_NONE, LANG_ENGLISH, 0},
        {"/? /L:fr", 1, LANG_NONE, LANG_FRENCH, 0},
        {"/S /? /D:C:\\ELSE", 1, 0xFFFF, LANG_ENGLISH, 0},
        {"/X", 1, 0xFFFF, LANG_ENGLISH, 2},
        {"/S /SY", 39, 0xFFFF, LANG_ITALIAN, 2},
        {"/S /D:", 1, LANG_SPANISH, LANG_SPANISH, 2},
        {"/L:de /D:\"C:\\APP\"", 1, 0xFFFF, LANG_ENGLISH, 2},   // a bad tail: no /L either
        {"/? INSTALL", 1, 0xFFFF, LANG_ENGLISH, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        Package p;
        p.language = c.header_language;
        prepare(p);
        grid::paint_pattern();
        grid::Screen before = grid::snapshot();
        sim_set_country(c.country);
        sim_set_command_tail(c.tail);
        sim_set_program_path("C:\\DEST\\..\\SETUP.EXE");
        PayloadSeen seen;
        register_payload("C:\\DEST\\PAYLOAD.EXE", {}, &seen);
        EXPECT_EQ(run({KEY_WORD_ENTER}), c.status);
        EXPECT_EQ(sim_console(), usage_on_console("SETUP", c.shown));
        EXPECT_TRUE(grid::SameScreen(grid::snapshot(), before));
        EXPECT_EQ(sim_key_reads(), 0u);
        EXPECT_EQ(sim_keys_waiting(), 1u);
        EXPECT_TRUE(sim_exec_log().empty());
        EXPECT_EQ(files_in("C:\\DEST"), std::vector<std::string>{});
        EXPECT_EQ(sim_open_handles(), 0);
    }
}

// The name in the usage line is the package's own, however it was started.
TEST(SeqSwitches, UsageNamesTheProgram) {
    const char* const paths[] = {"C:\\DEST\\INSTALL.EXE", "C:INSTALL.EXE", "C:/DEST/INSTALL.EXE", "C:\\INSTALL"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        prepare(Package{});
        write_package(Package{}, path);
        sim_set_program_path(path);
        sim_set_command_tail("/?");
        EXPECT_EQ(run({}), 0);
        EXPECT_EQ(sim_console(), usage_on_console("INSTALL", LANG_ENGLISH));
    }
}

namespace {
// One moment the user looks at: a pause (its length) or a box or question
// that waits, for a key or, with /S, for UNATTENDED_BOX_MS.
struct Step {
    bool waits;
    uint16_t ms;
    grid::Screen screen;
};

// The dialog's window and its shadow.
bool in_dialog_area(size_t cell) {
    int col = (int)(cell % 80), row = (int)(cell / 80);
    const WindowRect& d = DIALOG_RECT;
    return col >= d.x && col < d.x + d.width + 2 && row >= d.y && row <= d.y + d.height;
}
bool dialog_shown(const grid::Screen& screen) {
    return screen[DIALOG_RECT.y * 80 + DIALOG_RECT.x] == 0x17DA;
}

// Records every step of a run. Run with the dialog, the dialog's first
// wait gets Enter and each later key wait the next of `answers` (none once
// they are used up: the run then ends there).
void record_steps(std::vector<Step>* steps, bool dialog, std::vector<uint16_t> answers,
                  bool record_dialog = false) {
    auto dialog_pending = std::make_shared<bool>(dialog);
    auto next = std::make_shared<size_t>(0);
    sim_on_wait([=](SimWait what, uint16_t ms) {
        if (what == SIM_WAIT_PAUSE && ms != UNATTENDED_BOX_MS) {
            steps->push_back({false, ms, grid::snapshot()});
            return;
        }
        if (what == SIM_WAIT_KEY && *dialog_pending) {
            *dialog_pending = false;
            if (record_dialog) steps->push_back({true, 0, grid::snapshot()});
            sim_push_key(KEY_WORD_ENTER);
            return;
        }
        steps->push_back({true, 0, grid::snapshot()});
        if (what == SIM_WAIT_KEY && *next < answers.size()) sim_push_key(answers[(*next)++]);
    });
}

// `unattended` against `interactive` step by step; `without_dialog`: the
// first has no dialog where the second has one.
::testing::AssertionResult SameSteps(const std::vector<Step>& unattended, const std::vector<Step>& interactive,
                                     bool whole, bool without_dialog) {
    if (whole && unattended.size() != interactive.size())
        return ::testing::AssertionFailure() << unattended.size() << " steps, with the dialog "
                                             << interactive.size();
    if (unattended.size() > interactive.size())
        return ::testing::AssertionFailure() << unattended.size() << " steps, more than " << interactive.size();
    for (size_t i = 0; i < unattended.size(); i++) {
        const Step& a = unattended[i];
        const Step& b = interactive[i];
        if (a.waits != b.waits || a.ms != b.ms)
            return ::testing::AssertionFailure() << "step " << i << ": " << (a.waits ? "waits" : "pause ")
                                                 << a.ms << ", with the dialog " << (b.waits ? "waits" : "pause ")
                                                 << b.ms;
        // While the dialog checks a destination, its boxes stand over the
        // dialog; /S has none: the screens are compared outside its area,
        // where /S must show no dialog.
        grid::Screen expected = b.screen, actual = a.screen;
        if (without_dialog && dialog_shown(b.screen)) {
            if (dialog_shown(a.screen)) return ::testing::AssertionFailure() << "step " << i << ": a dialog";
            for (size_t cell = 0; cell < expected.size(); cell++)
                if (in_dialog_area(cell)) expected[cell] = actual[cell] = 0;
        }
        ::testing::AssertionResult same = grid::SameScreen(actual, expected);
        if (!same) return ::testing::AssertionFailure() << "step " << i << ":\n" << same.message();
    }
    return ::testing::AssertionSuccess();
}
}  // namespace

// Installations run with switches, each beside the same installation run
// with the dialog (Enter on the field's first text, then the answers a user
// gives): with /S no key is read, every screen and pause is the same, a box
// that waits for a key and a question the switches answer stay
// UNATTENDED_BOX_MS instead, and the exit status tells the outcome. /Y
// alone answers the question the same way with the dialog.
TEST(SeqSwitches, UnattendedRunsShowEveryScreen) {
    struct Row {
        const char* name;
        std::string tail;
        std::string with_dialog_tail;        // the same run with the dialog
        std::vector<uint16_t> answers;       // with the dialog, after its Enter
        std::function<void(Package&)> package;
        std::function<void()> pc;            // after prepare
        std::string dest;                    // where the payload is written
        bool payload_registered;
        uint16_t payload_ends;
        int status;
        std::vector<std::string> files_left; // in C:\DEST
        size_t execs;
        bool whole;                          // false: the dialog comes back after the box
    };
    auto nothing = [](Package&) {};
    auto no_pc = [] {};
    auto setup = [](Package& p) { p.setup_name = "INSTALL.EXE"; };
    auto older_copy = [] { std::ofstream(sim_host_path("C:\\DEST\\PAYLOAD.EXE")) << "older"; };
    const std::vector<std::string> none;
    const std::vector<std::string> copy_only = {"PAYLOAD.EXE"};
    const std::string padded = "/S /D:C:\\DEST" + std::string(126 - 13 - 2, ' ') + "/N";
    const Row rows[] = {
        {"the current directory, the setup program started", "/S", "", {}, setup, no_pc, "C:\\DEST", true, 0,
         0, none, 2, true},
        {"lower case, '-'", "-s", "", {}, nothing, no_pc, "C:\\DEST", true, 0, 0, none, 1, true},
        {"/D: a directory made", "/S /D:C:\\NEW", "/D:C:\\NEW", {KEY_WORD_SHIFT_Y}, nothing, no_pc, "C:\\NEW",
         true, 0, 0, none, 1, true},
        {"/N: no setup program", "/N /S", "/N", {}, setup, no_pc, "C:\\DEST", true, 0, 0, none, 1, true},
        {"126 characters, /N last", padded, "/N", {}, setup, no_pc, "C:\\DEST", true, 0, 0, none, 1, true},
        {"an existing copy: no", "/S", "", {KEY_WORD_N}, nothing, older_copy, "C:\\DEST", true, 0, 1, copy_only,
         0, true},
        {"an existing copy, /Y: replaced", "/S /Y", "", {KEY_WORD_SHIFT_Y}, nothing, older_copy, "C:\\DEST",
         true, 0, 0, none, 1, true},
        {"glued /S/Y", "/S/Y", "", {KEY_WORD_SHIFT_Y}, nothing, older_copy, "C:\\DEST", true, 0, 0, none, 1,
         true},
        {"/Y with the dialog", "/Y", "", {KEY_WORD_SHIFT_Y}, nothing, older_copy, "C:\\DEST", true, 0, 0, none,
         1, true},
        {"a bad disk", "/S /D:Q:\\APP", "/D:Q:\\APP", {KEY_WORD_SPACE}, nothing, no_pc, "C:\\DEST", true, 0, 3,
         none, 0, false},
        {"not a directory", "/S /D:C:\\DEST\\F.TXT", "/D:C:\\DEST\\F.TXT", {KEY_WORD_SPACE}, nothing,
         [] { std::ofstream(sim_host_path("C:\\DEST\\F.TXT")) << "x"; }, "C:\\DEST", true, 0, 3, {"F.TXT"}, 0,
         false},
        {"a directory that cannot be made", "/S /D:C:\\NO\\SUCH", "/D:C:\\NO\\SUCH",
         {KEY_WORD_SHIFT_Y, KEY_WORD_SPACE}, nothing, no_pc, "C:\\DEST", true, 0, 3, none, 0, false},
        {"a drive not ready", "/S /D:A:\\", "/D:A:\\", {KEY_WORD_SPACE}, nothing,
         [] { sim_set_drive_state('A', SIM_DRIVE_NOT_READY); }, "C:\\DEST", true, 0, 3, none, 0, false},
        {"no room", "/S", "", {KEY_WORD_SPACE},
         [](Package& p) { p.size_given = true; p.payload_size = 4 * 10000 * 512; }, no_pc, "C:\\DEST", true, 0,
         4, none, 0, true},
        {"the copy cannot be created", "/S", "", {KEY_WORD_SPACE}, nothing,
         [] { ASSERT_EQ(dos_mkdir("C:\\DEST\\PAYLOAD.EXE"), 0); }, "C:\\DEST", true, 0, 4, {"PAYLOAD.EXE/"}, 0,
         true},
        {"the disk fills", "/S", "", {KEY_WORD_SPACE}, [](Package& p) { p.payload = payload_bytes(70000); },
         [] { sim_set_write_room('C', 40000); }, "C:\\DEST", true, 0, 4, none, 0, true},
        {"no memory for the copy", "/S", "", {KEY_WORD_SPACE}, nothing, [] { sim_set_dos_memory(2047); },
         "C:\\DEST", true, 0, 7, none, 0, true},
        {"the payload cannot be started", "/S", "", {KEY_WORD_SPACE}, nothing, no_pc, "C:\\DEST", false, 0, 5,
         copy_only, 1, true},
        {"the payload fails", "/S", "", {KEY_WORD_SPACE}, setup, no_pc, "C:\\DEST", true, 3, 5, none, 1, true},
        {"the setup program cannot be started", "/S", "", {KEY_WORD_SPACE}, setup, no_pc, "C:\\DEST", true, 0,
         6, none, 2, true},
        {"no COMSPEC for a batch setup", "/S", "", {KEY_WORD_SPACE},
         [](Package& p) { p.setup_name = "INSTALL.BAT"; }, [] { sim_set_env("COMSPEC", nullptr); }, "C:\\DEST",
         true, 0, 6, none, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<Step> steps[2];
        int status[2];
        Switches given;
        ASSERT_TRUE(parse_switches(row.tail.c_str(), &given));
        const bool unattended_run = given.flags & SWITCH_UNATTENDED;
        for (int unattended = 0; unattended < 2; unattended++) {
            Package p;
            row.package(p);
            prepare(p);
            sim_set_drive_state('A', SIM_DRIVE_ABSENT);
            row.pc();
            PayloadScript script;
            script.ends = row.payload_ends;
            PayloadSeen seen;
            if (row.payload_registered) register_payload(row.dest + "\\PAYLOAD.EXE", script, &seen);
            if (p.setup_name == "INSTALL.EXE" && row.status != 6)
                sim_register_program((row.dest + "\\INSTALL.EXE").c_str(), [](const std::string&) { return 0; });
            sim_set_command_tail((unattended ? row.tail : row.with_dialog_tail).c_str());
            record_steps(&steps[unattended], !unattended || !unattended_run, row.answers);
            status[unattended] = sim_run_main();
            sim_on_wait(nullptr);
            if (!unattended) continue;
            EXPECT_EQ(status[1], row.status);
            EXPECT_EQ(sim_key_reads(), unattended_run ? 0u : 1u) << "/S reads no key, /Y's dialog one";
            EXPECT_EQ(sim_exec_log().size(), row.execs);
            EXPECT_EQ(files_in("C:\\DEST"), row.files_left);
            EXPECT_EQ(sim_console(), "");
            if (row.payload_registered && row.execs > 0) {
                EXPECT_TRUE(seen.copy == p.payload);
            }
            // A setup program started ends the run on its own screen.
            const bool payload_ran = row.payload_registered && row.execs > 0;
            if (row.execs < 2 || row.status == 6)
                expect_common_ending(payload_ran ? PAYLOAD_SHAPE_START : START_CURSOR.start_line,
                                     payload_ran ? PAYLOAD_SHAPE_END : START_CURSOR.end_line);
        }
        if (row.whole) {
            EXPECT_EQ(status[0], 0) << "with the dialog every path ends with 0";
        }
        EXPECT_TRUE(SameSteps(steps[1], steps[0], row.whole, true));
        EXPECT_GE(steps[1].size(), 3u);
    }
}

// /D gives the dialog's field its first text, as if the installer had been
// started there; /L gives the run its language over the country's and the
// header's. Each run is the same, screen for screen, the dialog included,
// as the run it stands for.
TEST(SeqSwitches, SwitchesThatChangeTheDialogAndTheLanguage) {
    struct Setup { std::string tail, dir; uint16_t country, language; };
    struct Row { const char* name; Setup with, like; std::string dest = "C:\\DEST"; };
    const Row rows[] = {
        {"/D", {"/d:c:\\dest", "C:\\", 1, 0xFFFF}, {"", "C:\\DEST", 1, 0xFFFF}},
        {"/D beside /L", {"/D:C:\\DEST\\SUB /L:es", "C:\\DEST", 1, 0xFFFF}, {"", "C:\\DEST\\SUB", 34, 0xFFFF}, "C:\\DEST\\SUB"},
        {"/L over the header", {"/L:de", "C:\\DEST", 1, LANG_FRENCH}, {"", "C:\\DEST", 1, LANG_GERMAN}},
        {"/L over the country", {"-l:IT", "C:\\DEST", 49, 0xFFFF}, {"", "C:\\DEST", 39, 0xFFFF}},
        {"/L over a package without texts", {"/L:fr", "C:\\DEST", 1, LANG_NONE}, {"", "C:\\DEST", 33, 0xFFFF}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<Step> steps[2];
        int status[2];
        std::vector<std::string> files[2];
        for (int i = 0; i < 2; i++) {
            const Setup& s = i ? row.like : row.with;
            Package p;
            p.language = s.language;
            p.setup_name = "INSTALL.BAT";
            prepare(p, "C:\\DEST");
            ASSERT_EQ(dos_mkdir("C:\\DEST\\SUB"), 0);
            ASSERT_EQ(dos_chdir(s.dir.c_str()), 0);
            sim_set_country(s.country);
            sim_set_command_tail(s.tail.c_str());
            sim_set_env("COMSPEC", nullptr);   // ends with a box: one more screen
            PayloadSeen seen;
            register_payload(row.dest + "\\PAYLOAD.EXE", {}, &seen);
            record_steps(&steps[i], true, {KEY_WORD_SPACE}, true);
            status[i] = sim_run_main();
            sim_on_wait(nullptr);
            files[i] = files_in("C:\\DEST");
            EXPECT_EQ(seen.runs, 1);
        }
        EXPECT_EQ(status[0], 0);
        EXPECT_EQ(status[1], 0);
        EXPECT_EQ(files[0], files[1]);
        EXPECT_TRUE(SameSteps(steps[0], steps[1], true, false));
        EXPECT_GE(steps[0].size(), 8u);
    }
}

// /S where nothing is drawn: a window that cannot be created gives the
// console's out-of-memory line and 7; a corrupt package its own line, and
// 0 as ever.
TEST(SeqSwitches, UnattendedConsoleEndings) {
    Package p;
    prepare(p);
    sim_set_command_tail("/S");
    heap_fail_after(0);
    EXPECT_EQ(run({}), 7);
    EXPECT_EQ(sim_console(), "Out of memory.\r\r\n");
    EXPECT_TRUE(sim_exec_log().empty());

    prepare(p);
    std::ofstream(sim_host_path("C:\\SETUP.EXE"), std::ios::binary) << "MZ not a package";
    sim_set_command_tail("/S /D:C:\\DEST");
    EXPECT_EQ(run({}), 0);
    EXPECT_EQ(sim_console(), "This Zandorivexal file is corrupted\r\r\n");
    EXPECT_EQ(files_in("C:\\DEST"), std::vector<std::string>{});
}

// The screens only /S shows, pinned in tests/golden (the emulator's test
// compares with the same files): a box or a question over the opening
// screen, no dialog under it, the cursor hidden.
TEST(SeqSwitches, UnattendedScreensAreGolden) {
    struct Row { const char* tail; const char* name; const char* description; };
    const Row rows[] = {
        {"/S /D:Q:\\APP", "en-unattended-bad-disk",
         "With /S: the box for a drive that cannot be selected, over the opening screen (English, VGA)"},
        {"/S /D:C:\\NEW", "en-unattended-create",
         "With /S: the question to create the directory, answered yes after 2 s (English, VGA)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tail);
        Package p;
        prepare(p);
        sim_set_command_tail(row.tail);
        golden::Screen seen;
        int boxes = 0;
        sim_on_wait([&](SimWait what, uint16_t ms) {
            if (what == SIM_WAIT_PAUSE && ms == UNATTENDED_BOX_MS && boxes++ == 0) seen = golden::capture();
        });
        run({});
        sim_on_wait(nullptr);
        EXPECT_GE(boxes, 1);
        EXPECT_TRUE(golden::Matches(row.name, row.description, seen));
    }
}
