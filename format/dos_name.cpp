#include "format/dos_name.h"

namespace {
const uint16_t BASE_MAX = 8;
const uint16_t EXTENSION_MAX = 3;

const char* const DEVICE_NAMES[] = {
    "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4",
    "LPT1", "LPT2", "LPT3", "CLOCK$",
};
const char PUNCTUATION[] = "!#$%&'()-@^_`{}~";

char fold_upper(char ch) { return (ch >= 'a' && ch <= 'z') ? (char)(ch - 'a' + 'A') : ch; }

bool is_name_char(char ch) {
    ch = fold_upper(ch);
    if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return true;
    for (const char* p = PUNCTUATION; *p != 0; p++)
        if (*p == ch) return true;
    return false;
}
}  // namespace

bool dos_name_is_device(const char* base, uint16_t length) {
    for (const char* device : DEVICE_NAMES) {
        uint16_t i = 0;
        while (i < length && device[i] != 0 && device[i] == fold_upper(base[i])) i++;
        if (i == length && device[i] == 0) return true;
    }
    return false;
}

int16_t dos_name_check(const char* name) {
    if (name[0] == 0) return DOS_NAME_EMPTY;
    uint16_t length = 0, dots = 0, dot = 0;
    for (; name[length] != 0; length++) {
        if (name[length] != '.') continue;
        if (++dots == 2) return DOS_NAME_TWO_DOTS;
        dot = length;
    }
    uint16_t base = dots ? dot : length;
    if (base < 1 || base > BASE_MAX) return DOS_NAME_BASE_LENGTH;
    if (dots) {
        uint16_t extension = (uint16_t)(length - dot - 1);
        if (extension < 1 || extension > EXTENSION_MAX) return DOS_NAME_EXTENSION_LENGTH;
    }
    for (uint16_t i = 0; i < length; i++)
        if (!(dots && i == dot) && !is_name_char(name[i])) return DOS_NAME_BAD_CHARACTER;
    if (dos_name_is_device(name, base)) return DOS_NAME_DEVICE;
    return DOS_NAME_OK;
}
