// How a text-mode attribute byte looks: the colours of a character cell on
// a VGA colour display or a monochrome adapter. Both the terminal preview
// and the PNG preview draw cells through this one rule.
#pragma once
#include <cstdint>

struct CellLook {
    uint8_t foreground;  // 0-15, an index into the palette below
    uint8_t background;  // 0-7 in colour: bit 7 of the attribute is blink
    bool underline;      // monochrome only
};

CellLook cell_look(uint8_t attribute, bool monochrome);

struct Rgb {
    uint8_t r, g, b;
};

// The 16 colours of the VGA text palette; in monochrome, 0 is black, 8 dim,
// 7 normal and 15 bright green (other indices do not occur).
Rgb palette_colour(uint8_t index, bool monochrome);
