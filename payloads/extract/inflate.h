// Deflate decoding (stored, fixed and dynamic Huffman blocks) from a file
// region into a Window.
#pragma once
#include <stdint.h>
#include "payloads/extract/texts.h"
#include "payloads/extract/window.h"

enum {
    INPUT_BUFFER_BYTES = 4096,
};

// The compressed bytes of one entry, read from the archive file in pieces.
struct Input {
    int16_t file;
    uint32_t left;        // bytes of the region not yet read into `buffer`
    uint16_t at, end;     // unread bytes of `buffer`
    uint16_t past_end;    // zero bytes handed out after the region ended (a few at most:
                          // decoding stops at the first symbol that takes one of their bits)
    bool read_failed;
    uint8_t buffer[INPUT_BUFFER_BYTES];
};

// The file must be positioned at the region's first byte.
void input_start(Input* in, int16_t file, uint32_t length);

// The next byte, or 0 past the end of the region (counted in past_end).
uint8_t input_byte(Input* in);

// Unread bytes in `buffer` (from `at`), refilled when there are none; 0 at
// the end of the region or after a failed read.
uint16_t input_fill(Input* in);

// Each fault is the text that reports it in a file's line.
enum InflateResult : uint8_t {
    INFLATE_OK         = EXT_OK,
    INFLATE_BAD_DATA   = EXT_DAMAGED_DATA,        // a bad block type, code, length or distance
    INFLATE_TOO_LONG   = EXT_DAMAGED_TOO_LONG,    // more output than the entry's size
    INFLATE_DATA_SHORT = EXT_DAMAGED_ENDS_EARLY,  // the data ends before its last block; also
                                                  // after a failed read or write (the caller
                                                  // tells those apart)
};

// Decodes the whole stream into `out`, stopping at the first fault. The
// codes it accepts are those zlib accepts: complete ones, a literal/length
// or distance code of a single one-bit code, and a distance code with no
// codes at all (a block of literals). INFLATE_OK when the last block ended
// inside the compressed data; the caller checks the size it produced.
InflateResult inflate(Input* in, Window* out);

// `length` bytes of the input into `out` as they are: a stored block's, or
// a stored entry's. INFLATE_DATA_SHORT when the input ends first (or a read
// fails), INFLATE_TOO_LONG when `out` has no room for them.
InflateResult copy_stored(Input* in, Window* out, uint32_t length);
