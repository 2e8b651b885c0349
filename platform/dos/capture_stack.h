// The size of the console capture's private stack (g_capture_stack in
// entries.S). Deepest use seen: 170 bytes, a character that scrolls. Read
// by the assembler and by C++ alike, hence a macro.
#pragma once
#define CAPTURE_STACK_BYTES 256
