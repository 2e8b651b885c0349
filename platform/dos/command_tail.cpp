// The command tail in our program segment prefix.
#include "platform/process.h"
#include "platform/dos/dos_internal.h"
#include "platform/farmem.h"

namespace {
const uint16_t PSP_TAIL_COUNT = 0x80;
const uint16_t PSP_TAIL_CHARS = 0x81;
const uint8_t TAIL_END = 0x0D;
const uint16_t TAIL_MAX_CHARS = 127;
}  // namespace

// Stops at the carriage return, the stored count or the end of the buffer, whichever comes first;
// with a size of 0, out stays untouched.
uint16_t dos_command_tail(char* out, uint16_t size) {
    if (size == 0) return 0;
    uint16_t count = far_peek8(g_psp_segment, PSP_TAIL_COUNT);
    // The count byte could say up to 255, but the prefix ends at 0xFF, which leaves 127 characters
    // from 0x81 on.
    if (count > TAIL_MAX_CHARS) count = TAIL_MAX_CHARS;
    uint16_t n = 0;
    // One byte is kept for the NUL, so a size of 1 gives an empty string.
    while (n < count && n + 1 < size) {
        char ch = (char)far_peek8(g_psp_segment, (uint16_t)(PSP_TAIL_CHARS + n));
        if ((uint8_t)ch == TAIL_END) break;
        out[n++] = ch;
    }
    out[n] = 0;
    return n;
}
