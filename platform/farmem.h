// Memory outside our data segment (video memory, BIOS and DOS data areas,
// DOS blocks) by segment and offset, and I/O ports.
#pragma once
#include "platform/types.h"

uint8_t  far_peek8(uint16_t seg, uint16_t off);
void     far_poke8(uint16_t seg, uint16_t off, uint8_t value);
uint16_t far_peek16(uint16_t seg, uint16_t off);
void     far_poke16(uint16_t seg, uint16_t off, uint16_t value);
// Word string moves: one call is one rep movsw.
void far_write_words(uint16_t seg, uint16_t off, const uint16_t* src, uint16_t count);
void far_read_words(uint16_t* dst, uint16_t seg, uint16_t off, uint16_t count);
// Within one segment, lowest word first.
void far_move_words(uint16_t seg, uint16_t dst_off, uint16_t src_off, uint16_t count);
// Byte string moves (rep movsb), for buffers of any length. The move within
// a segment goes upwards a byte at a time, so a destination just above its
// source repeats the source's bytes (a Deflate match copy).
void far_write_bytes(uint16_t seg, uint16_t off, const uint8_t* src, uint16_t count);
void far_read_bytes(uint8_t* dst, uint16_t seg, uint16_t off, uint16_t count);
void far_move_bytes(uint16_t seg, uint16_t dst_off, uint16_t src_off, uint16_t count);

uint8_t port_in8(uint16_t port);
void    port_out8(uint16_t port, uint8_t value);
