// The six ways of putting text into a window: into the cell image, onto the
// screen, or both.
#include "windows/internal.h"
#include "platform/rt/format.h"
#include "platform/rt/str.h"
#include <stdarg.h>

namespace {
const uint16_t PRINTF_BUFFER = 82;   // 81 characters and the terminator

uint16_t text_length(const char* text) {
    if (!text) return 0;
    size_t n = rt_strlen(text);
    return n > (size_t)LINE_CELLS ? (uint16_t)LINE_CELLS : (uint16_t)n;
}

uint8_t caller_attr(uint8_t attr) { return g_mono_attrs ? mono_attr(attr) : attr; }

// The n cells of window row `row` from column `col` on.
void row_area(ScreenArea* area, const Window& w, int16_t col, int16_t row, int16_t n) {
    area->column = (int16_t)(w.x + col);
    area->row = (int16_t)(w.y + row);
    area->width = n;
    area->height = 1;
}

// The characters of the text into n cells, in attr or, with KEEP_ATTRS,
// each keeping the attribute it has.
const int16_t KEEP_ATTRS = -1;
void set_chars(Cell* cells, const char* text, uint16_t n, int16_t attr) {
    for (uint16_t i = 0; i < n; i++) {
        Cell high = attr == KEEP_ATTRS ? (Cell)(cells[i] & 0xFF00) : (Cell)(attr << 8);
        cells[i] = (Cell)(high | (uint8_t)text[i]);
    }
}

Cell* image_at(const Window& w, int16_t col, int16_t row) { return w.cells + row * w.width + col; }

// What the four text writes share: the checks in their order, the text
// into the cell image (to_image: win_write_attr and win_write, shown or
// not) and onto the screen when the window is shown, in attr (through
// mono_attr on a monochrome adapter) or keeping the attributes found
// (KEEP_ATTRS). The screen row is assembled in g_line_cells.
int16_t write_text(int16_t handle, int16_t col, int16_t row, int16_t attr, const char* text,
                   bool to_image) {
    if (attr != KEEP_ATTRS) attr = caller_attr((uint8_t)attr);
    Window* w = win_slot(handle);
    if (!w) return WIN_BAD_HANDLE;
    bool shown = (w->flags & WF_SHOWN) != 0;
    if (!to_image && !shown) return WIN_NOT_SHOWN;
    uint16_t n = text_length(text);
    if (n == 0) return WIN_EMPTY_TEXT;
    if (to_image) set_chars(image_at(*w, col, row), text, n, attr);
    if (!shown) return WIN_OK;

    bool guarded = n > WIN_GUARD_MAX_UNGUARDED;
    if (guarded) win_guard_on();
    ScreenArea area;
    row_area(&area, *w, col, row, (int16_t)n);
    if (attr == KEEP_ATTRS) scr_copy_area(&area, g_line_cells, false);
    set_chars(g_line_cells, text, n, attr);
    scr_copy_area(&area, g_line_cells, true);
    if (guarded) win_guard_off();
    return WIN_OK;
}
}  // namespace

int16_t win_write_attr(int16_t handle, int16_t col, int16_t row, uint8_t attr, const char* text) {
    return write_text(handle, col, row, attr, text, true);
}

int16_t win_write(int16_t handle, int16_t col, int16_t row, const char* text) {
    return write_text(handle, col, row, KEEP_ATTRS, text, true);
}

int16_t win_write_screen(int16_t handle, int16_t col, int16_t row, const char* text) {
    return write_text(handle, col, row, KEEP_ATTRS, text, false);
}

// Formatting has no effect of its own, so it may come before the checks.
int16_t win_printf(int16_t handle, int16_t col, int16_t row, uint8_t attr, const char* fmt, ...) {
    char text[PRINTF_BUFFER];
    text[0] = 0;
    if (fmt) {
        va_list args;
        va_start(args, fmt);
        rt_vsnprintf(text, sizeof text, fmt, args);
        va_end(args);
    }
    return write_text(handle, col, row, attr, text, false);
}

// One cell, read and written through a local: the console capture reaches
// this at interrupt time, so it must not touch g_line_cells.
void win_screen_char(const Window& w, int16_t col, int16_t row, uint8_t ch) {
    ScreenArea area;
    row_area(&area, w, col, row, 1);
    Cell cell;
    scr_copy_area(&area, &cell, false);
    cell = (Cell)((cell & 0xFF00) | ch);
    scr_copy_area(&area, &cell, true);
}

void win_screen_row(const Window& w, int16_t row) {
    ScreenArea area;
    row_area(&area, w, 0, row, w.width);
    scr_copy_area(&area, image_at(w, 0, row), true);
}

int16_t win_put_char(int16_t handle, int16_t col, int16_t row, int16_t ch) {
    Window* w = win_slot(handle);
    if (!w) return WIN_BAD_HANDLE;
    if (!(w->flags & WF_SHOWN)) return WIN_NOT_SHOWN;
    win_screen_char(*w, col, row, (uint8_t)ch);
    return WIN_OK;
}

int16_t win_refresh_row(int16_t handle, int16_t row) {
    Window* w = win_slot(handle);
    if (!w) return WIN_BAD_HANDLE;
    if (!(w->flags & WF_SHOWN)) return WIN_NOT_SHOWN;
    win_screen_row(*w, row);
    return WIN_OK;
}
