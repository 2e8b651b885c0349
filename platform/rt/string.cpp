// NUL-terminated byte strings. Bytes compare as unsigned (code page 437).
#include "platform/rt/str.h"

size_t rt_strlen(const char* s) {
    const char* p = s;
    while (*p) p++;
    return (size_t)(p - s);
}

char* rt_strcpy(char* dst, const char* src) {
    char* d = dst;
    while ((*d++ = *src++) != 0) {
    }
    return dst;
}

char* rt_strcat(char* dst, const char* src) {
    rt_strcpy(dst + rt_strlen(dst), src);
    return dst;
}

char* rt_strchr(const char* s, int ch) {
    char c = (char)ch;
    for (;; s++) {
        // The match is tested before the end, so a search for 0 returns the address of the
        // terminator.
        if (*s == c) return (char*)s;
        if (*s == 0) return 0;
    }
}

char* rt_strstr(const char* haystack, const char* needle) {
    for (;; haystack++) {
        // The inner scan cannot pass the haystack's end, since its NUL differs from any needle
        // byte still to match.
        size_t i = 0;
        while (needle[i] && haystack[i] == needle[i]) i++;
        if (!needle[i]) return (char*)haystack;
        if (!*haystack) return 0;
    }
}

int rt_strcmp(const char* a, const char* b) {
    while (*a && *a == *b) {
        a++;
        b++;
    }
    // The casts put 80h above 7Fh even where char is signed.
    return (int)(unsigned char)*a - (int)(unsigned char)*b;
}
