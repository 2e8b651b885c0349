// Building a filled, optionally framed cell image and opening a window on it.
#include "windows/internal.h"
#include "rt/heap.h"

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

void draw_frame(Cell* image, int16_t width, int16_t height, const uint8_t* chars, uint8_t attr) {
    Cell* last_row = image + (height - 1) * width;
    for (int16_t col = 0; col < width; col++) {
        image[col] = make_cell(chars[FRAME_HORIZONTAL], attr);
        last_row[col] = make_cell(chars[FRAME_HORIZONTAL], attr);
    }
    for (int16_t row = 0; row < height; row++) {
        image[row * width] = make_cell(chars[FRAME_VERTICAL], attr);
        image[row * width + width - 1] = make_cell(chars[FRAME_VERTICAL], attr);
    }
    image[0] = make_cell(chars[FRAME_TOP_LEFT], attr);
    image[width - 1] = make_cell(chars[FRAME_TOP_RIGHT], attr);
    last_row[0] = make_cell(chars[FRAME_BOTTOM_LEFT], attr);
    last_row[width - 1] = make_cell(chars[FRAME_BOTTOM_RIGHT], attr);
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

    Cell fill = make_cell((uint8_t)fill_char, colour_attr(fill_fg, fill_bg));
    for (int16_t i = 0; i < count; i++) image[i] = fill;
    if (framed)
        draw_frame(image, width, height, g_frame_styles[frame_style], colour_attr(frame_fg, frame_bg));

    int16_t handle = win_open(x, y, width, height, (uint8_t)shadow, CREATED_SHADOW_ATTR, image);
    if (handle < 0) {
        heap_free(image);
        return handle;
    }
    Window& w = g_windows[handle];
    w.flags |= WF_OWNS_CELLS;
    if (framed)
        w.flags |= WF_FRAMED;
    else
        w.flags &= (uint8_t)~WF_FRAMED;
    return handle;
}
