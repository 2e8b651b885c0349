// The installation after the package header has been checked: the
// windows, the opening screen, the destination dialog, the payload, and
// the common ending.
#pragma once
#include <stdint.h>

struct PackageHeader;

// Never returns: every path ends through the common ending or the console
// fatal exit, with the outcome's exit status (format/exit_codes.h) under /S
// and 0 without it. /S takes the destination without the dialog. The package file stays open.
// `package_path` is the path it was opened by.
[[noreturn]] void run_installation(int16_t package_handle, const PackageHeader* header,
                                   const char* package_path);
