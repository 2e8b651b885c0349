// Screen grids for tests: the simulated screen as rows of text (code page
// 437 shown as UTF-8, so expected grids can be written with box-drawing
// characters) and rows of attributes ("1F 4E"), compared with a readable
// diff; and whole-screen snapshots compared cell by cell.
#pragma once
#include <gtest/gtest.h>
#include <stdint.h>
#include <stdio.h>
#include <string>
#include <vector>
#include "format/cp437.h"
#include "platform/sim/sim.h"

namespace grid {

// UTF-8 for every code page 437 glyph. 00h shows as U+2400 so that it
// cannot pass for a space.
inline std::string glyph(uint8_t ch) {
    if (ch == 0) return "\u2400";
    char utf8[3];
    return std::string(utf8, cp437_utf8(ch, utf8));
}

// Rows of the 0-based screen rectangle, on the displayed segment.
inline std::vector<std::string> text(int col, int row, int width, int height) {
    std::vector<std::string> rows;
    for (int r = row; r < row + height; r++) {
        std::string line;
        for (int c = col; c < col + width; c++) line += glyph((uint8_t)sim_cell(c, r));
        rows.push_back(line);
    }
    return rows;
}

inline std::vector<std::string> attrs(int col, int row, int width, int height) {
    std::vector<std::string> rows;
    for (int r = row; r < row + height; r++) {
        std::string line;
        for (int c = col; c < col + width; c++) {
            char hex[4];
            snprintf(hex, sizeof hex, "%02X", sim_cell(c, r) >> 8);
            if (c > col) line += ' ';
            line += hex;
        }
        rows.push_back(line);
    }
    return rows;
}

// Side by side, with '!' on the rows that differ.
inline ::testing::AssertionResult Matches(const std::vector<std::string>& actual,
                                          const std::vector<std::string>& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "grid differs (expected | actual):\n";
    size_t rows = actual.size() > expected.size() ? actual.size() : expected.size();
    for (size_t i = 0; i < rows; i++) {
        std::string e = i < expected.size() ? expected[i] : "<none>";
        std::string a = i < actual.size() ? actual[i] : "<none>";
        failure << (e == a ? "  " : "! ") << "[" << e << "] | [" << a << "]\n";
    }
    return failure;
}

// ---- whole screens --------------------------------------------------------------
typedef std::vector<uint16_t> Screen;   // 80 x 25 cells, row-major

inline Screen snapshot() {
    Screen cells;
    for (int r = 0; r < 25; r++)
        for (int c = 0; c < 80; c++) cells.push_back(sim_cell(c, r));
    return cells;
}

inline ::testing::AssertionResult SameScreen(const Screen& actual, const Screen& expected) {
    int differences = 0;
    auto failure = ::testing::AssertionFailure();
    for (size_t i = 0; i < expected.size() && i < actual.size(); i++) {
        if (actual[i] == expected[i]) continue;
        if (++differences <= 20) {
            char line[80];
            snprintf(line, sizeof line, "  column %2d row %2d: expected %04X, got %04X\n",
                     (int)(i % 80), (int)(i / 80), expected[i], actual[i]);
            failure << line;
        }
    }
    if (differences == 0 && actual.size() == expected.size()) return ::testing::AssertionSuccess();
    return failure << differences << " cells differ";
}

// A background where neighbouring cells differ in character and attribute,
// blinking attributes included, so a misplaced copy cannot go unseen.
inline uint16_t pattern_cell(int col, int row) {
    uint8_t ch = (uint8_t)('!' + (col * 7 + row * 3) % 90);
    uint8_t attr = (uint8_t)((col * 13 + row * 29 + 1) % 256);
    return (uint16_t)(attr << 8 | ch);
}

inline void paint_pattern() {
    for (int r = 0; r < 25; r++)
        for (int c = 0; c < 80; c++) sim_set_cell(c, r, pattern_cell(c, r));
}

}  // namespace grid
