// The Deflate fast path in assembly. Registers in the loop: EDX the bit
// buffer, CH its count, CL shift counts, DS:ESI the input, ES:DI the window
// (FS too, the source of match copies), EBP the literal/length table; EAX
// and EBX scratch (the upper half of EBX stays 0 for indexing). A match
// records the state at its start first, so that it can stop there.
#include "payloads/extract/far_inflate.h"

namespace {
// Static, so that the assembly reaches every field by its address alone.
FastInflate g_fast;
const uint8_t* g_in_stop;   // a refill of two bytes needs ESI below this
uint32_t g_start_bits;
uint16_t g_start_count;
const uint8_t* g_start_in;
uint16_t g_length;
}  // namespace

#define REFILL(stop)                  \
    "cmpb $16, %%ch\n\t"              \
    "jae 0f\n\t"                      \
    "cmpl %[in_stop], %%esi\n\t"      \
    "jae " stop "\n\t"                \
    "movzwl (%%esi), %%eax\n\t"       \
    "movb %%ch, %%cl\n\t"             \
    "shll %%cl, %%eax\n\t"            \
    "orl %%eax, %%edx\n\t"            \
    "addl $2, %%esi\n\t"              \
    "addb $16, %%ch\n"                \
    "0:\n\t"

// EAX = the low CL bits of EDX, which are then dropped.
#define TAKE_CL                       \
    "movl $1, %%eax\n\t"              \
    "shll %%cl, %%eax\n\t"            \
    "decl %%eax\n\t"                  \
    "andl %%edx, %%eax\n\t"           \
    "shrl %%cl, %%edx\n\t"            \
    "subb %%cl, %%ch\n\t"

