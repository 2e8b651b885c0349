// The extractor's lines, written through DOS piece by piece (no formatter
// needed). Every line starts with how far through the archive's bytes the
// extraction is as it is written; a file's line then has its path, its size and its result
// in columns that stay aligned for every path up to 63 characters, within
// the 72 columns of the installer's output window:
//
//   col 0     5                              36         47
//       " 42% DOCS\MANUAL.TXT                     12345 ok"
//       " 97% DOCS\A\LONGER\PATH\THAN\THIRTY\CHARACTERS.TXT"
//       "                                          5000 replaced"
//
// A path longer than the path column gets a row of its own and its size
// and result go on the next row, in their columns. A line is at most 71
// characters: a 72nd would make the window's teletype start another row.
#pragma once
#include <stdint.h>
#include "payloads/extract/texts.h"

enum {
    SAY_PERCENT_WIDTH = 5,    // "100% "
    SAY_PATH_WIDTH    = 30,   // then one space
    SAY_SIZE_WIDTH    = 10,   // a 32-bit size, right-aligned; then one space
    SAY_RESULT_COLUMN = SAY_PERCENT_WIDTH + SAY_PATH_WIDTH + 1 + SAY_SIZE_WIDTH + 1,
    SAY_LINE_WIDTH    = 71,
    SAY_RESULT_WIDTH  = SAY_LINE_WIDTH - SAY_RESULT_COLUMN,   // 24
    SAY_TEXT_WIDTH    = SAY_LINE_WIDTH - SAY_PERCENT_WIDTH,   // a line that is not a file's
};

void say(const char* text);                          // as it is, to DOS handle 1
void say_padded(const char* text, uint16_t width);   // then spaces up to `width` characters
void say_number(uint32_t value, uint16_t width);     // decimal, spaces in front up to `width`

// The start of every line: the per cent, right-aligned, and a space.
void say_percent(uint16_t percent);

// A file's line up to its result: the per cent, the path and the size.
void say_entry(uint16_t percent, const char* path, uint32_t size);

// The rest of a file's line: the result and the line's end.
void say_result(ExtractText result);

// A line that is not a file's: the per cent, then the text with "%s" as
// `string`, the first "%u" as `first` and a second as `second`, then the
// line's end.
void say_line(uint16_t percent, ExtractText id, const char* string = nullptr, uint16_t first = 0,
              uint16_t second = 0);
