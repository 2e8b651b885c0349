// The output of one file on its way to disk: the last 32 KiB of it in a
// DOS memory block (the Deflate window), written to the file and added to
// the CRC-32 each time the block fills up. Literal bytes gather in a small
// near buffer first and go to the block in one move.
#pragma once
#include <stdint.h>

enum {
    WINDOW_BYTES      = 0x8000,
    WINDOW_PARAGRAPHS = WINDOW_BYTES / 16,
    STAGE_BYTES       = 256,
};

struct Window {
    uint16_t segment;     // the DOS block
    int16_t file;         // where full windows go
    uint16_t position;    // next byte of the block to fill, below WINDOW_BYTES
    uint16_t staged;      // bytes waiting in `stage`
    uint32_t total;       // bytes of the file produced so far, staged ones included
    uint32_t limit;       // the file's size: producing more is damaged data
    uint32_t crc;         // of the bytes written to the file
    bool write_failed;    // a short write: the disk is full
    uint8_t stage[STAGE_BYTES];
};

// A fresh file of `size` bytes to be written to `file`.
void window_start(Window* w, uint16_t segment, int16_t file, uint32_t size);

// One byte more; false once the file would grow past its size.
inline bool window_put(Window* w, uint8_t byte);

// `length` bytes more from `distance` bytes back (1 to 32768; the caller
// checked that the file already has that many). False past the size.
bool window_copy(Window* w, uint16_t distance, uint16_t length);

// `count` bytes more from near memory. False past the size.
bool window_append(Window* w, const uint8_t* data, uint16_t count);

// Writes what is left to the file. False when a write was short.
bool window_finish(Window* w);

// Internal: moves the staged bytes into the block.
void window_unstage(Window* w);

inline __attribute__((always_inline)) bool window_put(Window* w, uint8_t byte) {
    if (w->total >= w->limit) return false;
    if (w->staged == STAGE_BYTES) window_unstage(w);
    w->stage[w->staged++] = byte;
    w->total++;
    return true;
}
