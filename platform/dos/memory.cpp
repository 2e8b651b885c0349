// Memory blocks from DOS.
#include "platform/memory.h"
#include "platform/dos/dos_internal.h"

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

int16_t dos_alloc_top(uint16_t paragraphs, uint16_t* segment) {
    DosRegs get = {0x5800, 0, 0, 0};
    bool have_strategy = int21(get);
    DosRegs last_fit = {0x5801, 2, 0, 0};
    if (have_strategy) int21(last_fit);
    int16_t result = dos_alloc(paragraphs, segment);
    DosRegs restore = {0x5801, (uint16_t)(get.ax & 0xFF), 0, 0};
    if (have_strategy) int21(restore);
    return result;
}
