// The console capture on the simulated PC: arming and disarming interrupt
// 29h, and a child's console output landing in the window or on the console.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string>
#include <vector>
#include "driver/launcher.h"
#include "driver/layout.h"
#include "tests/host/grid.h"
#include "platform/process.h"
#include "platform/sim/sim.h"
#include "windows/capture.h"
#include "windows/window.h"
#include "tests/host/fresh_pc.h"

namespace {



const FarPtr SOMEONE_ELSES = {0x1234, 0x5678};
const char* const CHILD = "C:\\PAYLOAD.EXE";

// The output window as the installer has it: 74 x 7 at column 3, row 16,
// inner area 72 x 5.
int16_t output_window() {
    int16_t h = win_create_at(OUTPUT_RECT, OUTPUT_STYLE);
    EXPECT_GE(h, 0);
    return h;
}

std::string inner_row(int row) { return sim_row_text(17 + row).substr(4, 72); }

std::string padded(const std::string& text) { return text + std::string(72 - text.size(), ' '); }

// A child that prints `lines` numbered lines, each ended by CR LF.
void register_printer(int lines) {
    sim_register_program(CHILD, [lines](const std::string&) {
        for (int i = 1; i <= lines; i++) {
            char line[32];
            snprintf(line, sizeof line, "line %02d\r\n", i);
            sim_child_print(line);
        }
        return (uint8_t)0;
    });
}

TEST(RunCapture, ArmRetargetDisarm) {
    fresh_pc();
    sim_set_vector(0x29, SOMEONE_ELSES);
    EXPECT_EQ(g_capture_window, -1);
    EXPECT_TRUE(far_is_null(g_capture_prev));

    capture_start(4);
    EXPECT_TRUE(far_equal(sim_vector(0x29), entry_routine(ENTRY_CAPTURE)));
    EXPECT_TRUE(far_equal(g_capture_prev, SOMEONE_ELSES));
    EXPECT_EQ(g_capture_window, 4);

    capture_start(7);   // armed: only the target changes
    EXPECT_TRUE(far_equal(sim_vector(0x29), entry_routine(ENTRY_CAPTURE)));
    EXPECT_TRUE(far_equal(g_capture_prev, SOMEONE_ELSES));
    EXPECT_EQ(g_capture_window, 7);

    capture_stop();
    EXPECT_TRUE(far_equal(sim_vector(0x29), SOMEONE_ELSES));
    EXPECT_TRUE(far_is_null(g_capture_prev));
    EXPECT_EQ(g_capture_window, 7);

    capture_stop();   // twice: nothing more happens
    EXPECT_TRUE(far_equal(sim_vector(0x29), SOMEONE_ELSES));

    capture_start(2);   // and it can be armed again
    EXPECT_TRUE(far_equal(sim_vector(0x29), entry_routine(ENTRY_CAPTURE)));
    EXPECT_TRUE(far_equal(g_capture_prev, SOMEONE_ELSES));
}

TEST(RunCapture, StopWithoutStartChangesNothing) {
    fresh_pc();
    sim_set_vector(0x29, SOMEONE_ELSES);
    capture_stop();
    EXPECT_TRUE(far_equal(sim_vector(0x29), SOMEONE_ELSES));
    EXPECT_EQ(g_capture_window, -1);
    EXPECT_TRUE(far_is_null(g_capture_prev));
}

// A child's console output lands in the window while armed, scrolling in
// its inner area, and reaches the console no more.
TEST(RunCapture, ChildOutputInTheWindowWhileArmed) {
    fresh_pc();
    int16_t h = output_window();
    ASSERT_EQ(win_show(h), 0);
    register_printer(20);
    capture_start(h);
    EXPECT_EQ(run_program(CHILD, nullptr), 0);
    capture_stop();

    EXPECT_EQ(sim_console(), "");
    EXPECT_EQ(inner_row(0), padded("line 17"));
    EXPECT_EQ(inner_row(3), padded("line 20"));
    EXPECT_EQ(inner_row(4), padded(""));   // the last line feed scrolled it up
    EXPECT_TRUE(grid::Matches(grid::text(3, 16, 74, 1), {"┌" + [] {
                                  std::string s;
                                  for (int i = 0; i < 72; i++) s += "─";
                                  return s;
                              }() + "┐"}));
    EXPECT_TRUE(grid::Matches(grid::attrs(4, 17, 3, 1), {"07 07 07"}));
    SimCursor cur = sim_cursor();
    EXPECT_EQ(cur.column, 4);
    EXPECT_EQ(cur.row, 21);
}

// Disarmed, output goes to the console and the window is left alone; a
// hidden target drops it without trace.
TEST(RunCapture, OutputElsewhereWhenNotArmedOrHidden) {
    fresh_pc();
    int16_t h = output_window();
    ASSERT_EQ(win_show(h), 0);
    register_printer(2);
    grid::Screen before = grid::snapshot();

    EXPECT_EQ(run_program(CHILD, nullptr), 0);
    EXPECT_EQ(sim_console(), "line 01\r\nline 02\r\n");
    EXPECT_TRUE(grid::SameScreen(grid::snapshot(), before));

    capture_start(h);
    capture_stop();
    EXPECT_EQ(run_program(CHILD, nullptr), 0);
    EXPECT_EQ(sim_console(), "line 01\r\nline 02\r\nline 01\r\nline 02\r\n");
    EXPECT_TRUE(grid::SameScreen(grid::snapshot(), before));

    ASSERT_EQ(win_hide(h), 0);
    before = grid::snapshot();
    capture_start(h);
    EXPECT_EQ(run_program(CHILD, nullptr), 0);
    capture_stop();
    EXPECT_TRUE(grid::SameScreen(grid::snapshot(), before));
    EXPECT_EQ(sim_console(), "line 01\r\nline 02\r\nline 01\r\nline 02\r\n");
}

// Armed before any window exists: the -1 target drops everything.
TEST(RunCapture, InvalidTargetDropsOutput) {
    fresh_pc();
    grid::Screen before = grid::snapshot();
    capture_start(g_capture_window);
    sim_child_print("dropped\r\n");
    capture_stop();
    EXPECT_EQ(sim_console(), "");
    EXPECT_TRUE(grid::SameScreen(grid::snapshot(), before));
}

}  // namespace
