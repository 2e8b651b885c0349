#include "payloads/extract/crc32.h"

namespace {
// Four tables of 256 one after the other: entry i of table k is the
// register after shifting out the eight bits of value i and then k zero
// bytes, so each entry past the first table is one zero byte more than the
// entry 256 before it.
uint32_t g_steps[4 * 256];
}  // namespace

void crc32_init() {
    for (uint16_t i = 0; i < 256; i++) {
        uint32_t reg = i;
        for (uint8_t bit = 0; bit < 8; bit++) reg = (reg >> 1) ^ (0xEDB88320u & (0u - (reg & 1u)));
        g_steps[i] = reg;
    }
    for (uint16_t i = 256; i < 4 * 256; i++) {
        uint32_t reg = g_steps[i - 256];
        g_steps[i] = (reg >> 8) ^ g_steps[(uint8_t)reg];
    }
}

uint32_t crc32_update(uint32_t crc, const uint8_t* data, uint16_t length) {
    uint32_t reg = ~crc;
    for (uint16_t i = 0; i < length; i++) reg = (reg >> 8) ^ g_steps[(uint8_t)(reg ^ data[i])];
    return ~reg;
}

const uint32_t* crc32_table() { return g_steps; }
