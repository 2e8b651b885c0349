// The window library: up to MAX_WINDOWS rectangular text windows, each with
// its own cell image, a save-under buffer and an optional drop shadow.
//
// Handles are slot indexes 0..MAX_WINDOWS-1. Operations return WIN_OK (or
// the handle) on success and a WinResult below 0 on failure:
//   win_open    WIN_NO_MEMORY (the table), WIN_NO_SLOT, WIN_NO_MEMORY
//   win_create  WIN_TOO_SMALL, WIN_NO_MEMORY, then as win_open
//   win_close   WIN_CLOSE_BAD_HANDLE
//   win_show    WIN_BAD_HANDLE, WIN_ALREADY_SHOWN
//   win_hide    WIN_BAD_HANDLE, WIN_NOT_SHOWN
//   win_write_attr, win_write         WIN_BAD_HANDLE, WIN_EMPTY_TEXT
//   win_write_screen, win_printf      WIN_BAD_HANDLE, WIN_NOT_SHOWN,
//                                     WIN_EMPTY_TEXT
//   win_put_char, win_refresh_row     WIN_BAD_HANDLE, WIN_NOT_SHOWN
// When several apply, the first listed is reported.
//
// Positions inside a window are 0-based from its top-left cell, frame
// included. Every buffer a window needs is allocated by win_open; showing,
// hiding and writing allocate nothing.
#pragma once
#include <stdint.h>
#include "screen/screen.h"

struct Window {
    int16_t x;              // 0-based screen column of the left edge
    int16_t y;              // 0-based screen row of the top edge
    int16_t width;          // frame included
    int16_t height;
    Cell* cells;            // width x height, row-major: the window's contents
    int16_t cur_col;        // teletype cursor
    int16_t cur_row;
    Cell* under;            // what the window covers while shown; null: slot free
    Cell* under_bottom;     // width cells below the window, shifted 2 right
    Cell* under_right;      // 2 x height cells right of the window
    uint8_t flags;          // WF_*
    uint8_t shadow_attr;
    void* aux;              // released by win_close when not null
    int16_t reserved1;
    int16_t reserved2;
};

enum : uint8_t {
    WF_SHADOW = 0x01,
    WF_SHOWN = 0x02,
    WF_OWNS_CELLS = 0x04,   // win_close releases `cells`
    WF_FRAMED = 0x08,
};

// The numbers are the library's interface and callers keep them: each
// operation's codes are distinct, but a number means different things to
// different families (-1 is a full table to win_open and win_create and a
// bad handle to win_close; -2 is running out of memory to the first two).
enum WinResult : int16_t {
    WIN_OK = 0,
    WIN_NOT_SHOWN = -1,         // the operation needs the window on the screen
    WIN_ALREADY_SHOWN = -1,     // win_show of a shown window
    WIN_BAD_HANDLE = -2,        // no open window has this handle
    WIN_EMPTY_TEXT = -3,
    WIN_TOO_SMALL = -4,         // a frame asked for, width or height below 3
    WIN_NO_SLOT = -1,           // MAX_WINDOWS windows are open
    WIN_NO_MEMORY = -2,
    WIN_CLOSE_BAD_HANDLE = -1,  // win_close: no open window has this handle
};

const int16_t MAX_WINDOWS = 50;
const int16_t LINE_CELLS = 80;

typedef int16_t FrameStyle;   // 0 none, 1 single, 2 double, 3 single vertical
                              // with double horizontal, 4 the reverse
const FrameStyle FRAME_STYLES = 5;

// Characters of a frame style, in this order.
enum { FRAME_TOP_LEFT, FRAME_TOP_RIGHT, FRAME_BOTTOM_LEFT, FRAME_BOTTOM_RIGHT,
       FRAME_VERTICAL, FRAME_HORIZONTAL, FRAME_CHARS };
extern const uint8_t g_frame_styles[FRAME_STYLES][FRAME_CHARS];

extern Window* g_windows;        // MAX_WINDOWS records, allocated by the first win_open
extern int16_t g_window_count;   // windows open now
extern uint16_t g_first_open;    // 1 until the table has been allocated

// The table as a program starts with it, so that a second run in one
// process (the simulated PC, the host tests) starts as the first. The DOS
// program never calls it.
void win_reset();
// Scratch row where cells are assembled on their way to and from the
// screen. Nothing stays in it between calls.
extern Cell g_line_cells[LINE_CELLS];

// ---- table (table.cpp) ----------------------------------------------------------
// `cells` stays the caller's: it is kept by pointer, not copied. On a
// monochrome adapter its attributes are replaced by mono_attr of them.
int16_t win_open(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t shadow,
                 uint8_t shadow_attr, Cell* cells);
// Hides a shown window first, so the screen it covered comes back.
int16_t win_close(int16_t handle);

// ---- creation (create.cpp) --------------------------------------------------------
// A cell image filled with fill_char in fill_fg on fill_bg, with a frame of
// the given style in frame_fg on frame_bg (none for style 0), opened at
// x, y with shadow attribute 08h. The window owns its image.
int16_t win_create(int16_t width, int16_t height, int16_t x, int16_t y, FrameStyle frame_style,
                   int16_t shadow, int16_t fill_char, int16_t frame_fg, int16_t frame_bg,
                   int16_t fill_fg, int16_t fill_bg);

// ---- showing and hiding (show.cpp) -------------------------------------------------
// The shadow darkens the window's outline moved two columns right and one
// row down; the two cells beside the top row are saved but left as they are.
int16_t win_show(int16_t handle);
int16_t win_hide(int16_t handle);
// Re-colours the 0-based screen rectangle (at most LINE_CELLS cells) in
// attr, keeping each cell's character and blink bit.
void win_shade(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t attr);

// ---- text (text.cpp) ----------------------------------------------------------------
// Texts are NUL-terminated; a null pointer is an empty text. Every byte is a
// glyph. A text runs right along one row and is cut after LINE_CELLS
// characters. Texts longer than WIN_GUARD_MAX_UNGUARDED characters are
// written under the snow guard (when g_snow_check is set).
const uint16_t WIN_GUARD_MAX_UNGUARDED = 10;

// Image and, when shown, screen: characters in attr.
int16_t win_write_attr(int16_t handle, int16_t col, int16_t row, uint8_t attr, const char* text);
// Image and, when shown, screen: characters only, attributes stay.
int16_t win_write(int16_t handle, int16_t col, int16_t row, const char* text);
// Screen only, characters only.
int16_t win_write_screen(int16_t handle, int16_t col, int16_t row, const char* text);
// Screen only, formatted (at most 81 characters, of which 80 are shown), in attr.
int16_t win_printf(int16_t handle, int16_t col, int16_t row, uint8_t attr, const char* fmt, ...);
// Screen only, one character keeping the screen's attribute.
int16_t win_put_char(int16_t handle, int16_t col, int16_t row, int16_t ch);
// Screen only: the image's whole row, frame cells included.
int16_t win_refresh_row(int16_t handle, int16_t row);
