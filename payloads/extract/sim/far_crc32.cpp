#include "payloads/extract/far_crc32.h"
#include "platform/farmem.h"

// As the DOS loop goes: four bytes at a time, then one at a time.
uint32_t far_crc32_step(uint32_t reg, const uint32_t* tables, uint16_t seg, uint16_t off, uint16_t count) {
    const uint32_t* t1 = tables + 256;
    const uint32_t* t2 = tables + 512;
    const uint32_t* t3 = tables + 768;
    for (; count >= 4; count = (uint16_t)(count - 4), off = (uint16_t)(off + 4)) {
        reg ^= (uint32_t)far_peek16(seg, off) | (uint32_t)far_peek16(seg, (uint16_t)(off + 2)) << 16;
        reg = t3[reg & 0xFF] ^ t2[(reg >> 8) & 0xFF] ^ t1[(reg >> 16) & 0xFF] ^ tables[reg >> 24];
    }
    for (; count > 0; count--, off++) reg = (reg >> 8) ^ tables[(uint8_t)(reg ^ far_peek8(seg, off))];
    return reg;
}
