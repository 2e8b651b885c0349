/* A packed DOS program, as tools/mzpack writes it and unpack.S runs it.
   Plain #defines: the assembler includes this file too.

   File: an MZ header (32 bytes, no relocations), then the load image:
     - the packed stream, padded with zeros to a whole paragraph;
     - the unpacker: its parameter block (below), its code, its stack.
   The header enters the unpacker: CS = the unpacker's paragraph, IP =
   UNPACK_ENTRY, SS = CS, SP = the top of the unpacker's block. Its minimum
   (and maximum) allocation gives the program the memory the unpacked
   program asks for, and room for the move below.

   At run time the unpacker moves the packed stream with itself up to
   UNPACK_MOVE_PARAS paragraphs above the load image's start, where nothing
   it writes reaches it, unpacks the stream to the start of the load image
   and enters the program there with the registers DOS would have given it:
   DS = ES = the PSP, SS:SP and CS:IP as its own header said.

   The stream: a bit string interleaved with whole bytes, read from the
   start. Bits come eight at a time from a byte of the stream, the highest
   first; a byte is taken for them when the previous eight are used up, at
   the point where the next bit is needed. Then, until UNPACK_IMAGE_BYTES
   bytes are written:
     bit 0: a literal, the next byte of the stream;
     bit 1: a match: gamma(H + 2), the next byte L, gamma(LENGTH): copy
            LENGTH (2 or more) bytes from (H * 256 + L + 1) bytes back in
            the output, one at a time (a copy may overlap what it writes).
   gamma(v), v >= 2: the bits of v after its highest 1, each followed by a
   1 bit when more follow and by a 0 bit after the last. */
#pragma once

/* The parameter block at the start of the unpacker, words from offset 0. */
#define UNPACK_STREAM_PARAS   0   /* paragraphs of the padded stream */
#define UNPACK_IMAGE_BYTES    2   /* bytes of the unpacked load image */
#define UNPACK_MOVE_PARAS     4   /* where the stream and unpacker move to */
#define UNPACK_BLOCK_PARAS    6   /* paragraphs moved: stream and unpacker */
#define UNPACK_PROGRAM_SS     8   /* the program's SS, from its load image's start */
#define UNPACK_PROGRAM_SP    10
#define UNPACK_PROGRAM_IP    12   /* the program's entry: IP, then CS as */
#define UNPACK_PROGRAM_CS    14   /* the SS word; a far pointer once loaded */
#define UNPACK_PARAMS_BYTES  16
#define UNPACK_ENTRY         UNPACK_PARAMS_BYTES

/* Stack bytes at the end of the unpacker's block. */
#define UNPACK_STACK_BYTES   64
