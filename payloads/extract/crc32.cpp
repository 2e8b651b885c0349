#include "crc32.h"

namespace {
// The register after shifting out four bits of value i: two lookups per
// byte keep the table at 64 bytes.
const uint32_t NIBBLE_STEP[16] = {
    0x00000000u, 0x1DB71064u, 0x3B6E20C8u, 0x26D930ACu,
    0x76DC4190u, 0x6B6B51F4u, 0x4DB26158u, 0x5005713Cu,
    0xEDB88320u, 0xF00F9344u, 0xD6D6A3E8u, 0xCB61B38Cu,
    0x9B64C2B0u, 0x86D3D2D4u, 0xA00AE278u, 0xBDBDF21Cu,
};
}  // namespace

uint32_t crc32_update(uint32_t crc, const uint8_t* data, uint16_t length) {
    uint32_t reg = ~crc;
    for (uint16_t i = 0; i < length; i++) {
        reg ^= data[i];
        reg = (reg >> 4) ^ NIBBLE_STEP[reg & 15u];
        reg = (reg >> 4) ^ NIBBLE_STEP[reg & 15u];
    }
    return ~reg;
}
