// The line editor on the simulated PC: key scripts with the buffer, result,
// cursor and field they leave; argument checks; callbacks and the cursor
// around them; get_key's mapping of BIOS words.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>
#include "tests/host/grid.h"
#include "platform/sim/sim.h"
#include "windows/line_editor.h"
#include "windows/window.h"
#include "tests/host/fresh_pc.h"

namespace {

// The field: 8 cells at window column 2, row 1 of a window at 10, 5, so
// screen columns 12 to 19 of row 6, drawn in 0Fh over the window's 1Fh.
const int16_t WIN_X = 10, WIN_Y = 5, FIELD_COL = 2, FIELD_ROW = 1, FIELD_LEN = 8;
const int SCREEN_COL = WIN_X + FIELD_COL, SCREEN_ROW = WIN_Y + FIELD_ROW;
const SimCursor ENTRY_CURSOR = {20, 3, 2, 9};   // insert shape: 4, 9


// The cursor is set last, after the window calls, so each test starts with it at row 20, column 3,
// well away from the field. Checks here are EXPECT because gtest's ASSERT macros cannot be used in
// a function that returns a value.
int16_t make_field_window() {
    int16_t h = win_create(20, 3, WIN_X, WIN_Y, 1, 0, ' ', 15, 1, 15, 1);
    EXPECT_GE(h, 0);
    EXPECT_EQ(win_show(h), 0);
    win_printf(h, FIELD_COL, FIELD_ROW, 0x0F, "%8s", "");
    sim_set_cursor(ENTRY_CURSOR);
    return h;
}

// Reads the simulated screen, not the caller's buffer or the window's cells, so control codes come
// back as the glyphs they show: code 0Dh reads as ♪.
std::string field_text() { return grid::text(SCREEN_COL, SCREEN_ROW, FIELD_LEN, 1)[0]; }

// ---- scripted key source --------------------------------------------------------
// Tokens: a character stands for itself; <Name> for a table key; <#hhhh>
// for any code read_key may return.
std::vector<uint16_t> parse_script(const std::string& s) {
    static const struct { const char* name; uint16_t code; } names[] = {
        {"Bksp", KEY_BACKSPACE}, {"Enter", KEY_ENTER}, {"Esc", KEY_ESC}, {"F1", KEY_F1},
        {"F2", 0x3C00}, {"Home", KEY_HOME}, {"Left", KEY_LEFT}, {"Right", KEY_RIGHT},
        {"End", KEY_END}, {"Ins", KEY_INS}, {"Del", KEY_DEL}};
    std::vector<uint16_t> keys;
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] != '<') {
            // The cast keeps characters above 7Fh from being sign-extended into codes with a high
            // byte.
            keys.push_back((uint8_t)s[i]);
            continue;
        }
        // A literal '<' cannot be written as itself, since it opens a token that needs its closing
        // '>'; <#003C> gives that code.
        size_t close = s.find('>', i);
        std::string name = s.substr(i + 1, close - i - 1);
        // Leaves i on the '>', so the loop's own increment moves to the character after the token.
        i = close;
        if (name[0] == '#') {
            // The digits are hexadecimal and may carry a scan code or bit 15: <#1E61> pushes 1E61h
            // whole.
            keys.push_back((uint16_t)std::stoul(name.substr(1), nullptr, 16));
            continue;
        }
        bool found = false;
        for (const auto& n : names)
            if (name == n.name) {
                keys.push_back(n.code);
                found = true;
            }
        // A misspelt name adds no key but fails the running test, so a typing error in a script
        // cannot pass unnoticed.
        EXPECT_TRUE(found) << "unknown key <" << name << ">";
    }
    return keys;
}

// The state of one scripted run: the keys still to hand out, plus what the key source and the
// callbacks observe for the test to check afterwards.
struct Script {
    std::vector<uint16_t> keys;
    size_t next = 0;
    // Set when the editor asks for more keys than the script holds, which means that it did not
    // end where the test expected.
    bool overrun = false;
    // The cursor and the field just before the last key is read.
    SimCursor before_last{};
    std::string field_before_last;
    std::vector<int> notices;
    int16_t stop_on_notice = 0;   // on_notify answers this
    int helps = 0;
};
// Global because the key source and the callbacks receive at most a code and have no other way to
// reach the running test's state.
Script g_script;

void start_script(const std::string& text) {
    // Clears the counters, the notices and stop_on_notice as well, so a test that changes any of
    // these must do so after this call.
    g_script = Script();
    g_script.keys = parse_script(text);
}

