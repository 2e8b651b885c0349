// Size of the largest free DOS memory block.
#include "platform/memory.h"
#include "platform/dos/dos_internal.h"

uint16_t dos_largest_free() {
    DosRegs r = {0x4800, 0xFFFF, 0, 0};
    if (!int21(r)) return r.bx;
    dos_free(r.ax);   // no real DOS has that much; give it back all the same
    return 0xFFFF;
}
