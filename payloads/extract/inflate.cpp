#include "payloads/extract/inflate.h"
#include "payloads/extract/double_table.h"
#include "payloads/extract/far_inflate.h"
#include "platform/files.h"

uint16_t LENGTH_BASE[29];
uint8_t LENGTH_EXTRA[29];
uint16_t DIST_BASE[30];
uint8_t DIST_EXTRA[30];

namespace {
const uint16_t MAX_DIST_CODES = 32;
const uint16_t CODE_LENGTH_CODES = 19;
const uint16_t END_OF_BLOCK = 256;

// The order code length code lengths come in.
const uint8_t CODE_LENGTH_ORDER[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// g_lit and g_dist hold the fixed codes: built once for every fixed block
// of every file until a dynamic block takes the tables.
bool g_fixed_built;
uint8_t g_lengths[LIT_CODES_MAX + MAX_DIST_CODES];

#define HOT inline __attribute__((always_inline))
#define COLD __attribute__((noinline))

// The input of the stream being decoded. Its bits wait in g_fast.bits,
// lowest first (g_fast.count of them), for the careful loop and the fast
// path alike.
Input* g_in;

// At least `n` bits (up to 25) in the buffer.
COLD void need(uint16_t n) {
    while (g_fast.count < n) {
        g_fast.bits |= (uint32_t)input_byte(g_in) << g_fast.count;
        g_fast.count = (uint16_t)(g_fast.count + 8);
    }
}

// True once a symbol has taken a bit of the zeros handed out past the end
// of the data (they lie above every real bit in the buffer). It stays true:
// a symbol decoded after that fails, and inflate() reports the end of the
// data whatever failure stopped a block.
COLD bool ran_out() { return g_fast.count < 8u * g_in->past_end; }

// Drops the next `n` bits, which are in the buffer.
HOT void drop(uint16_t n) {
    g_fast.bits >>= n;
    g_fast.count = (uint16_t)(g_fast.count - n);
}

COLD uint16_t take(uint16_t n) {
    need(n);
    uint16_t value = (uint16_t)(g_fast.bits & ((1u << n) - 1));
    drop(n);
    return value;
}

enum CodeKind { CODE_LENGTH_CODE, SYMBOL_CODE };

// False for a set of lengths zlib refuses: an over-subscribed one, or an
// incomplete one other than no code at all or, for a literal/length or
// distance code, a single code of one bit. The unused codes of those two
// fail when met. The fast table takes the first FAST_LIT_BITS bits of a
// literal/length code, FAST_DIST_BITS of the others (a code length code
// is at most 7 bits long, so all of it).
bool build(Huffman* h, const uint8_t* lengths, uint16_t n, CodeKind kind) {
    for (uint16_t len = 0; len <= CODE_BITS_MAX; len++) h->count[len] = 0;
    const uint8_t* end = lengths + n;
    for (const uint8_t* p = lengths; p != end; p++) h->count[*p]++;
    int32_t left = 1;
    uint16_t longest = 0;
    for (uint16_t len = 1; len <= CODE_BITS_MAX; len++) {
        left = (left << 1) - h->count[len];
        if (left < 0) return false;
        if (h->count[len] != 0) longest = len;
    }
    if (left != 0 && longest != 0 && (kind == CODE_LENGTH_CODE || longest != 1)) return false;
    // The table is only as large as the longest code needs: a short code
    // fills fewer entries.
    uint16_t fast_bits = h == &g_lit ? FAST_LIT_BITS : FAST_DIST_BITS;
    if (longest < fast_bits) fast_bits = longest;
    h->mask = (uint16_t)((1u << fast_bits) - 1);
    // The symbols in code order: by length, and by value within a length;
    // those of no code after them all.
    static uint16_t offset[CODE_BITS_MAX + 1];
    uint16_t at = 0;
    for (uint16_t len = 1; len <= CODE_BITS_MAX; len++) {
        offset[len] = at;
        at = (uint16_t)(at + h->count[len]);
    }
    offset[0] = at;
    for (uint16_t s = 0; s < n; s++) h->symbol[offset[lengths[s]]++] = s;
    // The fast table is indexed by a code's bits first bit lowest, so a code
    // of `len` bits fills every 2^len-th entry from its bit-reversed value.
    // It grows a length at a time: the table of the shorter codes is doubled
    // (each of its entries stands for both values of the new bit), then this
    // length's codes are written. Entries no code of up to `fast_bits` bits
    // reaches (the first bits of a longer code, or of none in an incomplete
    // code) stay 0 from the first two. Codes of one length are consecutive
    // numbers, so `reversed` counts upwards in reversed order; the first
    // code of the next length is the next number with a 0 bit added last,
    // the same reversed value.
    h->fast[0] = h->fast[1] = 0;
    const uint16_t* symbol = h->symbol;
    uint16_t reversed = 0;
    for (uint16_t len = 1; len <= fast_bits; len++) {
        uint16_t last_bit = (uint16_t)(1u << (len - 1));
        if (len > 1) double_table(h->fast, last_bit);
        for (uint16_t k = h->count[len]; k > 0; k--) {
            h->fast[reversed] = (uint16_t)(len << 9 | *symbol++);
            uint16_t bit = last_bit;
            while (reversed & bit) bit >>= 1;
            reversed = (uint16_t)((reversed & (bit - 1)) | bit);   // unchanged after the last code
        }
    }
    return true;
}

// A code longer than the fast table answers, read a bit at a time from
// `bits` (at least CODE_BITS_MAX of them): its length << 9 | its symbol, as a
// table entry is, or 0 for a code the table does not have. `offset` is how
// far the bits read are past the first code of their length (the codes of
// a length are consecutive numbers, and the first code of the next length
// is twice the one past this length's last); `index` is that first code's
// place in `symbol`.
uint16_t decode_slow(uint32_t bits, const Huffman* h) {
    uint16_t offset = 0, index = 0;
    for (uint16_t len = 1; len <= CODE_BITS_MAX; len++) {
        offset = (uint16_t)(offset | (bits & 1));
        bits >>= 1;
        uint16_t count = h->count[len];
        if (offset < count) return (uint16_t)(len << 9 | h->symbol[index + offset]);
        index = (uint16_t)(index + count);
        offset = (uint16_t)((offset - count) << 1);
    }
    return 0;
}

// All 288 literal/length and 32 distance codes (two of each stand for
// nothing and fail when met), so that both codes are complete.
void build_fixed() {
    if (g_fixed_built) return;
    g_fixed_built = true;
    uint16_t s = 0;
    for (; s < 144; s++) g_lengths[s] = 8;
    for (; s < 256; s++) g_lengths[s] = 9;
    for (; s < 280; s++) g_lengths[s] = 7;
    for (; s < LIT_CODES_MAX; s++) g_lengths[s] = 8;
    build(&g_lit, g_lengths, LIT_CODES_MAX, SYMBOL_CODE);
    for (s = 0; s < MAX_DIST_CODES; s++) g_lengths[s] = 5;
    build(&g_dist, g_lengths, MAX_DIST_CODES, SYMBOL_CODE);
}

COLD int16_t decode(const Huffman* h);

// Code length symbols 16, 17 and 18: how many times the length repeats,
// as a base and extra bits.
const uint8_t REPEAT_BASE[3] = {3, 3, 11};
const uint8_t REPEAT_EXTRA[3] = {2, 3, 7};

// The code lengths of a dynamic block, then both codes.
bool build_dynamic() {
    g_fixed_built = false;
    uint16_t lit_count = (uint16_t)(take(5) + 257);
    uint16_t dist_count = (uint16_t)(take(5) + 1);
    uint16_t length_count = (uint16_t)(take(4) + 4);
    if (lit_count > 286 || dist_count > 30) return false;
    for (uint16_t i = 0; i < CODE_LENGTH_CODES; i++)
        g_lengths[CODE_LENGTH_ORDER[i]] = i < length_count ? (uint8_t)take(3) : 0;
    // The code length code lives in the distance table until the lengths are read.
    if (!build(&g_dist, g_lengths, CODE_LENGTH_CODES, CODE_LENGTH_CODE)) return false;
    uint16_t total = (uint16_t)(lit_count + dist_count);
    for (uint16_t i = 0; i < total;) {
        int16_t symbol = decode(&g_dist);
        if (symbol < 0) return false;
        if (symbol < 16) {
            g_lengths[i++] = (uint8_t)symbol;
            continue;
        }
        uint8_t value = 0;
        if (symbol == 16) {
            if (i == 0) return false;
            value = g_lengths[i - 1];
        }
        symbol = (int16_t)(symbol - 16);
        uint16_t repeat = (uint16_t)(REPEAT_BASE[symbol] + take(REPEAT_EXTRA[symbol]));
        if (repeat > total - i) return false;
        while (repeat-- > 0) g_lengths[i++] = value;
    }
    if (g_lengths[END_OF_BLOCK] == 0) return false;
    return build(&g_lit, g_lengths, lit_count, SYMBOL_CODE) &&
           build(&g_dist, g_lengths + lit_count, dist_count, SYMBOL_CODE);
}

// A stored block: its length, checked, then its bytes. Once the buffer is
// at a byte boundary it holds whole bytes, at most 24 bits of them (it never
// holds 32); taking 16 bits from a multiple of 8, twice, leaves none, so
// the block's bytes all come straight from the input.
InflateResult stored_block(Window* out) {
    drop(g_fast.count & 7);
    uint16_t length = take(16);
    uint16_t check = take(16);
    if ((uint16_t)~check != length || ran_out()) return INFLATE_BAD_DATA;
    return copy_stored(g_in, out, length);
}

// A symbol of a Huffman code from the bits in `bits` (at least CODE_BITS_MAX of
// them): its length in bits << 9 | the symbol, 0 for a code the table does
// not have.
HOT uint16_t lookup(uint32_t bits, const Huffman* h) {
    uint16_t entry = h->fast[bits & h->mask];
    return entry != 0 ? entry : decode_slow(bits, h);
}

// Hands the loop's state to the fast path and takes back what it did.
HOT void run_fast(Input* in, Window* out) {
    g_fast.window = out->segment;
    g_fast.in = in->buffer + in->at;
    g_fast.in_stop = in->buffer + in->end - 1;
    g_fast.out = out->position;
    uint32_t stop = out->position + out->left;
    if (out->left >= WINDOW_BYTES || stop > WINDOW_BYTES) stop = WINDOW_BYTES;
    g_fast.out_stop = (uint16_t)stop;
    g_fast.before = window_total(out) - out->position;
    far_inflate_fast();
    out->left -= (uint16_t)(g_fast.out - out->position);
    out->position = g_fast.out;
    if (out->position == WINDOW_BYTES) window_flush(out);
    in->at = (uint16_t)(g_fast.in - in->buffer);
}

// The next symbol of `h`, or -1 for a code it does not have and for one
// that takes bits past the end of the data.
COLD int16_t decode(const Huffman* h) {
    need(CODE_BITS_MAX);
    uint16_t entry = lookup(g_fast.bits, h);
    if (entry == 0) return -1;
    drop(entry >> 9);
    return ran_out() ? -1 : (int16_t)(entry & 0x1FF);
}

// The literal and match loop: the fast path while it can, a symbol at a
// time where it stops (near the end of the input buffer, a long code, the
// end of the block, a damaged symbol). A symbol that takes a bit past the
// end of the data fails before it writes anything, and so does a symbol
// after a failed write (inflate() tells which it was).
InflateResult huffman_block(Window* out) {
    Input* in = g_in;
    for (;;) {
        // Whenever a symbol's bits are surely in the input buffer.
        if ((uint16_t)(in->end - in->at) >= 8 && out->left != 0) run_fast(in, out);
        int16_t symbol = decode(&g_lit);
        if (symbol < 0) return INFLATE_BAD_DATA;
        if (symbol < 256) {
            if (!window_put(out, (uint8_t)symbol)) return INFLATE_TOO_LONG;
            continue;
        }
        if (symbol == END_OF_BLOCK) return INFLATE_OK;
        symbol = (int16_t)(symbol - 257);
        if (symbol >= 29) return INFLATE_BAD_DATA;
        uint16_t length = (uint16_t)(LENGTH_BASE[symbol] + take(LENGTH_EXTRA[symbol]));
        int16_t code = decode(&g_dist);
        if (code < 0 || code >= 30) return INFLATE_BAD_DATA;
        uint16_t distance = (uint16_t)(DIST_BASE[code] + take(DIST_EXTRA[code]));
        // Before the file's first byte, or extra bits past the end of the data.
        if (distance > window_total(out) || ran_out()) return INFLATE_BAD_DATA;
        if (!window_copy(out, distance, length)) return INFLATE_TOO_LONG;
    }
}

// Length or distance symbols' bases and extra bits: `per_extra` symbols of
// each number of extra bits from 1 on, twice as many of none first; each
// base one past the last value of the symbol before.
void fill_bases(uint16_t* base, uint8_t* extra, uint16_t count, uint16_t first, uint16_t per_extra) {
    for (uint16_t i = 0; i < count; i++) {
        uint8_t bits = i < 2 * per_extra ? 0 : (uint8_t)(i / per_extra - 1);
        extra[i] = bits;
        base[i] = first;
        first = (uint16_t)(first + (1u << bits));
    }
}
}  // namespace

FastInflate g_fast;
Huffman g_lit;
Huffman g_dist;

void input_start(Input* in, int16_t file, uint32_t length) {
    in->file = file;
    in->left = length;
    in->at = in->end = 0;
    in->past_end = 0;
    in->read_failed = false;
}

uint16_t input_fill(Input* in) {
    if (in->at == in->end) {
        in->at = in->end = 0;
        uint16_t want = in->left < INPUT_BUFFER_BYTES ? (uint16_t)in->left : (uint16_t)INPUT_BUFFER_BYTES;
        if (want > 0) {
            if (dos_read(in->file, in->buffer, want) != want) {
                in->read_failed = true;
                in->left = 0;
            } else {
                in->left -= want;
                in->end = want;
            }
        }
    }
    return (uint16_t)(in->end - in->at);
}

uint8_t input_byte(Input* in) {
    if (in->at == in->end && input_fill(in) == 0) {
        in->past_end++;
        return 0;
    }
    return in->buffer[in->at++];
}

InflateResult copy_stored(Input* in, Window* out, uint32_t length) {
    while (length > 0) {
        uint16_t n = input_fill(in);
        if (n == 0) return INFLATE_DATA_SHORT;
        if (n > length) n = (uint16_t)length;
        if (n > out->left) return INFLATE_TOO_LONG;
        n = window_append(out, in->buffer + in->at, n);
        in->at = (uint16_t)(in->at + n);
        length -= n;
    }
    return INFLATE_OK;
}

InflateResult inflate(Input* in, Window* out) {
    fill_bases(LENGTH_BASE, LENGTH_EXTRA, 28, 3, 4);
    LENGTH_BASE[28] = 258;   // a match of the longest length: a symbol of its own, no extra bits
    fill_bases(DIST_BASE, DIST_EXTRA, 30, 1, 2);
    g_in = in;
    g_fast.bits = 0;
    g_fast.count = 0;
    for (;;) {
        uint16_t last = take(1);
        uint16_t type = take(2);
        InflateResult result = INFLATE_BAD_DATA;
        if (type == 0) {
            result = stored_block(out);
        } else if (type == 1) {
            build_fixed();
            result = huffman_block(out);
        } else if (type == 2 && build_dynamic()) {
            result = huffman_block(out);
        }
        // Whatever stopped the block: the zeros past the end stand for a
        // failed read too, and a failed write leaves no room in the window
        // (the caller tells those two apart).
        if (in->read_failed || out->write_failed || ran_out()) return INFLATE_DATA_SHORT;
        if (result != INFLATE_OK || last) return result;
    }
}
