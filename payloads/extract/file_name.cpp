#include "payloads/extract/file_name.h"
#include "format/dos_name.h"

namespace {
const uint16_t COMPONENT_MAX = 12;   // 8, a dot and 3

bool is_upper_case_plain_name(const char* name) {
    for (const char* p = name; *p != 0; p++)
        if (*p >= 'a' && *p <= 'z') return false;
    return dos_name_is_plain(name);
}
}  // namespace

bool is_archive_path(const char* path, uint16_t length) {
    if (length > 0 && path[length - 1] == '/') length--;
    if (length == 0) return false;
    uint16_t start = 0;
    while (start <= length) {
        uint16_t end = start;
        while (end < length && path[end] != '/') end++;
        char component[COMPONENT_MAX + 1];
        uint16_t size = (uint16_t)(end - start);
        if (size == 0 || size >= sizeof component) return false;
        for (uint16_t i = 0; i < size; i++) {
            // A NUL would end the name early for the check and for DOS alike,
            // so what is checked would not be what is created.
            if (path[start + i] == 0) return false;
            component[i] = path[start + i];
        }
        component[size] = 0;
        if (!is_upper_case_plain_name(component)) return false;
        start = (uint16_t)(end + 1);
    }
    return true;
}

namespace {
uint16_t without_slash(const char* path, uint16_t length) {
    return length > 0 && path[length - 1] == '/' ? (uint16_t)(length - 1) : length;
}

uint8_t order_of(char ch) { return ch == '/' ? 1 : (uint8_t)ch; }
}  // namespace

int16_t compare_archive_paths(const char* a, uint16_t a_length, const char* b, uint16_t b_length) {
    a_length = without_slash(a, a_length);
    b_length = without_slash(b, b_length);
    for (uint16_t i = 0; i < a_length && i < b_length; i++) {
        if (a[i] != b[i]) return (int16_t)(order_of(a[i]) - order_of(b[i]));
    }
    return (int16_t)(a_length - b_length);
}

const char* path_file_part(const char* path) {
    const char* part = path;
    for (const char* p = path; *p != 0; p++) {
        if (*p == '\\' || *p == '/' || *p == ':') part = p + 1;
    }
    return part;
}
