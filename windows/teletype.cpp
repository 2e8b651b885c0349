// Teletype output into a window. Reached by the console capture at
// interrupt time: it touches only video memory and the BIOS video service,
// and no shared scratch buffer.
#include "windows/teletype.h"
#include "windows/internal.h"

namespace {
const uint8_t CH_BELL = 0x07;
const uint8_t CH_BACKSPACE = 0x08;
const uint8_t CH_LINE_FEED = 0x0A;
const uint8_t CH_RETURN = 0x0D;

// Scrolls the inner area up one row and redraws its bottom row from the
// image (frame sides included). A single row has nothing to move: it is
// only redrawn.
void scroll_inner(Window& w, int16_t f, int16_t inner_w, int16_t inner_h) {
    if (inner_h >= 2) scr_scroll_up((int16_t)(w.x + f), (int16_t)(w.y + f), inner_w, inner_h);
    w.cur_row = (int16_t)(w.cur_row - 1);
    win_screen_row(w, (int16_t)(inner_h - 1 + f));
}
}  // namespace

int16_t win_putc(int16_t window, int16_t ch) {
    Window* w = win_slot(window);
    if (!w) return WIN_BAD_HANDLE;
    if (!(w->flags & WF_SHOWN)) return WIN_NOT_SHOWN;

    int16_t f = (w->flags & WF_FRAMED) ? 1 : 0;
    int16_t inner_w = (int16_t)(w->width - 2 * f);
    int16_t inner_h = (int16_t)(w->height - 2 * f);
    if (inner_w <= 0 || inner_h <= 0) return WIN_OK;   // nowhere to write

    uint8_t code = (uint8_t)ch;
    switch (code) {
    case CH_BELL:
        return WIN_OK;
    case CH_BACKSPACE:
        if (w->cur_col > 0) w->cur_col = (int16_t)(w->cur_col - 1);
        break;
    case CH_RETURN:
        w->cur_col = 0;
        break;
    case CH_LINE_FEED:
        w->cur_row = (int16_t)(w->cur_row + 1);
        break;
    default:
        win_screen_char(*w, (int16_t)(w->cur_col + f), (int16_t)(w->cur_row + f), code);
        w->cur_col = (int16_t)(w->cur_col + 1);
        if (w->cur_col >= inner_w) {
            w->cur_col = 0;
            w->cur_row = (int16_t)(w->cur_row + 1);
        }
        break;
    }
    if (w->cur_row >= inner_h) scroll_inner(*w, f, inner_w, inner_h);
    scr_goto((int16_t)(w->x + w->cur_col + f), (int16_t)(w->y + w->cur_row + f));
    return WIN_OK;
}
