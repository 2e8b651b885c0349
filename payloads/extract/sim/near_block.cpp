#include "payloads/extract/near_block.h"
#include "platform/farmem.h"

namespace {
// Below the simulated DOS's blocks (2000h on) and SIM_CHILD_DATA (1000h),
// above the BIOS's data: a place nothing else in sim memory uses.
const uint16_t STAND_IN_SEGMENT = 0x0800;
}  // namespace

uint16_t near_block(uint8_t* buffer, uint16_t bytes) { return STAND_IN_SEGMENT; }

void near_block_done(uint8_t* buffer, uint16_t bytes) { far_read_bytes(buffer, STAND_IN_SEGMENT, 0, bytes); }
