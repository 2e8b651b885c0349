// Direct access to the 80x25 text screen: cell copies to and from video
// memory, row scrolls, the hardware cursor with a saved-cursor stack, the
// display adapter and the CGA snow guard's port operations.
#pragma once
#include <stdint.h>

// Low byte: code page 437 character. High byte: attribute (bits 0-3
// foreground, 4-6 background, 7 blink). Character first in video memory.
typedef uint16_t Cell;

const int16_t SCREEN_COLUMNS = 80;
const int16_t SCREEN_ROWS = 25;

// ---- adapter (adapter.cpp) --------------------------------------------------
typedef int16_t AdapterKind;
const AdapterKind ADAPTER_MONO = 1;   // text memory at B000h
const AdapterKind ADAPTER_CGA = 2;    // colour, no EGA or VGA services
const AdapterKind ADAPTER_EGA = 3;    // answers the EGA information call
const AdapterKind ADAPTER_VGA = 4;    // answers the display-combination call

// Set by the first window opened; the block and scroll calls read it on
// every call to choose the video segment.
extern AdapterKind g_adapter;        // starts as ADAPTER_CGA
extern uint16_t g_mono_attrs;        // 1: window attributes go through mono_attr

// Equipment bits first, then the display-combination call, then the EGA
// information call. Changes nothing.
AdapterKind scr_detect_adapter();

// The attribute a monochrome display can show: 70h (reverse) for a
// background of 4 to 7, else 07h; the blink bit is kept.
uint8_t mono_attr(uint8_t attr);

// B000h for ADAPTER_MONO, B800h for any other g_adapter.
uint16_t scr_video_segment();

// ---- snow guard (snow.cpp) ----------------------------------------------------
extern uint16_t g_snow_check;        // 0: the window library never touches a port

void scr_wait_retrace();   // until port 3DAh bit 3 reads 1, at most 32767 reads
void scr_video_off();      // port 3D8h <- BIOS mode byte 0040:0065 without bit 3
void scr_video_on();       // port 3D8h <- BIOS mode byte 0040:0065

// ---- cell blocks and scrolls (blocks.cpp) ------------------------------------------
// 1-based inclusive rectangles; `cells` is row-major, (right-left+1) x
// (bottom-top+1). One word string move per row, or a single one when the
// rectangle spans the full width. No clipping, no validation.
void scr_put_block(int16_t left, int16_t top, int16_t right, int16_t bottom, const Cell* cells);
void scr_get_block(int16_t left, int16_t top, int16_t right, int16_t bottom, Cell* cells);

// The same copies with the rectangle given by address, in one routine for
// both directions: shorter calls for a caller that keeps its rectangles
// (the window library), and one call level less on the console capture's
// stack. The rectangle is given as a window is (window.h): its 0-based
// top-left cell and its size. to_screen: from cells onto the screen;
// otherwise from the screen into cells.
struct ScreenArea {
    int16_t column, row, width, height;   // 0-based
};
void scr_copy_area(const ScreenArea* area, Cell* cells, bool to_screen);

// Every cell of the screen set to `cell`.
void scr_fill_screen(Cell cell);

// 0-based top-left corner, width in cells, height in rows (at least 2).
// Up: rows 2..height move up one row, the bottom row keeps its cells.
// Down: rows 1..height-1 move down one row, the top row keeps its cells.
void scr_scroll_up(int16_t column, int16_t row, int16_t width, int16_t height);
void scr_scroll_down(int16_t column, int16_t row, int16_t width, int16_t height);

// ---- the page shown (page.cpp) -------------------------------------------------------
// Everything here draws on page 0 (video memory from its start); the cursor
// calls act on the page shown. Shows `page` (int 10h AH=05h, only when
// another one is shown) and returns the page shown before.
uint8_t scr_show_page(uint8_t page);

// ---- cursor of the page shown (cursor.cpp) -------------------------------------------
struct CursorState {
    uint8_t row;
    uint8_t column;
    uint8_t start_line;   // bit 5 set hides the cursor
    uint8_t end_line;
};

const uint8_t CURSOR_HIDDEN = 0x20;   // start line with bit 5 set
const int16_t CURSOR_STACK_DEPTH = 8;

void scr_goto(int16_t column, int16_t row);   // 0-based
void scr_set_cursor_shape(uint8_t start_line, uint8_t end_line);
void scr_get_cursor(uint8_t* start_line, uint8_t* end_line);   // the shape only
void scr_hide_cursor();   // shape CURSOR_HIDDEN, CURSOR_HIDDEN; the position stays

// Saves and restores pair like brackets. A restore with nothing saved does
// nothing. A save made while CURSOR_STACK_DEPTH states are already held is
// counted but not stored, and the restore that pairs with it leaves the
// cursor alone; so every stored state is still reinstated by its own
// restore and none is overwritten.
void scr_save_cursor();
void scr_restore_cursor();   // the shape first, then the position

// The adapter, attribute rule, snow check and saved cursors as a program
// starts with them, for a second run in one process (the simulated PC, the
// host tests); the DOS program never calls it.
void scr_reset();
void scr_forget_saved_cursors();   // part of scr_reset
