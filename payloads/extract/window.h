// The output of one file on its way to disk: the last 32 KiB of it in a
// DOS memory block (the Deflate window), written to the file and added to
// the CRC-32 each time the block fills up. Bytes go straight into the block.
#pragma once
#include <stdint.h>
#include "platform/farmem.h"

enum {
    WINDOW_BYTES      = 0x8000,
    WINDOW_PARAGRAPHS = WINDOW_BYTES / 16,
};

struct Window {
    uint16_t segment;     // the DOS block
    int16_t file;         // where full windows go
    uint16_t position;    // next byte of the block to fill, below WINDOW_BYTES
    uint32_t left;        // bytes the file may still grow by (none after a failed write)
    uint32_t size;        // the file's size: producing more is damaged data
    uint32_t crc;         // of the bytes written to the file
    bool write_failed;    // a short write: the disk is full
};

// A fresh file of `size` bytes to be written to `file`.
void window_start(Window* w, uint16_t segment, int16_t file, uint32_t size);

// Bytes of the file produced so far.
inline uint32_t window_total(const Window* w) { return w->size - w->left; }

// One byte more; false once the file would grow past its size or a write
// has failed (`write_failed` tells which).
inline bool window_put(Window* w, uint8_t byte);

// `length` bytes more from `distance` bytes back (1 to 32768; the caller
// checked that the file already has that many). False past the size.
bool window_copy(Window* w, uint16_t distance, uint16_t length);

// Up to `count` bytes more from near memory, as many as the block holds
// before its end (a full block goes to the file): how many it took. The
// caller checked that the file may grow by `count`.
uint16_t window_append(Window* w, const uint8_t* data, uint16_t count);

// Writes what is left to the file. False when a write was short.
bool window_finish(Window* w);

// Internal: the block is full; it goes to the file.
void window_flush(Window* w);

inline __attribute__((always_inline)) bool window_put(Window* w, uint8_t byte) {
    if (w->left == 0) return false;
    w->left--;
    far_poke8(w->segment, w->position, byte);
    if (++w->position == WINDOW_BYTES) window_flush(w);
    return true;
}
