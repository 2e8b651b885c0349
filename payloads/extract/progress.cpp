#include "payloads/extract/progress.h"

namespace {
// One decimal digit of the fraction rest / span (rest < span): floor(10 *
// rest / span), and rest becomes (10 * rest) mod span. Ten additions of
// rest, each taken back below span: no product needs more than 32 bits.
uint16_t next_digit(uint32_t* rest, uint32_t span) {
    uint32_t sum = 0;
    uint16_t digit = 0;
    for (uint16_t i = 0; i < 10; i++) {
        uint32_t next = sum + *rest;
        if (next < sum || next >= span) {   // past span (or past 32 bits, so past it too)
            next -= span;
            digit++;
        }
        sum = next;
    }
    *rest = sum;
    return digit;
}
}  // namespace

uint16_t percent_at(const Progress& progress, uint32_t offset) {
    if (offset <= progress.start) return progress.span == 0 ? 100 : 0;
    uint32_t done = offset - progress.start;
    if (done >= progress.span) return 100;
    uint16_t tens = next_digit(&done, progress.span);
    return (uint16_t)(tens * 10 + next_digit(&done, progress.span));
}
