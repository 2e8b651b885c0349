// Host target: the simulated PC calls the same functions directly.
#pragma once
#define ASM_CALL extern "C"
// Start-up data is ordinary data here.
#define STARTUP_DATA
