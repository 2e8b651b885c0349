// The destination dialog on the simulated PC: the check of a destination
// with the drive and directory state it leaves, the yes/no keys of every
// language, and the dialog's flows driven through the BIOS keyboard.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "driver/dialog.h"
#include "platform/bios_data.h"
#include "platform/farmem.h"
#include "platform/files.h"
#include "platform/drives.h"
#include "tests/host/grid.h"
#include "tests/host/keys.h"
#include "platform/rt/heap.h"
#include "tests/host/fresh_pc.h"
#include "driver/boxes.h"
#include "driver/screens.h"
#include "driver/messages.h"
#include "driver/traps.h"
#include "windows/window.h"

namespace {

// C: holds C:\WORK (current), C:\X and the file C:\F.TXT; D: holds D:\DATA
// and is current; A: is a diskette drive without its disk; B: holds
// B:\DATA; no other drive exists. Two diskette drives.
void drives_ready() {
    fresh_pc();
    install_traps();
    sim_set_drive_state('D', SIM_DRIVE_READY);
    sim_set_drive_state('B', SIM_DRIVE_READY);
    ASSERT_EQ(dos_mkdir("C:\\WORK"), 0);
    ASSERT_EQ(dos_mkdir("C:\\X"), 0);
    ASSERT_EQ(dos_mkdir("D:\\DATA"), 0);
    ASSERT_EQ(dos_mkdir("B:\\DATA"), 0);
    int16_t file = dos_create("C:\\F.TXT");
    ASSERT_GE(file, 0);
    dos_close(file);
    ASSERT_EQ(dos_chdir("C:\\WORK"), 0);
    sim_set_drive_state('A', SIM_DRIVE_NOT_READY);
    sim_set_current_drive('D');
}

const uint16_t EQUIP_TWO_DISKETTES = 0x0061;
const uint16_t EQUIP_ONE_DISKETTE = 0x0021;
uint8_t single_drive_byte() { return far_peek8(DOS_DATA_SEG, DOS_SINGLE_DRIVE); }

// ---- check_destination ---------------------------------------------------------

TEST(UiDialog, CheckDestination) {
    struct Case {
        const char* path;
        uint16_t equipment;
        int16_t result;
        char drive;           // current drive afterwards
        const char* c_dir;    // current directories afterwards
        const char* d_dir;
        uint8_t single_byte;  // 0050:0004 afterwards (set to 77h before)
    };
    const Case cases[] = {
        {"C:", EQUIP_TWO_DISKETTES, DEST_OK, 'C', "WORK", "", 0x77},
        {"c:", EQUIP_TWO_DISKETTES, DEST_OK, 'C', "WORK", "", 0x77},
        {"C:\\X", EQUIP_TWO_DISKETTES, DEST_OK, 'C', "X", "", 0x77},
        {"C:\\", EQUIP_TWO_DISKETTES, DEST_OK, 'C', "", "", 0x77},
        {"DATA", EQUIP_TWO_DISKETTES, DEST_OK, 'D', "WORK", "DATA", 0x77},
        {"C:\\MISSING", EQUIP_TWO_DISKETTES, DEST_NOT_FOUND, 'C', "WORK", "", 0x77},
        {"C:\\F.TXT", EQUIP_TWO_DISKETTES, DEST_NOT_A_DIR, 'C', "WORK", "", 0x77},
        {"1:\\X", EQUIP_ONE_DISKETTE, DEST_BAD_DISK, 'D', "WORK", "", 0x77},
        {"Q:\\X", EQUIP_TWO_DISKETTES, DEST_BAD_DISK, 'D', "WORK", "", 0x77},
        {"", EQUIP_TWO_DISKETTES, DEST_NOT_FOUND, 'D', "WORK", "", 0x77},
        {"A:\\X", EQUIP_TWO_DISKETTES, DEST_BAD_DIR, 'A', "WORK", "", 0x77},
        {"A:", EQUIP_ONE_DISKETTE, DEST_BAD_DIR, 'A', "WORK", "", 0x00},
        {"B:\\DATA", EQUIP_ONE_DISKETTE, DEST_OK, 'B', "WORK", "", 0x01},
        {"b:\\DATA", EQUIP_TWO_DISKETTES, DEST_OK, 'B', "WORK", "", 0x77},
        {"C:\\X", EQUIP_ONE_DISKETTE, DEST_OK, 'C', "X", "", 0x77},
        // Typed paths as DOS takes them: a trailing backslash goes, a root
        // stays a root and is found without 43h (which DOS refuses on it).
        {"C:\\X\\", EQUIP_TWO_DISKETTES, DEST_OK, 'C', "X", "", 0x77},
        {"C:\\X\\\\", EQUIP_TWO_DISKETTES, DEST_OK, 'C', "X", "", 0x77},
        {"C:\\WORK\\..\\X\\", EQUIP_TWO_DISKETTES, DEST_OK, 'C', "X", "", 0x77},
        {"C:\\F.TXT\\", EQUIP_TWO_DISKETTES, DEST_NOT_A_DIR, 'C', "WORK", "", 0x77},
        {"C:\\MISSING\\", EQUIP_TWO_DISKETTES, DEST_NOT_FOUND, 'C', "WORK", "", 0x77},
        {"C:/", EQUIP_TWO_DISKETTES, DEST_OK, 'C', "", "", 0x77},
        {"\\", EQUIP_TWO_DISKETTES, DEST_OK, 'D', "WORK", "", 0x77},
        {"D:\\", EQUIP_TWO_DISKETTES, DEST_OK, 'D', "WORK", "", 0x77},
        {"C:..", EQUIP_TWO_DISKETTES, DEST_OK, 'C', "", "", 0x77},
        {"C:X", EQUIP_TWO_DISKETTES, DEST_NOT_FOUND, 'C', "WORK", "", 0x77},   // C:\WORK\X
        {"C:..\\X", EQUIP_TWO_DISKETTES, DEST_OK, 'C', "X", "", 0x77},
        {"A:\\", EQUIP_TWO_DISKETTES, DEST_BAD_DIR, 'A', "WORK", "", 0x77},
        {"Q:\\", EQUIP_TWO_DISKETTES, DEST_BAD_DISK, 'D', "WORK", "", 0x77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.path << "\" equipment " << std::hex
                                        << c.equipment);
        drives_ready();
        sim_set_equipment(c.equipment);
        far_poke8(DOS_DATA_SEG, DOS_SINGLE_DRIVE, 0x77);
        g_crit_error = 1;   // left over from elsewhere: must not count
        EXPECT_EQ(check_destination(c.path), c.result);
        EXPECT_EQ((char)('A' + dos_get_drive()), c.drive);
        EXPECT_EQ(sim_current_dir('C'), c.c_dir);
        EXPECT_EQ(sim_current_dir('D'), c.d_dir);
        EXPECT_EQ(single_drive_byte(), c.single_byte);
        EXPECT_EQ(g_crit_error, 0);
        EXPECT_EQ(sim_crit_prompts(), 0u);
    }
}

// A failed attribute query on another drive leaves that drive current, so
// a text without a drive letter typed next is taken there.
TEST(UiDialog, CheckDestinationRelativeAfterMissingOnOtherDrive) {
    drives_ready();
    EXPECT_EQ(check_destination("C:\\NONE"), DEST_NOT_FOUND);
    EXPECT_EQ(check_destination("\\X"), DEST_OK);
    EXPECT_EQ(dos_get_drive(), 2);
    EXPECT_EQ(sim_current_dir('C'), "X");
}

// An existing directory that cannot be entered (here: the path would grow
// past what DOS keeps) counts as not found, with the previous drive current.
TEST(UiDialog, CheckDestinationDirectoryThatCannotBeEntered) {
    drives_ready();
    std::string dir = "C:";
    for (int i = 0; i < 7; i++) {
        dir += "\\DIRNAME" + std::to_string(i);
        ASSERT_EQ(dos_mkdir(dir.c_str()), 0);
    }
    ASSERT_EQ(dos_chdir(dir.c_str()), 0);
    ASSERT_TRUE(std::filesystem::create_directory(sim_host_path("C:LONGNAME")));
    EXPECT_EQ(dos_get_attr("C:LONGNAME"), ATTR_DIRECTORY);
    EXPECT_EQ(check_destination("C:LONGNAME"), DEST_NOT_FOUND);
    EXPECT_EQ(dos_get_drive(), 3);
    EXPECT_EQ(sim_current_dir('C'), dir.substr(3));
}

// ---- the yes/no question -----------------------------------------------------------

TEST(UiDialog, YesNoKeysByLanguage) {
    struct Case { Language language; std::vector<uint16_t> keys; bool answer; size_t reads; };
    const Case cases[] = {
        {LANG_ENGLISH, {KEY_WORD_Y}, true, 1},
        {LANG_ENGLISH, {KEY_WORD_SHIFT_Y}, true, 1},
        {LANG_ENGLISH, {KEY_WORD_N}, false, 1},
        {LANG_ENGLISH,
         {KEY_WORD_ENTER, KEY_WORD_ESC, KEY_WORD_F1, KEY_WORD_ALT_Y, KEY_WORD_O, KEY_WORD_SHIFT_N},
         false, 6},
        {LANG_FRENCH, {KEY_WORD_Y, KEY_WORD_O}, true, 2},
        {LANG_FRENCH, {KEY_WORD_SHIFT_O}, true, 1},
        {LANG_GERMAN, {KEY_WORD_Y, KEY_WORD_J}, true, 2},
        {LANG_GERMAN, {KEY_WORD_SHIFT_J}, true, 1},
        {LANG_ITALIAN, {KEY_WORD_S}, true, 1},
        {LANG_SPANISH, {KEY_WORD_SHIFT_S}, true, 1},
        {LANG_SPANISH, {KEY_WORD_SHIFT_N}, false, 1},
        {LANG_NONE, {KEY_WORD_Y}, true, 1},
        {LANG_NONE, {KEY_WORD_N}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language << ", " << c.keys.size()
                                        << " keys");
        fresh_pc();
        g_language = c.language;
        for (uint16_t key : c.keys) sim_push_key(key);
        bool answer = !c.answer;   // the wrong one until the call returns
        EXPECT_EQ(sim_run([&] { answer = ask_yes_no(); }), -1);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(sim_key_reads(), c.reads);
    }
}

// ---- the dialog ----------------------------------------------------------------------

// BIOS words for typed text: the scan code does not matter to the dialog.
void type(const std::string& text) {
    for (char ch : text) sim_push_key(typed_key(ch));
}

const int DIALOG_X = DIALOG_RECT.x, DIALOG_Y = DIALOG_RECT.y, DIALOG_W = DIALOG_RECT.width;
const int FIELD_SCREEN_COL = DIALOG_X + 3, FIELD_SCREEN_ROW = DIALOG_Y + 2;
const SimCursor START_CURSOR = {24, 5, 6, 7};

std::string field() { return grid::text(FIELD_SCREEN_COL, FIELD_SCREEN_ROW, 64, 1)[0]; }
std::string padded(const std::string& s, size_t n) { return s + std::string(n - s.size(), ' '); }
std::string box_row(const WindowRect& box) {
    return grid::text(box.x + 1, box.y + BOX_TEXT_ROW, BOX_TEXT_MAX, 1)[0];
}
std::string error_row() { return box_row(ERROR_BOX_RECT); }
std::string status_row() { return box_row(STATUS_BOX_RECT); }
std::string centred60(const std::string& s) {
    std::string row(BOX_TEXT_MAX, ' ');
    row.replace((BOX_WIDTH - s.size()) / 2 - 1, s.size(), s);
    return row;
}
bool shown(int16_t handle) { return g_windows[handle].flags & WF_SHOWN; }

struct DialogRun {
    int status;        // -1: returned; SIM_OUT_OF_KEYS: waiting for a key
    int16_t result;
};

// The screen as the installation sequence leaves it: windows made, a pattern
// behind, the cursor somewhere of its own.
void dialog_ready(Language language = LANG_ENGLISH) {
    drives_ready();
    sim_set_current_drive('C');
    g_language = language;
    create_installer_windows();
    grid::paint_pattern();
    sim_set_cursor(START_CURSOR);
}

DialogRun run_dialog() {
    DialogRun run{0, -99};
    run.status = sim_run([&] { run.result = ask_destination(); });
    return run;
}

void expect_cursor(const SimCursor& expected) {
    SimCursor c = sim_cursor();
    EXPECT_EQ(c.row, expected.row);
    EXPECT_EQ(c.column, expected.column);
    EXPECT_EQ(c.start_line, expected.start_line);
    EXPECT_EQ(c.end_line, expected.end_line);
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; i++) out += s;
    return out;
}

