// The hardware cursor of the page shown through the BIOS, and the
// saved-cursor stack.
#include "screen/screen.h"
#include "platform/bios.h"

namespace {
CursorState g_saved[CURSOR_STACK_DEPTH];
int16_t g_saved_depth = 0;   // may exceed CURSOR_STACK_DEPTH: see screen.h
}  // namespace

void scr_forget_saved_cursors() { g_saved_depth = 0; }

// The BIOS wrapper takes the row first, so the two arguments change places here.
void scr_goto(int16_t column, int16_t row) { bios_set_cursor_pos((uint8_t)row, (uint8_t)column); }

void scr_set_cursor_shape(uint8_t start_line, uint8_t end_line) {
    bios_set_cursor_shape(start_line, end_line);
}

void scr_hide_cursor() { scr_set_cursor_shape(CURSOR_HIDDEN, CURSOR_HIDDEN); }

void scr_get_cursor(uint8_t* start_line, uint8_t* end_line) {
    // The BIOS call reports position and shape together; the position lands in these locals and is
    // dropped.
    uint8_t row, column;
    bios_get_cursor(&row, &column, start_line, end_line);
}

void scr_save_cursor() {
    if (g_saved_depth < CURSOR_STACK_DEPTH) {
        CursorState& s = g_saved[g_saved_depth];
        bios_get_cursor(&s.row, &s.column, &s.start_line, &s.end_line);
    }
    // Counted even when nothing was stored: a ninth save raises the depth from 8 to 9, its restore
    // lowers it to 8 and returns early, and the next one reinstates g_saved[7].
    g_saved_depth++;
}

void scr_restore_cursor() {
    if (g_saved_depth == 0) return;
    g_saved_depth--;
    if (g_saved_depth >= CURSOR_STACK_DEPTH) return;
    const CursorState& s = g_saved[g_saved_depth];
    bios_set_cursor_shape(s.start_line, s.end_line);
    bios_set_cursor_pos(s.row, s.column);
}
