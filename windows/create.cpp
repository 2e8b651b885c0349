// Building a filled, optionally framed cell image and opening a window on it.
#include "windows/internal.h"
#include "platform/rt/heap.h"

const uint8_t g_frame_styles[FRAME_STYLES][FRAME_CHARS] = {
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20},   // no frame: never drawn
    {0xDA, 0xBF, 0xC0, 0xD9, 0xB3, 0xC4},   // single
    {0xC9, 0xBB, 0xC8, 0xBC, 0xBA, 0xCD},   // double
    {0xD5, 0xB8, 0xD4, 0xBE, 0xB3, 0xCD},   // single vertical, double horizontal
    {0xD6, 0xB7, 0xD3, 0xBD, 0xBA, 0xC4},   // double vertical, single horizontal
};

namespace {
const uint8_t CREATED_SHADOW_ATTR = 0x08;   // dark grey on black

// Computed in 8 bits: a background of 8 to 15 sets the blink bit.
uint8_t colour_attr(int16_t fg, int16_t bg) { return (uint8_t)((uint8_t)fg | (uint8_t)(bg << 4)); }

Cell make_cell(uint8_t ch, uint8_t attr) { return (Cell)(attr << 8 | ch); }

// One row of the image: its first and last cells, and every cell between.
void fill_row(Cell* row, int16_t width, const Cell* kind) {
    for (int16_t col = 0; col < width; col++) row[col] = kind[1];
    row[0] = kind[0];
    row[width - 1] = kind[2];
}
}  // namespace

int16_t win_create(int16_t width, int16_t height, int16_t x, int16_t y, FrameStyle frame_style,
                   int16_t shadow, int16_t fill_char, int16_t frame_fg, int16_t frame_bg,
                   int16_t fill_fg, int16_t fill_bg) {
    bool framed = frame_style != 0;
    if (framed && (height < 3 || width < 3)) return WIN_TOO_SMALL;

    int16_t count = (int16_t)(width * height);
    Cell* image = (Cell*)heap_alloc((size_t)count * sizeof(Cell));
    if (!image) return WIN_NO_MEMORY;

    // Three kinds of row, each a first, middle and last cell: the frame's
    // top row, the fill between two vertical edges, the frame's bottom row.
    // Without a frame every row is of the middle kind, all fill.
    Cell fill = make_cell((uint8_t)fill_char, colour_attr(fill_fg, fill_bg));
    const uint8_t* chars = g_frame_styles[frame_style];
    Cell frame = make_cell(0, colour_attr(frame_fg, frame_bg));
    Cell edge = framed ? (Cell)(frame | chars[FRAME_VERTICAL]) : fill;
    Cell horizontal = (Cell)(frame | chars[FRAME_HORIZONTAL]);
    const Cell kinds[3][3] = {
        {(Cell)(frame | chars[FRAME_TOP_LEFT]), horizontal, (Cell)(frame | chars[FRAME_TOP_RIGHT])},
        {edge, fill, edge},
        {(Cell)(frame | chars[FRAME_BOTTOM_LEFT]), horizontal,
         (Cell)(frame | chars[FRAME_BOTTOM_RIGHT])},
    };
    for (int16_t row = 0; row < height; row++) {
        int16_t kind = 1;
        if (framed && row == 0) kind = 0;
        if (framed && row == height - 1) kind = 2;
        fill_row(image + row * width, width, kinds[kind]);
    }

    int16_t handle = win_open(x, y, width, height, (uint8_t)shadow, CREATED_SHADOW_ATTR, image);
    if (handle < 0) {
        heap_free(image);
        return handle;
    }
    Window& w = g_windows[handle];
    w.flags |= WF_OWNS_CELLS;
    if (!framed) w.flags &= (uint8_t)~WF_FRAMED;   // win_open set it
    return handle;
}
