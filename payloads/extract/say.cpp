/*
 * Prints text, left-aligned text and right-aligned decimals by handing every piece to
 * console_print, with padding sent one space at a time.
 */
#include "say.h"
#include "console.h"
#include "rt/str.h"

void say(const char* text) { console_print(text); }

void say_padded(const char* text, uint16_t width) {
    say(text);
    for (uint16_t n = (uint16_t)rt_strlen(text); n < width; n++) say(" ");
}

void say_number(uint32_t value, uint16_t width) {
    // Ten digits for 4294967295 and the NUL.
    char digits[11];
    uint16_t at = sizeof digits - 1;
    digits[at] = 0;
    do {
        digits[--at] = (char)('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (uint16_t n = (uint16_t)(sizeof digits - 1 - at); n < width; n++) say(" ");
    say(digits + at);
}
