// The destination dialog, its check of the chosen directory and the
// yes/no question.
#include "driver/dialog.h"
#include "driver/boxes.h"
#include "driver/messages.h"
#include "driver/layout.h"
#include "driver/paths.h"
#include "driver/screens.h"
#include "driver/switches.h"
#include "driver/traps.h"
#include "windows/line_editor.h"
#include "windows/window.h"
#include "platform/bios.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/rt/heap.h"
#include "platform/rt/mem.h"
#include "platform/rt/str.h"
#include "platform/timer.h"

namespace {
// The dialog's texts (window columns and rows, frame included); its
// window is DIALOG_RECT in driver/layout.h.
const uint8_t CAPTION_ATTR = 0x1E;   // yellow on blue
const uint8_t FIELD_ATTR = 0x0F;     // white on black
const int16_t FIELD_ROW = 2;
const int16_t FIELD_BRACKET_COL = 2;
const int16_t FIELD_COL = 3;

// Equipment word: bits 6-7 hold the number of diskette drives less one.
const uint16_t EQUIP_DISKETTES_MASK = 0xC0;

// Every character from the space to 255: a control code (Ctrl-C, Tab,
// Ctrl-anything) is no part of a path, and typed as the first key it
// would blank the field.
const uint16_t EVERY_CHAR_BYTES = 256;
const uint8_t FIRST_PATH_CHAR = 0x20;
void fill_every_char(char* set) {
    int16_t n = 0;
    for (int16_t ch = FIRST_PATH_CHAR; ch <= 0xFF; ch++) set[n++] = (char)ch;
    set[n] = 0;
}

// The destination to start from into text (3 + DEST_BUFFER bytes): /D's
// path when given, else the current directory in full form ("C:\GAMES"),
// or "" when that would not fit the field.
void first_destination(char* text) {
    if (g_switches.destination[0]) rt_strcpy(text, g_switches.destination);
    else if (current_dir_path(text) != 0 || rt_strlen(text) > DEST_TEXT_MAX) text[0] = 0;
}

// One diskette drive: point DOS at the letter about to be used, so that
// it does not ask for a disk swap on the console.
void claim_single_diskette(uint8_t drive) {
    if (drive > 1) return;
    if (bios_equipment() & EQUIP_DISKETTES_MASK) return;
    dos_set_single_drive(drive);
}

// The result for a failed step: a critical error, or the ordinary one.
int16_t failure(int16_t ordinary) {
    if (!g_crit_error) return ordinary;
    g_crit_error = 0;
    return DEST_BAD_DIR;
}

bool is_separator(char ch) { return ch == '\\' || ch == '/'; }

// The typed text as DOS takes it: trailing backslashes are removed, except
// the one that names a root ("C:\" or "\"). Cut to DEST_BUFFER - 1 characters.
void destination_text(const char* typed, char* out) {
    uint16_t n = 0;
    while (typed[n] != 0 && n + 1u < DEST_BUFFER) {
        out[n] = typed[n];
        n++;
    }
    uint16_t root = (n >= 2 && out[1] == ':') ? 3 : 1;   // where a root's separator ends
    while (n > root && is_separator(out[n - 1])) n--;
    out[n] = 0;
}

// A root spelled another way ("C:\DIR\..", "C:." in the root): DOS's
// own name for it is a drive, a colon and a backslash.
bool names_a_root(const char* path) {
    char name[CANONICAL_NAME_BUFFER];
    return dos_canonical_name(path, name) == 0 && name[1] == ':' && is_separator(name[2]) &&
           name[3] == 0;
}

// With /S the directory is made without asking.
bool ask_to_create() {
    return ask_question(message(MSG_CREATE_DIR), switch_given(SWITCH_UNATTENDED) ? ANSWER_YES : ANSWER_ASK);
}

// check_destination for a path already taken as DOS takes it.
int16_t enter_destination(const char* path) {
    uint8_t previous = dos_get_drive();
    uint8_t target = previous;
    const char* rest = path;   // the text after the drive
    if (path[0] && path[1] == ':') {
        target = (uint8_t)(rt_toupper((uint8_t)path[0]) - 'A');
        rest = path + 2;
    }
    claim_single_diskette(target);

    g_crit_error = 0;
    dos_set_drive(target);
    if (dos_get_drive() != target) {
        dos_set_drive(previous);
        return failure(DEST_BAD_DISK);
    }

    // "C:" is drive C's current directory; "C:\" and "\" are roots.
    bool drive_alone = rest != path && rest[0] == 0;
    bool root = (is_separator(rest[0]) && rest[1] == 0) || names_a_root(path);

    // MS-DOS gives no attributes for a root. A root, or the current
    // directory, exists when the drive's current directory can be read;
    // entering it asks the disk, and a failure there counts as one of the
    // attribute query: the target drive stays current.
    g_crit_error = 0;
    bool by_current_dir = root || drive_alone;
    char current[3 + DEST_BUFFER];
    const char* enter = path;
    if (by_current_dir) {
        if (current_dir_path(current) != 0) return failure(DEST_NOT_FOUND);
        if (!root) enter = current;
    } else {
        int16_t attr = dos_get_attr(path);
        if (attr < 0) return failure(DEST_NOT_FOUND);
        if (!(attr & ATTR_DIRECTORY)) return DEST_NOT_A_DIR;
        g_crit_error = 0;
    }
    if (dos_chdir(enter) != 0) {
        if (!by_current_dir) dos_set_drive(previous);
        return failure(DEST_NOT_FOUND);
    }
    g_crit_error = 0;
    return DEST_OK;
}

// The box for each failure of check_destination, by -result - 1.
// DEST_NOT_FOUND brings the create question instead: its place is unused.
const MessageId DESTINATION_FAILURES[] = {MSG_BAD_DISK, MSG_BAD_DIR, MSG_NOT_A_DIR, MSG_BAD_DIR};

// The field's brackets and its blank columns, in FIELD_ATTR. Its text is
// built here, not in the dialog's frame: the line editor runs deepest.
__attribute__((noinline)) void draw_field(int16_t dialog) {
    char field[DEST_TEXT_MAX + 3];
    field[0] = '[';
    rt_memset(field + 1, ' ', DEST_TEXT_MAX);
    field[DEST_TEXT_MAX + 1] = ']';
    field[DEST_TEXT_MAX + 2] = 0;
    win_write_attr(dialog, FIELD_BRACKET_COL, FIELD_ROW, FIELD_ATTR, field);
}

// Checks the confirmed text and acts on the result, creating the directory
// when the user agrees. True when it is accepted, false to edit again.
bool accept_destination(const char* typed) {
    char path[DEST_BUFFER];
    destination_text(typed, path);
    for (;;) {
        int16_t result = enter_destination(path);
        if (result == DEST_OK) return true;
        if (result != DEST_NOT_FOUND) {
            error_message(DESTINATION_FAILURES[-result - 1]);
            return false;
        }
        if (!ask_to_create()) return false;
        if (dos_mkdir(path) != 0) {
            error_message(MSG_MKDIR_FAILED);
            return false;
        }
        // created: check it again
    }
}
}  // namespace

