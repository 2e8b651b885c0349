// The second half of the installation: the payload copied out of the
// package, run with its output in the output window, deleted, and the
// setup program started.
#pragma once
#include <stdint.h>

struct PackageHeader;

const uint16_t COPY_CHUNK = 32768;
// Drive, colon, backslash, the longest directory DOS reports (64), a
// backslash, an 8.3 name (12) and the NUL.
const uint16_t FULL_PATH_BUFFER = 3 + 64 + 1 + 12 + 1;

// Returns when the common ending is to follow; a setup program that DOS
// started ends the program at once. The package file is open at the first
// payload byte on entry and closed on every path that reaches the copy.
// `package_path` is the package's own path: the copy never replaces it.
void copy_run_and_setup(int16_t package_handle, const PackageHeader* header,
                        const char* package_path);

// The current drive's current directory in full form ("C:\GAMES", "C:\")
// into out, which holds 3 + 64 + 1 bytes. 0, or -1 when DOS cannot read it.
int16_t current_dir_path(char* out);

// "D:\DIR\" + name (one backslash after the root) into out, which holds
// FULL_PATH_BUFFER bytes. Letters of name are taken upper case when
// upper_name is set. 0, or -1 when the current directory cannot be read.
int16_t build_full_path(char* out, const char* name, bool upper_name);

// Free space of the current drive in bytes, clamped to 7FFFFFFFh; 0 when
// DOS cannot tell.
int32_t current_drive_free_space();
