// A packed program's unpacker run on the host: an 8086 model that knows just
// the instructions unpack.S uses (any other one ends the run with an
// error), started as DOS starts a program and stopped at the far jump that
// enters the unpacked program. Only for the tests of mzpack.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "format/mz.h"

namespace unpacker_model {

// Starts with no error and is filled while Cpu runs. The registers below are copied in at the far
// jump, so they stay 0 when the run ends in an error.
struct Run {
    std::string error;           // empty when the far jump was reached
    std::vector<uint8_t> memory; // the first megabyte
    uint16_t cs = 0, ip = 0;     // the far jump's target
    uint16_t ss = 0, sp = 0, ds = 0, es = 0;
    // A repeated string instruction counts once in instructions, and its count from CX goes to
    // rep_iterations.
    uint64_t instructions = 0, rep_iterations = 0;
    // The two start crossed over, so the first write sets both; a run without a write leaves them
    // that way.
    uint32_t lowest_write = 0xFFFFFFFF, highest_write = 0;   // linear addresses
};

// Holds the registers and works on the memory of the Run it refers to, which must outlive it. The
// caller sets the registers, then calls step until it returns false.
class Cpu {
public:
    Cpu(Run& run) : run_(run) {}
    uint16_t reg[8] = {};                // AX CX DX BX SP BP SI DI
    // In the order of the 8086's segment field, so that a field of an instruction can index it
    // directly.
    uint16_t seg[4] = {};                // ES CS SS DS
    uint16_t ip = 0;
    bool cf = false, zf = false, df = false;

