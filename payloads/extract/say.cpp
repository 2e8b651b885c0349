#include "payloads/extract/say.h"
#include "platform/files.h"
#include "platform/rt/str.h"

void say(const char* text) { dos_write(STANDARD_OUTPUT, text, (uint16_t)rt_strlen(text)); }

namespace {
// The widest padding: a path's column and its space.
const char SPACES[] = "                               ";
static_assert(sizeof SPACES - 1 == SAY_PATH_WIDTH + 1, "spaces for the path column");

// As many spaces as `text` leaves of `width`, in one write.
void say_spaces_for(const char* text, uint16_t width) {
    uint16_t length = (uint16_t)rt_strlen(text);
    if (length < width) dos_write(STANDARD_OUTPUT, SPACES, (uint16_t)(width - length));
}
}  // namespace

void say_padded(const char* text, uint16_t width) {
    say(text);
    say_spaces_for(text, width);
}

void say_number(uint32_t value, uint16_t width) {
    char digits[11];
    uint16_t at = sizeof digits - 1;
    digits[at] = 0;
    do {
        digits[--at] = (char)('0' + value % 10);
        value /= 10;
    } while (value != 0);
    say_spaces_for(digits + at, width);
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
        say("\r\n");
        path = "";
        say_padded("", SAY_PERCENT_WIDTH);
    }
    say_padded(path, SAY_PATH_WIDTH + 1);
    say_number(size, SAY_SIZE_WIDTH);
    say(" ");
}

void say_result(ExtractText result) {
    say(text(result));
    say("\r\n");
}

void say_line(uint16_t percent, ExtractText id, const char* string, uint16_t first, uint16_t second) {
    say_percent(percent);
    const char* run = text(id);
    const char* at = run;
    for (; *at != 0; at++) {
        // Every '%' of a text starts "%s" or "%u" (the host tests check them all).
        if (at[0] != '%') continue;
        dos_write(STANDARD_OUTPUT, run, (uint16_t)(at - run));
        if (at[1] == 's') say(string);
        else {
            say_number(first, 0);
            first = second;
        }
        run = ++at + 1;
    }
    say(run);
    say("\r\n");
}