void far_inflate_fast(FastInflate* s) {
    g_fast = *s;
    g_in_stop = g_fast.in_end - 1;
    asm volatile(
        "pushl %%ebp\n\t"
        "movl %[lit], %%ebp\n\t"
        "movw %[window], %%ax\n\t"
        "movw %%ax, %%es\n\t"
        "movw %%ax, %%fs\n\t"
        "movl %[bits], %%edx\n\t"
        "movb %[count], %%ch\n\t"
        "movl %[in], %%esi\n\t"
        "movzwl %[out], %%edi\n\t"
        "xorl %%ebx, %%ebx\n\t"
        "cmpw %[out_stop], %%di\n\t"
        "jae 9f\n"
        "1:\n\t"
        REFILL("9f")
        "movw %%dx, %%bx\n\t"
        "andw %[lit_mask], %%bx\n\t"
        "movw (%%ebp,%%ebx,2), %%ax\n\t"
        "movb %%ah, %%cl\n\t"
        "shrb $1, %%cl\n\t"
        "jz 9f\n\t"                      // a long code: the careful loop
        "testb $1, %%ah\n\t"
        "jnz 3f\n\t"
        "shrl %%cl, %%edx\n\t"           // a literal
        "subb %%cl, %%ch\n\t"
        "stosb\n\t"
        "cmpw %[out_stop], %%di\n\t"
        "jb 1b\n\t"
        "jmp 9f\n"
        "3:\n\t"
        "andw $0x1FF, %%ax\n\t"
        "subw $257, %%ax\n\t"
        "jb 9f\n\t"                      // the end of the block
        "cmpw $29, %%ax\n\t"
        "jae 9f\n\t"
        "movl %%edx, %[start_bits]\n\t"
        "movb %%ch, %[start_count]\n\t"
        "movl %%esi, %[start_in]\n\t"
        "shrl %%cl, %%edx\n\t"
        "subb %%cl, %%ch\n\t"
        "movw %%ax, %%bx\n\t"
        REFILL("8f")
        "movl %[length_extra], %%eax\n\t"
        "movb (%%eax,%%ebx), %%cl\n\t"
        "movl %[length_base], %%eax\n\t"
        "movw (%%eax,%%ebx,2), %%bx\n\t"
        TAKE_CL
        "addw %%ax, %%bx\n\t"
        "movw %%bx, %[length]\n\t"
        REFILL("8f")
        "movw %%dx, %%bx\n\t"
        "andw %[dist_mask], %%bx\n\t"
        "movl %[dist], %%eax\n\t"
        "movw (%%eax,%%ebx,2), %%ax\n\t"
        "movb %%ah, %%cl\n\t"
        "shrb $1, %%cl\n\t"
        "jz 8f\n\t"
        "andw $0x1FF, %%ax\n\t"
        "cmpw $30, %%ax\n\t"
        "jae 8f\n\t"
        "shrl %%cl, %%edx\n\t"
        "subb %%cl, %%ch\n\t"
        "movw %%ax, %%bx\n\t"
        REFILL("8f")
        "movl %[dist_extra], %%eax\n\t"
        "movb (%%eax,%%ebx), %%cl\n\t"
        "movl %[dist_base], %%eax\n\t"
        "movw (%%eax,%%ebx,2), %%bx\n\t"
        TAKE_CL
        "addw %%ax, %%bx\n\t"            // the distance, 1 to 32768
        "movzwl %%di, %%eax\n\t"
        "addl %[before], %%eax\n\t"
        "cmpl %%ebx, %%eax\n\t"
        "jb 8f\n\t"                      // before the file's first byte
        "movw %%di, %%ax\n\t"
        "addw %[length], %%ax\n\t"
        "cmpw %[out_stop], %%ax\n\t"
        "ja 8f\n\t"                      // past the file's size or the window's top
        "pushl %%esi\n\t"
        "pushl %%ecx\n\t"
        "movw %%di, %%si\n\t"
        "subw %%bx, %%si\n\t"
        "andw $0x7FFF, %%si\n\t"       // the source, from the window's top when it wraps
        "movzwl %[length], %%ecx\n\t"
        "movw %%si, %%ax\n\t"
        "addw %%cx, %%ax\n\t"
        "subw $0x8000, %%ax\n\t"
        "jbe 4f\n\t"
        "subw %%ax, %%cx\n\t"          // up to the top, then AX more from 0
        "rep movsb %%fs:(%%si), %%es:(%%di)\n\t"
        "xorw %%si, %%si\n\t"
        "movw %%ax, %%cx\n"
        "4:\n\t"
        "rep movsb %%fs:(%%si), %%es:(%%di)\n\t"
        "popl %%ecx\n\t"
        "popl %%esi\n\t"
        "cmpw %[out_stop], %%di\n\t"
        "jb 1b\n\t"
        "jmp 9f\n"
        "8:\n\t"                         // back to the start of the match
        "movl %[start_bits], %%edx\n\t"
        "movb %[start_count], %%ch\n\t"
        "movl %[start_in], %%esi\n"
        "9:\n\t"
        "movl %%edx, %[bits]\n\t"
        "movb %%ch, %[count]\n\t"
        "movl %%esi, %[in]\n\t"
        "movw %%di, %[out]\n\t"
        "movw %%ds, %%ax\n\t"
        "movw %%ax, %%es\n\t"
        "popl %%ebp"
        : [bits] "+m"(g_fast.bits), [count] "+m"(g_fast.count), [in] "+m"(g_fast.in),
          [out] "+m"(g_fast.out), [start_bits] "=m"(g_start_bits), [start_count] "=m"(g_start_count),
          [start_in] "=m"(g_start_in), [length] "=m"(g_length)
        : [window] "m"(g_fast.window), [in_stop] "m"(g_in_stop), [out_stop] "m"(g_fast.out_stop),
          [before] "m"(g_fast.before), [lit] "m"(g_fast.lit), [dist] "m"(g_fast.dist),
          [length_base] "m"(g_fast.length_base), [length_extra] "m"(g_fast.length_extra),
          [dist_base] "m"(g_fast.dist_base), [dist_extra] "m"(g_fast.dist_extra),
          [lit_mask] "m"(g_fast.lit_mask), [dist_mask] "m"(g_fast.dist_mask)
        : "eax", "ebx", "ecx", "edx", "esi", "edi", "memory", "cc");
    *s = g_fast;
}
