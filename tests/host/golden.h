// Golden screens: whole screens kept in tests/golden/NAME.txt, compared cell
// by cell (character, attribute) and by cursor. The end-to-end tests read
// the same files (tests/e2e/lib/golden.js), so one file pins a screen on
// the simulated PC and in the emulator.
//
// A file is, line by line:
//   a description of the screen (free text; not compared)
//   "cursor ROW COLUMN" (0-based) or "cursor hidden"
//   25 rows "|...|" of 80 characters: code page 437 as UTF-8, 00h as U+2400
//   25 rows "|...|" of 80 attribute bytes, two upper-case hex digits each
//
// With GOLDEN_UPDATE=1 in the environment a comparison that differs (or
// finds no file) writes the file anew and passes: a screen is changed on
// purpose, and the change is read in the diff before it is committed.
#pragma once
#include <gtest/gtest.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "platform/sim/sim.h"
#include "tests/host/grid.h"

namespace golden {

const int ROWS = 25, COLUMNS = 80;
const uint8_t CURSOR_HIDDEN_BIT = 0x20;   // in the cursor's start line

struct Screen {
    std::vector<uint16_t> cells;   // ROWS x COLUMNS, row-major: attribute << 8 | character
    bool cursor_visible = false;
    int cursor_row = 0, cursor_column = 0;
};

// The simulated PC's screen as the user sees it now.
inline Screen capture() {
    Screen s;
    s.cells = grid::snapshot();
    SimCursor c = sim_cursor();
    s.cursor_visible = (c.start_line & CURSOR_HIDDEN_BIT) == 0;
    s.cursor_row = c.row;
    s.cursor_column = c.column;
    return s;
}

// A cell's character as the files write it: grid's (00h as U+2400).
using grid::glyph;

inline std::string cursor_line(const Screen& s) {
    if (!s.cursor_visible) return "cursor hidden";
    return "cursor " + std::to_string(s.cursor_row) + " " + std::to_string(s.cursor_column);
}

inline std::string text_row(const Screen& s, int row) {
    std::string line = "|";
    for (int col = 0; col < COLUMNS; col++) line += glyph((uint8_t)s.cells[row * COLUMNS + col]);
    return line + "|";
}

inline std::string attr_row(const Screen& s, int row) {
    std::string line = "|";
    for (int col = 0; col < COLUMNS; col++) {
        char hex[3];
        snprintf(hex, sizeof hex, "%02X", s.cells[row * COLUMNS + col] >> 8);
        line += hex;
    }
    return line + "|";
}

inline std::string format(const Screen& s, const std::string& description) {
    std::string out = description + "\n" + cursor_line(s) + "\n";
    for (int row = 0; row < ROWS; row++) out += text_row(s, row) + "\n";
    for (int row = 0; row < ROWS; row++) out += attr_row(s, row) + "\n";
    return out;
}

// The code of one glyph at text[at], its UTF-8 bytes consumed; -1 when it
// is no code page 437 character.
inline int read_glyph(const std::string& text, size_t& at) {
    for (int code = 0; code < 256; code++) {
        std::string g = glyph((uint8_t)code);
        // 00h and 20h share U+0020 in the table; 00h is written as U+2400.
        if (code == 0x20) continue;
        if (text.compare(at, g.size(), g) == 0) {
            at += g.size();
            return code;
        }
    }
    if (text.compare(at, 1, " ") == 0) {
        at += 1;
        return 0x20;
    }
    return -1;
}

// Reads a file's text into `s`; an empty result, or what is wrong.
inline std::string parse(const std::string& text, Screen& s) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (lines.size() != 2 + 2 * (size_t)ROWS) return std::to_string(lines.size()) + " lines, not 52";
    const std::string& cursor = lines[1];
    int row, column;
    if (cursor == "cursor hidden") {
        s.cursor_visible = false;
    } else if (sscanf(cursor.c_str(), "cursor %d %d", &row, &column) == 2) {
        s.cursor_visible = true;
        s.cursor_row = row;
        s.cursor_column = column;
    } else {
        return "line 2 is not a cursor line: " + cursor;
    }
    s.cells.assign(ROWS * COLUMNS, 0);
    for (int r = 0; r < ROWS; r++) {
        const std::string& t = lines[2 + r];
        const std::string& a = lines[2 + ROWS + r];
        std::string where = "row " + std::to_string(r) + ": ";
        if (t.size() < 2 || t.front() != '|' || t.back() != '|') return where + "text not within |...|";
        if (a.size() != 2 + 2 * (size_t)COLUMNS || a.front() != '|' || a.back() != '|')
            return where + "attributes not 160 hex digits within |...|";
        size_t at = 1;
        for (int c = 0; c < COLUMNS; c++) {
            int code = at < t.size() - 1 ? read_glyph(t, at) : -1;
            unsigned attr;
            if (code < 0) return where + "column " + std::to_string(c) + " is no character";
            if (sscanf(a.substr(1 + 2 * c, 2).c_str(), "%2X", &attr) != 1)
                return where + "column " + std::to_string(c) + " is no attribute";
            s.cells[r * COLUMNS + c] = (uint16_t)(attr << 8 | code);
        }
        if (at != t.size() - 1) return where + "more than 80 characters";
    }
    return "";
}

inline std::string directory() {
    return GOLDEN_DIR;
}

inline bool updating() {
    const char* v = getenv("GOLDEN_UPDATE");
    return v && v[0] == '1';
}

// The rows that differ, as the file has them and as seen, with the cursor.
inline std::string differences(const Screen& expected, const Screen& seen) {
    std::string out;
    if (cursor_line(expected) != cursor_line(seen))
        out += "  expected " + cursor_line(expected) + ", seen " + cursor_line(seen) + "\n";
    for (int r = 0; r < ROWS; r++) {
        if (text_row(expected, r) != text_row(seen, r))
            out += "  text row " + std::to_string(r) + " expected " + text_row(expected, r) +
                   "\n                seen     " + text_row(seen, r) + "\n";
        if (attr_row(expected, r) != attr_row(seen, r))
            out += "  attributes row " + std::to_string(r) + " expected " + attr_row(expected, r) +
                   "\n                      seen     " + attr_row(seen, r) + "\n";
    }
    return out;
}

// Compares `seen` with tests/golden/NAME.txt; with GOLDEN_UPDATE=1 writes
// it there when it differs.
inline ::testing::AssertionResult Matches(const std::string& name, const std::string& description,
                                          const Screen& seen) {
    const std::string path = directory() + "/" + name + ".txt";
    std::ifstream in(path, std::ios::binary);
    std::string problem = "no file";
    Screen expected;
    if (in) {
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        problem = parse(text, expected);
        if (problem.empty() && text.substr(0, text.find('\n')) == description &&
            differences(expected, seen).empty())
            return ::testing::AssertionSuccess();
    }
    if (updating()) {
        std::ofstream(path, std::ios::binary) << format(seen, description);
        return ::testing::AssertionSuccess() << "written";
    }
    if (!problem.empty()) return ::testing::AssertionFailure() << path << ": " << problem
                                                               << " (GOLDEN_UPDATE=1 writes it)";
    std::string diff = differences(expected, seen);
    if (diff.empty()) return ::testing::AssertionFailure() << path << ": the description differs: "
                                                           << description;
    return ::testing::AssertionFailure() << path << " differs from the screen seen:\n" << diff
                                         << "(GOLDEN_UPDATE=1 writes the screen seen)";
}

}  // namespace golden
