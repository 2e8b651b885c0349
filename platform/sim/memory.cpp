// Memory blocks of the simulated DOS (48h/49h): an arena of sim memory from
// segment 2000h, each block behind a one-paragraph header, first fit.
#include "platform/memory.h"
#include "platform/sim/dos_state.h"
#include "platform/sim/sim.h"
#include <map>

namespace {
const uint16_t ARENA_START = 0x2000;
const uint32_t ARENA_LIMIT = 0xA000;            // video memory starts here
const uint16_t MAX_FREE = (uint16_t)(ARENA_LIMIT - ARENA_START - 1);

uint16_t g_free_paragraphs;
std::map<uint16_t, uint16_t> g_blocks;          // segment -> paragraphs

uint32_t arena_end() { return (uint32_t)ARENA_START + 1 + g_free_paragraphs; }
}  // namespace

void sim_reset_memory() {
    g_free_paragraphs = 30000;
    g_blocks.clear();
}

int16_t dos_alloc(uint16_t paragraphs, uint16_t* segment) {
    uint32_t header = ARENA_START;               // first header that could be used
    for (const auto& block : g_blocks) {
        if (header + 1 + paragraphs <= (uint32_t)block.first - 1) break;
        header = (uint32_t)block.first + block.second;
    }
    if (header + 1 + paragraphs > arena_end()) return -1;
    *segment = (uint16_t)(header + 1);
    g_blocks[*segment] = paragraphs;
    return 0;
}

int16_t dos_free(uint16_t segment) {
    return g_blocks.erase(segment) == 1 ? 0 : -1;
}

void sim_set_dos_memory(uint16_t free_paragraphs) {
    g_free_paragraphs = free_paragraphs < MAX_FREE ? free_paragraphs : MAX_FREE;
}

int sim_dos_blocks() { return (int)g_blocks.size(); }

// The simulated DOS keeps no placement strategy: a block is a block.
int16_t dos_alloc_top(uint16_t paragraphs, uint16_t* segment) {
    return dos_alloc(paragraphs, segment);
}
