// A message with its placeholders filled in. The texts of
// driver/message_texts.h hold two: "%s" for a name and "%u" for a number.
#pragma once
#include <stdint.h>

// Writes `text` into `out` with each "%s" replaced by `name` and each "%u"
// by `number` in decimal; every other character, a '%' too, as it stands.
// At most size - 1 characters and a NUL (size is at least 1).
void fill_in(char* out, uint16_t size, const char* text, const char* name, uint16_t number = 0);
