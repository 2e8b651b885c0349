/*
 * Turns the 80 x 25 cells of a shot into terminal text or into pixels. Where colours are wanted, a
 * cell's attribute goes through cell_look; the text form then maps the colours to ANSI codes, the
 * image form to RGB values from the palette. The shot must hold all 2000 cells, and for the image
 * each glyph used needs font.height rows.
 */
#include "tools/sfxpack/screen_render.h"

#include "tools/sfxpack/cp437.h"

namespace {

// VGA colour numbers (blue is 1) to ANSI ones (red is 1).
constexpr int ANSI_OF_VGA[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string sgr(const CellLook& look, bool monochrome) {
    // The leading 0 clears what the previous run set, so an underline does not carry over to the
    // next run.
    std::string codes = "\x1b[0;";
    if (monochrome) {
        // Greys: dim, normal and bright white on black, or black on grey.
        int fg = look.foreground == 15 ? 97 : look.foreground == 0 ? 30 : 37;
        codes += std::to_string(fg) + ";" + (look.background ? "47" : "40");
        if (look.underline) codes += ";4";
    } else {
        // Bit 3 picks the bright range: foreground 9 is 4 + 90 = 94, bright blue, and background 1
        // gives 44.
        int fg = ANSI_OF_VGA[look.foreground & 7] + ((look.foreground & 8) ? 90 : 30);
        codes += std::to_string(fg) + ";" + std::to_string(40 + ANSI_OF_VGA[look.background & 7]);
    }
    return codes + "m";
}

}  // namespace

void write_ansi_screen(std::ostream& out, const ScreenShot& shot, bool monochrome, bool colours) {
    for (int row = 0; row < SHOT_ROWS; ++row) {
        if (!colours) {
            int end = SHOT_COLUMNS;
            // Character 0 counts as blank too, so a row of zero cells is written as an empty line.
            while (end > 0 && ((shot.cells[static_cast<size_t>(row * SHOT_COLUMNS + end - 1)] & 0xFF) == ' ' ||
                                (shot.cells[static_cast<size_t>(row * SHOT_COLUMNS + end - 1)] & 0xFF) == 0))
                --end;
            for (int column = 0; column < end; ++column)
                out << cp437_to_utf8(static_cast<uint8_t>(shot.cells[static_cast<size_t>(row * SHOT_COLUMNS + column)]));
            out << "\n";
            continue;
        }
        // No attribute byte equals -1, so the first cell of each row sends its colours again,
        // needed because the row before ended with a reset.
        int last_attribute = -1;
        for (int column = 0; column < SHOT_COLUMNS; ++column) {
            uint16_t cell = shot.cells[static_cast<size_t>(row * SHOT_COLUMNS + column)];
            int attribute = cell >> 8;
            if (attribute != last_attribute) out << sgr(cell_look(static_cast<uint8_t>(attribute), monochrome), monochrome);
            last_attribute = attribute;
            out << cp437_to_utf8(static_cast<uint8_t>(cell & 0xFF));
        }
        out << "\x1b[0m\n";
    }
}

RgbImage draw_screen(const ScreenShot& shot, const ConsoleFont& font, bool monochrome) {
    RgbImage image;
    image.width = SHOT_COLUMNS * font.width;
    image.height = SHOT_ROWS * font.height;
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    for (int row = 0; row < SHOT_ROWS; ++row) {
        for (int column = 0; column < SHOT_COLUMNS; ++column) {
            uint16_t cell = shot.cells[static_cast<size_t>(row * SHOT_COLUMNS + column)];
            CellLook look = cell_look(static_cast<uint8_t>(cell >> 8), monochrome);
            Rgb fg = palette_colour(look.foreground, monochrome);
            Rgb bg = palette_colour(look.background, monochrome);
            const std::vector<uint8_t>& glyph = font.glyph_rows[cell & 0xFF];
            for (int y = 0; y < font.height; ++y) {
                uint8_t bits = glyph[static_cast<size_t>(y)];
                // The underline of the monochrome adapter is the cell's last scan line but one.
                if (look.underline && y == font.height - 2) bits = 0xFF;
                for (int x = 0; x < font.width; ++x) {
                    Rgb c = (bits & (0x80 >> x)) ? fg : bg;
                    // With an 8x16 font, row 1, column 2, y 5, x 3 is pixel 21 * 640 + 19 = 13459,
                    // so its red byte is at 40377.
                    size_t at = (static_cast<size_t>(row * font.height + y) * image.width +
                                 static_cast<size_t>(column * font.width + x)) * 3;
                    image.rgb[at] = c.r;
                    image.rgb[at + 1] = c.g;
                    image.rgb[at + 2] = c.b;
                }
            }
        }
    }
    return image;
}
