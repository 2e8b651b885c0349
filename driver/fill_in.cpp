#include "driver/fill_in.h"

void fill_in(char* out, uint16_t size, const char* text, const char* name, uint16_t number) {
    char digits[6];   // 65535 and the NUL
    char* first_digit = digits + sizeof digits - 1;
    *first_digit = 0;
    do {
        *--first_digit = (char)('0' + number % 10);
        number /= 10;
    } while (number);

    char* last = out + size - 1;   // the NUL's place
    while (*text && out < last) {
        const char* insert = nullptr;
        if (text[0] == '%' && text[1] == 's') insert = name;
        if (text[0] == '%' && text[1] == 'u') insert = first_digit;
        if (!insert) {
            *out++ = *text++;
            continue;
        }
        text += 2;
        while (*insert && out < last) *out++ = *insert++;
    }
    *out = 0;
}
