#include "payloads/extract/far_crc32.h"
#include "platform/farmem.h"

uint32_t far_crc32_step(uint32_t reg, const uint32_t* table, uint16_t seg, uint16_t off, uint16_t count) {
    for (uint16_t i = 0; i < count; i++)
        reg = (reg >> 8) ^ table[(uint8_t)(reg ^ far_peek8(seg, (uint16_t)(off + i)))];
    return reg;
}
