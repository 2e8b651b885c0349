#include "format/dos_name.h"

namespace {
const uint16_t BASE_MAX = 8;
const uint16_t EXTENSION_MAX = 3;

// One after the other, each with its NUL; an empty name ends the list.
const char DEVICE_NAMES[] = "CON\0PRN\0AUX\0NUL\0COM1\0COM2\0COM3\0COM4\0"
                            "LPT1\0LPT2\0LPT3\0CLOCK$\0";
constexpr char PUNCTUATION[] = "!#$%&'()-@^_`{}~";

// The characters a name may hold, as a bit for each of 0 to 127, built
// at compile time from the letters, the digits and PUNCTUATION.
struct CharSet {
    uint8_t bits[16];
};
constexpr CharSet name_chars() {
    CharSet set = {};
    for (int ch = 0; ch < 128; ch++) {
        bool in = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
        for (const char* p = PUNCTUATION; *p != 0; p++)
            if (*p == ch) in = true;
        if (in) set.bits[ch >> 3] = (uint8_t)(set.bits[ch >> 3] | 1 << (ch & 7));
    }
    return set;
}
constexpr CharSet NAME_CHARS = name_chars();

char fold_upper(char ch) { return (ch >= 'a' && ch <= 'z') ? (char)(ch - 'a' + 'A') : ch; }

bool is_name_char(char ch) {
    uint8_t c = (uint8_t)ch;
    return c < 128 && (NAME_CHARS.bits[c >> 3] >> (c & 7) & 1) != 0;
}
}  // namespace

bool dos_name_is_device(const char* base, uint16_t length) {
    for (const char* device = DEVICE_NAMES; *device != 0;) {
        uint16_t i = 0;
        while (i < length && device[i] != 0 && device[i] == fold_upper(base[i])) i++;
        if (i == length && device[i] == 0) return true;
        while (*device++ != 0) continue;   // on past its NUL to the next name
    }
    return false;
}

bool dos_name_is_program(const char* name) {
    // The last four characters, folded to upper case, the last one lowest.
    uint32_t end = 0;
    for (; *name != 0; name++) end = end << 8 | (uint8_t)fold_upper(*name);
    return end == ('.' << 24 | 'E' << 16 | 'X' << 8 | 'E') || end == ('.' << 24 | 'C' << 16 | 'O' << 8 | 'M');
}

int16_t dos_name_check(const char* name) {
    if (name[0] == 0) return DOS_NAME_EMPTY;
    // One pass; a bad character is reported only after the lengths.
    uint16_t length = 0, base = 0;
    bool dot = false, bad_char = false;
    for (char ch; (ch = name[length]) != 0; length++) {
        if (ch == '.') {
            if (dot) return DOS_NAME_TWO_DOTS;
            dot = true;
            base = length;
        } else if (!is_name_char(ch)) {
            bad_char = true;
        }
    }
    if (!dot) base = length;
    if (base < 1 || base > BASE_MAX) return DOS_NAME_BASE_LENGTH;
    if (dot) {
        uint16_t extension = (uint16_t)(length - base - 1);
        if (extension < 1 || extension > EXTENSION_MAX) return DOS_NAME_EXTENSION_LENGTH;
    }
    if (bad_char) return DOS_NAME_BAD_CHARACTER;
    if (dos_name_is_device(name, base)) return DOS_NAME_DEVICE;
    return DOS_NAME_OK;
}
