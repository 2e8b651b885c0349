// Standard output in text mode: LF goes out as CR LF, in chunks.
#include "platform/console.h"
#include "platform/files.h"
#include "platform/rt/str.h"

void console_write(const char* text, uint16_t length) {
    char chunk[64];
    uint16_t used = 0;
    for (uint16_t i = 0; i < length; i++) {
        // Room for two bytes, as an LF needs its CR.
        if (used + 2 > (uint16_t)sizeof chunk) {
            dos_write(STANDARD_OUTPUT, chunk, used);
            used = 0;
        }
        if (text[i] == '\n') chunk[used++] = '\r';
        chunk[used++] = text[i];
    }
    if (used > 0) dos_write(STANDARD_OUTPUT, chunk, used);
}

void console_print(const char* text) { console_write(text, (uint16_t)rt_strlen(text)); }
