#include "payloads/extract/say.h"
#include "platform/console.h"
#include "platform/rt/str.h"

void say(const char* text) { console_print(text); }

void say_padded(const char* text, uint16_t width) {
    say(text);
    for (uint16_t n = (uint16_t)rt_strlen(text); n < width; n++) say(" ");
}

void say_number(uint32_t value, uint16_t width) {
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

void say_percent(uint16_t percent) {
    say_number(percent, SAY_PERCENT_WIDTH - 2);
    say("% ");
}

void say_entry(uint16_t percent, const char* path, uint32_t size) {
    say_percent(percent);
    if (rt_strlen(path) > SAY_PATH_WIDTH) {
        say(path);
        say("\n");
        path = "";
        say_padded("", SAY_PERCENT_WIDTH);
    }
    say_padded(path, SAY_PATH_WIDTH + 1);
    say_number(size, SAY_SIZE_WIDTH);
    say(" ");
}

void say_result(ExtractText result) {
    say(text(result));
    say("\n");
}

void say_line(uint16_t percent, ExtractText id, const char* string, const uint32_t* numbers) {
    say_percent(percent);
    const char* run = text(id);
    const char* at = run;
    for (; *at != 0; at++) {
        if (at[0] != '%' || (at[1] != 's' && at[1] != 'u')) continue;
        console_write(run, (uint16_t)(at - run));
        if (at[1] == 's') say(string);
        else say_number(*numbers++, 0);
        run = ++at + 1;
    }
    say(run);
    say("\n");
}
