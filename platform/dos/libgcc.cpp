// What g++ and libgcc would otherwise bring: the C names of the memory
// routines (the compiler emits calls to them) and 64-bit division.
#include "platform/rt/mem.h"
#include <stdint.h>

extern "C" {

void* memcpy(void* dst, const void* src, size_t n) { return rt_memcpy(dst, src, n); }
void* memmove(void* dst, const void* src, size_t n) { return rt_memmove(dst, src, n); }
void* memset(void* dst, int value, size_t n) { return rt_memset(dst, value, n); }
int memcmp(const void* a, const void* b, size_t n) { return rt_memcmp(a, b, n); }

// The compiler calls these as library routines, which never pop their
// arguments: cdecl whatever the rest of the code is built with (-mrtd).
#define LIBGCC_CALL __attribute__((cdecl))

// Shift-and-subtract division; *rem gets the remainder when not null.
static uint64_t divide_u64(uint64_t n, uint64_t d, uint64_t* rem) {
    uint64_t q = 0, r = 0;
    for (int i = 63; i >= 0; --i) {
        r = (r << 1) | ((n >> i) & 1);
        if (r >= d) {
            r -= d;
            q |= (uint64_t)1 << i;
        }
    }
    if (rem) *rem = r;
    return q;
}

LIBGCC_CALL uint64_t __udivdi3(uint64_t n, uint64_t d) { return divide_u64(n, d, 0); }

LIBGCC_CALL uint64_t __umoddi3(uint64_t n, uint64_t d) {
    uint64_t r;
    divide_u64(n, d, &r);
    return r;
}

LIBGCC_CALL int64_t __divdi3(int64_t n, int64_t d) {
    uint64_t un = n < 0 ? -(uint64_t)n : (uint64_t)n;
    uint64_t ud = d < 0 ? -(uint64_t)d : (uint64_t)d;
    uint64_t q = divide_u64(un, ud, 0);
    return (n < 0) != (d < 0) ? -(int64_t)q : (int64_t)q;
}

LIBGCC_CALL int64_t __moddi3(int64_t n, int64_t d) {
    uint64_t un = n < 0 ? -(uint64_t)n : (uint64_t)n;
    uint64_t ud = d < 0 ? -(uint64_t)d : (uint64_t)d;
    uint64_t r;
    divide_u64(un, ud, &r);
    return n < 0 ? -(int64_t)r : (int64_t)r;
}

void __cxa_pure_virtual() {}

}  // extern "C"