int16_t check_destination(const char* typed) {
    char path[DEST_BUFFER];
    destination_text(typed, path);
    return enter_destination(path);
}

bool ask_question(const char* question, Answer given) {
    show_status(question);
    bool yes = given == ANSWER_YES;
    if (given == ANSWER_ASK) yes = ask_yes_no();
    else delay_ms(UNATTENDED_BOX_MS);
    show_status(nullptr);
    return yes;
}

bool take_destination() {
    char destination[3 + DEST_BUFFER];
    first_destination(destination);
    return accept_destination(destination);
}

bool ask_yes_no() {
    uint8_t yes = (uint8_t)g_yes_keys[g_language];
    uint8_t no = (uint8_t)g_no_keys[g_language];
    for (;;) {
        uint16_t key = bios_read_key();
        // An extended key has character code 0, which matches no answer.
        uint8_t ch = (uint8_t)rt_toupper(key & 0xFF);
        if (ch == yes) return true;
        if (ch == no) return false;
    }
}

// Kept out of line: inlined into the start-up routine, whose frame is
// large, the DOS build's code grows by 144 bytes.
__attribute__((noinline)) bool ask_destination() {
    // In the heap, not on the stack: the dialog is where the stack runs
    // deepest, and the heap gives it back when the dialog is done.
    char* every_char = (char*)heap_alloc(EVERY_CHAR_BYTES);
    if (!every_char) return false;
    fill_every_char(every_char);
    int16_t dialog = win_create_at(DIALOG_RECT, DIALOG_STYLE);
    // Room for the current directory in full; the field holds less.
    char destination[3 + DEST_BUFFER];
    first_destination(destination);

    write_caption(dialog, DIALOG_RECT.width, CAPTION_ATTR, message(MSG_WHERE));
    win_show(dialog);
    scr_save_cursor();

    for (;;) {
        draw_field(dialog);
        // Visible again, with the shape it had when the dialog was shown.
        scr_restore_cursor();
        scr_save_cursor();
        int16_t edited = win_edit_line(dialog, destination, (int16_t)DEST_TEXT_MAX, FIELD_COL,
                                       FIELD_ROW, every_char, 1, nullptr, nullptr, nullptr);
        scr_hide_cursor();
        // Esc leaves the dialog on screen; an accepted directory closes it.
        bool entered = edited == EDIT_ENTER;
        if (entered && !accept_destination(destination)) continue;
        heap_free(every_char);
        if (entered) win_close(dialog);
        scr_restore_cursor();
        return entered;
    }
}
