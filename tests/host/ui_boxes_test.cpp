// The error box and the status box: fitting and centring, waiting for a
// key, hiding, and bounded formatting.
#include <gtest/gtest.h>
#include <string>
#include "tests/host/grid.h"
#include "tests/host/keys.h"
#include "tests/host/fresh_pc.h"
#include "driver/boxes.h"
#include "driver/screens.h"
#include "driver/messages.h"
#include "windows/window.h"
#include "windows/line_editor.h"

namespace {

// Screen rows of the text row of each box, interior only.
const int INTERIOR_COL = STATUS_BOX_RECT.x + 1, INTERIOR_WIDTH = BOX_TEXT_MAX;
const int STATUS_TEXT_ROW = STATUS_BOX_RECT.y + BOX_TEXT_ROW;
const int ERROR_TEXT_ROW = ERROR_BOX_RECT.y + BOX_TEXT_ROW;

std::string interior(int row) { return grid::text(INTERIOR_COL, row, INTERIOR_WIDTH, 1)[0]; }

// What the interior row shows for `text` starting in box column `column`.
std::string centred(const std::string& text, int column) {
    std::string row(INTERIOR_WIDTH, ' ');
    row.replace(column - 1, text.size(), text);
    return row;
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; i++) out += s;
    return out;
}

void boxes_ready() {
    fresh_pc();
    create_installer_windows();
    grid::paint_pattern();
}

// error_box with no key to read: the run stops in the key wait, with the
// box on screen.
int error_box_waiting(const char* text) {
    return sim_run([&] { error_box(text); });
}

TEST(UiBoxes, FitAndCentre) {
    const std::string sixty(60, 'x');
    struct Case { const char* name; Language language; std::string text; std::string shown; int column; };
    const Case cases[] = {
        {"13 characters", LANG_ENGLISH, "Bad directory", "Bad directory", 24},
        {"29 characters", LANG_ENGLISH, std::string(29, 'a'), std::string(29, 'a'), 16},
        {"one", LANG_ENGLISH, "1", "1", 30},
        {"two", LANG_ENGLISH, "12", "12", 30},
        {"60 fill the interior", LANG_ENGLISH, "<" + std::string(58, '=') + ">",
         "<" + std::string(58, '=') + ">", 1},
        {"61 lose the first", LANG_ENGLISH, "A" + sixty, sixty, 1},
        {"Spanish not a directory", LANG_SPANISH, message_text(MSG_NOT_A_DIR, LANG_SPANISH),
         "nombre indicado corresponde a un archivo, no a un directorio", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_ready();
        g_language = c.language;
        show_status(c.text.c_str());
        EXPECT_EQ(interior(STATUS_TEXT_ROW), centred(c.shown, c.column));
        EXPECT_EQ(error_box_waiting(c.text.c_str()), SIM_OUT_OF_KEYS);
        EXPECT_EQ(interior(ERROR_TEXT_ROW), centred(c.shown, c.column));
        // The text takes the interior's attribute.
        EXPECT_EQ(grid::attrs(INTERIOR_COL, ERROR_TEXT_ROW, 3, 1)[0], "0F 0F 0F");
    }
}

// The key is read once and thrown away; the screen comes back exactly.
TEST(UiBoxes, ErrorBoxWaitsForOneKeyThenHides) {
    boxes_ready();
    grid::Screen before = grid::snapshot();
    sim_push_key(KEY_WORD_ESC);   // as good as any
    sim_push_key(KEY_WORD_A);
    error_box("Bad disk");
    EXPECT_EQ(sim_key_reads(), 1u);
    EXPECT_EQ(sim_keys_waiting(), 1u);
    EXPECT_TRUE(grid::SameScreen(grid::snapshot(), before));
    EXPECT_FALSE(g_windows[g_error_win].flags & WF_SHOWN);
}

// The text lives on the screen only: the next showing starts blank, and an
// empty text still shows the box (with its key hint) and waits.
TEST(UiBoxes, NextShowingStartsFromTheBlankBox) {
    boxes_ready();
    sim_push_key(KEY_WORD_A);
    error_box("That's a file, not a directory");
    EXPECT_EQ(error_box_waiting(""), SIM_OUT_OF_KEYS);
    const std::string blank = "║" + std::string(60, ' ') + "║";
    EXPECT_TRUE(grid::Matches(grid::text(ERROR_BOX_RECT.x, ERROR_BOX_RECT.y, BOX_WIDTH, ERROR_BOX_RECT.height),
                              {"╔" + repeat("═", 60) + "╗", blank, blank, blank,
                               "╚[ Hit any key ]" + repeat("═", 45) + "╝"}));
}

// Every call hides first: no mixing, and no text means no box.
TEST(UiBoxes, StatusReplacesAndClears) {
    boxes_ready();
    grid::Screen before = grid::snapshot();
    show_status("Preparing to extract files...");
    show_status("Extracting files...");
    EXPECT_EQ(interior(STATUS_TEXT_ROW), centred("Extracting files...", 21));
    show_status(nullptr);
    EXPECT_TRUE(grid::SameScreen(grid::snapshot(), before));
    show_status("");
    show_status(nullptr);
    EXPECT_TRUE(grid::SameScreen(grid::snapshot(), before));
    EXPECT_FALSE(g_windows[g_status_win].flags & WF_SHOWN);
    EXPECT_EQ(sim_key_reads(), 0u);
}

TEST(UiBoxes, FormattedErrorBox) {
    struct Case { const char* name; Language language; const char* fmt; std::string arg; std::string shown; int column; };
    const std::string seventy = std::string(35, 'a') + std::string(35, 'b');
    const Case cases[] = {
        {"German no room, 12-character name", LANG_GERMAN, nullptr, "PAYLOAD1.EXE",
         "Nicht genug Plattenspeicher zum Erstellen von PAYLOAD1.EXE", 2},
        {"cut at 65, then the last 60", LANG_ENGLISH, "%s", seventy,
         std::string(30, 'a') + std::string(30, 'b'), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_ready();
        g_language = c.language;
        const char* fmt = c.fmt ? c.fmt : message(MSG_NO_ROOM_FOR);
        EXPECT_EQ(sim_run([&] { error_boxf(fmt, c.arg.c_str()); }), SIM_OUT_OF_KEYS);
        EXPECT_EQ(interior(ERROR_TEXT_ROW), centred(c.shown, c.column));
    }
}

}  // namespace
