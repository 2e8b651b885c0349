// The command tail of a child program and the call that runs it.
#include "driver/launcher.h"
#include "platform/process.h"
#include <stdarg.h>

namespace {
const uint16_t TAIL_BUFFER = 264;
const uint8_t TAIL_END = 0x0D;
const uint16_t EXEC_REFUSED = 0x8000;
const int16_t NOT_STARTED = 2;
// Termination types in the high byte of the 4Dh word.
const uint8_t END_CTRL_C = 1;
const uint8_t END_CRITICAL_ERROR = 2;

// The tail is assembled as a leading space, then each argument followed by
// a space: the leading space becomes the count, the last space the CR.
// Its used length may therefore reach the count's and the CR's bytes plus
// TAIL_MAX_CHARS, and no more.
const uint16_t TAIL_MAX_USED = TAIL_MAX_CHARS + 2;
}  // namespace

int16_t run_program(const char* program, ...) {
    uint8_t tail[TAIL_BUFFER];
    uint16_t used = 0;
    tail[used++] = ' ';

    // Each argument and its space, a byte at a time: no byte is written at
    // TAIL_MAX_USED or beyond.
    va_list args;
    va_start(args, program);
    for (const char* arg; (arg = va_arg(args, const char*)) != 0;) {
        for (;; arg++) {
            if (used >= TAIL_MAX_USED) {
                va_end(args);
                return NOT_STARTED;
            }
            if (*arg == 0) break;
            tail[used++] = (uint8_t)*arg;
        }
        tail[used++] = ' ';
    }
    va_end(args);

    // With arguments the CR replaces the last space; without, it follows
    // the leading one.
    uint16_t end = used > 1 ? (uint16_t)(used - 1) : used;
    tail[end] = TAIL_END;
    tail[0] = (uint8_t)(end - 1);

    return program_not_started(dos_exec(program, tail)) ? NOT_STARTED : 0;
}

uint16_t run_and_report(const char* program) {
    const uint8_t empty_tail[2] = {0, TAIL_END};
    return dos_exec(program, empty_tail);
}

bool program_not_started(uint16_t ended) {
    return (ended & EXEC_REFUSED) != 0;
}

ProgramEnd program_end(uint16_t ended) {
    if (program_not_started(ended)) return PROGRAM_NOT_STARTED;
    uint8_t type = (uint8_t)(ended >> 8);
    if (type == END_CTRL_C) return PROGRAM_INTERRUPTED;
    if (type == END_CRITICAL_ERROR) return PROGRAM_CRITICAL_ERROR;
    return (ended & 0xFF) != 0 ? PROGRAM_FAILED : PROGRAM_SUCCEEDED;
}
