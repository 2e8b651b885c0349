// Putting windows on screen and taking them off again, with their shadows.
// All screen traffic is rectangle copies; nothing is allocated.
#include "windows/internal.h"

namespace {
// The three screen areas of a window: the window itself, the bottom strip
// of its shadow (one row below it, two columns to the right) and the right
// strip (two columns beside it, its top row included).
struct Areas {
    ScreenArea window;
    ScreenArea bottom;
    ScreenArea right;
};
Areas g_areas;   // of the window being shown or hidden

void find_areas(const Window& w) {
    g_areas.window = {w.x, w.y, w.width, w.height};
    g_areas.bottom = {(int16_t)(w.x + 2), (int16_t)(w.y + w.height), w.width, 1};
    g_areas.right = {(int16_t)(w.x + w.width), w.y, 2, w.height};
}

void shade_area(const ScreenArea* area, uint8_t attr) {
    scr_copy_area(area, g_line_cells, false);
    int16_t count = (int16_t)(area->width * area->height);
    for (int16_t i = 0; i < count; i++)
        g_line_cells[i] = (Cell)((g_line_cells[i] & 0x80FF) | attr << 8);
    scr_copy_area(area, g_line_cells, true);
}
// win_show and win_hide are one walk over the three areas: showing saves
// what each covers and draws the window and its shadow over it, hiding
// puts back what was saved.
int16_t show_or_hide(int16_t handle, bool show) {
    Window* w = win_slot(handle);
    if (!w) return WIN_BAD_HANDLE;
    if (((w->flags & WF_SHOWN) != 0) == show) return show ? WIN_ALREADY_SHOWN : WIN_NOT_SHOWN;
    w->flags ^= WF_SHOWN;
    find_areas(*w);
    if (show) scr_copy_area(&g_areas.window, w->under, false);
    win_guard_on();
    scr_copy_area(&g_areas.window, show ? w->cells : w->under, true);
    if (w->flags & WF_SHADOW) {
        scr_copy_area(&g_areas.bottom, w->under_bottom, !show);
        scr_copy_area(&g_areas.right, w->under_right, !show);
        if (show) {
            shade_area(&g_areas.bottom, w->shadow_attr);
            // The two cells beside the top row stay as they are.
            g_areas.right.row++;
            g_areas.right.height--;
            shade_area(&g_areas.right, w->shadow_attr);
        }
    }
    win_guard_off();
    return WIN_OK;
}
}  // namespace

int16_t win_show(int16_t handle) { return show_or_hide(handle, true); }

int16_t win_hide(int16_t handle) { return show_or_hide(handle, false); }

void win_shade(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t attr) {
    ScreenArea area = {x, y, w, h};
    shade_area(&area, attr);
}
