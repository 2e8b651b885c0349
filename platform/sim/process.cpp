// Placeholder until the simulated DOS lands.
#include "internal.h"
#include "process.h"
void sim_reset_dos() {}
[[noreturn]] void dos_exit(uint8_t status) { sim_end_program(status); }
