#include "payloads/extract/near_block.h"

// The data segment plus the buffer's paragraphs.
uint16_t near_block(uint8_t* buffer, uint16_t bytes) {
    uint16_t ds;
    asm("movw %%ds, %0" : "=r"(ds));
    return (uint16_t)(ds + (uint16_t)(uintptr_t)buffer / 16);
}

void near_block_done(uint8_t* buffer, uint16_t bytes) {}
