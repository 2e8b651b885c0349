#include "payloads/extract/crc32.h"

namespace {
// The register after shifting out the eight bits of value i.
uint32_t g_byte_step[256];
}  // namespace

void crc32_init() {
    for (uint16_t i = 0; i < 256; i++) {
        uint32_t reg = i;
        for (uint8_t bit = 0; bit < 8; bit++) reg = (reg >> 1) ^ (0xEDB88320u & (0u - (reg & 1u)));
        g_byte_step[i] = reg;
    }
}

uint32_t crc32_update(uint32_t crc, const uint8_t* data, uint16_t length) {
    uint32_t reg = ~crc;
    for (uint16_t i = 0; i < length; i++) reg = (reg >> 8) ^ g_byte_step[(uint8_t)(reg ^ data[i])];
    return ~reg;
}

const uint32_t* crc32_table() { return g_byte_step; }
