// Putting windows on screen and taking them off again, with their shadows.
// All screen traffic is rectangle copies; nothing is allocated.
#include "windows/internal.h"

namespace {
// The three screen areas of a window, in 1-based inclusive screen terms.
void get_window_area(const Window& w, Cell* cells) {
    scr_get_block(w.x + 1, w.y + 1, w.x + w.width, w.y + w.height, cells);
}
void put_window_area(const Window& w, const Cell* cells) {
    scr_put_block(w.x + 1, w.y + 1, w.x + w.width, w.y + w.height, cells);
}
void get_bottom_strip(const Window& w, Cell* cells) {
    int16_t row = w.y + w.height + 1;
    scr_get_block(w.x + 3, row, w.x + w.width + 2, row, cells);
}
void put_bottom_strip(const Window& w, const Cell* cells) {
    int16_t row = w.y + w.height + 1;
    scr_put_block(w.x + 3, row, w.x + w.width + 2, row, cells);
}
void get_right_strip(const Window& w, Cell* cells) {
    scr_get_block(w.x + w.width + 1, w.y + 1, w.x + w.width + 2, w.y + w.height, cells);
}
void put_right_strip(const Window& w, const Cell* cells) {
    scr_put_block(w.x + w.width + 1, w.y + 1, w.x + w.width + 2, w.y + w.height, cells);
}
}  // namespace

int16_t win_show(int16_t handle) {
    Window* w = win_slot(handle);
    if (!w) return WIN_BAD_HANDLE;
    if (w->flags & WF_SHOWN) return WIN_ALREADY_SHOWN;
    w->flags |= WF_SHOWN;
    get_window_area(*w, w->under);
    win_guard_on();
    put_window_area(*w, w->cells);
    if (w->flags & WF_SHADOW) {
        get_bottom_strip(*w, w->under_bottom);
        get_right_strip(*w, w->under_right);
        win_shade(w->x + 2, w->y + w->height, w->width, 1, w->shadow_attr);
        // The two cells beside the top row stay as they are.
        win_shade(w->x + w->width, w->y + 1, 2, w->height - 1, w->shadow_attr);
    }
    win_guard_off();
    return WIN_OK;
}

int16_t win_hide(int16_t handle) {
    Window* w = win_slot(handle);
    if (!w) return WIN_BAD_HANDLE;
    if (!(w->flags & WF_SHOWN)) return WIN_NOT_SHOWN;
    w->flags &= (uint8_t)~WF_SHOWN;
    win_guard_on();
    put_window_area(*w, w->under);
    if (w->flags & WF_SHADOW) {
        put_bottom_strip(*w, w->under_bottom);
        put_right_strip(*w, w->under_right);
    }
    win_guard_off();
    return WIN_OK;
}

void win_shade(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t attr) {
    scr_get_block(x + 1, y + 1, x + w, y + h, g_line_cells);
    int16_t count = (int16_t)(w * h);
    for (int16_t i = 0; i < count; i++)
        g_line_cells[i] = (Cell)((g_line_cells[i] & 0x80FF) | attr << 8);
    scr_put_block(x + 1, y + 1, x + w, y + h, g_line_cells);
}
