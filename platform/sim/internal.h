// Shared state of the simulated PC's parts (platform/sim only).
#pragma once
#include <stdint.h>
#include "platform/types.h"
#include "platform/sim/sim.h"

extern uint8_t g_sim_mem[0x100000];

inline uint32_t sim_linear(uint16_t seg, uint16_t off) {
    return ((uint32_t)seg << 4) + off;
}

// Each part resets its own state; sim_reset calls them in this order.
void sim_reset_bios();      // bios.cpp, farmem.cpp, timer.cpp
// Called by sim_reset_bios:
void sim_reset_farmem();    // farmem.cpp: port log, retrace bit, word-move log
void sim_reset_timer();     // timer.cpp: the millisecond clock
void sim_reset_dos();       // process.cpp, files.cpp, drives.cpp, memory.cpp

// Tells the sim_on_wait watcher, if any, that the program waits.
void sim_notify_wait(SimWait what, uint16_t ms);
// core.cpp, before a child runs: closes the heap (heap_close) and fills
// what it gave back with what a child might leave there.
void sim_give_heap_end_away();

// int 10h 0Eh on the page shown (bios.cpp): the character at the cursor in the
// cell's attribute, the cursor on; CR, LF, BS and BEL as a terminal does;
// past the last row the whole screen scrolls up a row.
void sim_bios_teletype(uint8_t ch);

// Ends the simulated program (dos_exit); caught by sim_run.
[[noreturn]] void sim_end_program(int status);

// The path DOS gives the program (sim_set_program_path; process.cpp).
const std::string& sim_program_path();
