// Memory blocks from DOS.
#include "memory.h"
#include "dos_internal.h"

int16_t dos_alloc(uint16_t paragraphs, uint16_t* segment) {
    DosRegs r = {0x4800, paragraphs, 0, 0};
    if (!int21(r)) return -1;
    *segment = r.ax;
    return 0;
}

int16_t dos_free(uint16_t segment) {
    uint16_t ax = 0x4900;
    bool carry;
    asm volatile("movw %w2, %%es\n\tint $0x21\n\tmovw %%ds, %w2\n\tmovw %w2, %%es"
                 : "+a"(ax), "=@ccc"(carry), "+r"(segment) : : "memory");
    return carry ? -1 : 0;
}
