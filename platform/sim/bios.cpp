// Placeholder until the simulated BIOS lands.
#include "internal.h"
void sim_reset_bios() {}
