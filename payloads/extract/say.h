// The extractor's lines, written through DOS piece by piece: texts, texts
// padded to a width and right-aligned numbers (no formatter needed).
#pragma once
#include <stdint.h>

void say(const char* text);                          // as it is; LF reaches DOS as CR LF
void say_padded(const char* text, uint16_t width);   // then spaces up to `width` characters
void say_number(uint32_t value, uint16_t width);     // decimal, spaces in front up to `width`
