// Our handlers for Ctrl-Break (int 23h) and DOS critical errors (int 24h),
// declared in platform/upcalls.h: assembly entry routines call them at
// interrupt time. They touch nothing but g_crit_error and call no DOS
// service. break_handler returns 1: carry on as if no break had been typed.
// critical_error_handler records the error and picks the answer that makes
// the DOS call fail without a prompt (CRIT_FAIL where DOS takes it, else
// CRIT_RETURN); only error_flags is looked at.
#pragma once
#include <stdint.h>
#include "platform/upcalls.h"

// Set to 1 by every critical error; cleared only by its reader.
extern volatile uint16_t g_crit_error;

// Switches DOS Ctrl-C checking off and points int 23h and 24h at our entries.
void install_traps();

// No critical error seen, as a program starts: for a second run in one
// process (the simulated PC, the host tests); the DOS program never calls it.
void traps_reset();
