// Memory blocks from DOS.
#include "platform/memory.h"
#include "platform/dos/dos_internal.h"

int16_t dos_alloc(uint16_t paragraphs, uint16_t* segment) {
    int32_t block = int21_ax(0x4800, 0, 0, paragraphs);
    if (block < 0) return -1;
    *segment = (uint16_t)block;
    return 0;
}

int16_t dos_free(uint16_t segment) {
    uint16_t ax = 0x4900;
    bool carry;
    // 49h takes the block in ES, which must be our segment again afterwards.
    asm volatile("movw %w2, %%es\n\tint $0x21\n\tmovw %%ds, %w2\n\tmovw %w2, %%es"
                 : "+a"(ax), "=@ccc"(carry), "+r"(segment) : : "memory");
    return carry ? -1 : 0;
}

int16_t dos_alloc_top(uint16_t paragraphs, uint16_t* segment) {
    // The strategy in BX: last fit (2) for the block, then the one found.
    int32_t strategy = int21_ax(0x5800, 0, 0, 0);
    if (strategy >= 0) int21_ax(0x5801, 0, 0, 2);
    int16_t result = dos_alloc(paragraphs, segment);
    if (strategy >= 0) int21_ax(0x5801, 0, 0, (uint16_t)(strategy & 0xFF));
    return result;
}