// Waiting for the first key: caption, field with the current directory,
// the cursor visible on the field's first cell.
TEST(UiDialog, DialogLayout) {
    dialog_ready();
    EXPECT_EQ(run_dialog().status, SIM_OUT_OF_KEYS);
    const std::string caption = " Where do you want to extract these files ? ";
    const std::string blank = "│" + std::string(69, ' ') + "│";
    EXPECT_TRUE(grid::Matches(grid::text(DIALOG_X, DIALOG_Y, DIALOG_W, 5),
                              {"┌" + repeat("─", 12) + caption + repeat("─", 13) + "┐", blank,
                               "│ [" + padded("C:\\WORK", 64) + "]  │", blank,
                               "└" + repeat("─", 69) + "┘"}));
    std::vector<std::string> attrs = grid::attrs(DIALOG_X, DIALOG_Y, DIALOG_W, 5);
    EXPECT_EQ(attrs[0].substr(0, 3 * 13), repeat("17 ", 13));
    EXPECT_EQ(attrs[0].substr(3 * 13, 3 * 44), repeat("1E ", 44));
    EXPECT_EQ(attrs[2].substr(0, 3 * 2), "17 1F ");
    EXPECT_EQ(attrs[2].substr(3 * 2, 3 * 66), repeat("0F ", 66));
    EXPECT_EQ(attrs[2].substr(3 * 68), "1F 1F 17");
    expect_cursor({FIELD_SCREEN_ROW, FIELD_SCREEN_COL, 6, 7});
}

