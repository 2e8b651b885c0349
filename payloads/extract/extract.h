// Writes every file and directory of the ZIP behind this program's file
// below the current directory: one line of output per file, a summary at
// the end, dates and attributes as the archive gives them.
#pragma once
#include <stdint.h>

enum {
    EXTRACT_OK           = 0,   // every file written and its CRC-32 matched
    EXTRACT_FILES_FAILED = 1,   // at least one file damaged or not written
    EXTRACT_NO_ARCHIVE   = 2,   // own file unreadable, no ZIP, a damaged or empty one
    EXTRACT_REFUSED      = 3,   // a name or an entry refused: nothing was written
    EXTRACT_NO_MEMORY    = 4,   // no DOS block for the window
};

// `own_path` is this program's file as DOS gave it. Returns an EXTRACT_ code.
int16_t extract_archive(const char* own_path);
