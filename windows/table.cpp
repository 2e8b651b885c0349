// The window table: opening and closing windows, handle checks.
#include "windows/internal.h"
#include "platform/rt/heap.h"
#include "platform/rt/mem.h"

Window* g_windows = nullptr;
int16_t g_window_count = 0;
uint16_t g_first_open = 1;
Cell g_line_cells[LINE_CELLS];

// Drops the table without freeing it. Handles given out before become invalid, since win_slot
// rejects every handle while g_windows is null.
void win_reset() {
    g_windows = nullptr;
    g_window_count = 0;
    g_first_open = 1;
}

namespace {
Cell* alloc_cells(int16_t count) { return (Cell*)heap_alloc((size_t)count * sizeof(Cell)); }

// Detects the adapter and allocates the table. Until that succeeds every
// win_open tries again, detection included.
bool first_open() {
    g_adapter = scr_detect_adapter();
    if (g_adapter == ADAPTER_MONO) g_mono_attrs = 1;
    Window* table = (Window*)heap_alloc(MAX_WINDOWS * sizeof(Window));
    if (!table) return false;
    rt_memset(table, 0, MAX_WINDOWS * sizeof(Window));
    g_windows = table;
    g_first_open = 0;
    return true;
}

void forget_all_buffers() {
    for (int16_t i = 0; i < MAX_WINDOWS; i++) {
        Window& w = g_windows[i];
        w.cells = nullptr;
        w.under = nullptr;
        w.under_bottom = nullptr;
        w.under_right = nullptr;
    }
}

// Takes the lowest slot whose `under` is null; that pointer doubles as the in-use mark.
int16_t free_slot() {
    for (int16_t i = 0; i < MAX_WINDOWS; i++)
        if (!g_windows[i].under) return i;
    return WIN_NO_SLOT;
}

// Rewrites the attribute in each cell's high byte and keeps the character in the low byte.
void map_to_mono(Cell* cells, int16_t count) {
    for (int16_t i = 0; i < count; i++)
        cells[i] = (Cell)((cells[i] & 0x00FF) | mono_attr((uint8_t)(cells[i] >> 8)) << 8);
}
}  // namespace

Window* win_slot(int16_t handle) {
    if (handle < 0 || handle >= MAX_WINDOWS || !g_windows) return nullptr;
    Window* w = &g_windows[handle];
    return w->under ? w : nullptr;
}

int16_t win_open(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t shadow,
                 uint8_t shadow_attr, Cell* cells) {
    if (g_first_open && !first_open()) return WIN_NO_MEMORY;
    if (g_window_count == 0) forget_all_buffers();
    int16_t handle = free_slot();
    if (handle < 0) return handle;

    Window& w = g_windows[handle];
    w.x = x;
    w.y = y;
    w.width = width;
    w.height = height;
    w.cells = cells;
    w.cur_col = 0;
    w.cur_row = 0;
    // Only bit 0 of `shadow` counts. Every window starts out framed; win_create clears the flag
    // for a frameless one.
    w.flags = (uint8_t)(WF_FRAMED | (shadow & 1 ? WF_SHADOW : 0));
    w.shadow_attr = shadow_attr;
    w.aux = nullptr;
    w.reserved1 = 0;
    w.reserved2 = 0;

    // Until `under` is set the slot stays free, whatever fails.
    Cell* under = alloc_cells((int16_t)(width * height));
    // The strips match the areas in show.cpp: a 10 by 4 window saves 40 cells, plus 10 below and 8
    // at the right.
    if (under && (w.flags & WF_SHADOW)) {
        Cell* bottom = alloc_cells(width);
        Cell* right = bottom ? alloc_cells((int16_t)(2 * height)) : nullptr;
        if (right) {
            w.under_bottom = bottom;
            w.under_right = right;
        } else {
            heap_free(bottom);
            heap_free(under);
            under = nullptr;
        }
    }
    if (!under) return WIN_NO_MEMORY;
    w.under = under;   // the slot is in use from here on

    // Changes the caller's image in place, so it waits until no allocation can fail any more.
    if (g_mono_attrs) map_to_mono(cells, (int16_t)(width * height));
    g_window_count++;
    return handle;
}

int16_t win_close(int16_t handle) {
    Window* w = win_slot(handle);
    if (!w) return WIN_CLOSE_BAD_HANDLE;
    // Must come before the frees: hiding copies the saved cells back to the screen. A window that
    // is not shown is left alone.
    win_hide(handle);
    heap_free(w->under);
    heap_free(w->under_bottom);
    heap_free(w->under_right);
    heap_free(w->aux);
    if (w->flags & WF_OWNS_CELLS) heap_free(w->cells);
    // win_open leaves the strip pointers as they are for a window without a shadow, so stale ones
    // could be freed again when the slot is reused.
    w->under_right = nullptr;
    w->under_bottom = nullptr;
    w->under = nullptr;
    g_window_count--;
    return WIN_OK;
}
