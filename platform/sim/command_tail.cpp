// The simulated installer is started without arguments.
#include "process.h"

uint16_t dos_command_tail(char* out, uint16_t size) {
    if (size > 0) out[0] = 0;
    return 0;
}
