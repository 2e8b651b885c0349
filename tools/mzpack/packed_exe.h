/* A packed DOS program, as tools/mzpack writes it and unpack.S runs it.
   Plain #defines: the assembler includes this file too.

   File: an MZ header (32 bytes, no relocations), then the load image:
     - the packed stream, padded with zeros to a whole paragraph;
     - the unpacker: its parameter block (below), its code, its stack.
   The header enters the unpacker: CS = the unpacker's paragraph, IP =
   UNPACK_ENTRY, SS = CS, SP = the end of its stack (the unpacker's size
   plus UNPACK_STACK_BYTES, rounded up to an even number). Its minimum
   (and maximum) allocation gives the program the memory the unpacked
   program asks for, and room for the move below.

   At run time the unpacker copies the packed stream with itself up to
   UNPACK_MOVE_PARAS paragraphs above the load image's start, past the end
   of its first copy with its stack, where nothing it writes reaches it;
   then it unpacks the stream to the start of the load image, undoes the
   call filter (below) and enters the program there with the registers DOS
   would have given it: DS = ES = the PSP, SS:SP and CS:IP as its own
   header said.

   The call filter: the stream holds the load image with each call of 32-bit
   operand size (the bytes 66 E8 and a 4-byte displacement) given the
   absolute place it calls, so that every call of one routine is the same
   6 bytes. The packer scans the image from the start; at each 66 E8 whose
   4 bytes after it lie in the image it adds the offset of the byte after
   them to those 4 bytes (a little-endian number, modulo 2^32) and goes on
   after them. The unpacker scans the unpacked bytes the same way and
   subtracts. A 66 E8 that is not a call is changed and restored alike.

   The stream: a bit string interleaved with whole bytes, read from the
   start. Bits come eight at a time from a byte of the stream, the highest
   first; a byte is taken for them when the previous eight are used up, at
   the point where the next bit is needed. The stream is a chain of three
   kinds of piece: literals first, then pieces each led by one bit, until
   UNPACK_IMAGE_BYTES bytes (1 or more) are written (the check comes before
   each leading bit; no piece runs past the end):
     literals: gamma(COUNT), then COUNT bytes of the stream, copied out;
     a new match: gamma(H + 1), the next byte B, gamma(LENGTH - 1): copy
       LENGTH (2 or more) bytes from DISTANCE = (H + 1) * 256 - B bytes
       back in the output;
     a repeat match: gamma(LENGTH): copy LENGTH (1 or more) bytes from the
       DISTANCE of the last new match (there is always one before it).
   A match copies one byte at a time, so it may overlap what it writes.
   The leading bit: 1 for a new match; 0 for literals when the piece before
   was a match, and for a repeat match when the piece before was literals
   (literals never follow literals, nor a repeat match a repeat match).
   gamma(v), 1 <= v <= 65535 (H + 1 at most 256): for each bit of v after
   its highest 1, from the highest, a 0 bit and then that bit; then a 1
   bit. */
#pragma once

/* The parameter block at the start of the unpacker, words from offset 0. */
#define UNPACK_STREAM_PARAS   0   /* paragraphs of the padded stream */
#define UNPACK_IMAGE_BYTES    2   /* bytes of the unpacked load image */
#define UNPACK_MOVE_PARAS     4   /* where the stream and unpacker move to */
#define UNPACK_BLOCK_WORDS    6   /* words moved: stream and unpacker, in paragraphs */
#define UNPACK_PROGRAM_SS     8   /* the program's SS, from its load image's start */
#define UNPACK_PROGRAM_SP    10
#define UNPACK_PROGRAM_IP    12   /* the program's entry: IP, then CS as */
#define UNPACK_PROGRAM_CS    14   /* the SS word; a far pointer once loaded */
#define UNPACK_PARAMS_BYTES  16
#define UNPACK_ENTRY         UNPACK_PARAMS_BYTES

/* Stack bytes at the end of the unpacker's block. */
#define UNPACK_STACK_BYTES   64
