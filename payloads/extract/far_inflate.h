// The fast path of Deflate decoding: literals and matches of a Huffman
// block straight into the window (a DOS block), in assembly on DOS. It runs
// only while every symbol is sure to fit: two input bytes left for each
// refill, every byte of the symbol's output below `out_stop`, codes found
// in the first-level tables, distances within the file. At anything else it
// stops before that symbol and leaves it to the caller's careful loop (the
// simulated PC leaves every symbol to it).
#pragma once
#include "platform/types.h"

enum {
    FAST_LIT_BITS  = 11,  // first-level table of the literal/length code
    FAST_DIST_BITS = 9,   // and of the distance code
};

enum {
    CODE_BITS_MAX = 15,    // the longest code of either
    LIT_CODES_MAX = 288,   // literal/length symbols, the most of any code
};

// A canonical Huffman code (built and read by the careful loop,
// inflate.cpp). `fast` answers codes of up to `mask`'s bits from the next
// input bits under `mask` (length << 9 | symbol; 0 for a longer code or
// none); `count` and `symbol` decode any code a bit at a time.
struct Huffman {
    uint16_t count[CODE_BITS_MAX + 1];
    uint16_t symbol[LIT_CODES_MAX];
    uint16_t fast[1 << FAST_LIT_BITS];
    uint16_t mask;   // the table's index bits: as many as the longest code needs, up to its size
};

// The literal/length code and the distance code of the block being
// decoded: the fast path reads their tables and masks in place.
extern Huffman g_lit;
extern Huffman g_dist;

// Table entries: code length << 9 | symbol, 0 for a code not in the table.
struct FastInflate {
    uint32_t bits;               // the bit buffer, next bit lowest
    uint16_t count;              // bits in it, below 32
    uint16_t window;             // segment of the window
    const uint8_t* in;           // next input byte
    const uint8_t* in_stop;      // the last one: a refill of two bytes needs `in` below it
    uint16_t out;                // window offset of the next output byte
    uint16_t out_stop;           // output stops below this offset (32768 at most)
    uint32_t before;             // bytes of the file before window offset 0
};

// Length symbols 257.. and distance symbols: base and extra bits, which
// the careful loop (inflate.cpp) reads too. inflate() fills them at each
// stream's start: the loops take fewer bytes than the tables would.
extern uint16_t LENGTH_BASE[29];
extern uint8_t LENGTH_EXTRA[29];
extern uint16_t DIST_BASE[30];
extern uint8_t DIST_EXTRA[30];

// The fast path's state, set by the careful loop (inflate.cpp) before each
// run. The bit buffer (bits, count) is the careful loop's own too, so it
// needs no handing over.
extern FastInflate g_fast;

// Decodes symbols while it is safe (see above), updating g_fast's bits,
// count, in and out.
void far_inflate_fast();
