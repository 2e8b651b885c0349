#include "payloads/extract/file_name.h"
#include "format/dos_name.h"

namespace {
const uint16_t COMPONENT_MAX = 12;   // 8, a dot and 3
}  // namespace

// A name at a time: its bytes gathered up to the '/' that ends it (or the
// path's end), then checked as a whole.
bool is_archive_path(const char* path, uint16_t length) {
    if (length > 0 && path[length - 1] == '/') length--;
    if (length == 0) return false;
    char component[COMPONENT_MAX + 1];
    uint16_t size = 0;
    for (uint16_t i = 0; i <= length; i++) {
        char ch = i < length ? path[i] : '/';
        if (ch == '/') {
            component[size] = 0;
            if (size == 0 || !dos_name_is_plain(component)) return false;
            size = 0;
            continue;
        }
        // A NUL would end the name early for the check and for DOS alike,
        // so what is checked would not be what is created.
        if (ch == 0 || (ch >= 'a' && ch <= 'z') || size == COMPONENT_MAX) return false;
        component[size++] = ch;
    }
    return true;
}

namespace {
uint16_t without_slash(const char* path, uint16_t length) {
    return length > 0 && path[length - 1] == '/' ? (uint16_t)(length - 1) : length;
}

// '/' ranks below the characters of a name so that a directory's contents follow it directly:
// "A/B" comes before "A.TXT", although '.' is 2Eh and '/' 2Fh.
uint8_t order_of(char ch) { return ch == '/' ? 1 : (uint8_t)ch; }
}  // namespace

int16_t compare_archive_paths(const char* a, uint16_t a_length, const char* b, uint16_t b_length) {
    a_length = without_slash(a, a_length);
    b_length = without_slash(b, b_length);
    for (uint16_t i = 0; i < a_length && i < b_length; i++) {
        if (a[i] != b[i]) return (int16_t)(order_of(a[i]) - order_of(b[i]));
    }
    // One path starts with the other here, and the shorter comes first: "A" before "A/B".
    return (int16_t)(a_length - b_length);
}

const char* path_file_part(const char* path) {
    const char* part = path;
    for (const char* p = path; *p != 0; p++) {
        if (*p == '\\' || *p == '/' || *p == ':') part = p + 1;
    }
    return part;
}
