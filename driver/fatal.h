// The console exits: a text on standard output, then the end of the
// program, with nothing drawn.
#pragma once
#include <stdint.h>
#include "driver/messages.h"

// Writes the message in the current language (MSG_CANT_OPEN formatted with
// `arg`), ending in CR CR LF (in place of MSG_NEED_DOS3's own CR LF), and
// ends the program with `status`.
[[noreturn]] void console_fatal_exit(MessageId id, const char* arg, uint8_t status);

// Writes the usage text in the current language (English when that is
// LANG_NONE), after the name of the program at `own_path` without its
// directory and extension, and ends the program with `status`.
[[noreturn]] void usage_exit(const char* own_path, uint8_t status);
