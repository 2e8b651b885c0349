// Byte moves, fills and compares. Plain loops: the DOS build must not turn
// them back into calls to memcpy/memset, which are these very functions.
#include "platform/rt/mem.h"

void* rt_memcpy(void* dst, const void* src, size_t n) {
    unsigned char* d = (unsigned char*)dst;
    const unsigned char* s = (const unsigned char*)src;
    while (n--) *d++ = *s++;
    return dst;
}

// Copies backwards when the destination lies above the source, so an
// overlap never overwrites a byte before it is read.
void* rt_memmove(void* dst, const void* src, size_t n) {
    unsigned char* d = (unsigned char*)dst;
    const unsigned char* s = (const unsigned char*)src;
    if (d <= s) return rt_memcpy(dst, src, n);
    while (n--) d[n] = s[n];
    return dst;
}

// Out of line: each fill is then the same few bytes of call, where copies of
// the loop would each be laid out differently (STUB.EXE 16 bytes smaller).
__attribute__((noinline)) void* rt_memset(void* dst, int value, size_t n) {
    unsigned char* d = (unsigned char*)dst;
    while (n--) *d++ = (unsigned char)value;
    return dst;
}

int rt_memcmp(const void* a, const void* b, size_t n) {
    const unsigned char* p = (const unsigned char*)a;
    const unsigned char* q = (const unsigned char*)b;
    for (; n; n--, p++, q++) {
        if (*p != *q) return (int)*p - (int)*q;
    }
    return 0;
}