TEST(UiDialog, CaptionInEveryLanguage) {
    for (Language language : {LANG_ENGLISH, LANG_FRENCH, LANG_GERMAN, LANG_ITALIAN, LANG_SPANISH}) {
        SCOPED_TRACE(testing::Message() << "language " << language);
        dialog_ready(language);
        EXPECT_EQ(run_dialog().status, SIM_OUT_OF_KEYS);
        std::string caption = message_text(MSG_WHERE, Language(language));
        std::string top = sim_row_text(DIALOG_Y).substr(DIALOG_X, DIALOG_W);
        EXPECT_EQ(top.substr((DIALOG_W - caption.size()) / 2, caption.size()), caption);
    }
}

// The field starts with the current directory when its full form fits in
// 64 characters, else empty.
TEST(UiDialog, InitialFieldText) {
    struct Case { const char* last_name; bool fits; };
    const Case cases[] = {{"LASTDIR", true}, {"LASTDIRS", false}};   // 61, 62 after "C:\"
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last_name);
        dialog_ready();
        std::string dir = "C:";
        for (int i = 0; i < 6; i++) {
            dir += "\\DIRNAME" + std::to_string(i);
            ASSERT_EQ(dos_mkdir(dir.c_str()), 0);
        }
        dir += std::string("\\") + c.last_name;
        ASSERT_EQ(dos_mkdir(dir.c_str()), 0);
        ASSERT_EQ(dos_chdir(dir.c_str()), 0);
        EXPECT_EQ(run_dialog().status, SIM_OUT_OF_KEYS);
        EXPECT_EQ(field(), padded(c.fits ? dir : "", 64));
    }
}

