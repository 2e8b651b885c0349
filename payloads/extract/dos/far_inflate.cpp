// The Deflate fast path in assembly. Registers in the loop: EDX the bit
// buffer, CH its count, CL shift counts, DS:ESI the input, ES:DI the window
// (FS too, the source of match copies); EAX and EBX scratch (the upper
// half of EBX stays 0 for indexing). The codes' tables are read in place,
// at their addresses. A match records the state at its start first, so
// that it can stop there.
#include "payloads/extract/far_inflate.h"

namespace {
// Static, as g_fast is, so that the assembly reaches each by its address.
uint32_t g_start_bits;
uint16_t g_start_count;
const uint8_t* g_start_in;
uint16_t g_length;
}  // namespace

// The refill leaves at least 16 bits in EDX. A literal/length code of the
// table (FAST_LIT_BITS) and a length's extra bits (5 at most) take no more,
// so one refill serves both.
static_assert(FAST_LIT_BITS + 5 <= 16, "a length code and its extra bits from one refill");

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

void far_inflate_fast() {
    asm volatile(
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
        "movw %c[lit](,%%ebx,2), %%ax\n\t"
        "movb %%ah, %%cl\n\t"
        "shrb $1, %%cl\n\t"              // CL the code's length, CF bit 8 of the symbol
        "jz 9f\n\t"                      // a long code: the careful loop
        "jc 3f\n\t"
        "shrl %%cl, %%edx\n\t"           // a literal
        "subb %%cl, %%ch\n\t"
        "stosb\n\t"
        "cmpw %[out_stop], %%di\n\t"
        "jb 1b\n\t"
        "jmp 9f\n"
        "3:\n\t"
        "movzbl %%al, %%ebx\n\t"         // the symbol - 256
        "subw $1, %%bx\n\t"
        "jb 9f\n\t"                      // the end of the block
        "cmpw $29, %%bx\n\t"
        "jae 9f\n\t"
        "movl %%edx, %[start_bits]\n\t"
        "movb %%ch, %[start_count]\n\t"
        "movl %%esi, %[start_in]\n\t"
        "shrl %%cl, %%edx\n\t"
        "subb %%cl, %%ch\n\t"
        "movb %c[length_extra](%%ebx), %%cl\n\t"
        TAKE_CL
        "addw %c[length_base](,%%ebx,2), %%ax\n\t"
        "movw %%ax, %[length]\n\t"
        REFILL("8f")
        "movw %%dx, %%bx\n\t"
        "andw %[dist_mask], %%bx\n\t"
        "movw %c[dist](,%%ebx,2), %%ax\n\t"
        "movb %%ah, %%cl\n\t"
        "shrb $1, %%cl\n\t"
        "jz 8f\n\t"
        "movzbl %%al, %%ebx\n\t"         // distance symbols are below 32
        "cmpb $30, %%bl\n\t"
        "jae 8f\n\t"
        "shrl %%cl, %%edx\n\t"
        "subb %%cl, %%ch\n\t"
        REFILL("8f")
        "movb %c[dist_extra](%%ebx), %%cl\n\t"
        TAKE_CL
        "addw %c[dist_base](,%%ebx,2), %%ax\n\t"   // the distance, 1 to 32768
        // Within the bytes of this window, or else the file has a whole
        // window (32 KiB) before it.
        "cmpw %%di, %%ax\n\t"
        "jbe 2f\n\t"
        "cmpl $0, %[before]\n\t"
        "je 8f\n"                        // before the file's first byte
        "2:\n\t"
        "movw %%di, %%bx\n\t"
        "addw %[length], %%bx\n\t"
        "cmpw %[out_stop], %%bx\n\t"
        "ja 8f\n\t"                      // past the file's size or the window's top
        "pushl %%esi\n\t"
        "pushl %%ecx\n\t"
        "movzwl %[length], %%ecx\n\t"
        "movw %%di, %%si\n\t"
        "subw %%ax, %%si\n\t"
        "jb 5f\n\t"
        // The source lies below DI, so it ends below the window's top too.
        // Four bytes at a time when they lie at least four back: every byte
        // a move reads is then written before it.
        "cmpw $4, %%ax\n\t"
        "jb 4f\n\t"
        "movw %%cx, %%bx\n\t"
        "shrw $2, %%cx\n\t"
        "rep movsl %%fs:(%%si), %%es:(%%di)\n\t"
        "movw %%bx, %%cx\n\t"
        "andw $3, %%cx\n"
        "4:\n\t"
        "rep movsb %%fs:(%%si), %%es:(%%di)\n"
        "popl %%ecx\n\t"
        "popl %%esi\n\t"
        "cmpw %[out_stop], %%di\n\t"
        "jb 1b\n\t"
        "jmp 9f\n"
        "5:\n\t"                         // from the window's top, wrapping to 0
        "andw $0x7FFF, %%si\n\t"
        "movw %%si, %%ax\n\t"
        "addw %%cx, %%ax\n\t"
        "subw $0x8000, %%ax\n\t"
        "jbe 4b\n\t"
        "subw %%ax, %%cx\n\t"            // up to the top, then AX more from 0
        "rep movsb %%fs:(%%si), %%es:(%%di)\n\t"
        "xorw %%si, %%si\n\t"
        "movw %%ax, %%cx\n\t"
        "jmp 4b\n"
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
        "movw %%ax, %%es"
        : [bits] "+m"(g_fast.bits), [count] "+m"(g_fast.count), [in] "+m"(g_fast.in),
          [out] "+m"(g_fast.out), [start_bits] "=m"(g_start_bits), [start_count] "=m"(g_start_count),
          [start_in] "=m"(g_start_in), [length] "=m"(g_length)
        : [window] "m"(g_fast.window), [in_stop] "m"(g_fast.in_stop), [out_stop] "m"(g_fast.out_stop),
          [before] "m"(g_fast.before), [lit] "i"(g_lit.fast), [dist] "i"(g_dist.fast),
          [lit_mask] "m"(g_lit.mask), [dist_mask] "m"(g_dist.mask),
          [length_base] "i"(LENGTH_BASE), [length_extra] "i"(LENGTH_EXTRA),
          [dist_base] "i"(DIST_BASE), [dist_extra] "i"(DIST_EXTRA)
        : "eax", "ebx", "ecx", "edx", "esi", "edi", "memory", "cc");
}
