// The private stacks of the interrupt entry routines (entries.S): int 23h,
// int 24h and the console capture (int 29h, and int 21h for a DOS that does
// not call int 29h). A hardware interrupt (the timer, the keyboard, a disk,
// a mouse or network driver, a resident program) that comes while one of
// them runs pushes onto the stack in use, so each has the deepest use
// measured (the measuring build, make bench) plus INTERRUPT_STACK_MARGIN
// bytes for others. Read by the assembler and by C++ alike, hence macros.
#pragma once
#define INTERRUPT_STACK_MARGIN 384
// int 23h and int 24h share one: neither handler calls DOS, so DOS never
// raises the one while the other runs. Deepest use seen: int 24h 76 bytes
// (int 23h 48: the saved registers, a call and a leaf).
#define TRAP_STACK_BYTES (76 + INTERRUPT_STACK_MARGIN)
// Deepest use seen: 190 bytes, a character taken at int 21h that scrolls.
#define CAPTURE_STACK_BYTES (192 + INTERRUPT_STACK_MARGIN)
