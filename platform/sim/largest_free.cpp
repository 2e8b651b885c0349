// Largest free block of the simulated DOS, found by asking its allocator:
// the biggest request it grants.
#include "platform/memory.h"

uint16_t dos_largest_free() {
    uint32_t granted = 0, refused = 0x10000;
    while (refused - granted > 1) {
        uint32_t middle = (granted + refused) / 2;
        uint16_t segment;
        if (dos_alloc((uint16_t)middle, &segment) == 0) {
            dos_free(segment);
            granted = middle;
        } else {
            refused = middle;
        }
    }
    return (uint16_t)granted;
}
