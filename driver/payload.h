// The second half of the installation: the payload copied out of the
// package, run with its output in the output window, deleted, and the
// setup program started.
#pragma once
#include <stdint.h>
#include "format/exit_codes.h"

struct PackageHeader;

const uint16_t COPY_CHUNK = 32768;

// Returns when the common ending is to follow, with the outcome it ends
// with; a setup program that DOS started ends the program at once. /N
// starts none, /Y and /S answer the question to replace a file. The package file is open at the first
// payload byte on entry and closed on every path that reaches the copy.
// `package_path` is the package's own path: the copy never replaces it.
StubExitCode install_payload(int16_t package_handle, const PackageHeader* header,
                     const char* package_path);

// Free space of the current drive in bytes, clamped to 7FFFFFFFh; 0 when
// DOS cannot tell.
int32_t current_drive_free_space();
