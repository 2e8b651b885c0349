// The single-line field editor: overtype and insert, cursor keys, deletion,
// a help key and refusals reported to the caller.
#include "windows/line_editor.h"
#include "windows/internal.h"
#include "platform/bios.h"
#include "platform/rt/mem.h"
#include "platform/rt/str.h"

int16_t get_key() {
    uint16_t key = bios_read_key();
    if (key & 0xFF) return (int16_t)(key & 0xFF);
    return (int16_t)key;
}

namespace {
// The state of the call in progress, kept in static storage (its fields
// are reached by address, which is shorter code than through the stack).
// A callback may edit a field of its own: each call saves the state it
// finds and puts it back before it returns.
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
    uint8_t key_count;     // stops at 2: only the first key is told apart
    bool insert;
    bool space_allowed;
    uint8_t overtype_start;
    uint8_t overtype_end;
    int16_t refusal;       // what on_notify is told of a refused key
};
Field g_field;

bool is_allowed(uint8_t ch) {
    return ch != 0 && g_field.allowed && rt_strchr(g_field.allowed, ch) != nullptr;
}

void place() { scr_goto((int16_t)(g_field.screen_col + g_field.position), g_field.screen_row); }

// Draws the field: its whole buffer.
void redraw() { win_write_screen(g_field.window, g_field.column, g_field.row, g_field.buffer); }

// Index just past the last non-space character; 0 for a field of spaces.
int16_t text_end() {
    int16_t end = g_field.length;
    while (end > 0 && g_field.buffer[end - 1] == ' ') end--;
    return end;
}

void delete_at_cursor() {
    Field& f = g_field;
    int16_t p = f.position;
    if (p >= f.length) return;
    rt_memmove(f.buffer + p, f.buffer + p + 1, (size_t)(f.length - p - 1));
    f.buffer[f.length - 1] = ' ';
    redraw();
    place();
}

void toggle_insert() {
    Field& f = g_field;
    f.insert = !f.insert;
    scr_set_cursor_shape(f.insert ? (uint8_t)(f.overtype_end / 2) : f.overtype_start,
                         f.overtype_end);
}

bool refuse(int16_t code) {
    g_field.refusal = code;
    return false;
}

// Character input; false when the key is refused.
bool type_char(uint16_t key, int16_t raw) {
    Field& f = g_field;
    uint8_t ch = (uint8_t)key;
    if (!is_allowed(ch)) return refuse(raw);
    if (f.position >= f.length) return refuse(EDIT_NOTIFY_EDGE);
    // A character as the very first key replaces the initial text.
    if (f.key_count == 1) rt_memset(f.buffer, ' ', (size_t)f.length);
    int16_t p = f.position++;
    if (f.insert) {
        rt_memmove(f.buffer + p + 1, f.buffer + p, (size_t)(f.length - p - 1));
        f.buffer[f.length] = 0;
    }
    f.buffer[p] = (char)ch;
    // The field shows its buffer: drawn again whole.
    redraw();
    place();
    return true;
}

// Every key but Enter and Esc; false when it is refused.
bool act_on_key(uint16_t key, int16_t raw, EditHelp on_help) {
    Field& f = g_field;
    switch (key) {
    case KEY_F1:
        if (!on_help) return refuse(EDIT_NOTIFY_NO_HELP);
        scr_save_cursor();
        on_help();
        scr_restore_cursor();
        return true;
    case KEY_HOME:
        f.position = 0;
        break;
    case KEY_LEFT:
    case KEY_BACKSPACE:   // Left, then Del
        if (f.position == 0) return refuse(EDIT_NOTIFY_EDGE);
        f.position--;
        if (key == KEY_LEFT) break;
        [[fallthrough]];
    case KEY_DEL:
        delete_at_cursor();
        return true;
    case KEY_RIGHT:
        if (f.position >= f.length || (!f.space_allowed && f.buffer[f.position] == ' '))
            return refuse(EDIT_NOTIFY_EDGE);
        f.position++;
        break;
    case KEY_END:
        f.position = text_end();
        break;
    case KEY_INS:
        toggle_insert();
        return true;
    case KEY_STOP_A:
    case KEY_STOP_B:
        return refuse(EDIT_NOTIFY_STOP_KEY);
    default:
        return type_char(key, raw);
    }
    place();
    return true;
}

uint16_t fold_case(uint16_t key, uint16_t uppercase) {
    if ((key & 0x8000) || !(key & 0xFF) || !uppercase) return key;
    return (uint16_t)rt_toupper(key & 0xFF);
}

// Reads and acts on keys until Enter, Esc or on_notify ends the call; the
// cursor saved on entry is reinstated on each of these exits.
int16_t edit(uint16_t uppercase, EditHelp on_help, EditReadKey read_key, EditNotify on_notify) {
    Field& f = g_field;
    int16_t result;
    for (;;) {
        int16_t raw = read_key ? read_key(0) : get_key();
        uint16_t key = fold_case((uint16_t)raw, uppercase);
        if (f.key_count < 2) f.key_count++;
        if (key == KEY_ENTER) {
            f.buffer[text_end()] = 0;
            result = EDIT_ENTER;
            break;
        }
        if (key == KEY_ESC) {
            result = EDIT_ESC;
            break;
        }
        if (act_on_key(key, raw, on_help)) continue;

        scr_save_cursor();
        bool stop = on_notify && on_notify(f.refusal) != 0;
        scr_restore_cursor();
        if (stop) {
            result = EDIT_STOPPED;
            break;
        }
    }
    scr_restore_cursor();   // the entry state
    return result;
}
}  // namespace

int16_t win_edit_line(int16_t window, char* buffer, int16_t length, int16_t column, int16_t row,
                      const char* allowed, uint16_t uppercase, EditHelp on_help,
                      EditReadKey read_key, EditNotify on_notify) {
    Window* w = win_slot(window);
    if (!w) return EDIT_BAD_HANDLE;
    if (!(w->flags & WF_SHOWN)) return EDIT_NOT_SHOWN;
    if (length <= 0) return EDIT_NO_LENGTH;

    Field outer = g_field;
    Field& f = g_field;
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

    // Cut to length characters or padded with spaces to it.
    for (size_t i = rt_strlen(buffer); i < (size_t)length; i++) buffer[i] = ' ';
    buffer[length] = 0;
    redraw();
    scr_save_cursor();   // the entry state, reinstated on every exit
    place();
    scr_get_cursor(&f.overtype_start, &f.overtype_end);
    f.space_allowed = is_allowed(' ');

    int16_t result = edit(uppercase, on_help, read_key, on_notify);
    g_field = outer;
    return result;
}
