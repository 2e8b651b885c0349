// The console fatal exit: one line on standard output, then exit status 0.
#pragma once
#include "driver/messages.h"

// Writes the message in the current language (MSG_CANT_OPEN formatted with
// `arg`), then CR LF unless the text carries its own line end, and ends
// the program.
[[noreturn]] void console_fatal_exit(MessageId id, const char* arg);
