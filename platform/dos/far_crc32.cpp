#include "far_crc32.h"

// In: EAX the register, EDI the table, FS:SI the bytes, CX their count (not 0).
uint32_t far_crc32_step(uint32_t reg, const uint32_t* table, uint16_t seg, uint16_t off, uint16_t count) {
    if (count == 0) return reg;
    uint32_t si = off, cx = count, di = (uint32_t)(uintptr_t)table;
    asm volatile("movw %w[seg], %%fs\n"
                 "1:\n\t"
                 "movzbl %%fs:(%k[si]), %%ebx\n\t"
                 "xorb %%al, %%bl\n\t"
                 "shrl $8, %%eax\n\t"
                 "xorl (%k[di],%%ebx,4), %%eax\n\t"
                 "incl %k[si]\n\t"
                 "decl %k[cx]\n\t"
                 "jnz 1b"
                 : "+a"(reg), [si] "+S"(si), [cx] "+c"(cx)
                 : [seg] "r"(seg), [di] "D"(di)
                 : "ebx", "memory", "cc");
    return reg;
}
