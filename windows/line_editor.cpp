// The single-line field editor: overtype and insert, cursor keys, deletion,
// a help key and refusals reported to the caller.
#include "windows/line_editor.h"
#include "windows/internal.h"
#include "bios.h"
#include "rt/mem.h"
#include "rt/str.h"

int16_t get_key() {
    uint16_t key = bios_read_key();
    if (key & 0xFF) return (int16_t)(key & 0xFF);
    return (int16_t)key;
}

namespace {
// The state of one call; nothing survives it.
struct Field {
    int16_t window;
    char* buffer;
    int16_t length;
    int16_t column;        // window column of the first cell
    int16_t row;
    int16_t screen_col;    // screen column of the first cell
    int16_t screen_row;
    const char* allowed;
    int16_t position;      // 0..length
    uint16_t key_count;    // stops at 2: only the first key is told apart
    bool insert;
    bool space_allowed;
    uint8_t overtype_start;
    uint8_t overtype_end;
};

bool is_allowed(const char* allowed, uint8_t ch) {
    return ch != 0 && allowed && rt_strchr(allowed, ch) != nullptr;
}

void place(const Field& f) { scr_goto((int16_t)(f.screen_col + f.position), f.screen_row); }

// Redraws the field from `from` to its end.
void redraw_from(const Field& f, int16_t from) {
    win_write_screen(f.window, (int16_t)(f.column + from), f.row, f.buffer + from);
}

// Index just past the last non-space character; 0 for a field of spaces.
int16_t text_end(const Field& f) {
    int16_t end = f.length;
    while (end > 0 && f.buffer[end - 1] == ' ') end--;
    return end;
}

void delete_at_cursor(Field& f) {
    if (f.position >= f.length) return;
    int16_t p = f.position;
    rt_memmove(f.buffer + p, f.buffer + p + 1, (size_t)(f.length - p - 1));
    f.buffer[f.length - 1] = ' ';
    redraw_from(f, p);
    place(f);
}

void toggle_insert(Field& f) {
    f.insert = !f.insert;
    if (f.insert)
        scr_set_cursor_shape((uint8_t)(f.overtype_end / 2), f.overtype_end);
    else
        scr_set_cursor_shape(f.overtype_start, f.overtype_end);
}

// Character input; false when the key is refused (code in *refusal).
bool type_char(Field& f, uint16_t key, int16_t raw, int16_t* refusal) {
    uint8_t ch = (uint8_t)key;
    if (!is_allowed(f.allowed, ch)) {
        *refusal = raw;
        return false;
    }
    if (f.position >= f.length) {
        *refusal = EDIT_NOTIFY_EDGE;
        return false;
    }
    // A character as the very first key replaces the initial text.
    if (f.key_count == 1) {
        rt_memset(f.buffer, ' ', (size_t)f.length);
        redraw_from(f, 0);
        scr_goto(f.screen_col, f.screen_row);
    }
    win_put_char(f.window, (int16_t)(f.column + f.position), f.row, ch);
    if (f.insert) {
        int16_t p = f.position;
        rt_memmove(f.buffer + p + 1, f.buffer + p, (size_t)(f.length - p - 1));
        f.buffer[f.length] = 0;
        f.buffer[p] = (char)ch;
        f.position++;
        if (f.position < f.length) redraw_from(f, f.position);
    } else {
        f.buffer[f.position] = (char)ch;
        f.position++;
    }
    place(f);
    return true;
}

uint16_t fold_case(uint16_t key, uint16_t uppercase) {
    if ((key & 0x8000) || !(key & 0xFF) || !uppercase) return key;
    return (uint16_t)rt_toupper(key & 0xFF);
}

void start_field(Field& f) {
    size_t n = rt_strlen(f.buffer);
    f.buffer[f.length] = 0;
    if (n < (size_t)f.length) rt_memset(f.buffer + n, ' ', (size_t)f.length - n);
    redraw_from(f, 0);
    scr_save_cursor();   // the entry state, reinstated on every exit
    scr_goto(f.screen_col, f.screen_row);
    scr_get_cursor(&f.overtype_start, &f.overtype_end);
    f.space_allowed = is_allowed(f.allowed, ' ');
}
}  // namespace

int16_t win_edit_line(int16_t window, char* buffer, int16_t length, int16_t column, int16_t row,
                      const char* allowed, uint16_t uppercase, EditHelp on_help,
                      EditReadKey read_key, EditNotify on_notify) {
    Window* w = win_slot(window);
    if (!w) return EDIT_BAD_HANDLE;
    if (!(w->flags & WF_SHOWN)) return EDIT_NOT_SHOWN;
    if (length <= 0) return EDIT_NO_LENGTH;

    Field f;
    f.window = window;
    f.buffer = buffer;
    f.length = length;
    f.column = column;
    f.row = row;
    f.screen_col = (int16_t)(w->x + column);
    f.screen_row = (int16_t)(w->y + row);
    f.allowed = allowed;
    f.position = 0;
    f.key_count = 0;
    f.insert = false;
    start_field(f);

    for (;;) {
        int16_t raw = read_key ? read_key(0) : get_key();
        uint16_t key = fold_case((uint16_t)raw, uppercase);
        if (f.key_count < 2) f.key_count++;

        int16_t refusal = 0;
        bool refused = false;
        switch (key) {
        case KEY_BACKSPACE:
            if (f.position == 0) {
                refusal = EDIT_NOTIFY_EDGE;
                refused = true;
            } else {
                f.position--;
                delete_at_cursor(f);
            }
            break;
        case KEY_ENTER:
            buffer[text_end(f)] = 0;
            scr_restore_cursor();
            return EDIT_ENTER;
        case KEY_ESC:
            scr_restore_cursor();
            return EDIT_ESC;
        case KEY_F1:
            if (on_help) {
                scr_save_cursor();
                on_help();
                scr_restore_cursor();
            } else {
                refusal = EDIT_NOTIFY_NO_HELP;
                refused = true;
            }
            break;
        case KEY_HOME:
            f.position = 0;
            place(f);
            break;
        case KEY_LEFT:
            if (f.position == 0) {
                refusal = EDIT_NOTIFY_EDGE;
                refused = true;
            } else {
                f.position--;
                place(f);
            }
            break;
        case KEY_RIGHT:
            if (f.position < length && (f.space_allowed || buffer[f.position] != ' ')) {
                f.position++;
                place(f);
            } else {
                refusal = EDIT_NOTIFY_EDGE;
                refused = true;
            }
            break;
        case KEY_END:
            f.position = text_end(f);
            place(f);
            break;
        case KEY_INS:
            toggle_insert(f);
            break;
        case KEY_DEL:
            delete_at_cursor(f);
            break;
        case KEY_STOP_A:
        case KEY_STOP_B:
            refusal = EDIT_NOTIFY_STOP_KEY;
            refused = true;
            break;
        default:
            refused = !type_char(f, key, raw, &refusal);
            break;
        }
        if (!refused) continue;

        scr_save_cursor();
        if (on_notify && on_notify(refusal) != 0) {
            scr_restore_cursor();
            scr_restore_cursor();
            return EDIT_STOPPED;
        }
        scr_restore_cursor();
    }
}
