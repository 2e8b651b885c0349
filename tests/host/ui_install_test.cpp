// The installation sequence up to the destination dialog, on the simulated
// PC: the windows, the opening screen, Esc and the common ending, and a
// window that cannot be created.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "driver/installation.h"
#include "driver/package.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "tests/host/grid.h"
#include "tests/host/keys.h"
#include "tests/host/package_fixture.h"
#include "platform/rt/heap.h"
#include "tests/host/fresh_pc.h"
#include "driver/boxes.h"
#include "driver/screens.h"
#include "driver/messages.h"
#include "driver/traps.h"
#include "windows/window.h"

namespace {

const SimCursor START_CURSOR = {17, 40, 5, 7};
const uint16_t BACKGROUND = 0x70B1, SHADOWED = 0x08B1;

// A package file to hand over, as the start-up leaves it: open.
int16_t package_ready(Language language) {
    fresh_pc();
    install_traps();
    g_language = language;
    sim_set_start_attr(0x9E);   // blinking yellow on blue
    sim_set_cursor(START_CURSOR);
    int16_t handle = dos_create("C:\\SETUP.EXE");
    EXPECT_GE(handle, 0);
    return handle;
}

int run_installation_now(int16_t handle) {
    PackageHeader header = package_header("PAYLOAD.EXE", "INSTALL.EXE", 1000);
    return sim_run([&] { run_installation(handle, &header, "C:\\SETUP.EXE"); });
}

std::vector<std::string> host_files() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sim_host_dir('C')))
        names.push_back(entry.path().string());
    return names;
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; i++) out += s;
    return out;
}

// Code page 437 bytes as the grid shows them.
std::string glyphs(const std::string& cp437) {
    std::string out;
    for (char ch : cp437) out += grid::glyph((uint8_t)ch);
    return out;
}

bool inside(const WindowRect& r, int col, int row) {
    return col >= r.x && col < r.x + r.width && row >= r.y && row < r.y + r.height;
}

// The screen while the dialog waits for its first key: the title bar
// centred on row 1 over the shade, the dialog, shadows darkening the shade
// (not the two cells beside a top row), and the shade everywhere else.
TEST(UiInstall, OpeningScreen) {
    struct Case { Language language; int title_width; };
    const Case cases[] = {
        {LANG_ENGLISH, 34}, {LANG_GERMAN, 51}, {LANG_SPANISH, 40}, {LANG_NONE, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language);
        int16_t handle = package_ready(c.language);
        EXPECT_EQ(run_installation_now(handle), SIM_OUT_OF_KEYS);
        EXPECT_EQ(sim_clock_ms(), 1500u);

        const std::string title = glyphs(message_text(MSG_TITLE, Language(c.language)));
        const int x = (80 - c.title_width) / 2;
        EXPECT_TRUE(grid::Matches(grid::text(x, 1, c.title_width, 3),
                                  {"┌" + repeat("─", c.title_width - 2) + "┐",
                                   "│ " + title + " │",
                                   "└" + repeat("─", c.title_width - 2) + "┘"}));
        std::vector<std::string> attrs = grid::attrs(x, 1, c.title_width, 3);
        EXPECT_EQ(attrs[0], "70" + repeat(" 70", c.title_width - 1));
        EXPECT_EQ(attrs[1], "70" + repeat(" 71", c.title_width - 2) + " 70");

        const WindowRect title_bar = {(int16_t)x, 1, (int16_t)c.title_width, 3};
        const WindowRect& dialog = DIALOG_RECT;
        // Each shadow: the row below moved two columns right, and the two
        // columns to the right below the top row.
        const WindowRect shadows[] = {
            {(int16_t)(x + 2), 4, (int16_t)c.title_width, 1},
            {(int16_t)(x + c.title_width), 2, 2, 2},
            {(int16_t)(dialog.x + 2), (int16_t)(dialog.y + dialog.height), dialog.width, 1},
            {(int16_t)(dialog.x + dialog.width), (int16_t)(dialog.y + 1), 2,
             (int16_t)(dialog.height - 1)}};
        int wrong = 0;
        for (int row = 0; row < 25; row++)
            for (int col = 0; col < 80; col++) {
                if (inside(title_bar, col, row) || inside(dialog, col, row)) continue;
                bool shadowed = false;
                for (const WindowRect& s : shadows) shadowed = shadowed || inside(s, col, row);
                uint16_t expected = shadowed ? SHADOWED : BACKGROUND;
                if (sim_cell(col, row) != expected && ++wrong <= 5)
                    ADD_FAILURE() << "column " << col << " row " << row << ": " << std::hex
                                  << sim_cell(col, row) << ", expected " << expected;
            }
        EXPECT_EQ(wrong, 0);
        // The cursor shows on the field, with the shape the program found.
        SimCursor cursor = sim_cursor();
        EXPECT_EQ(cursor.row, 13);
        EXPECT_EQ(cursor.column, 7);
        EXPECT_EQ(cursor.start_line, START_CURSOR.start_line);
    }
}