// Each flow is run until the dialog returns or waits for a key that is not
// there; then the screen tells where it stands.
TEST(UiDialog, Flows) {
    enum Stop { RETURNED_1, RETURNED_0, IN_ERROR_BOX, IN_QUESTION, IN_FIELD };
    struct Case {
        const char* name;
        Language language;
        std::vector<std::string> keys;   // "\r" Enter, "\x1b" Esc, text typed
        Stop stop;
        std::string message;             // error box or question text, by stop
        std::string field;               // the field's text when IN_FIELD
        char drive;                      // current drive at the end
        const char* dir;                 // and its current directory
        const char* made;                // a directory that must exist after, or null
    };
    const std::string not_a_dir_es = "nombre indicado corresponde a un archivo, no a un directorio";
    const Case cases[] = {
        {"bad disk", LANG_ENGLISH, {"Q:\\X\r"}, IN_ERROR_BOX, "Bad disk", "", 'C', "WORK", nullptr},
        {"bad disk, back in the field", LANG_ENGLISH, {"Q:\\X\r", "k"}, IN_FIELD, "", "Q:\\X",
         'C', "WORK", nullptr},
        {"not a directory", LANG_ENGLISH, {"C:\\F.TXT\r"}, IN_ERROR_BOX,
         "That's a file, not a directory", "", 'C', "WORK", nullptr},
        {"Spanish not a directory", LANG_SPANISH, {"C:\\F.TXT\r"}, IN_ERROR_BOX, not_a_dir_es, "",
         'C', "WORK", nullptr},
        {"not-ready diskette", LANG_ENGLISH, {"A:\\\r"}, IN_ERROR_BOX, "Bad directory", "", 'A', "",
         nullptr},
        {"question", LANG_ENGLISH, {"C:\\NEW\r"}, IN_QUESTION,
         "Directory not found. Create Y/n ?", "", 'C', "WORK", nullptr},
        {"question ignores other keys", LANG_ENGLISH, {"C:\\NEW\r", "\r\x1bo"}, IN_QUESTION,
         "Directory not found. Create Y/n ?", "", 'C', "WORK", nullptr},
        {"create: yes", LANG_ENGLISH, {"c:\\new\r", "y"}, RETURNED_1, "", "", 'C', "NEW", "C:\\NEW"},
        {"create: no", LANG_ENGLISH, {"C:\\NEW\r", "n"}, IN_FIELD, "", "C:\\NEW", 'C', "WORK", nullptr},
        {"create: mkdir fails", LANG_ENGLISH, {"C:\\NO\\SUB\r", "Y"}, IN_ERROR_BOX,
         "Couldn't create directory", "", 'C', "WORK", nullptr},
        {"empty field", LANG_ENGLISH, {" \r", "y"}, IN_ERROR_BOX, "Couldn't create directory", "",
         'C', "WORK", nullptr},
        {"existing directory", LANG_ENGLISH, {"C:\\X\r"}, RETURNED_1, "", "", 'C', "X", nullptr},
        {"create, typed with a trailing backslash", LANG_ENGLISH, {"C:\\NEW\\\r", "y"}, RETURNED_1,
         "", "", 'C', "NEW", "C:\\NEW"},
        {"the root of C:", LANG_ENGLISH, {"C:\\\r"}, RETURNED_1, "", "", 'C', "", nullptr},
        {"other drive", LANG_ENGLISH, {"D:\\DATA\r"}, RETURNED_1, "", "", 'D', "DATA", nullptr},
        {"Ctrl-C and Tab leave the field as it is", LANG_ENGLISH, {"\x03\t"}, IN_FIELD, "", "C:\\WORK",
         'C', "WORK", nullptr},
        {"Ctrl-C, then Enter: the directory offered", LANG_ENGLISH, {"\x03\r"}, RETURNED_1, "", "", 'C',
         "WORK", nullptr},
        {"esc", LANG_ENGLISH, {"\x1b"}, RETURNED_0, "", "", 'C', "WORK", nullptr},
        {"esc after a failure", LANG_ENGLISH, {"Q:\\X\r", "k", "\x1b"}, RETURNED_0, "", "", 'C', "WORK",
         nullptr},
        {"no texts: question hidden", LANG_NONE, {"C:\\NEW\r"}, IN_QUESTION, "", "", 'C', "WORK",
         nullptr},
        {"no texts: Y answers", LANG_NONE, {"C:\\NEW\r", "Y"}, RETURNED_1, "", "", 'C', "NEW",
         "C:\\NEW"},
        {"no texts: N answers", LANG_NONE, {"C:\\NEW\r", "N"}, IN_FIELD, "", "C:\\NEW", 'C', "WORK",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog_ready(c.language);
        grid::Screen before = grid::snapshot();
        for (const std::string& k : c.keys) type(k);
        DialogRun run = run_dialog();
        EXPECT_EQ(sim_keys_waiting(), 0u);
        bool returned = c.stop == RETURNED_0 || c.stop == RETURNED_1;
        EXPECT_EQ(run.status, returned ? -1 : SIM_OUT_OF_KEYS);
        EXPECT_EQ((char)('A' + dos_get_drive()), c.drive);
        EXPECT_EQ(sim_current_dir(c.drive), c.dir);
        if (c.made) {
            EXPECT_TRUE(std::filesystem::is_directory(sim_host_path(c.made)));
        } else {
            EXPECT_FALSE(std::filesystem::exists(sim_host_path("C:\\NEW")));
        }
        EXPECT_EQ(shown(g_error_win), c.stop == IN_ERROR_BOX);
        bool status_shown = c.stop == IN_QUESTION && c.language != LANG_NONE;
        EXPECT_EQ(shown(g_status_win), status_shown);
        switch (c.stop) {
        case RETURNED_1:
            // Closed: the screen is as it was, the cursor too, and the
            // destination is current.
            EXPECT_EQ(run.result, 1);
            EXPECT_TRUE(grid::SameScreen(grid::snapshot(), before));
            expect_cursor(START_CURSOR);
            break;
        case RETURNED_0:
            // Left on screen, the cursor as it was.
            EXPECT_EQ(run.result, 0);
            EXPECT_EQ(sim_row_text(DIALOG_Y + 4).substr(DIALOG_X, 1), "\xC0");
            expect_cursor(START_CURSOR);
            break;
        case IN_ERROR_BOX:
            EXPECT_EQ(error_row(), centred60(c.message));
            EXPECT_EQ(sim_cursor().start_line, CURSOR_HIDDEN);
            break;
        case IN_QUESTION:
            if (status_shown) {
                EXPECT_EQ(status_row(), centred60(c.message));
            }
            EXPECT_EQ(sim_cursor().start_line, CURSOR_HIDDEN);
            break;
        case IN_FIELD:
            EXPECT_EQ(field(), padded(c.field, 64));
            expect_cursor({FIELD_SCREEN_ROW, FIELD_SCREEN_COL, 6, 7});
            break;
        }
    }
}

// Without its window the dialog gives up at once, as after Esc.
TEST(UiDialog, UnusableWindowIsLikeEsc) {
    dialog_ready();
    heap_set_limit(1);
    type("C:\\X\r");
    DialogRun run = run_dialog();
    EXPECT_EQ(run.status, -1);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(sim_key_reads(), 0u);
    expect_cursor(START_CURSOR);
}

}  // namespace
