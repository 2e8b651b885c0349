#include "payloads/extract/far_crc32.h"

// In: EAX the register, EDI the table, FS:ESI the bytes, CX their count.
// Eight bytes a turn: the first four and then the next four are XORed into
// the register as one double word and shifted out a byte at a time (three
// instructions a byte); the last count % 8 bytes go one at a time.
uint32_t far_crc32_step(uint32_t reg, const uint32_t* table, uint16_t seg, uint16_t off, uint16_t count) {
    uint32_t si = off, cx = count, di = (uint32_t)(uintptr_t)table;
    asm volatile("movw %w[seg], %%fs\n\t"
                 "xorl %%ebx, %%ebx\n\t"
                 "movl %k[cx], %%edx\n\t"
                 "shrl $3, %k[cx]\n\t"
                 "jz 3f\n"
                 "1:\n\t"
                 ".rept 2\n\t"
                 "xorl %%fs:(%k[si]), %%eax\n\t"
                 ".rept 4\n\t"
                 "movb %%al, %%bl\n\t"
                 "shrl $8, %%eax\n\t"
                 "xorl (%k[di],%%ebx,4), %%eax\n\t"
                 ".endr\n\t"
                 "addl $4, %k[si]\n\t"
                 ".endr\n\t"
                 "decl %k[cx]\n\t"
                 "jnz 1b\n"
                 "3:\n\t"
                 "andl $7, %%edx\n\t"
                 "jz 5f\n"
                 "4:\n\t"
                 "movb %%fs:(%k[si]), %%bl\n\t"
                 "xorb %%al, %%bl\n\t"
                 "shrl $8, %%eax\n\t"
                 "xorl (%k[di],%%ebx,4), %%eax\n\t"
                 "incl %k[si]\n\t"
                 "decl %%edx\n\t"
                 "jnz 4b\n"
                 "5:"
                 : "+a"(reg), [si] "+S"(si), [cx] "+c"(cx)
                 : [seg] "r"(seg), [di] "D"(di)
                 : "ebx", "edx", "memory", "cc");
    return reg;
}