// Esc: the screen is cleared in the start attribute without its blink bit,
// the cursor is back as the program found it but in the top-left corner,
// exit status 0, nothing written.
TEST(UiInstall, EscEndsCleanly) {
    int16_t handle = package_ready(LANG_ENGLISH);
    std::vector<std::string> files_before = host_files();
    sim_push_key(KEY_WORD_ESC);
    EXPECT_EQ(run_installation_now(handle), 0);
    grid::Screen cleared(80 * 25, 0x1E20);
    EXPECT_TRUE(grid::SameScreen(grid::snapshot(), cleared));
    SimCursor cursor = sim_cursor();
    EXPECT_EQ(cursor.row, 0);
    EXPECT_EQ(cursor.column, 0);
    EXPECT_EQ(cursor.start_line, START_CURSOR.start_line);
    EXPECT_EQ(cursor.end_line, START_CURSOR.end_line);
    EXPECT_EQ(host_files(), files_before);
    EXPECT_EQ(std::filesystem::file_size(sim_host_path("C:\\SETUP.EXE")), 0u);
    EXPECT_EQ(sim_console(), "");
}

// Esc after the dialog has moved to another drive: the drive current at
// start is current again; each drive's directory is as the dialog left it.
TEST(UiInstall, EscGoesBackToTheStartDrive) {
    struct Case { const char* typed; std::vector<uint16_t> then; const char* d_dir; };
    const Case cases[] = {
        {"D:\\NONE\r", {KEY_WORD_N}, "WORK"},          // not found: D: stayed current
        {"D:\\F.TXT\r", {KEY_WORD_SPACE}, "WORK"},     // a file: D: stayed current
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        int16_t handle = package_ready(LANG_ENGLISH);
        sim_set_drive_state('D', SIM_DRIVE_READY);
        ASSERT_EQ(dos_mkdir("D:\\WORK"), 0);
        ASSERT_EQ(dos_chdir("D:\\WORK"), 0);
        int16_t file = dos_create("D:\\F.TXT");
        ASSERT_GE(file, 0);
        dos_close(file);
        for (const char* ch = c.typed; *ch; ch++) sim_push_key(typed_key(*ch));
        for (uint16_t key : c.then) sim_push_key(key);
        sim_push_key(KEY_WORD_ESC);
        EXPECT_EQ(run_installation_now(handle), 0);
        EXPECT_EQ(dos_get_drive(), 2) << "C: is current again";
        EXPECT_EQ(sim_current_dir('D'), c.d_dir);
        EXPECT_EQ(sim_current_dir('C'), "");
    }
}

// Each allocation the four windows need may fail: the console fatal exit
// follows with nothing drawn (its line reaches DOS through text-mode
// output, so as CR CR LF). Once they all exist, a dialog that cannot be
// had ends like Esc.
TEST(UiInstall, WindowCreationFailure) {
    struct Case { Language language; const char* console; };
    const Case cases[] = {{LANG_ENGLISH, "Out of memory.\r\r\n"}, {LANG_NONE, "\r\r\n"}};
    for (const Case& c : cases) {
        for (int32_t successes = 0;; successes++) {
            SCOPED_TRACE(testing::Message() << "language " << c.language << ", allocation "
                                            << successes << " fails");
            int16_t handle = package_ready(c.language);
            grid::Screen before = grid::snapshot();
            heap_fail_after(successes);
            sim_push_key(KEY_WORD_ENTER);
            EXPECT_EQ(run_installation_now(handle), 0);
            if (sim_console().empty()) {
                // Past the four windows: the dialog's window failed.
                EXPECT_GE(g_title_win, 0);
                EXPECT_GE(g_status_win, 0);
                EXPECT_GE(g_error_win, 0);
                EXPECT_GE(g_output_win, 0);
                EXPECT_EQ(sim_cell(0, 0), 0x1E20);
                EXPECT_EQ(sim_key_reads(), 0u);
                break;
            }
            EXPECT_EQ(sim_console(), c.console);
            EXPECT_TRUE(grid::SameScreen(grid::snapshot(), before));
            ASSERT_LT(successes, 100);
        }
    }
}

// The key hint sits in the error box's bottom frame after the corner, in
// the frame's colours; the output window's caption is centred in red.
TEST(UiInstall, WindowTexts) {
    fresh_pc();
    create_installer_windows();
    win_show(g_error_win);
    const int error_bottom = ERROR_BOX_RECT.y + ERROR_BOX_RECT.height - 1;
    EXPECT_EQ(grid::text(ERROR_BOX_RECT.x, error_bottom, 17, 1)[0], "╚[ Hit any key ]═");
    EXPECT_EQ(grid::attrs(ERROR_BOX_RECT.x, error_bottom, 3, 1)[0], "47 47 47");
    win_hide(g_error_win);
    win_show(g_output_win);
    const std::string caption = " Self-Extractor ";
    const WindowRect& out = OUTPUT_RECT;
    const int caption_col = out.x + (out.width - 16) / 2;
    EXPECT_EQ(grid::text(caption_col - 1, out.y, 18, 1)[0], "─" + caption + "─");
    EXPECT_EQ(grid::attrs(caption_col - 1, out.y, 3, 1)[0], "71 74 74");
    EXPECT_EQ(grid::attrs(out.x, out.y + 1, 2, 1)[0], "71 07");
}

}  // namespace
