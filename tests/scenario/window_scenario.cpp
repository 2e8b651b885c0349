// The stages of the window scenario. Portable code: it reaches the screen
// only through the window library and screen access.
#include "tests/scenario/window_scenario.h"
#include "screen/screen.h"
#include "windows/window.h"

namespace {
// The windows, created in stage 0.
int16_t g_a = -1;   // double frame, shadow
int16_t g_b = -1;   // single frame, shadow, overlaps A
int16_t g_c = -1;   // single vertical / double horizontal, no shadow
int16_t g_d = -1;   // double vertical / single horizontal, shadow
int16_t g_e = -1;   // no frame, shadow

// Glyphs the screen decoder tells apart from each other and from a blank.
const char BACKGROUND_GLYPHS[] =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
    "#$%&*+=?@\xB0\xB1\xB2\x03\x04\x05\x06";
const int16_t GLYPH_COUNT = sizeof BACKGROUND_GLYPHS - 1;

// No blink, and the foreground never equals the background, so every
// character stays visible.
Cell background_cell(int16_t col, int16_t row) {
    uint8_t ch = (uint8_t)BACKGROUND_GLYPHS[(col * 7 + row * 11) % GLYPH_COUNT];
    uint8_t bg = (uint8_t)((col / 8 + row) % 8);
    uint8_t fg = (uint8_t)((col + row * 3) % 16);
    if (fg == bg) fg ^= 0x08;
    return (Cell)((fg | bg << 4) << 8 | ch);
}

void paint_background() {
    Cell row_cells[SCREEN_COLUMNS];
    for (int16_t row = 0; row < SCREEN_ROWS; row++) {
        for (int16_t col = 0; col < SCREEN_COLUMNS; col++) row_cells[col] = background_cell(col, row);
        scr_put_block(1, (int16_t)(row + 1), SCREEN_COLUMNS, (int16_t)(row + 1), row_cells);
    }
}

// The first creation detects the adapter, so the background goes to the
// right video segment.
void stage_windows_and_background() {
    g_a = win_create(30, 10, 3, 2, 2, 1, ' ', 15, 1, 14, 1);
    g_b = win_create(28, 9, 22, 8, 1, 1, '.', 14, 4, 15, 4);
    g_c = win_create(20, 6, 55, 2, 3, 0, ' ', 0, 7, 1, 7);
    g_d = win_create(24, 7, 53, 14, 4, 1, ' ', 11, 0, 10, 0);
    g_e = win_create(16, 3, 6, 19, 0, 1, '-', 0, 2, 15, 2);
    scr_set_cursor_shape(CURSOR_HIDDEN, CURSOR_HIDDEN);
    paint_background();
    win_show(g_a);
}

void stage_text_into_images() {
    win_write_attr(g_d, 2, 0, 0x4F, " D title ");   // hidden: the image only
    win_write_attr(g_d, 2, 1, 0x0E, "line 1");
    win_write_attr(g_d, 2, 2, 0x0B, "line 2");
    win_write_attr(g_d, 2, 3, 0x0E, "line 3");
    win_write_attr(g_d, 2, 4, 0x0B, "line 4");
    win_write_attr(g_d, 2, 5, 0x0E, "line 5 is the last");
    win_write(g_c, 2, 2, "written hidden");
    win_show(g_b);
    win_show(g_c);
    win_show(g_d);
    win_write_attr(g_a, 2, 1, 0x1E, "write_attr shown");
    win_write(g_a, 2, 7, "A line running under B");   // lands on B's frame too
}

void stage_text_on_screen() {
    win_write_screen(g_b, 2, 2, "screen only text");
    win_printf(g_c, 1, 3, 0x70, "[%-10.10s]%3d", "printf", 42);
    win_put_char(g_b, 5, 4, 0x03);
    win_put_char(g_b, 6, 4, 'x');
    win_write_attr(g_e, 1, 1, 0x2E, "no frame");
    win_show(g_e);
    win_printf(g_e, 10, 1, 0x4F, "%c%c", 'o', 'k');
}

void stage_refresh_and_scroll() {
    win_refresh_row(g_b, 2);              // the screen-only text goes
    scr_scroll_up(54, 15, 22, 5);         // D's inside up one row
    win_refresh_row(g_d, 5);              // and its last row redrawn
    scr_scroll_down(56, 3, 18, 4);        // C's inside down one row
}

void stage_hide_in_reverse_order() {
    win_hide(g_b);
    win_hide(g_a);
    win_hide(g_e);
}

// Hidden in the order shown: B brings back the part of A it covered.
void stage_hide_in_showing_order() {
    win_show(g_a);
    win_show(g_b);
    win_hide(g_a);
    win_hide(g_b);
    win_close(g_c);
    win_close(g_d);
}

typedef void (*Stage)();
const Stage STAGES[] = {stage_windows_and_background, stage_text_into_images, stage_text_on_screen,
                        stage_refresh_and_scroll, stage_hide_in_reverse_order,
                        stage_hide_in_showing_order};
const int16_t STAGE_COUNT = sizeof STAGES / sizeof STAGES[0];
}  // namespace

int16_t window_scenario_stages() { return STAGE_COUNT; }

void window_scenario_run_stage(int16_t stage) {
    if (stage >= 0 && stage < STAGE_COUNT) STAGES[stage]();
}
