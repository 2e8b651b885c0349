// Console fonts in the PSF formats of the Linux console (version 1 and 2,
// gzip-compressed or not), as Debian ships them under /usr/share/consolefonts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The 8x16 VGA font of Debian's console-data package.
#define DEFAULT_FONT_TEXT "/usr/share/consolefonts/default8x16.psf.gz"
constexpr const char* DEFAULT_CONSOLE_FONT = DEFAULT_FONT_TEXT;

struct ConsoleFont {
    int width = 0;
    int height = 0;
    // The rows of the glyph for each code page 437 character, one byte a row
    // (bit 7 the leftmost pixel): found through the font's Unicode table,
    // or by position in a font without one.
    std::vector<uint8_t> glyph_rows[256];
};

// Reads `path`. Refuses (false, `error` set) a file that is not a PSF font,
// one that is not 8 pixels wide, or one that lacks a character of code
// page 437.
bool load_console_font(const std::string& path, ConsoleFont& font, std::string& error);
