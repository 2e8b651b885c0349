/*
 * Escapes a name byte by byte; taken as unsigned, byte E9h becomes the four characters \xE9, while
 * a backslash passes unchanged.
 */
#include "tools/sfxpack/printable.h"

#include <cstdio>

std::string printable_name(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        }
    }
    return out;
}
