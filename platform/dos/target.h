// DOS target: functions shared with assembly take their arguments on the
// stack whatever -mregparm the rest of the code is built with, and are kept
// by link-time optimisation although only assembly refers to them.
#pragma once
#define ASM_CALL extern "C" __attribute__((regparm(0), cdecl, used))
// Constants needed only until the first child runs: the link puts them above
// the heap (platform/dos/stub.ld), where the memory given back before each
// child takes them too.
#define STARTUP_DATA __attribute__((section(".startup_data")))
