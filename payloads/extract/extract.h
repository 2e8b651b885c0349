// Writes every file of the archive behind this program's file into the
// current directory, one line of output per file and a summary at the end.
#pragma once
#include <stdint.h>

enum {
    EXTRACT_OK           = 0,   // every file written and its CRC-32 matched
    EXTRACT_FILES_FAILED = 1,   // at least one file refused, damaged or not written
    EXTRACT_NO_ARCHIVE   = 2,   // own file unreadable, or no valid archive in it
};

// `own_path` is this program's file as DOS gave it. Returns an EXTRACT_ code.
int16_t extract_archive(const char* own_path);
