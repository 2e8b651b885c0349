#include "tools/sfxpack/cp437.h"
#include "format/cp437.h"

uint16_t cp437_to_unicode(uint8_t code) { return CP437_UNICODE[code]; }

std::string cp437_to_utf8(uint8_t code) {
    // A 16-bit code point takes at most three UTF-8 bytes.
    char utf8[3];
    return std::string(utf8, cp437_utf8(code, utf8));
}
