#include "payloads/extract/progress.h"

// floor(100 * done / span) for done < span, with no product past 32 bits:
// `sum` is (k * done) mod span after k additions of done, and each addition
// that reaches span (or passes 32 bits, so passes span too) is taken back
// below it and counted.
uint16_t percent_at(const Progress& progress, uint32_t offset) {
    if (offset <= progress.start) return progress.span == 0 ? 100 : 0;
    uint32_t done = offset - progress.start;
    if (done >= progress.span) return 100;
    uint32_t sum = 0;
    uint16_t percent = 0;
    for (uint16_t k = 0; k < 100; k++) {
        uint32_t next = sum + done;
        if (next < sum || next >= progress.span) {
            next -= progress.span;
            percent++;
        }
        sum = next;
    }
    return percent;
}
