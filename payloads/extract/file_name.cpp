#include "file_name.h"
#include <stdint.h>
#include "rt/str.h"

namespace {
const uint16_t BASE_MAX = 8;
const uint16_t EXTENSION_MAX = 3;

const char* const DEVICE_NAMES[] = {
    "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4",
    "LPT1", "LPT2", "LPT3", "CLOCK$",
};

bool is_name_char(char ch) {
    if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return true;
    return ch != 0 && rt_strchr("!#$%&'()-@^_`{}~", ch) != nullptr;
}

// `base` is the part before the dot, `length` characters long.
bool is_device_name(const char* base, uint16_t length) {
    for (const char* device : DEVICE_NAMES) {
        uint16_t i = 0;
        while (i < length && device[i] == base[i]) i++;
        if (i == length && device[i] == 0) return true;
    }
    return false;
}
}  // namespace

bool is_plain_file_name(const char* name) {
    uint16_t base = 0;
    while (is_name_char(name[base])) {
        if (++base > BASE_MAX) return false;
    }
    if (base == 0 || is_device_name(name, base)) return false;
    if (name[base] == 0) return true;
    if (name[base] != '.') return false;
    const char* extension = name + base + 1;
    uint16_t length = 0;
    while (is_name_char(extension[length])) {
        if (++length > EXTENSION_MAX) return false;
    }
    return length > 0 && extension[length] == 0;
}

const char* path_file_part(const char* path) {
    const char* part = path;
    for (const char* p = path; *p != 0; p++) {
        if (*p == '\\' || *p == '/' || *p == ':') part = p + 1;
    }
    return part;
}
