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

// How a child ended, told by such a word. A program that stayed resident
// (type 3) ended as one that exited with the same code.
enum ProgramEnd : uint8_t {
    PROGRAM_NOT_STARTED = 0,      // DOS refused to load it
    PROGRAM_SUCCEEDED = 1,        // exit code 0
    PROGRAM_FAILED = 2,           // a nonzero exit code: the word's low byte
    PROGRAM_INTERRUPTED = 3,      // ended by Ctrl-C (type 1)
    PROGRAM_CRITICAL_ERROR = 4,   // ended by a critical error (type 2)
};
ProgramEnd program_end(uint16_t ended);
