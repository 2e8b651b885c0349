// Pauses counted in BIOS timer ticks (timer channel 0, 18.2 per second),
// read from the tick count at 0040:006C. Between reads the CPU halts until
// the next interrupt: the count only changes in the timer's.
#include "platform/timer.h"
#include "platform/bios_data.h"
#include "platform/farmem.h"

void delay_ms(uint16_t ms) {
    // 1 tick = 54.925 ms; round up so a pause is never shorter than asked.
    uint32_t ticks = ((uint32_t)ms * 1000 + 54924) / 54925;
    if (ticks == 0) return;
    // The first change of the count may come at once: it only starts the
    // first whole tick. Every change counts, the reset at midnight too.
    uint32_t changes = ticks + 1;
    uint16_t last = far_peek16(BDA_SEG, BDA_TIMER_TICKS);
    while (changes > 0) {
        uint16_t now = far_peek16(BDA_SEG, BDA_TIMER_TICKS);
        if (now != last) {
            last = now;
            changes--;
        } else {
            asm volatile("sti\n\thlt" : : : "memory");
        }
    }
}