int16_t scripted_key(int16_t) {
    Script& s = g_script;
    if (s.next >= s.keys.size()) {
        s.overrun = true;
        // Esc ends the edit, so a script that is too short gives a failed check instead of an
        // endless loop.
        return KEY_ESC;
    }
    // Samples the screen while the editor is waiting for the final key. That is the last moment to
    // see the editing cursor, because the call restores the entry cursor on its way out. If the
    // editor stops early, before_last keeps its initial value.
    if (s.next + 1 == s.keys.size()) {
        s.before_last = sim_cursor();
        s.field_before_last = field_text();
    }
    // Codes with bit 15 set turn negative here: 8000h reaches the editor as the lowest 16-bit
    // value.
    return (int16_t)s.keys[s.next++];
}

int16_t record_notice(int16_t code) {
    // The notice is recorded before answering, so the one that stops the edit is in the list too.
    // An answer of 0 lets editing go on.
    g_script.notices.push_back(code);
    return g_script.stop_on_notice;
}

// A callback that moves and reshapes the cursor, as one that opens a
// window would.
void help_moves_cursor() {
    g_script.helps++;
    sim_set_cursor({0, 0, 0x20, 0x20});
}

std::string every_char() {
    std::string s;
    // Starts at 1 because the set is passed as a C string, which a zero byte would end at once.
    for (int i = 1; i < 256; i++) s += (char)i;
    return s;
}

// Holds no space, and that changes more than typing: with this set, Right stops at the end of the
// text instead of walking on over the blanks.
const char* const UPPER = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// ---- key scripts ---------------------------------------------------------------

