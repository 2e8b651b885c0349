// A screen shot shown the two ways the preview offers: as text for a
// terminal (ANSI colours, code page 437 as UTF-8) and as an image drawn with
// a console font, one glyph a cell.
#pragma once
#include <ostream>
#include <vector>

#include "tools/sfxpack/psf_font.h"
#include "tools/sfxpack/screen_shot.h"
#include "tools/sfxpack/text_colours.h"

// 25 lines of 80 characters, each run of cells in its colours; every line
// ends with the colours reset. Without `colours`, the characters alone, each
// line without its trailing spaces.
void write_ansi_screen(std::ostream& out, const ScreenShot& shot, bool monochrome, bool colours = true);

struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // row by row, three bytes a pixel
};

// 80 x 25 cells of font.width x font.height pixels (640 x 400 for an 8x16
// font), blinking cells in their visible phase, no cursor drawn.
RgbImage draw_screen(const ScreenShot& shot, const ConsoleFont& font, bool monochrome);
