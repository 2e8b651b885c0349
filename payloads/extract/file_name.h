// Which archive names may be written: relative paths of upper-case 8.3
// names (the plain name rule of format/dos_name.h for each one) that DOS
// puts below the current directory and nowhere else; and names in the
// extractor's own path.
#pragma once
#include <stdint.h>

// An archive path of `length` bytes: plain upper-case names joined by
// single '/', a trailing '/' for a directory. No leading '/', no drive, no
// "." or "..", no device. Lower case is refused too: the archive's order
// and its duplicate check compare the names byte by byte.
bool is_archive_path(const char* path, uint16_t length);

// The order archive paths must follow, byte by byte with '/' below every
// other character and a directory's trailing '/' left out: negative, 0 or
// positive. Equal paths name the same file or directory.
int16_t compare_archive_paths(const char* a, uint16_t a_length, const char* b, uint16_t b_length);

// The last component of a DOS path: what follows its last \, / or :.
const char* path_file_part(const char* path);
