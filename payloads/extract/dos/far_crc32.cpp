#include "payloads/extract/far_crc32.h"

// In: EAX the register, EDI the tables, FS:ESI the bytes, CX their count.
// Eight bytes a turn: the first four are XORed into EAX and looked up by
// its bytes into EDX, the next four XORed into EDX and looked up by its
// bytes back into EAX (23 instructions); the last count % 8 bytes go one
// at a time through table 0. EBX is the index (movzbl keeps its upper
// bits 0).
uint32_t far_crc32_step(uint32_t reg, const uint32_t* tables, uint16_t seg, uint16_t off, uint16_t count) {
    uint32_t si = off, cx = count, di = (uint32_t)(uintptr_t)tables;
    asm volatile("movw %w[seg], %%fs\n\t"
                 "pushl %k[cx]\n\t"
                 "shrl $3, %k[cx]\n\t"
                 "jz 3f\n"
                 "1:\n\t"
                 "xorl %%fs:(%k[si]), %%eax\n\t"
                 "movzbl %%al, %%ebx\n\t"
                 "movl 3072(%k[di],%%ebx,4), %%edx\n\t"
                 "movzbl %%ah, %%ebx\n\t"
                 "xorl 2048(%k[di],%%ebx,4), %%edx\n\t"
                 "shrl $16, %%eax\n\t"
                 "movzbl %%al, %%ebx\n\t"
                 "xorl 1024(%k[di],%%ebx,4), %%edx\n\t"
                 "movzbl %%ah, %%ebx\n\t"
                 "xorl (%k[di],%%ebx,4), %%edx\n\t"
                 "xorl %%fs:4(%k[si]), %%edx\n\t"
                 "movzbl %%dl, %%ebx\n\t"
                 "movl 3072(%k[di],%%ebx,4), %%eax\n\t"
                 "movzbl %%dh, %%ebx\n\t"
                 "xorl 2048(%k[di],%%ebx,4), %%eax\n\t"
                 "shrl $16, %%edx\n\t"
                 "movzbl %%dl, %%ebx\n\t"
                 "xorl 1024(%k[di],%%ebx,4), %%eax\n\t"
                 "movzbl %%dh, %%ebx\n\t"
                 "xorl (%k[di],%%ebx,4), %%eax\n\t"
                 "addl $8, %k[si]\n\t"
                 "decl %k[cx]\n\t"
                 "jnz 1b\n"
                 "3:\n\t"
                 "popl %k[cx]\n\t"
                 "andl $7, %k[cx]\n\t"
                 "jz 5f\n"
                 "4:\n\t"
                 "movzbl %%fs:(%k[si]), %%ebx\n\t"
                 "xorb %%al, %%bl\n\t"
                 "shrl $8, %%eax\n\t"
                 "xorl (%k[di],%%ebx,4), %%eax\n\t"
                 "incl %k[si]\n\t"
                 "decl %k[cx]\n\t"
                 "jnz 4b\n"
                 "5:"
                 : "+a"(reg), [si] "+S"(si), [cx] "+c"(cx)
                 : [seg] "r"(seg), [di] "D"(di)
                 : "ebx", "edx", "memory", "cc");
    return reg;
}
