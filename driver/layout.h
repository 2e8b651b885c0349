// Where the installer's windows sit and how they are drawn, in one place:
// the driver creates its windows from these figures and the host tests
// read the same ones.
#pragma once
#include <stdint.h>
#include "windows/window.h"

// 0-based top-left cell, frame included.
struct WindowRect {
    int16_t x, y, width, height;
};

struct WindowStyle {
    FrameStyle frame;
    int16_t shadow;   // 1: a drop shadow when shown
    int16_t fill_char;
    int16_t frame_fg, frame_bg, fill_fg, fill_bg;
};

// win_create with its figures taken from a rectangle and a style. This and
// title_rect are always inline: as calls of their own they cost the DOS
// build 120 bytes.
__attribute__((always_inline)) inline int16_t win_create_at(const WindowRect& r,
                                                            const WindowStyle& s) {
    return win_create(r.width, r.height, r.x, r.y, s.frame, s.shadow, s.fill_char, s.frame_fg,
                      s.frame_bg, s.fill_fg, s.fill_bg);
}

// The first column of `length` cells centred in `room` cells, any odd
// blank cell on the right.
inline int16_t centred_start(int16_t room, int16_t length) {
    return (int16_t)((room - length) / 2);
}

// Title bar: single frame in black on light grey, text blue on light grey,
// centred on the screen, as wide as the title and a margin either side.
const WindowStyle TITLE_STYLE = {1, 1, ' ', 0, 7, 1, 7};
const int16_t TITLE_Y = 1;
const int16_t TITLE_HEIGHT = 3;
const int16_t TITLE_MARGIN = 2;   // window column of the title: frame and a space
__attribute__((always_inline)) inline WindowRect title_rect(int16_t title_length) {
    int16_t width = (int16_t)(title_length + 2 * TITLE_MARGIN);
    return {centred_start(SCREEN_COLUMNS, width), TITLE_Y, width, TITLE_HEIGHT};
}

// Status and error boxes: double frame in light grey, interior white on
// black.
const int16_t BOX_WIDTH = 62;
const WindowRect STATUS_BOX_RECT = {9, 9, BOX_WIDTH, 5};
const WindowRect ERROR_BOX_RECT = {9, 17, BOX_WIDTH, 5};
const WindowStyle STATUS_BOX_STYLE = {2, 1, ' ', 7, 1, 15, 0};   // frame on blue
const WindowStyle ERROR_BOX_STYLE = {2, 1, ' ', 7, 4, 15, 0};    // frame on red

// The payload's console output: single frame in blue on light grey,
// interior light grey on black.
const WindowRect OUTPUT_RECT = {3, 16, 74, 7};
const WindowStyle OUTPUT_STYLE = {1, 1, ' ', 1, 7, 7, 0};

// The destination dialog: single frame in light grey on blue, interior
// white on blue.
const WindowRect DIALOG_RECT = {4, 11, 71, 5};
const WindowStyle DIALOG_STYLE = {1, 1, ' ', 7, 1, 15, 1};
