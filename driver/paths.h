// Full paths built from the current drive and directory.
#pragma once
#include <stdint.h>
#include "platform/drives.h"

// Drive, colon, backslash, the directory as DOS reports it (with its NUL,
// a byte to spare), a backslash, an 8.3 name (12) and the NUL.
const uint16_t FULL_PATH_BUFFER = 3 + DOS_DIR_BUFFER + 1 + 12 + 1;

// The current drive's current directory in full form ("C:\GAMES", "C:\")
// into out, which holds 3 + DOS_DIR_BUFFER bytes. 0, or -1 when DOS cannot
// read it.
int16_t current_dir_path(char* out);

// "D:\DIR\" + name (one backslash after the root) into out, which holds
// FULL_PATH_BUFFER bytes. Letters of name are taken upper case when
// upper_name is set. 0, or -1 when the current directory cannot be read.
int16_t build_full_path(char* out, const char* name, bool upper_name);