TEST(UiEditor, KeyScripts) {
    const std::string all = every_char();
    // Each row is a whole call. Enter gives 1 and trims trailing spaces from the buffer; Esc gives
    // 0 and leaves it padded to the 8 cells. Notices are the refused keys in order: -2 for no room
    // or no movement, -1 for F1 without a help callback, -3 for the stop codes, otherwise the code
    // itself as typed.
    struct Case {
        const char* name;
        const char* initial;
        const char* allowed;   // null: every character
        uint16_t uppercase;
        const char* keys;
        int16_t result;
        const char* buffer;
        int cursor_col;          // screen column before the last key
        uint8_t cursor_start;    // shape start line before the last key
        const char* field;       // the field on screen at the end
        std::vector<int> notices;
    };
    // In "full overtype field", a to h fill columns 12 to 19 and leave the cursor at 20, one past
    // the field; i and Right are then refused with -2 each. In "insert into full field", x pushes
    // the text right and H drops off, giving xABCDEFG. In "uppercase stored", a becomes A and is
    // allowed, while d is refused and reported in lower case. With uppercase on, 1C0Dh acts as
    // Enter; with it off, the same code is typed as character 0Dh.
    const Case cases[] = {
        {"enter keeps the text", "abc", nullptr, 0, "<Enter>", 1, "abc", 12, 2, "abc     ", {}},
        {"long text cut", "ABCDEFGHIJ", nullptr, 0, "<Esc>", 0, "ABCDEFGH", 12, 2, "ABCDEFGH", {}},
        {"esc keeps padding", "AB", nullptr, 0, "<Esc>", 0, "AB      ", 12, 2, "AB      ", {}},
        {"first char replaces", "OLD", nullptr, 0, "x<Enter>", 1, "x", 13, 2, "x       ", {}},
        {"first Home keeps", "OLD", nullptr, 0, "<Home>x<Enter>", 1, "xLD", 13, 2, "xLD     ", {}},
        {"first End keeps", "OLD", nullptr, 0, "<End>x<Enter>", 1, "OLDx", 16, 2, "OLDx    ", {}},
        {"first Right keeps", "OLD", nullptr, 0, "<Right>x<Enter>", 1, "OxD", 14, 2, "OxD     ", {}},
        {"refused first key keeps", "OLD", UPPER, 0, "1X<Enter>", 1, "XLD", 13, 2, "XLD     ",
         {'1'}},
        {"spaces trim to empty", "", nullptr, 0, "<Enter>", 1, "", 12, 2, "        ", {}},
        {"full overtype field", "", nullptr, 0, "abcdefghi<Right><Enter>", 1, "abcdefgh", 20, 2,
         "abcdefgh", {-2, -2}},
        {"esc after typing pads", "AB", nullptr, 0, "x<Esc>", 0, "x       ", 13, 2, "x       ", {}},
        {"insert into full field", "ABCDEFGH", nullptr, 0, "<Home><Ins>x<Enter>", 1, "xABCDEFG",
         13, 4, "xABCDEFG", {}},
        {"insert in the middle", "ABC", nullptr, 0, "<Right><Ins>x<Enter>", 1, "AxBC", 14, 4,
         "AxBC    ", {}},
        {"insert at the last cell", "ABCDEFGH", nullptr, 0, "<End><Left><Ins>x<Enter>", 1,
         "ABCDEFGx", 20, 4, "ABCDEFGx", {}},
        {"ins twice is overtype", "ABC", nullptr, 0, "<Ins><Ins><Right>x<Enter>", 1, "AxC", 14, 2,
         "AxC     ", {}},
        {"edge refusals at 0", "AB", nullptr, 0, "<Bksp><Left><Home><Enter>", 1, "AB", 12, 2,
         "AB      ", {-2, -2}},
        {"backspace at the end", "ABCD", nullptr, 0, "<End><Bksp><Enter>", 1, "ABC", 15, 2,
         "ABC     ", {}},
        {"backspace mid-text", "ABCD", nullptr, 0, "<Right><Right><Bksp><Enter>", 1, "ACD", 13, 2,
         "ACD     ", {}},
        {"del shifts left", "ABCD", nullptr, 0, "<Right><Del><Enter>", 1, "ACD", 13, 2, "ACD     ",
         {}},
        {"del in a full field", "ABCDEFGH", nullptr, 0, "<Home><Del><Enter>", 1, "BCDEFGH", 12, 2,
         "BCDEFGH ", {}},
        {"del past the end", "ABCDEFGH", nullptr, 0, "<End><Del><Enter>", 1, "ABCDEFGH", 20, 2,
         "ABCDEFGH", {}},
        {"end on spaces", "", nullptr, 0, "<End><Enter>", 1, "", 12, 2, "        ", {}},
        {"no space: right stops", "AB", UPPER, 0, "<Right><Right><Right> <Enter>", 1, "AB", 14, 2,
         "AB      ", {-2, ' '}},
        {"spaces allowed: right", "AB", nullptr, 0, "<Right><Right><Right>x<Enter>", 1, "AB x", 16,
         2, "AB x    ", {}},
        {"uppercase stored", "", "ABC", 1, "ad<Enter>", 1, "A", 13, 2, "A       ", {'d'}},
        {"no uppercase", "", nullptr, 0, "ab<Enter>", 1, "ab", 14, 2, "ab      ", {}},
        {"F2 and F1 refused", "", nullptr, 0, "<F2><F1><Enter>", 1, "", 12, 2, "        ",
         {0x3C00, -1}},
        {"stop codes refused", "A", nullptr, 0, "<#8000><#8003><Enter>", 1, "A", 12, 2,
         "A       ", {-3, -3}},
        {"bit 15 is a character", "", nullptr, 1, "<#8061><Enter>", 1, "a", 13, 2, "a       ", {}},
        {"code 0 refused", "", nullptr, 0, "<#0000><Enter>", 1, "", 12, 2, "        ", {0}},
        {"scan code folded away", "", nullptr, 1, "<#1E61><#1C0D>", 1, "A", 13, 2, "A       ", {}},
        {"scan code kept", "", nullptr, 0, "<#1C0D><Esc>", 0, "\r       ", 13, 2, "♪       ",
         {}},
        {"control chars typed", "", nullptr, 0, "<#0001><#00FF><Enter>", 1, "\x01\xFF", 14, 2,
         "☺\u00A0      ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_pc();
        int16_t h = make_field_window();
        char buffer[32];
        // The '#' filling exposes a missing terminator: text padded to 8 cells without a zero
        // after it would compare with '#' characters on its end.
        memset(buffer, '#', sizeof buffer);
        strcpy(buffer, c.initial);
        start_script(c.keys);
        // The help callback is null for every row, which is why F1 shows up among the notices.
        int16_t result = win_edit_line(h, buffer, FIELD_LEN, FIELD_COL, FIELD_ROW,
                                       c.allowed ? c.allowed : all.c_str(), c.uppercase, nullptr,
                                       scripted_key, record_notice);
        EXPECT_FALSE(g_script.overrun);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(std::string(buffer), c.buffer);
        EXPECT_EQ(g_script.before_last.column, c.cursor_col);
        EXPECT_EQ(g_script.before_last.row, SCREEN_ROW);
        EXPECT_EQ(g_script.before_last.start_line, c.cursor_start);
        EXPECT_EQ(g_script.before_last.end_line, 9);
        EXPECT_EQ(field_text(), c.field);
        EXPECT_EQ(g_script.notices, c.notices);
        // The entry cursor is back; the screen keeps its attributes; the
        // window's own image is untouched.
        SimCursor after = sim_cursor();
        EXPECT_EQ(after.row, ENTRY_CURSOR.row);
        EXPECT_EQ(after.column, ENTRY_CURSOR.column);
        EXPECT_EQ(after.start_line, ENTRY_CURSOR.start_line);
        EXPECT_EQ(after.end_line, ENTRY_CURSOR.end_line);
        // One cell more is read on each side of the field, so drawing beyond either edge would
        // show as a changed 1Fh.
        EXPECT_EQ(grid::attrs(SCREEN_COL - 1, SCREEN_ROW, FIELD_LEN + 2, 1)[0],
                  "1F 0F 0F 0F 0F 0F 0F 0F 0F 1F");
        // The window is 20 cells wide, so cells 20 to 39 are its row 1. i % 19 is 0 only for i = 0
        // and i = 19, the two border cells; the rest must still be blank, since the typed text
        // goes to the screen alone. The mask drops the attribute byte.
        for (int i = 0; i < 20; i++) EXPECT_EQ(g_windows[h].cells[20 + i] & 0xFF, i % 19 ? ' ' : 0xB3);
    }
}

// Only the very first key of a call replaces the text, however many keys
// come before a character (here more than a 16-bit count holds).
TEST(UiEditor, OnlyTheFirstKeyReplacesTheText) {
    fresh_pc();
    int16_t h = make_field_window();
    char buffer[16] = "AB";
    start_script("x<Enter>");
    // 65536 keys would bring a 16-bit key count back to 0. The x would then pass for the first key
    // and leave "x", where overtyping only the A leaves "xB".
    g_script.keys.insert(g_script.keys.begin(), 65536, KEY_HOME);
    EXPECT_EQ(win_edit_line(h, buffer, FIELD_LEN, FIELD_COL, FIELD_ROW, "x", 0, nullptr,
                            scripted_key, record_notice),
              1);
    EXPECT_FALSE(g_script.overrun);
    EXPECT_STREQ(buffer, "xB");
    EXPECT_EQ(field_text(), "xB      ");
}

// ---- arguments ------------------------------------------------------------------

TEST(UiEditor, RefusesBadArgumentsBeforeTouchingAnything) {
    struct Case { const char* name; int16_t handle; bool hide; int16_t length; int16_t result; };
    // The rows with two faults fix the order of the checks: a free slot with length 0 gives -2 and
    // a hidden window with length 0 gives -1, so the handle is tested first, then visibility, then
    // the length.
    const Case cases[] = {
        {"negative handle", -1, false, 8, -2}, {"handle 50", 50, false, 8, -2},
        {"free slot", 1, false, 8, -2},        {"free slot, length 0", 1, false, 0, -2},
        {"hidden", 0, true, 8, -1},            {"hidden, length 0", 0, true, 0, -1},
        {"length 0", 0, false, 0, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_pc();
        int16_t h = make_field_window();
        // The table names handles by number: 0 must be the field window and 1 a free slot.
        ASSERT_EQ(h, 0);
        if (c.hide) win_hide(h);
        // Taken after the hiding, so the comparison covers only what the edit call does.
        grid::Screen before = grid::snapshot();
        // Longer than the field on purpose: an accepted call would cut it to 8 characters, so an
        // unchanged buffer shows that the refusal came first.
        char buffer[16] = "TOO LONG TEXT";
        start_script("x<Enter>");
        EXPECT_EQ(win_edit_line(c.handle, buffer, c.length, FIELD_COL, FIELD_ROW, "x", 0, nullptr,
                                scripted_key, record_notice),
                  c.result);
        EXPECT_STREQ(buffer, "TOO LONG TEXT");
        EXPECT_EQ(g_script.next, 0u);
        EXPECT_TRUE(grid::SameScreen(grid::snapshot(), before));
        EXPECT_EQ(sim_cursor().column, ENTRY_CURSOR.column);
    }
}

// ---- callbacks and the cursor around them ------------------------------------------

// A nonzero answer ends the call with -5, the text padded and the cursor as
// it was before the call, also from insert mode.
TEST(UiEditor, NotifyStopsEditing) {
    fresh_pc();
    int16_t h = make_field_window();
    char buffer[16] = "AB";
    // Ins as the first key keeps AB, x makes it xAB with the cursor on the second cell, and the
    // first Left returns to the first cell. The second Left is refused with -2 and ends the call,
    // leaving the third Left and Enter unread.
    start_script("<Ins>x<Left><Left><Left><Enter>");
    g_script.stop_on_notice = 1;
    EXPECT_EQ(win_edit_line(h, buffer, FIELD_LEN, FIELD_COL, FIELD_ROW, "x", 0, nullptr,
                            scripted_key, record_notice),
              -5);
    EXPECT_STREQ(buffer, "xAB     ");
    EXPECT_EQ(g_script.notices, std::vector<int>({-2}));
    EXPECT_EQ(g_script.next, 4u);   // nothing read after the refusal
    SimCursor after = sim_cursor();
    EXPECT_EQ(after.row, ENTRY_CURSOR.row);
    EXPECT_EQ(after.column, ENTRY_CURSOR.column);
    EXPECT_EQ(after.start_line, ENTRY_CURSOR.start_line);
}

// A callback may move and hide the cursor; the editor puts it back on the
// field with the shape of the current mode.
TEST(UiEditor, CursorComesBackAfterCallbacks) {
    struct Case { const char* name; const char* keys; uint8_t start; int helps; };
    const Case cases[] = {
        {"help", "x<F1><Enter>", 2, 1},
        {"help in insert mode", "<Ins>x<F1><Enter>", 4, 1},
        {"notice", "x<F2><Enter>", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_pc();
        int16_t h = make_field_window();
        char buffer[16] = "";
        start_script(c.keys);
        // Moves the cursor as the help callback does, then answers 0 through record_notice, so the
        // edit carries on to Enter.
        auto notice_moves_cursor = [](int16_t code) -> int16_t {
            sim_set_cursor({0, 0, 0x20, 0x20});
            return record_notice(code);
        };
        EXPECT_EQ(win_edit_line(h, buffer, FIELD_LEN, FIELD_COL, FIELD_ROW, "x", 0,
                                help_moves_cursor, scripted_key, notice_moves_cursor),
                  1);
        EXPECT_EQ(g_script.helps, c.helps);
        // Sampled when Enter is requested, after the callback has put the cursor at 0, 0. Being
        // one cell into the field again, just past the x, shows that the editor restored it before
        // reading on.
        EXPECT_EQ(g_script.before_last.column, SCREEN_COL + 1);
        EXPECT_EQ(g_script.before_last.row, SCREEN_ROW);
        EXPECT_EQ(g_script.before_last.start_line, c.start);
        EXPECT_EQ(g_script.before_last.end_line, 9);
    }
}

// ---- keys from the BIOS -------------------------------------------------------------

TEST(UiEditor, GetKeyMapsBiosWords) {
    struct Case { uint16_t bios; int16_t key; };
    // A nonzero low byte is returned alone, without its scan code: 1E61h gives 61h, and 00E0h
    // gives a positive E0h. With a zero low byte the whole word is kept, so 8500h comes back as a
    // negative number.
    const Case cases[] = {
        {0x1E61, 0x61},  {0x1C0D, 0x0D},  {0xE00D, 0x0D},  {0x011B, 0x1B},  {0x0E08, 0x08},
        {0x4B00, 0x4B00}, {0x3B00, 0x3B00}, {0x8500, (int16_t)0x8500}, {0x00E0, 0xE0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "BIOS word " << c.bios);
        fresh_pc();
        sim_push_key(c.bios);
        EXPECT_EQ(get_key(), c.key);
    }
}

// Without a key source the editor reads the BIOS keyboard.
TEST(UiEditor, ReadsTheKeyboardWithoutKeySource) {
    fresh_pc();
    int16_t h = make_field_window();
    // The words are a, Left, b and Enter. A is stored first, Left goes back onto it and B
    // overwrites it, so the result is "B" after four reads. No key is refused, so the null notice
    // callback is not needed.
    for (uint16_t key : {0x1E61, 0x4B00, 0x3062, 0x1C0D}) sim_push_key(key);
    char buffer[16] = "";
    EXPECT_EQ(win_edit_line(h, buffer, FIELD_LEN, FIELD_COL, FIELD_ROW, "AB", 1, nullptr, nullptr,
                            nullptr),
              1);
    EXPECT_STREQ(buffer, "B");
    EXPECT_EQ(sim_key_reads(), 4u);
}

}  // namespace
