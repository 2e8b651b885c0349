// UTF-8 text to code page 437, as msgpack converts the message texts: ASCII
// stays as it is, any other character must be one of the code page's upper
// half (80h-FFh; the symbols it draws for 01h-1Fh and 7Fh are control codes
// in a text, so no text can ask for them).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include "format/cp437.h"

// The character that starts at text[at] and the number of its bytes; 0
// bytes when they are not UTF-8 (a stray continuation byte, a sequence cut
// short, an overlong form, a surrogate or a value past U+10FFFF).
inline int decode_utf8(const std::string& text, size_t at, uint32_t* code) {
    const unsigned char lead = (unsigned char)text[at];
    int length = 0;   // C0h, C1h and F5h-FFh start nothing
    if (lead < 0x80) length = 1;
    else if (lead >= 0xC2 && lead < 0xE0) length = 2;
    else if (lead >= 0xE0 && lead < 0xF0) length = 3;
    else if (lead >= 0xF0 && lead < 0xF5) length = 4;
    if (length == 0 || at + length > text.size()) return 0;
    uint32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; i++) {
        const unsigned char next = (unsigned char)text[at + i];
        if ((next & 0xC0) != 0x80) return 0;
        value = value << 6 | (next & 0x3F);
    }
    const uint32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || (value >= 0xD800 && value < 0xE000) || value > 0x10FFFF) return 0;
    *code = value;
    return length;
}

// The text in code page 437. Each character the code page does not have
// adds a line to problems ("U+2019 '’' has no code page 437 code") and a
// '?' to the result; bytes that are not UTF-8 add one and end the
// conversion there.
inline std::string utf8_to_cp437(const std::string& utf8, std::vector<std::string>* problems) {
    std::string out;
    char line[80];
    for (size_t at = 0; at < utf8.size();) {
        uint32_t code = 0;
        const int length = decode_utf8(utf8, at, &code);
        if (length == 0) {
            snprintf(line, sizeof line, "byte %02Xh at byte %zu is not UTF-8", (unsigned char)utf8[at], at);
            problems->push_back(line);
            break;
        }
        int cp437 = code < 0x80 ? (int)code : -1;
        for (int c = 0x80; c < 0x100 && cp437 < 0; c++)
            if (CP437_UNICODE[c] == code) cp437 = c;
        if (cp437 < 0) {
            snprintf(line, sizeof line, "U+%04X '%s' has no code page 437 code", (unsigned)code,
                     utf8.substr(at, length).c_str());
            problems->push_back(line);
            cp437 = '?';
        }
        out += (char)cp437;
        at += length;
    }
    return out;
}
