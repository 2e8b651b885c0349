// The six ways of putting text into a window: into the cell image, onto the
// screen, or both.
#include "windows/internal.h"
#include "rt/format.h"
#include "rt/str.h"
#include <stdarg.h>

namespace {
const uint16_t PRINTF_BUFFER = 82;   // 81 characters and the terminator

uint16_t text_length(const char* text) {
    if (!text) return 0;
    size_t n = rt_strlen(text);
    return n > (size_t)LINE_CELLS ? (uint16_t)LINE_CELLS : (uint16_t)n;
}

uint8_t caller_attr(uint8_t attr) { return g_mono_attrs ? mono_attr(attr) : attr; }

// 1-based screen column and row of window position (col, row).
int16_t screen_col(const Window& w, int16_t col) { return (int16_t)(w.x + col + 1); }
int16_t screen_row(const Window& w, int16_t row) { return (int16_t)(w.y + row + 1); }

void fill_line(const char* text, uint16_t n, uint8_t attr) {
    for (uint16_t i = 0; i < n; i++) g_line_cells[i] = (Cell)(attr << 8 | (uint8_t)text[i]);
}

void put_line(const Window& w, int16_t col, int16_t row, uint16_t n) {
    bool guarded = n > WIN_GUARD_MAX_UNGUARDED;
    if (guarded) win_guard_on();
    int16_t sx = screen_col(w, col), sy = screen_row(w, row);
    scr_put_block(sx, sy, (int16_t)(sx + n - 1), sy, g_line_cells);
    if (guarded) win_guard_off();
}

// The characters replace those on screen; the screen keeps its attributes.
void put_chars_on_screen(const Window& w, int16_t col, int16_t row, const char* text, uint16_t n) {
    bool guarded = n > WIN_GUARD_MAX_UNGUARDED;
    if (guarded) win_guard_on();
    int16_t sx = screen_col(w, col), sy = screen_row(w, row);
    int16_t right = (int16_t)(sx + n - 1);
    scr_get_block(sx, sy, right, sy, g_line_cells);
    for (uint16_t i = 0; i < n; i++)
        g_line_cells[i] = (Cell)((g_line_cells[i] & 0xFF00) | (uint8_t)text[i]);
    scr_put_block(sx, sy, right, sy, g_line_cells);
    if (guarded) win_guard_off();
}

Cell* image_at(const Window& w, int16_t col, int16_t row) { return w.cells + row * w.width + col; }
}  // namespace

int16_t win_write_attr(int16_t handle, int16_t col, int16_t row, uint8_t attr, const char* text) {
    attr = caller_attr(attr);
    Window* w = win_slot(handle);
    if (!w) return WIN_BAD_HANDLE;
    uint16_t n = text_length(text);
    if (n == 0) return WIN_EMPTY_TEXT;
    fill_line(text, n, attr);
    Cell* image = image_at(*w, col, row);
    for (uint16_t i = 0; i < n; i++) image[i] = g_line_cells[i];
    if (w->flags & WF_SHOWN) put_line(*w, col, row, n);
    return WIN_OK;
}

int16_t win_write(int16_t handle, int16_t col, int16_t row, const char* text) {
    Window* w = win_slot(handle);
    if (!w) return WIN_BAD_HANDLE;
    uint16_t n = text_length(text);
    if (n == 0) return WIN_EMPTY_TEXT;
    Cell* image = image_at(*w, col, row);
    for (uint16_t i = 0; i < n; i++) image[i] = (Cell)((image[i] & 0xFF00) | (uint8_t)text[i]);
    if (w->flags & WF_SHOWN) put_chars_on_screen(*w, col, row, text, n);
    return WIN_OK;
}

int16_t win_write_screen(int16_t handle, int16_t col, int16_t row, const char* text) {
    Window* w = win_slot(handle);
    if (!w) return WIN_BAD_HANDLE;
    if (!(w->flags & WF_SHOWN)) return WIN_NOT_SHOWN;
    uint16_t n = text_length(text);
    if (n == 0) return WIN_EMPTY_TEXT;
    put_chars_on_screen(*w, col, row, text, n);
    return WIN_OK;
}

int16_t win_printf(int16_t handle, int16_t col, int16_t row, uint8_t attr, const char* fmt, ...) {
    attr = caller_attr(attr);
    Window* w = win_slot(handle);
    if (!w) return WIN_BAD_HANDLE;
    if (!(w->flags & WF_SHOWN)) return WIN_NOT_SHOWN;
    char text[PRINTF_BUFFER];
    text[0] = 0;
    if (fmt) {
        va_list args;
        va_start(args, fmt);
        rt_vsnprintf(text, sizeof text, fmt, args);
        va_end(args);
    }
    uint16_t n = text_length(text);
    if (n == 0) return WIN_EMPTY_TEXT;
    fill_line(text, n, attr);
    put_line(*w, col, row, n);
    return WIN_OK;
}

// One cell, read and written through a local: the console capture reaches
// this at interrupt time, so it must not touch g_line_cells.
int16_t win_put_char(int16_t handle, int16_t col, int16_t row, int16_t ch) {
    Window* w = win_slot(handle);
    if (!w) return WIN_BAD_HANDLE;
    if (!(w->flags & WF_SHOWN)) return WIN_NOT_SHOWN;
    int16_t sx = screen_col(*w, col), sy = screen_row(*w, row);
    Cell cell;
    scr_get_block(sx, sy, sx, sy, &cell);
    cell = (Cell)((cell & 0xFF00) | (uint8_t)ch);
    scr_put_block(sx, sy, sx, sy, &cell);
    return WIN_OK;
}

int16_t win_refresh_row(int16_t handle, int16_t row) {
    Window* w = win_slot(handle);
    if (!w) return WIN_BAD_HANDLE;
    if (!(w->flags & WF_SHOWN)) return WIN_NOT_SHOWN;
    int16_t sy = screen_row(*w, row);
    scr_put_block(w->x + 1, sy, w->x + w->width, sy, image_at(*w, 0, row));
    return WIN_OK;
}