    // One instruction; false when the run ends (the far jump, or an error).
    bool step() {
        // Prefixes are gathered until another byte comes. They last for one instruction, since
        // both variables start afresh at each step.
        int override_seg = -1;
        bool rep = false;
        uint8_t op;
        for (;;) {
            op = fetch();
            if (op == 0x26) override_seg = ES;
            else if (op == 0x2E) override_seg = CS;
            else if (op == 0xF3) rep = true;
            else break;
        }
        ++run_.instructions;
        // Used for the source of the string instructions. Operands with a ModRM byte choose their
        // segment in modrm, where a base of BP means SS.
        int data_seg = override_seg >= 0 ? override_seg : DS;
        switch (op) {
        case 0x8C: { Operand o = modrm(override_seg); put16(o, seg[o.reg & 3]); return true; }
        case 0x8E: { Operand o = modrm(override_seg); seg[o.reg & 3] = get16(o); return true; }
        // lea takes the computed offset and reads no memory.
        case 0x8D: { Operand o = modrm(override_seg); reg[o.reg] = o.offset; return true; }
        case 0x8B: { Operand o = modrm(override_seg); reg[o.reg] = get16(o); return true; }
        case 0x89: { Operand o = modrm(override_seg); put16(o, reg[o.reg]); return true; }
        case 0x8A: { Operand o = modrm(override_seg); put_reg8(o.reg, get8(o)); return true; }
        case 0x88: { Operand o = modrm(override_seg); put8(o, reg8(o.reg)); return true; }
        case 0x01: case 0x03: case 0x29: case 0x2B: case 0x31: case 0x33: case 0x39: case 0x3B: {
            Operand o = modrm(override_seg);
            // Bit 1 of the opcode gives the direction: 2Bh is register minus operand, 29h operand
            // minus register. a is the destination either way.
            bool to_reg = op & 2;
            uint16_t a = to_reg ? reg[o.reg] : get16(o), b = to_reg ? get16(o) : reg[o.reg];
            uint8_t kind = op & 0x38;
            uint32_t v = kind == 0x00 ? (uint32_t)a + b : kind == 0x30 ? (uint32_t)(a ^ b) : (uint32_t)(a - b);
            // The carry of a sum shows in bit 16 of the 32-bit value; for sub and cmp it is the
            // borrow, a < b. xor clears it.
            cf = kind == 0x00 ? v > 0xFFFF : kind == 0x30 ? false : a < b;
            zf = (uint16_t)v == 0;
            if (kind == 0x38) return true;   // cmp
            if (to_reg) reg[o.reg] = (uint16_t)v;
            else put16(o, (uint16_t)v);
            return true;
        }
        case 0x81: case 0x83: {   // add, sbb, sub, cmp with an immediate
            Operand o = modrm(override_seg);
            // The immediate lies behind any displacement, so it may be fetched only after modrm
            // has run. 83h has a signed byte: FEh becomes FFFEh.
            uint16_t a = get16(o), b = op == 0x81 ? fetch16() : (uint16_t)(int8_t)fetch();
            if (o.reg != 0 && o.reg != 3 && o.reg != 5 && o.reg != 7) return fail("81/83 /", o.reg);
            // The borrow is 32 bits wide so that b + borrow cannot wrap: with b = FFFFh and CF set
            // it is 10000h, and a borrow results for every a.
            uint32_t borrow = o.reg == 3 && cf;
            uint32_t v = o.reg == 0 ? (uint32_t)a + b : (uint32_t)(a - b - borrow);
            cf = o.reg == 0 ? v > 0xFFFF : (uint32_t)a < b + borrow;
            zf = (uint16_t)v == 0;
            if (o.reg != 7) put16(o, (uint16_t)v);
            return true;
        }
        // The opcode holds the segment number in bits 3 and 4: 06h >> 3 is 0 (ES), 1Eh >> 3 is 3
        // (DS).
        case 0x06: case 0x0E: case 0x16: case 0x1E: push(seg[op >> 3]); return true;
        case 0x07: case 0x17: case 0x1F: seg[op >> 3] = pop(); return true;
        case 0x95: { uint16_t t = reg[0]; reg[0] = reg[5]; reg[5] = t; return true; }
        case 0xFA: case 0xFB: return true;   // cli, sti
        case 0xFC: df = false; return true;
        case 0xFD: df = true; return true;
        case 0xA4: case 0xA5: case 0xAA: case 0xAC: {
            int size = op == 0xA5 ? 2 : 1, step = df ? -size : size;
            // With rep and CX = 0 the loop below does nothing. CX may be cleared before the loop
            // because none of these instructions uses it as data.
            uint32_t count = rep ? reg[1] : 1;
            if (rep) {
                run_.rep_iterations += count;
                reg[1] = 0;
            }
            for (uint32_t i = 0; i < count; ++i) {
                if (op == 0xAC) {
                    put_reg8(0, read8(data_seg, reg[6]));
                } else if (op == 0xAA) {
                    write8(ES, reg[7], (uint8_t)reg[0]);
                } else {
                    for (int k = 0; k < size; ++k)
                        write8(ES, (uint16_t)(reg[7] + k), read8(data_seg, (uint16_t)(reg[6] + k)));
                }
                // lodsb (ACh) moves SI alone, stosb (AAh) DI alone, and the two movs forms both.
                // The casts wrap the offsets inside their segments.
                if (op != 0xAA) reg[6] = (uint16_t)(reg[6] + step);
                if (op != 0xAC) reg[7] = (uint16_t)(reg[7] + step);
            }
            return true;
        }
        // fetch16 has already moved IP past the operand, so the pushed address is that of the next
        // instruction, from which the displacement also counts.
        case 0xE8: { uint16_t d = fetch16(); push(ip); ip = (uint16_t)(ip + d); return true; }
        case 0xC3: ip = pop(); return true;
        case 0xCB: ip = pop(); seg[CS] = pop(); return true;
        case 0x72: case 0x73: case 0x74: case 0x75: case 0x76: case 0xE2: case 0xEB: {
            int8_t d = (int8_t)fetch();
            bool take = op == 0x72 ? cf : op == 0x73 ? !cf : op == 0x74 ? zf : op == 0x75 ? !zf
                      : op == 0x76 ? cf || zf : true;
            // loop decrements CX before the test and leaves the flags as they are; CX = 0 wraps to
            // FFFFh and jumps.
            if (op == 0xE2) take = --reg[1] != 0;
            if (take) ip = (uint16_t)(ip + d);
            return true;
        }
        case 0xD0: case 0xD1: case 0xD3: {
            Operand o = modrm(override_seg);
            bool wide = op != 0xD0;
            int top = wide ? 16 : 8, n = op == 0xD3 ? reg8(1) : 1;
            uint32_t v = wide ? get16(o) : get8(o), mask = (1u << top) - 1;
            if (o.reg != 2 && o.reg != 4) return fail("shift /", o.reg);
            for (int i = 0; i < n; ++i) {
                // The top bit is saved before the shift, as rcl still needs the old CF for bit 0:
                // rcl of the byte 80h with CF set gives 01h and CF set again.
                bool out = v >> (top - 1) & 1;
                v = (v << 1 | (o.reg == 2 && cf)) & mask;
                cf = out;
            }
            if (o.reg == 4) zf = v == 0;   // rcl leaves ZF
            if (wide) put16(o, (uint16_t)v);
            else put8(o, (uint8_t)v);
            return true;
        }
        case 0xF7: {
            Operand o = modrm(override_seg);
            if (o.reg != 3) return fail("F7 /", o.reg);
            uint16_t a = get16(o);
            // neg subtracts from 0, so there is a borrow for every value but 0.
            cf = a != 0;
            zf = a == 0;
            put16(o, (uint16_t)-a);
            return true;
        }
        case 0xFF: {
            Operand o = modrm(override_seg);
            // Form 5 of FFh is the far jump through memory. A register cannot hold the four bytes
            // of its pointer, so that form is refused.
            if (o.reg != 5 || o.is_reg) return fail("FF /", o.reg);
            // The pointer has the offset first and the segment behind it. Returning false with
            // error still empty is what marks a run that reached the program.
            run_.ip = read16(o.seg, o.offset);
            run_.cs = read16(o.seg, (uint16_t)(o.offset + 2));
            run_.ss = seg[SS];
            run_.sp = reg[4];
            run_.ds = seg[DS];
            run_.es = seg[ES];
            return false;
        }
        default:
            if (op >= 0xB8 && op <= 0xBF) { reg[op - 0xB8] = fetch16(); return true; }
            if (op >= 0xB0 && op <= 0xB7) { put_reg8(op - 0xB0, fetch()); return true; }
            if (op >= 0x40 && op <= 0x4F) {   // inc, dec: CF kept
                uint16_t& r = reg[op & 7];
                r = (uint16_t)(op < 0x48 ? r + 1 : r - 1);
                zf = r == 0;
                return true;
            }
            if (op >= 0x50 && op <= 0x57) { push(reg[op - 0x50]); return true; }
            if (op >= 0x58 && op <= 0x5F) { reg[op - 0x58] = pop(); return true; }
            return fail("opcode ", op);
        }
    }

