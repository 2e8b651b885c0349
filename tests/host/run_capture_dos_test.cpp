// The console capture on a DOS that writes console output without calling
// int 29h: what arming finds out, the int 21h calls a payload makes through
// each output function to the console, a redirected handle, NUL and a
// file, and the vectors afterwards.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>
#include "driver/launcher.h"
#include "driver/layout.h"
#include "platform/files.h"
#include "tests/host/grid.h"
#include "platform/process.h"
#include "platform/sim/sim.h"
#include "windows/capture.h"
#include "windows/window.h"
#include "tests/host/fresh_pc.h"

namespace {

const FarPtr ORIGINAL_21H = {0xFF21, 0xF000};   // where sim_reset points them
const FarPtr ORIGINAL_29H = {0xFF29, 0xF000};
const FarPtr SOMEONE_ELSES = {0x1234, 0x5678};
const char* const CHILD = "C:\\PAYLOAD.EXE";
const SimCursor START = {12, 30, 6, 7};

bool hooked(uint8_t vector, EntryRoutine entry) {
    return far_equal(sim_vector(vector), entry_routine(entry));
}

// The output window as the installer has it: 74 x 7 at column 3, row 16.
int16_t shown_output_window() {
    int16_t h = win_create_at(OUTPUT_RECT, OUTPUT_STYLE);
    EXPECT_GE(h, 0);
    EXPECT_EQ(win_show(h), 0);
    return h;
}

std::string inner_row(int row) { return sim_row_text(17 + row).substr(4, 72); }
std::string padded(const std::string& text) { return text + std::string(72 - text.size(), ' '); }

void fresh(bool dos_calls_int29) {
    fresh_pc();
    sim_set_dos_calls_int29(dos_calls_int29);
    sim_set_cursor(START);
}

// Arming writes one carriage return through DOS: seen at int 29h, only int
// 29h is hooked; not seen, int 21h too. Either way the cursor is where it
// was and nothing was drawn.
TEST(RunCaptureDos, ArmingFindsOutWhetherDosCallsInt29) {
    for (bool calls : {true, false}) {
        SCOPED_TRACE(testing::Message() << "DOS calls int 29h: " << calls);
        fresh(calls);
        int16_t h = shown_output_window();
        grid::Screen before = grid::snapshot();
        capture_start(h);
        EXPECT_TRUE(hooked(0x29, ENTRY_CAPTURE));
        EXPECT_EQ(hooked(0x21, ENTRY_CAPTURE_DOS), !calls);
        EXPECT_TRUE(far_equal(g_capture_dos_prev, calls ? FarPtr{0, 0} : ORIGINAL_21H));
        EXPECT_EQ(sim_console(), calls ? "" : "\r");
        SimCursor c = sim_cursor();
        EXPECT_EQ(c.row, START.row);
        EXPECT_EQ(c.column, START.column);
        EXPECT_EQ(c.start_line, START.start_line);
        EXPECT_TRUE(grid::SameScreen(grid::snapshot(), before));

        capture_start(h);   // armed: only the target again, no second probe
        EXPECT_EQ(sim_console(), calls ? "" : "\r");

        capture_stop();
        EXPECT_TRUE(far_equal(sim_vector(0x29), ORIGINAL_29H));
        EXPECT_TRUE(far_equal(sim_vector(0x21), ORIGINAL_21H));
        EXPECT_TRUE(far_is_null(g_capture_dos_prev));
        EXPECT_TRUE(far_is_null(capture_dos_chain()));
    }
}

// ---- one call of each kind ----------------------------------------------------------

const uint16_t TEXT_OFF = 0x0100;

void put_text(const std::string& bytes) {
    memcpy(sim_memory() + SIM_CHILD_DATA * 16 + TEXT_OFF, bytes.data(), bytes.size());
}

// The handle each target is reached by; set up before the capture is armed.
enum Target { TO_NONE, TO_CONSOLE, TO_REDIRECTED, TO_NUL, TO_FILE, TO_CLOSED };
const int16_t CLOSED_HANDLE = 15;

int16_t open_target(Target target) {
    switch (target) {
    case TO_CONSOLE: return 1;
    case TO_REDIRECTED: EXPECT_EQ(sim_redirect(1, "C:\\OUT.TXT"), 0); return 1;
    case TO_NUL: return dos_open("NUL", OPEN_WRITE);
    case TO_FILE: return dos_create("C:\\FILE.TXT");
    case TO_CLOSED: return CLOSED_HANDLE;
    default: return 0;
    }
}

std::string file_text(const char* dos_path) {
    int16_t h = dos_open(dos_path, OPEN_READ);
    if (h < 0) return "<none>";
    char buf[256];
    int32_t got = dos_read(h, buf, sizeof buf);
    dos_close(h);
    return std::string(buf, got > 0 ? (size_t)got : 0);
}

// Each call as the payload makes it with the capture armed: what the
// window's first row, DOS's console (after the probe's CR) and the files
// hold afterwards, and the AX and carry the payload gets back. Carry goes
// in set, so a 40h that clears it shows.
TEST(RunCaptureDos, EachOutputFunctionAndTarget) {
    struct Case {
        const char* name;
        uint16_t ax, dx;
        Target target;
        std::string text;             // at DS:DX, CX = its length for 40h
        std::string window, console, out_txt, file_txt;
        uint16_t ax_after;
        bool carry_after;
    };
    const std::string none = "<none>";
    const Case cases[] = {
        {"02h", 0x0200, 'A', TO_NONE, "", "A", "", none, none, 0x0241, true},
        {"02h, a CR moves only the teletype", 0x0200, '\r', TO_NONE, "", "", "", none, none, 0x020D, true},
        {"02h, standard output redirected: DOS's", 0x0200, 'A', TO_REDIRECTED, "", "", "", "A", none, 0x0241, true},
        {"06h output", 0x0600, 'z', TO_NONE, "", "z", "", none, none, 0x067A, true},
        {"06h DL=FFh is a key read: DOS's", 0x0677, 0xFF, TO_NONE, "", "", "", none, none, 0x0600, true},
        {"09h", 0x0900, TEXT_OFF, TO_NONE, "dollar$ not this", "dollar", "", none, none, 0x0924, true},
        {"09h, empty", 0x0900, TEXT_OFF, TO_NONE, "$", "", "", none, none, 0x0924, true},
        {"09h, standard output redirected", 0x0900, TEXT_OFF, TO_REDIRECTED, "file$", "", "", "file", none, 0x0924, true},
        {"40h console", 0x4000, TEXT_OFF, TO_CONSOLE, "to con", "to con", "", none, none, 6, false},
        {"40h console, nothing", 0x4000, TEXT_OFF, TO_CONSOLE, "", "", "", none, none, 0, false},
        {"40h redirected", 0x4000, TEXT_OFF, TO_REDIRECTED, "to out\r\n", "", "", "to out\r\n", none, 8, false},
        {"40h NUL", 0x4000, TEXT_OFF, TO_NUL, "to nul", "", "", none, none, 6, false},
        {"40h file", 0x4000, TEXT_OFF, TO_FILE, "to file", "", "", none, "to file", 7, false},
        {"40h handle not open", 0x4000, TEXT_OFF, TO_CLOSED, "lost", "", "", none, none, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh(false);
        int16_t h = shown_output_window();
        int16_t handle = open_target(c.target);
        capture_start(h);
        ASSERT_TRUE(hooked(0x21, ENTRY_CAPTURE_DOS));
        grid::Screen before = grid::snapshot();
        put_text(c.text);

        SimRegs r = {c.ax, (uint16_t)handle, (uint16_t)c.text.size(), c.dx, SIM_CHILD_DATA, true};
        sim_int21(r);
        EXPECT_EQ(r.ax, c.ax_after);
        EXPECT_EQ(r.carry, c.carry_after);
        EXPECT_EQ(r.bx, (uint16_t)handle);
        EXPECT_EQ(r.cx, (uint16_t)c.text.size());
        EXPECT_EQ(r.dx, c.dx);
        EXPECT_EQ(inner_row(0), padded(c.window));
        // Only the window's first row may change.
        grid::Screen after = grid::snapshot();
        for (int col = 4; col < 76; col++) before[17 * 80 + col] = after[17 * 80 + col];
        EXPECT_TRUE(grid::SameScreen(after, before));
        capture_stop();
        if (c.target == TO_FILE || c.target == TO_NUL) dos_close(handle);
        if (c.target == TO_REDIRECTED) dos_close(1);
        EXPECT_EQ(sim_console(), "\r" + c.console);
        EXPECT_EQ(file_text("C:\\OUT.TXT"), c.out_txt);
        EXPECT_EQ(file_text("C:\\FILE.TXT"), c.file_txt);
        EXPECT_TRUE(far_equal(sim_vector(0x21), ORIGINAL_21H));
        EXPECT_TRUE(far_equal(sim_vector(0x29), ORIGINAL_29H));
    }
}

// ---- whole payload runs --------------------------------------------------------------

// A payload that writes a line through each function to the console, then
// redirects its standard output to a file (as 46h would) and writes there
// through 02h and 40h, then one line to NUL and one to a file of its own.
void register_writer(std::vector<bool>* hooked_while_running) {
    sim_register_program(CHILD, [hooked_while_running](const std::string&) {
        hooked_while_running->push_back(hooked(0x21, ENTRY_CAPTURE_DOS));
        auto call = [](uint16_t ax, uint16_t bx, const std::string& text, uint16_t dx) {
            put_text(text);
            SimRegs r = {ax, bx, (uint16_t)text.size(), dx, SIM_CHILD_DATA, false};
            sim_int21(r);
            EXPECT_FALSE(r.carry);
        };
        for (char ch : std::string("by 02h\r\n")) call(0x0200, 0, "", (uint8_t)ch);
        for (char ch : std::string("by 06h\r\n")) call(0x0600, 0, "", (uint8_t)ch);
        call(0x0900, 0, "by 09h\r\n$", TEXT_OFF);
        call(0x4000, 2, "by 40h\r\n", TEXT_OFF);
        EXPECT_EQ(sim_redirect(1, "C:\\OUT.TXT"), 0);
        for (char ch : std::string("02h to file\r\n")) call(0x0200, 0, "", (uint8_t)ch);
        call(0x4000, 1, "redirected\r\n", TEXT_OFF);
        int16_t nul = dos_open("NUL", OPEN_WRITE);
        call(0x4000, (uint16_t)nul, "to NUL\r\n", TEXT_OFF);
        dos_close(nul);
        int16_t file = dos_create("C:\\OWN.TXT");
        call(0x4000, (uint16_t)file, "own file\r\n", TEXT_OFF);
        dos_close(file);
        return (uint8_t)0;
    });
}

// The same payload on both kinds of DOS: each console line shows once, in
// the window; the files get their bytes; the vectors come back.
TEST(RunCaptureDos, PayloadThroughEveryFunction) {
    for (bool calls : {true, false}) {
        SCOPED_TRACE(testing::Message() << "DOS calls int 29h: " << calls);
        fresh(calls);
        int16_t h = shown_output_window();
        std::vector<bool> hooked_while_running;
        register_writer(&hooked_while_running);
        capture_start(h);
        grid::Screen before = grid::snapshot();
        EXPECT_EQ(run_program(CHILD, nullptr), 0);
        capture_stop();
        dos_close(1);

        EXPECT_EQ(hooked_while_running, std::vector<bool>{!calls});
        EXPECT_EQ(inner_row(0), padded("by 02h"));
        EXPECT_EQ(inner_row(1), padded("by 06h"));
        EXPECT_EQ(inner_row(2), padded("by 09h"));
        EXPECT_EQ(inner_row(3), padded("by 40h"));
        EXPECT_EQ(inner_row(4), padded(""));
        EXPECT_EQ(sim_console(), calls ? "" : "\r");
        EXPECT_EQ(file_text("C:\\OUT.TXT"), "02h to file\r\nredirected\r\n");
        EXPECT_EQ(file_text("C:\\OWN.TXT"), "own file\r\n");
        grid::Screen after = grid::snapshot();
        for (int row = 17; row <= 21; row++)
            for (int col = 4; col < 76; col++) before[row * 80 + col] = after[row * 80 + col];
        EXPECT_TRUE(grid::SameScreen(after, before));
        EXPECT_TRUE(far_equal(sim_vector(0x21), ORIGINAL_21H));
        EXPECT_TRUE(far_equal(sim_vector(0x29), ORIGINAL_29H));
    }
}

// A payload that hooks int 21h over ours and leaves it: ours cannot be
// taken out, so it stays in the chain and passes every call on; a second
// arming does not hook int 21h again (ours would chain to itself).
TEST(RunCaptureDos, HookedOverAndLeftInPlace) {
    fresh(false);
    int16_t h = shown_output_window();
    sim_register_program(CHILD, [](const std::string&) {
        sim_set_vector(0x21, SOMEONE_ELSES);
        return (uint8_t)0;
    });
    capture_start(h);
    EXPECT_EQ(run_program(CHILD, nullptr), 0);
    capture_stop();
    EXPECT_TRUE(far_equal(sim_vector(0x21), SOMEONE_ELSES));
    EXPECT_TRUE(far_equal(sim_vector(0x29), ORIGINAL_29H));
    EXPECT_TRUE(far_equal(capture_dos_chain(), ORIGINAL_21H)) << "the entry still passes calls on";
    EXPECT_EQ(capture_dos_call(0x0200, 0, 'x', 0, 0), CAPTURE_DOS_PASS);
    EXPECT_EQ(inner_row(0), padded(""));

    capture_start(h);
    EXPECT_TRUE(far_equal(sim_vector(0x21), SOMEONE_ELSES));
    EXPECT_TRUE(far_is_null(g_capture_dos_prev));
    capture_stop();
    EXPECT_TRUE(far_equal(sim_vector(0x29), ORIGINAL_29H));
}

}  // namespace
