// Far memory and ports. Far accesses load FS with the segment and use
// 32-bit addressing (16-bit addressing allows only BX/SI/DI/BP as base).
#include "platform/farmem.h"
#include "platform/dos/dos_internal.h"

// Reaches memory outside our data segment by loading a segment register for the length of one
// access, and passes single bytes to and from I/O ports. Peeks and pokes go through FS and leave
// it changed. The block copies borrow DS, ES or both and put our data segment back before they
// return, because the compiled code around them relies on DS = ES. A count of 0 copies nothing.
uint8_t far_peek8(uint16_t seg, uint16_t off) {
    uint8_t v;
    // The "b" constraint puts the offset in BX, a register that 16-bit addressing accepts as a
    // base.
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%w2), %0"
                 : "=q"(v) : "r"(seg), "b"(off) : "memory");
    return v;
}

void far_poke8(uint16_t seg, uint16_t off, uint8_t value) {
    asm volatile("movw %w0, %%fs\n\tmovb %b1, %%fs:(%w2)"
                 : : "r"(seg), "q"(value), "b"(off) : "memory");
}

uint16_t far_peek16(uint16_t seg, uint16_t off) {
    uint16_t v;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%w2), %0"
                 : "=r"(v) : "r"(seg), "b"(off) : "memory");
    return v;
}

void far_poke16(uint16_t seg, uint16_t off, uint16_t value) {
    asm volatile("movw %w0, %%fs\n\tmovw %w1, %%fs:(%w2)"
                 : : "r"(seg), "r"(value), "b"(off) : "memory");
}

// rep movsw with 16-bit CX/SI/DI: ES:DI <- DS:SI.
void far_write_words(uint16_t seg, uint16_t off, const uint16_t* src, uint16_t count) {
    uint32_t si = (uint32_t)(uintptr_t)src, di = off, cx = count;
    // The register that held seg carries DS back into ES, so seg has to be an in-out operand.
    asm volatile("movw %w3, %%es\n\trep movsw\n\tmovw %%ds, %w3\n\tmovw %w3, %%es"
                 : "+S"(si), "+D"(di), "+c"(cx), "+r"(seg) : : "memory");
}

void far_read_words(uint16_t* dst, uint16_t seg, uint16_t off, uint16_t count) {
    uint32_t si = off, di = (uint32_t)(uintptr_t)dst, cx = count;
    // ES already is our segment, so just DS changes; the push and pop go through SS and work
    // whatever DS holds.
    asm volatile("pushw %%ds\n\tmovw %w3, %%ds\n\trep movsw\n\tpopw %%ds"
                 : "+S"(si), "+D"(di), "+c"(cx) : "r"(seg) : "memory");
}

// Copies upwards, so overlapping ranges come out right only when dst_off is not above src_off.
// With src_off 0, dst_off 2 and count 3, the word at 0 would be repeated at 2, 4 and 6.
void far_move_words(uint16_t seg, uint16_t dst_off, uint16_t src_off, uint16_t count) {
    uint32_t si = src_off, di = dst_off, cx = count;
    asm volatile("pushw %%ds\n\tmovw %w3, %%ds\n\tmovw %w3, %%es\n\trep movsw\n\t"
                 "popw %%ds\n\tmovw %%ds, %w3\n\tmovw %w3, %%es"
                 : "+S"(si), "+D"(di), "+c"(cx), "+r"(seg) : : "memory");
}

void far_write_bytes(uint16_t seg, uint16_t off, const uint8_t* src, uint16_t count) {
    uint32_t si = (uint32_t)(uintptr_t)src, di = off, cx = count;
    asm volatile("movw %w3, %%es\n\trep movsb\n\tmovw %%ds, %w3\n\tmovw %w3, %%es"
                 : "+S"(si), "+D"(di), "+c"(cx), "+r"(seg) : : "memory");
}

void far_read_bytes(uint8_t* dst, uint16_t seg, uint16_t off, uint16_t count) {
    uint32_t si = off, di = (uint32_t)(uintptr_t)dst, cx = count;
    asm volatile("pushw %%ds\n\tmovw %w3, %%ds\n\trep movsb\n\tpopw %%ds"
                 : "+S"(si), "+D"(di), "+c"(cx) : "r"(seg) : "memory");
}

// Overlaps follow the same rule as in far_move_words.
void far_move_bytes(uint16_t seg, uint16_t dst_off, uint16_t src_off, uint16_t count) {
    uint32_t si = src_off, di = dst_off, cx = count;
    asm volatile("pushw %%ds\n\tmovw %w3, %%ds\n\tmovw %w3, %%es\n\trep movsb\n\t"
                 "popw %%ds\n\tmovw %%ds, %w3\n\tmovw %w3, %%es"
                 : "+S"(si), "+D"(di), "+c"(cx), "+r"(seg) : : "memory");
}

uint8_t port_in8(uint16_t port) {
    uint8_t v;
    asm volatile("inb %w1, %0" : "=a"(v) : "Nd"(port));
    return v;
}

void port_out8(uint16_t port, uint8_t value) {
    asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port));
}