    static const int ES = 0, CS = 1, SS = 2, DS = 3;

private:
    // Where an operand lies: rm counts when is_reg is set, seg and offset when it is not. get16,
    // put16, get8 and put8 hide the difference.
    struct Operand {
        int reg;          // the reg field
        bool is_reg;
        int rm;           // the register, when is_reg
        int seg;
        uint16_t offset;
    };
    Run& run_;

    bool fail(const char* what, int value) {
        // Both numbers are decimal, and IP already stands behind the bytes fetched so far: an
        // unknown opcode 90h at offset 0 reads "opcode 144 at 1".
        run_.error = std::string(what) + std::to_string(value) + " at " + std::to_string(ip);
        return false;
    }
    // Addresses wrap at one megabyte as on the 8086: FFFF:0010 is 100000h and becomes 0. This also
    // keeps every index inside the 1 << 20 bytes of memory.
    uint32_t linear(int s, uint16_t off) const { return ((uint32_t)seg[s] * 16 + off) & 0xFFFFF; }
    uint8_t read8(int s, uint16_t off) const { return run_.memory[linear(s, off)]; }
    uint16_t read16(int s, uint16_t off) const {
        return (uint16_t)(read8(s, off) | read8(s, (uint16_t)(off + 1)) << 8);
    }
    // Each store of the model, pushes included, ends here, so the lowest and highest addresses
    // miss none.
    void write8(int s, uint16_t off, uint8_t v) {
        uint32_t at = linear(s, off);
        run_.memory[at] = v;
        if (at < run_.lowest_write) run_.lowest_write = at;
        if (at > run_.highest_write) run_.highest_write = at;
    }
    void write16(int s, uint16_t off, uint16_t v) {
        write8(s, off, (uint8_t)v);
        write8(s, (uint16_t)(off + 1), (uint8_t)(v >> 8));
    }
    uint8_t fetch() { return read8(CS, ip++); }
    uint16_t fetch16() {
        // The low byte is fetched in a statement of its own: C++ does not fix which side of | runs
        // first, and the bytes could come out swapped.
        uint8_t lo = fetch();
        return (uint16_t)(lo | fetch() << 8);
    }
    void push(uint16_t v) {
        reg[4] -= 2;
        write16(SS, reg[4], v);
    }
    uint16_t pop() {
        uint16_t v = read16(SS, reg[4]);
        reg[4] += 2;
        return v;
    }
    // Numbers 0 to 3 are AL, CL, DL, BL and 4 to 7 AH, CH, DH, BH: 5 takes the upper half of
    // reg[1], CH.
    uint8_t reg8(int i) const { return (uint8_t)(reg[i & 3] >> (i & 4 ? 8 : 0)); }
    void put_reg8(int i, uint8_t v) {
        uint16_t& r = reg[i & 3];
        r = i & 4 ? (uint16_t)((r & 0x00FF) | v << 8) : (uint16_t)((r & 0xFF00) | v);
    }
    // Consumes the ModRM byte and its displacement, so it must run exactly once per instruction
    // and before an immediate is fetched.
    Operand modrm(int override_seg) {
        uint8_t b = fetch();
        int mod = b >> 6, r = b >> 3 & 7, rm = b & 7;
        if (mod == 3) return {r, true, rm, 0, 0};
        const uint16_t base[8] = {(uint16_t)(reg[3] + reg[6]), (uint16_t)(reg[3] + reg[7]),
                                  (uint16_t)(reg[5] + reg[6]), (uint16_t)(reg[5] + reg[7]),
                                  reg[6], reg[7], reg[5], reg[3]};
        uint16_t off;
        // Without a displacement, rm 6 does not mean BP but a 16-bit address that follows, which
        // is also why it uses DS below.
        if (mod == 0 && rm == 6) off = fetch16();
        else if (mod == 0) off = base[rm];
        else if (mod == 1) off = (uint16_t)(base[rm] + (int8_t)fetch());
        else off = (uint16_t)(base[rm] + fetch16());
        bool bp_based = rm == 2 || rm == 3 || (rm == 6 && mod != 0);
        int s = override_seg >= 0 ? override_seg : bp_based ? SS : DS;
        return {r, false, 0, s, off};
    }
    uint16_t get16(const Operand& o) const { return o.is_reg ? reg[o.rm] : read16(o.seg, o.offset); }
    void put16(const Operand& o, uint16_t v) {
        if (o.is_reg) reg[o.rm] = v;
        else write16(o.seg, o.offset, v);
    }
    uint8_t get8(const Operand& o) const { return o.is_reg ? reg8(o.rm) : read8(o.seg, o.offset); }
    void put8(const Operand& o, uint8_t v) {
        if (o.is_reg) put_reg8(o.rm, v);
        else write8(o.seg, o.offset, v);
    }
};

// Loads `packed` (a whole MZ file of mzpack's) as DOS does, with its PSP at
// segment `psp`, and runs it to the far jump, for at most `limit`
// instructions.
inline Run run_unpacker(const std::vector<uint8_t>& packed, uint16_t psp, uint64_t limit = 10000000) {
    Run run;
    // The whole megabyte is needed, since linear can return any address below it.
    run.memory.assign(1 << 20, 0);
    const uint8_t* h = packed.data();
    uint32_t header = mz_word(h, MZ_HEADER_PARAS_OFFSET) * 16u;
    // The PSP takes 100h bytes, 10h paragraphs: with it at 1000h the image starts at segment
    // 1010h. The MZ header itself is not loaded.
    uint16_t image = (uint16_t)(psp + 0x10);
    std::copy(packed.begin() + header, packed.end(), run.memory.begin() + image * 16);
    Cpu cpu(run);
    // DOS starts an EXE with DS and ES at the PSP, while the header's CS and SS count from the
    // start of the image.
    cpu.seg[Cpu::ES] = cpu.seg[Cpu::DS] = psp;
    cpu.seg[Cpu::CS] = (uint16_t)(image + mz_word(h, MZ_CS_OFFSET));
    cpu.ip = mz_word(h, MZ_IP_OFFSET);
    cpu.seg[Cpu::SS] = (uint16_t)(image + mz_word(h, MZ_SS_OFFSET));
    cpu.reg[4] = mz_word(h, MZ_SP_OFFSET);
    while (cpu.step()) {
        // Ends an unpacker that loops for ever. The error set here keeps the run from passing for
        // one that reached the jump.
        if (run.instructions > limit) {
            run.error = "no far jump after " + std::to_string(limit) + " instructions";
            break;
        }
    }
    return run;
}

}  // namespace unpacker_model
