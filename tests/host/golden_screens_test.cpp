// Every screen of an installation and every error box, in each language
// and on a monochrome adapter, compared whole with its golden file in
// tests/golden (see golden.h; GOLDEN_UPDATE=1 writes the files anew). The
// end-to-end tests (tests/e2e/golden-*.test.js) run the same scenarios in
// DOSBox-X and compare with the same files, so each scenario here sets the
// simulated PC up as the emulator is: the same directories and files, DOS
// without int 29h for console output (DOSBox-X with its ANSI.SYS), the same
// keys, and a payload that prints what SLOWCHAT.EXE prints.
#include <gtest/gtest.h>
#include <stdint.h>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include "driver/messages.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "tests/host/fresh_pc.h"
#include "tests/host/golden.h"
#include "tests/host/keys.h"
#include "tests/host/sim_package.h"

namespace {

struct LanguageName { Language language; const char* tag; const char* name; };
const LanguageName LANGUAGES[] = {
    {LANG_ENGLISH, "en", "English"}, {LANG_FRENCH, "fr", "French"}, {LANG_GERMAN, "de", "German"},
    {LANG_ITALIAN, "it", "Italian"}, {LANG_SPANISH, "es", "Spanish"},
};

struct Display { SimAdapter adapter; const char* prefix; const char* name; };
const Display COLOUR = {SIM_VGA, "", "VGA"};
const Display MONO = {SIM_MDA, "mono-", "MDA"};

// One moment of the run: the next pause of `ms`, key read that finds no
// key, or write to a file (the end-to-end test's SLOWDISK.COM holds the
// emulator there); the screen then is compared with the golden file
// `screen` (none when null), then `keys` are typed ('\r' is Enter, '?' the
// language's yes key).
enum Moment { PAUSE, KEY, WRITE };
struct Step {
    Moment at;
    uint16_t ms;
    const char* screen;
    const char* about;
    std::string keys;
};

void type_keys(const std::string& keys, Language language) {
    for (char ch : keys) {
        if (ch == '\r') sim_push_key(KEY_WORD_ENTER);
        else if (ch == '?') sim_push_key(typed_key(g_yes_keys[language]));
        else sim_push_key(typed_key(ch));
    }
}

std::string golden_name(const Display& d, const LanguageName& l, const char* screen) {
    return std::string(d.prefix) + l.tag + "-" + screen;
}

std::string description(const Display& d, const LanguageName& l, const char* about) {
    return std::string(about) + " (" + l.name + ", " + d.name + ")";
}

// The PC as DOSBox-X is when the test's autoexec starts the package from
// `dest` (made when missing); `pc` adds what the scenario needs.
void prepare(const Package& p, const Display& d, const char* dest,
             const std::function<void()>& pc = [] {}) {
    fresh_pc();
    sim_set_adapter(d.adapter);
    sim_set_dos_calls_int29(false);
    write_package(p);
    pc();
    if (dest[3] && dos_get_attr(dest) < 0) {
        ASSERT_EQ(dos_mkdir(dest), 0) << dest;
    }
    ASSERT_EQ(dos_chdir(dest), 0) << dest;
    sim_set_current_drive(dest[0]);
}

// Runs the installer through `steps`; every step must be reached.
void run_steps(const Display& d, const LanguageName& l, const std::vector<Step>& steps) {
    size_t next = 0;
    auto reach = [&](Moment at, uint16_t ms) {
        if (next >= steps.size()) return;
        const Step& s = steps[next];
        if (s.at != at || s.ms != ms) return;
        next++;
        if (s.screen) {
            EXPECT_TRUE(golden::Matches(golden_name(d, l, s.screen), description(d, l, s.about),
                                        golden::capture()));
        }
        type_keys(s.keys, l.language);
    };
    sim_on_wait([&](SimWait what, uint16_t ms) { reach(what == SIM_WAIT_PAUSE ? PAUSE : KEY, ms); });
    sim_on_file_write([&](int16_t) { reach(WRITE, 0); });
    sim_run_main();
    sim_on_wait(nullptr);
    sim_on_file_write(nullptr);
    EXPECT_EQ(next, steps.size()) << "steps reached";
}

// What SLOWCHAT.EXE prints before it waits for a key.
void print_like_slowchat() {
    for (int i = 1; i <= 10; i++) {
        char line[40];
        snprintf(line, sizeof line, "SLOWCHAT line %02d of 10\r\n", i);
        sim_child_print(line);
    }
    sim_child_print("SLOWCHAT long line: ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                    "abcdefghijklmnopqrstuvwxyz!#$%&()*\r\n");
    sim_child_print("SLOWCHAT waits for a key");
}

// ---- one installation through every phase ----------------------------------------

// From C:\DEST, which holds an older PAYLOAD.EXE: the opening screen, the
// dialog, each of its error boxes, the question to create a directory,
// the question to replace the older file, the copy, the payload's output, the setup
// program's message and the box when it cannot be started (NOSUCH.EXE is
// not there). The payload is SLOWCHAT.EXE in the emulator; it waits for
// a key there, which the installer never sees.
void whole_installation(const Display& d, const LanguageName& l) {
    SCOPED_TRACE(golden_name(d, l, "install"));
    Package p;
    p.language = l.language;
    p.setup_name = "NOSUCH.EXE";
    prepare(p, d, "C:\\DEST");
    std::ofstream(sim_host_path("C:\\DEST\\PAYLOAD.EXE"), std::ios::binary) << "an older payload";
    std::ofstream(sim_host_path("C:\\README.TXT"), std::ios::binary) << "a file\r\n";
    bool payload_ran = false;
    sim_register_program("C:\\DEST\\PAYLOAD.EXE", [&](const std::string&) -> uint16_t {
        print_like_slowchat();
        EXPECT_TRUE(golden::Matches(golden_name(d, l, "payload"),
                                    description(d, l, "The payload's output in the output window"),
                                    golden::capture()));
        payload_ran = true;
        return 0;
    });
    run_steps(d, l, {
        {PAUSE, 1000, "opening", "The opening screen: the title bar over the shade", ""},
        {KEY, 0, "dialog", "The destination dialog waiting for its first key", "Q:\\\r"},
        {KEY, 0, "bad-disk", "The dialog's box for a drive that cannot be selected", " "},
        {KEY, 0, nullptr, "", "C:\\README.TXT\r"},
        {KEY, 0, "not-a-dir", "The dialog's box for a file given as the destination", " "},
        {KEY, 0, nullptr, "", "C:\\NO\\SUCH\r"},
        {KEY, 0, "create", "The question to create a directory that does not exist", "?"},
        {KEY, 0, "mkdir-failed", "The dialog's box for a directory that cannot be made", " "},
        {KEY, 0, nullptr, "", "C:\\DEST\r"},
        {KEY, 0, "overwrite", "The question to replace an older file of the payload's name", "?"},
        {WRITE, 0, "copy", "The payload being copied out of the package", ""},
        {PAUSE, 1500, "setup", "The setup program's message before it starts", ""},
        {KEY, 0, "setup-failed", "The box for a setup program that cannot be started", " "},
    });
    EXPECT_TRUE(payload_ran);
}

TEST(GoldenScreens, WholeInstallationInEachLanguage) {
    for (const LanguageName& l : LANGUAGES) whole_installation(COLOUR, l);
}

TEST(GoldenScreens, WholeInstallationMonochrome) {
    whole_installation(MONO, LANGUAGES[0]);
}

// ---- every error box after the dialog ------------------------------------------------

// One failure: the package and the PC as the end-to-end test has them
// (tests/e2e/golden-failures.test.js runs those marked `emulator`), the
// keys for the dialog, and the box it ends in.
struct Failure {
    const char* screen;
    const char* about;
    const char* dest;
    std::function<void(Package&)> package;
    std::function<void()> pc;
    bool payload_runs;        // registered, ending with payload_ends
    uint16_t payload_ends;
    const char* keys;         // in the dialog
};

void failure_box(const Display& d, const LanguageName& l, const Failure& f) {
    SCOPED_TRACE(golden_name(d, l, f.screen));
    Package p;
    p.language = l.language;
    p.payload = payload_bytes(100);
    f.package(p);
    prepare(p, d, f.dest, f.pc);
    std::string payload = std::string(f.dest) + (f.dest[3] ? "\\" : "") + "PAYLOAD.EXE";
    uint16_t ends = f.payload_ends;
    if (f.payload_runs) sim_register_program(payload.c_str(), [ends](const std::string&) { return ends; });
    run_steps(d, l, {
        {KEY, 0, nullptr, "", f.keys},
        {KEY, 0, f.screen, f.about, " "},
    });
}

auto any_package = [](Package&) {};
auto any_pc = [] {};

const Failure FAILURES[] = {
    // Also in DOSBox-X.
    {"no-room", "The box for too little free space", "C:\\ROOM",
     [](Package& p) { p.size_given = true; p.payload_size = 5000000; },
     [] { sim_set_free_space('C', 2, 1024, 512); }, true, 0, "\r"},
    {"cant-create", "The box for a payload copy that cannot be created", "C:\\TAKEN", any_package,
     [] {
         ASSERT_EQ(dos_mkdir("C:\\TAKEN"), 0);
         ASSERT_EQ(dos_mkdir("C:\\TAKEN\\PAYLOAD.EXE"), 0);
     },
     true, 0, "\r"},
    {"disk-full", "The box for a disk that fills during the copy", "A:\\",
     [](Package& p) { p.payload = payload_bytes(100000); p.size_given = true; p.payload_size = 1000; },
     [] {
         sim_set_drive_state('A', SIM_DRIVE_READY);
         sim_set_write_room('A', 40000);
     },
     true, 0, "\r"},
    {"payload-not-started", "The box for a payload DOS cannot start", "C:\\BAD", any_package, any_pc, false, 0,
     "\r"},
    {"payload-failed", "The box for a payload that ends with exit code 1", "C:\\FAIL", any_package, any_pc,
     true, 1, "\r"},
    {"no-command-com", "The box for a batch setup program and no COMSPEC", "C:\\BAT",
     [](Package& p) { p.setup_name = "INSTALL.BAT"; }, [] { sim_set_env("COMSPEC", nullptr); }, true, 0,
     "\r"},
    {"interpreter-failed", "The box for a command interpreter that cannot be started", "C:\\DEST",
     [](Package& p) { p.setup_name = "INSTALL.BAT"; },
     [] { sim_set_env("COMSPEC", "C:\\NONE\\SHELL.COM"); }, true, 0, "\r"},
    // The simulated PC only: DOSBox-X cannot make these happen.
    {"out-of-memory", "The box for no DOS memory for the copy buffer", "C:\\DEST", any_package,
     [] { sim_set_dos_memory(2047); }, true, 0, "\r"},
    {"bad-dir", "The dialog's box for a critical error (a drive not ready)", "C:\\DEST", any_package,
     [] { sim_set_drive_state('B', SIM_DRIVE_NOT_READY); }, true, 0, "B:\\X\r"},
    {"payload-ctrl-c", "The box for a payload ended by Ctrl-C", "C:\\DEST", any_package, any_pc, true,
     SIM_END_CTRL_C, "\r"},
    {"payload-critical", "The box for a payload ended by a critical error", "C:\\DEST", any_package, any_pc,
     true, SIM_END_CRITICAL | 3, "\r"},
};

TEST(GoldenScreens, EveryErrorBoxInEachLanguage) {
    for (const LanguageName& l : LANGUAGES)
        for (const Failure& f : FAILURES) failure_box(COLOUR, l, f);
}

TEST(GoldenScreens, EveryErrorBoxMonochrome) {
    for (const Failure& f : FAILURES) failure_box(MONO, LANGUAGES[0], f);
}

}  // namespace
