// Far memory and I/O ports of the simulated PC.
//
// Far addresses wrap at 1 MiB like a real-mode PC without the A20 line. A
// word move that would run past the end of its segment is a fault here: the
// emulators let such a 32-bit offset through, a real 386 does not, so the
// sim is where it must be caught.
#include "platform/farmem.h"
#include "platform/sim/internal.h"
#include "platform/sim/sim.h"
#include <stdio.h>
#include <stdlib.h>
#include <vector>

namespace {
const uint16_t CGA_STATUS_PORT = 0x3DA;
const uint8_t STATUS_RETRACE = 0x08;

std::vector<SimPortOp> g_port_log;
std::vector<SimWordMove> g_word_moves;
bool g_in_retrace;

uint8_t* byte_at(uint16_t seg, uint16_t off) {
    return &g_sim_mem[sim_linear(seg, off) & 0xFFFFF];
}

void check_run(const char* what, uint16_t off, uint16_t count) {
    if ((uint32_t)off + 2u * count > 0x10000u) {
        fprintf(stderr, "sim: %s of %u words at offset %04Xh runs past the segment\n", what,
                (unsigned)count, (unsigned)off);
        abort();
    }
}
}  // namespace

void sim_reset_farmem() {
    g_port_log.clear();
    g_word_moves.clear();
    g_in_retrace = false;
}

uint8_t far_peek8(uint16_t seg, uint16_t off) { return *byte_at(seg, off); }

void far_poke8(uint16_t seg, uint16_t off, uint8_t value) { *byte_at(seg, off) = value; }

// A word at offset FFFFh takes its high byte from offset 0 of the same
// segment, as the 8086 does.
uint16_t far_peek16(uint16_t seg, uint16_t off) {
    return (uint16_t)(far_peek8(seg, off) | far_peek8(seg, (uint16_t)(off + 1)) << 8);
}

void far_poke16(uint16_t seg, uint16_t off, uint16_t value) {
    far_poke8(seg, off, (uint8_t)value);
    far_poke8(seg, (uint16_t)(off + 1), (uint8_t)(value >> 8));
}

void far_write_words(uint16_t seg, uint16_t off, const uint16_t* src, uint16_t count) {
    check_run("far_write_words", off, count);
    g_word_moves.push_back({SIM_MOVE_WRITE, seg, off, 0, count});
    for (uint16_t i = 0; i < count; i++) far_poke16(seg, (uint16_t)(off + 2 * i), src[i]);
}

void far_read_words(uint16_t* dst, uint16_t seg, uint16_t off, uint16_t count) {
    check_run("far_read_words", off, count);
    g_word_moves.push_back({SIM_MOVE_READ, seg, off, 0, count});
    for (uint16_t i = 0; i < count; i++) dst[i] = far_peek16(seg, (uint16_t)(off + 2 * i));
}

// Word by word upwards, like rep movsw with the direction flag clear: an
// overlapping move towards higher offsets repeats the first words.
void far_move_words(uint16_t seg, uint16_t dst_off, uint16_t src_off, uint16_t count) {
    check_run("far_move_words (source)", src_off, count);
    check_run("far_move_words (destination)", dst_off, count);
    g_word_moves.push_back({SIM_MOVE_WITHIN, seg, dst_off, src_off, count});
    for (uint16_t i = 0; i < count; i++)
        far_poke16(seg, (uint16_t)(dst_off + 2 * i), far_peek16(seg, (uint16_t)(src_off + 2 * i)));
}

static void check_byte_run(const char* what, uint16_t off, uint16_t count) {
    if ((uint32_t)off + count > 0x10000u) {
        fprintf(stderr, "sim: %s of %u bytes at offset %04Xh runs past the segment\n", what,
                (unsigned)count, (unsigned)off);
        abort();
    }
}

void far_write_bytes(uint16_t seg, uint16_t off, const uint8_t* src, uint16_t count) {
    check_byte_run("far_write_bytes", off, count);
    for (uint16_t i = 0; i < count; i++) far_poke8(seg, (uint16_t)(off + i), src[i]);
}

void far_read_bytes(uint8_t* dst, uint16_t seg, uint16_t off, uint16_t count) {
    check_byte_run("far_read_bytes", off, count);
    for (uint16_t i = 0; i < count; i++) dst[i] = far_peek8(seg, (uint16_t)(off + i));
}

void far_move_bytes(uint16_t seg, uint16_t dst_off, uint16_t src_off, uint16_t count) {
    check_byte_run("far_move_bytes (source)", src_off, count);
    check_byte_run("far_move_bytes (destination)", dst_off, count);
    for (uint16_t i = 0; i < count; i++)
        far_poke8(seg, (uint16_t)(dst_off + i), far_peek8(seg, (uint16_t)(src_off + i)));
}

// Only the CGA status register answers: bit 3 is the settable retrace bit.
// Every other port reads as FFh, like an unconnected bus.
uint8_t port_in8(uint16_t port) {
    uint8_t value = 0xFF;
    if (port == CGA_STATUS_PORT) value = g_in_retrace ? STATUS_RETRACE : 0;
    g_port_log.push_back({false, port, value});
    return value;
}

void port_out8(uint16_t port, uint8_t value) { g_port_log.push_back({true, port, value}); }

const std::vector<SimPortOp>& sim_port_log() { return g_port_log; }
void sim_clear_port_log() { g_port_log.clear(); }
void sim_set_retrace(bool in_retrace) { g_in_retrace = in_retrace; }
const std::vector<SimWordMove>& sim_word_moves() { return g_word_moves; }
void sim_clear_word_moves() { g_word_moves.clear(); }
