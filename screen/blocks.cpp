// Cell copies between memory and text video memory, and row scrolls. Each
// screen row is one word string move; the segment is taken from g_adapter
// on every call.
#include "screen/screen.h"
#include "platform/farmem.h"

namespace {
const uint16_t ROW_BYTES = 160;

uint16_t cell_offset(int16_t column, int16_t row) {   // 0-based
    return (uint16_t)(row * ROW_BYTES + column * 2);
}
}  // namespace

// Both directions share the walk over the rows: one word string move per
// row, or one for full rows, which lie end to end.
void scr_copy_area(const ScreenArea* area, Cell* cells, bool to_screen) {
    uint16_t seg = scr_video_segment();
    uint16_t width = (uint16_t)area->width;
    uint16_t rows = (uint16_t)area->height;
    uint16_t off = cell_offset(area->column, area->row);
    if (width == SCREEN_COLUMNS) {
        width = (uint16_t)(width * rows);
        rows = 1;
    }
    for (; rows > 0; rows--) {
        if (to_screen) far_write_words(seg, off, cells, width);
        else far_read_words(cells, seg, off, width);
        cells += width;
        off = (uint16_t)(off + ROW_BYTES);
    }
}

// The first cell written, then copied over the rest: a move upwards within
// a segment, word by word, repeats it.
void scr_fill_screen(Cell cell) {
    uint16_t seg = scr_video_segment();
    far_poke16(seg, 0, cell);
    far_move_words(seg, 2, 0, (uint16_t)(SCREEN_COLUMNS * SCREEN_ROWS - 1));
}

namespace {
ScreenArea block_area(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    return {(int16_t)(left - 1), (int16_t)(top - 1), (int16_t)(right - left + 1), (int16_t)(bottom - top + 1)};
}
}  // namespace

void scr_put_block(int16_t left, int16_t top, int16_t right, int16_t bottom, const Cell* cells) {
    ScreenArea area = block_area(left, top, right, bottom);
    scr_copy_area(&area, (Cell*)cells, true);
}

void scr_get_block(int16_t left, int16_t top, int16_t right, int16_t bottom, Cell* cells) {
    ScreenArea area = block_area(left, top, right, bottom);
    scr_copy_area(&area, cells, false);
}

void scr_scroll_up(int16_t column, int16_t row, int16_t width, int16_t height) {
    uint16_t seg = scr_video_segment();
    uint16_t dst = cell_offset(column, row);
    for (int16_t i = 1; i < height; i++) {
        far_move_words(seg, dst, (uint16_t)(dst + ROW_BYTES), (uint16_t)width);
        dst = (uint16_t)(dst + ROW_BYTES);
    }
}

void scr_scroll_down(int16_t column, int16_t row, int16_t width, int16_t height) {
    uint16_t seg = scr_video_segment();
    uint16_t dst = cell_offset(column, (int16_t)(row + height - 1));
    for (int16_t i = 1; i < height; i++) {
        far_move_words(seg, dst, (uint16_t)(dst - ROW_BYTES), (uint16_t)width);
        dst = (uint16_t)(dst - ROW_BYTES);
    }
}
