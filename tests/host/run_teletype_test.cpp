// Teletype output into a window on the simulated PC: control characters,
// wrap, scroll of the inner area only, the hardware cursor, results.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/host/grid.h"
#include "platform/sim/sim.h"
#include "windows/teletype.h"
#include "windows/window.h"
#include "tests/host/fresh_pc.h"

namespace {


// Screen placement of the test window: a single frame 1Fh around '.' in 4Eh.
const int X = 10, Y = 5;

int16_t shown_box(int16_t width, int16_t height, FrameStyle style = 1) {
    int16_t h = win_create(width, height, X, Y, style, 0, '.', 15, 1, 14, 4);
    EXPECT_GE(h, 0);
    EXPECT_EQ(win_show(h), 0);
    return h;
}

// Every code through win_putc; the first result that is not 0, else 0.
int16_t put_all(int16_t h, const std::string& bytes) {
    for (char ch : bytes) {
        int16_t result = win_putc(h, (uint8_t)ch);
        if (result != 0) return result;
    }
    return 0;
}

struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> screen;   // the whole 6 x 4 window
    int cursor_col, cursor_row;        // screen position, 0-based
};

// Inner area 4 x 2 at screen column 11, row 6.
TEST(RunTeletype, FramedWindowTable) {
    const Case cases[] = {
        {"plain", "AB", {"┌────┐", "│AB..│", "│....│", "└────┘"}, 13, 6},
        {"bell changes nothing", "A\a", {"┌────┐", "│A...│", "│....│", "└────┘"}, 12, 6},
        {"backspace at column 0", "\bA", {"┌────┐", "│A...│", "│....│", "└────┘"}, 12, 6},
        {"backspace does not erase", "AB\b", {"┌────┐", "│AB..│", "│....│", "└────┘"}, 12, 6},
        {"backspace then overwrite", "AB\bC", {"┌────┐", "│AC..│", "│....│", "└────┘"}, 13, 6},
        {"carriage return", "AB\rC", {"┌────┐", "│CB..│", "│....│", "└────┘"}, 12, 6},
        {"line feed keeps the column", "AB\nC", {"┌────┐", "│AB..│", "│..C.│", "└────┘"}, 14, 7},
        {"CR LF starts a line", "AB\r\nC", {"┌────┐", "│AB..│", "│C...│", "└────┘"}, 12, 7},
        {"wrap at once", "ABCD", {"┌────┐", "│ABCD│", "│....│", "└────┘"}, 11, 7},
        {"last cell wraps and scrolls", "ABCDEFGH",
         {"┌────┐", "│EFGH│", "│....│", "└────┘"}, 11, 7},
        {"line feed on the bottom row scrolls", "A\nB\nC",
         {"┌────┐", "│.B..│", "│..C.│", "└────┘"}, 14, 7},
        {"many scrolls", "1234567890ABCDEFGHIJ",
         {"┌────┐", "│GHIJ│", "│....│", "└────┘"}, 11, 7},
        {"tab, vertical tab, form feed and NUL are glyphs", std::string("\t\v\f\0", 4),
         {"┌────┐", "│○♂♀\u2400│", "│....│", "└────┘"}, 11, 7},
        {"high byte ignored", "", {"┌────┐", "│AB..│", "│....│", "└────┘"}, 13, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_pc();
        int16_t h = shown_box(6, 4);
        EXPECT_EQ(put_all(h, c.input), 0);
        if (c.input.empty()) {   // codes whose high byte is set
            EXPECT_EQ(win_putc(h, 0x0E41), 0);
            EXPECT_EQ(win_putc(h, (int16_t)0xFF42), 0);
        }
        EXPECT_TRUE(grid::Matches(grid::text(X, Y, 6, 4), c.screen));
        SimCursor cur = sim_cursor();
        EXPECT_EQ(cur.column, c.cursor_col);
        EXPECT_EQ(cur.row, c.cursor_row);
    }
}

// A bell before anything else leaves the hardware cursor where it was.
TEST(RunTeletype, BellLeavesCursorAlone) {
    fresh_pc();
    int16_t h = shown_box(6, 4);
    sim_set_cursor({20, 30, 6, 7});
    grid::Screen before = grid::snapshot();
    EXPECT_EQ(win_putc(h, 7), 0);
    EXPECT_TRUE(grid::SameScreen(grid::snapshot(), before));
    SimCursor cur = sim_cursor();
    EXPECT_EQ(cur.row, 20);
    EXPECT_EQ(cur.column, 30);
    EXPECT_EQ(g_windows[h].cur_col, 0);
}

// Scrolling moves the inner cells only and redraws the bottom row, frame
// sides included, from the image; characters keep the screen's attributes.
TEST(RunTeletype, ScrollRedrawsBottomRowFromImage) {
    fresh_pc();
    int16_t h = win_create(6, 5, X, Y, 1, 0, '.', 15, 1, 14, 4);
    ASSERT_GE(h, 0);
    // Marks in the image's bottom inner row, on its frame sides and inside.
    win_write_attr(h, 0, 3, 0x2A, "L");
    win_write_attr(h, 5, 3, 0x2B, "R");
    win_write_attr(h, 1, 3, 0x3C, "xy");
    win_show(h);
    grid::Screen outside = grid::snapshot();

    EXPECT_EQ(put_all(h, "ABCDEFGHIJK"), 0);   // rows "ABCD", "EFGH", then "IJK" on "xy.."
    EXPECT_TRUE(grid::Matches(grid::text(X, Y, 6, 5),
                              {"┌────┐", "│ABCD│", "│EFGH│", "LIJK.R", "└────┘"}));
    EXPECT_TRUE(grid::Matches(grid::attrs(X + 1, Y + 3, 4, 1), {"3C 3C 4E 4E"}));

    EXPECT_EQ(put_all(h, "L"), 0);   // last cell: one scroll
    EXPECT_TRUE(grid::Matches(grid::text(X, Y, 6, 5),
                              {"┌────┐", "│EFGH│", "│IJKL│", "Lxy..R", "└────┘"}));
    EXPECT_TRUE(grid::Matches(grid::attrs(X, Y, 6, 5),
                              {"1F 1F 1F 1F 1F 1F", "1F 4E 4E 4E 4E 1F", "1F 3C 3C 4E 4E 1F",
                               "2A 3C 3C 4E 4E 2B", "1F 1F 1F 1F 1F 1F"}));
    SimCursor cur = sim_cursor();
    EXPECT_EQ(cur.column, X + 1);
    EXPECT_EQ(cur.row, Y + 3);

    // Nothing outside the window changed.
    grid::Screen now = grid::snapshot();
    for (int r = Y; r < Y + 5; r++)
        for (int c = X; c < X + 6; c++) now[r * 80 + c] = outside[r * 80 + c];
    EXPECT_TRUE(grid::SameScreen(now, outside));
}

// Without a frame the inner area is the whole window.
TEST(RunTeletype, UnframedWindowUsesEveryCell) {
    fresh_pc();
    int16_t h = shown_box(3, 2, 0);
    EXPECT_EQ(put_all(h, "ABCDEFG"), 0);
    EXPECT_TRUE(grid::Matches(grid::text(X, Y, 3, 2), {"DEF", "G.."}));
    SimCursor cur = sim_cursor();
    EXPECT_EQ(cur.column, X + 1);
    EXPECT_EQ(cur.row, Y + 1);
}

// A one-row area has nothing to move: each wrap only clears that row.
TEST(RunTeletype, OneRowAreaClearsOnWrap) {
    fresh_pc();
    int16_t h = shown_box(6, 3);
    EXPECT_EQ(put_all(h, "AB"), 0);
    EXPECT_TRUE(grid::Matches(grid::text(X, Y, 6, 3), {"┌────┐", "│AB..│", "└────┘"}));
    EXPECT_EQ(put_all(h, "CDE\n\nF"), 0);
    EXPECT_TRUE(grid::Matches(grid::text(X, Y, 6, 3), {"┌────┐", "│.F..│", "└────┘"}));
    EXPECT_EQ(g_windows[h].cur_row, 0);
}

// The position belongs to the window: it survives hiding and showing,
// while the teletype's text, never in the image, does not.
TEST(RunTeletype, PositionKeptAcrossHideAndShow) {
    fresh_pc();
    int16_t h = shown_box(6, 4);
    EXPECT_EQ(put_all(h, "ABCDE"), 0);
    EXPECT_EQ(win_hide(h), 0);
    EXPECT_EQ(win_putc(h, 'X'), WIN_NOT_SHOWN);
    EXPECT_EQ(win_show(h), 0);
    EXPECT_EQ(win_putc(h, 'F'), 0);
    EXPECT_TRUE(grid::Matches(grid::text(X, Y, 6, 4), {"┌────┐", "│....│", "│.F..│", "└────┘"}));
}

TEST(RunTeletype, Results) {
    fresh_pc();
    EXPECT_EQ(win_putc(0, 'A'), WIN_BAD_HANDLE);   // no table yet
    int16_t shown = shown_box(6, 4);
    int16_t hidden = win_create(6, 4, 40, 5, 1, 0, '.', 15, 1, 14, 4);
    int16_t closed = win_create(6, 4, 40, 12, 1, 0, '.', 15, 1, 14, 4);
    ASSERT_EQ(win_close(closed), 0);
    grid::Screen before = grid::snapshot();
    SimCursor cursor_before = sim_cursor();

    struct Row { int16_t handle; int16_t result; };
    const Row rows[] = {{hidden, WIN_NOT_SHOWN},      {closed, WIN_BAD_HANDLE},
                        {-1, WIN_BAD_HANDLE},          {MAX_WINDOWS, WIN_BAD_HANDLE},
                        {(int16_t)0x8000, WIN_BAD_HANDLE}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "handle " << r.handle);
        EXPECT_EQ(win_putc(r.handle, 'A'), r.result);
    }
    EXPECT_TRUE(grid::SameScreen(grid::snapshot(), before));
    EXPECT_EQ(sim_cursor().column, cursor_before.column);
    EXPECT_EQ(g_windows[hidden].cur_col, 0);
    EXPECT_EQ(win_putc(shown, 'A'), 0);
}

}  // namespace
