// Running another program as our child and waiting for it to end.
#pragma once
#include <stdint.h>

// Characters a DOS command tail can carry, its count and CR not included.
const uint16_t TAIL_MAX_CHARS = 126;

// Runs `program` (a path DOS can open) with the argument strings that
// follow it, up to a null pointer, joined by single spaces into its
// command tail. 0 when DOS loaded and ran the program, whatever its exit
// code; 2 when DOS refused to load it or the joined arguments are longer
// than TAIL_MAX_CHARS (then DOS is not asked at all).
int16_t run_program(const char* program, ...);

// Runs `program` with an empty command tail and returns how it went, as
// dos_exec reports it: 8000h | the DOS error when DOS refused to load it,
// else the 4Dh word (high byte the termination type, low byte the code).
uint16_t run_and_report(const char* program);
// Whether such a word tells of a start that DOS refused.
bool program_not_started(uint16_t ended);
// Whether it tells of a program that ran and failed: a nonzero exit code,
// or an end by Ctrl-C (type 1) or a critical error (type 2). A program
// that stayed resident (type 3) with code 0 did not fail.
bool program_failed(uint16_t ended);
