#include "payloads/extract/window.h"
#include "payloads/extract/crc32.h"
#include "payloads/extract/far_crc32.h"
#include "platform/files.h"

namespace {
// Writes the block's first `count` bytes to the file and adds them to the
// CRC-32. After a short write nothing more is written, and the file may grow
// no further: the next byte produced stops the decoding.
void write_block(Window* w, uint16_t count) {
    if (count == 0 || w->write_failed) return;
    if (dos_write_far(w->file, w->segment, 0, count) != count) {
        w->write_failed = true;
        w->left = 0;
    }
    w->crc = ~far_crc32_step(~w->crc, crc32_table(), w->segment, 0, count);
}

// The block position moved by `count`; a full block goes to the file.
void advance(Window* w, uint16_t count) {
    w->position = (uint16_t)(w->position + count);
    if (w->position == WINDOW_BYTES) window_flush(w);
}
}  // namespace

void window_start(Window* w, uint16_t segment, int16_t file, uint32_t size) {
    w->segment = segment;
    w->file = file;
    w->position = 0;
    w->left = size;
    w->size = size;
    w->crc = 0;
    w->write_failed = false;
}

void window_flush(Window* w) {
    write_block(w, WINDOW_BYTES);
    w->position = 0;
}

// A match copy is one byte move when neither end crosses the block's end
// (the move goes upwards, so an overlapping source repeats its bytes);
// otherwise it goes in pieces split where either end wraps.
bool window_copy(Window* w, uint16_t distance, uint16_t length) {
    if (length > w->left) return false;
    w->left -= length;
    while (length > 0) {
        uint16_t from = (uint16_t)((w->position - distance) & (WINDOW_BYTES - 1));
        uint16_t n = length;
        uint16_t room = (uint16_t)(WINDOW_BYTES - w->position);
        uint16_t source_room = (uint16_t)(WINDOW_BYTES - from);
        if (n > room) n = room;
        if (n > source_room) n = source_room;
        far_move_bytes(w->segment, w->position, from, n);
        advance(w, n);
        length = (uint16_t)(length - n);
    }
    return true;
}

uint16_t window_append(Window* w, const uint8_t* data, uint16_t count) {
    uint16_t room = (uint16_t)(WINDOW_BYTES - w->position);
    if (count > room) count = room;
    w->left -= count;
    far_write_bytes(w->segment, w->position, data, count);
    advance(w, count);
    return count;
}

bool window_finish(Window* w) {
    write_block(w, w->position);
    w->position = 0;
    return !w->write_failed;
}
