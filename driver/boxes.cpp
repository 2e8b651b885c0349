// Filling the error box and the status box.
#include "driver/boxes.h"
#include "driver/fill_in.h"
#include "driver/messages.h"
#include "driver/switches.h"
#include "windows/line_editor.h"
#include "windows/window.h"
#include "platform/rt/str.h"
#include "platform/timer.h"

// Puts one-line messages into two shared windows, whose handles stay -1 until the windows are
// created. An error blocks until a key is pressed; a status stays up until the next show_status
// call.
int16_t g_error_win = -1;
int16_t g_status_win = -1;

void boxes_reset() {
    g_error_win = -1;
    g_status_win = -1;
}

void create_boxes() {
    g_status_win = win_create_at(STATUS_BOX_RECT, STATUS_BOX_STYLE);
    g_error_win = win_create_at(ERROR_BOX_RECT, ERROR_BOX_STYLE);
    win_write(g_error_win, 1, 4, message(MSG_HIT_ANY_KEY));
}

const char* box_fit_text(const char* text, int16_t* column) {
    size_t n = rt_strlen(text);
    // 70 characters lose the first 10, and the other 60 start at column 1, just inside the frame;
    // 9 characters start at column 26.
    if (n > BOX_TEXT_MAX) {
        text += n - BOX_TEXT_MAX;
        n = BOX_TEXT_MAX;
    }
    *column = centred_start(BOX_WIDTH, (int16_t)n);
    return text;
}

namespace {
// Shows the box and its text, fitted and centred, on the screen.
void show_box_text(int16_t box, const char* text) {
    int16_t column;
    const char* shown = box_fit_text(text, &column);
    win_show(box);
    // Must follow win_show: the text goes to the screen alone, so drawing the box later would
    // cover it.
    win_write_screen(box, column, BOX_TEXT_ROW, shown);
}
}  // namespace

void error_box(const char* text) {
    show_box_text(g_error_win, text);
    if (switch_given(SWITCH_UNATTENDED)) delay_ms(UNATTENDED_BOX_MS);
    else get_key();
    win_hide(g_error_win);
}

void error_boxf(const char* text, const char* name, uint16_t number) {
    char filled[ERROR_BOXF_BUFFER];
    fill_in(filled, sizeof filled, text, name, number);
    error_box(filled);
}

void show_status(const char* text) {
    // Comes before the check so that null or empty text still removes the old status.
    win_hide(g_status_win);
    if (!text || !text[0]) return;
    show_box_text(g_status_win, text);
}

void error_message(MessageId id) { error_box(message(id)); }

void status_message(MessageId id) { show_status(message(id)); }
