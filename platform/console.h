// Standard output (DOS handle 1) written the way a C runtime's text mode
// writes it: every LF byte reaches DOS as CR LF.
#pragma once
#include "platform/types.h"

void console_write(const char* text, uint16_t length);
// The same for a NUL-terminated text.
void console_print(const char* text);
