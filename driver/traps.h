// Our handlers for Ctrl-Break (int 23h) and DOS critical errors (int 24h).
// Assembly entry routines call them at interrupt time: they touch nothing
// but g_crit_error and call no DOS service.
#pragma once
#include <stdint.h>
#include "types.h"

// Set to 1 by every critical error; cleared only by its reader.
extern volatile uint16_t g_crit_error;

// Answers of critical_error_handler.
constexpr int16_t CRIT_FAIL = 3;      // DOS fails the call (AL = 3)
constexpr int16_t CRIT_RETURN = -1;   // straight back to the program, AX = FFFFh

// Error flags (AX at int 24h): AH bit 3, Fail is allowed.
constexpr uint16_t CRIT_FLAG_FAIL_ALLOWED = 0x0800;

// Returns 1: carry on as if no break had been typed.
ASM_CALL int16_t break_handler();

// Records the error and picks the answer that makes the DOS call fail
// without a prompt. Only error_flags is looked at.
ASM_CALL int16_t critical_error_handler(uint16_t error_code, uint16_t error_flags,
                                        uint16_t device_seg, uint16_t device_off);

// Switches DOS Ctrl-C checking off and points int 23h and 24h at our entries.
void install_traps();

// No critical error seen, as a program starts: for a second run in one
// process (the simulated PC, the host tests); the DOS program never calls it.
void traps_reset();
