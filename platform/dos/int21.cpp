// The one out-of-line int 21h call that most DOS services go through.
#include "platform/dos/dos_internal.h"

// Carry is cleared first: the functions that report nothing through it
// (19h, 0Eh, 33h) then return it clear, whatever the flags were.
__attribute__((noinline)) int32_t int21_ax(uint16_t ax, uint16_t dx, uint16_t cx, uint16_t bx) {
    bool carry;
    asm volatile("pushl %%ebp\n\tclc\n\tint $0x21\n\tpopl %%ebp"
                 : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), "=@ccc"(carry)
                 : : "memory", "esi", "edi");
    return carry ? -1 : ax;
}

__attribute__((noinline)) int32_t int21_dx(uint16_t ax, uint16_t dx) { return int21_ax(ax, dx, 0, 0); }

__attribute__((noinline)) int32_t int21_at(uint16_t ax, const void* p) {
    return int21_ax(ax, near_offset(p), 0, 0);
}
