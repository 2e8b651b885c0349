// The sample extractor timed by the PIT: channel 0 is put in mode 2 (a
// count from 65536 down to 0, once per BIOS tick), the elapsed time is the
// tick count at 0040:006C times 65536 plus how far the latched count has
// come. Writes "<exit code> <PIT ticks>" to BENCH.TXT and puts the timer
// back in mode 3. Runs the extraction exactly as EXTRACT.EXE does.
#include "platform/farmem.h"
#include "platform/files.h"
#include "payloads/extract/extract.h"
#include "platform/rt/format.h"

namespace {
const uint16_t PIT_COMMAND = 0x43;
const uint16_t PIT_CHANNEL0 = 0x40;

void pit_mode(uint8_t command) {
    port_out8(PIT_COMMAND, command);
    port_out8(PIT_CHANNEL0, 0);   // reload value 0: 65536
    port_out8(PIT_CHANNEL0, 0);
}

uint32_t bios_ticks() {
    return (uint32_t)far_peek16(0x40, 0x6C) | ((uint32_t)far_peek16(0x40, 0x6E) << 16);
}

// PIT ticks (1,193,182 a second) since midnight, modulo 2^32.
uint32_t pit_now() {
    for (;;) {
        uint32_t before = bios_ticks();
        port_out8(PIT_COMMAND, 0x00);   // latch channel 0
        uint16_t count = port_in8(PIT_CHANNEL0);
        count = (uint16_t)(count | (port_in8(PIT_CHANNEL0) << 8));
        if (bios_ticks() == before) return before * 65536u + (uint32_t)(uint16_t)(0 - count);
    }
}
}  // namespace

int main(int argc, char** argv) {
    pit_mode(0x34);   // channel 0, low then high byte, mode 2
    uint32_t start = pit_now();
    int16_t status = extract_archive(argv[0]);
    uint32_t elapsed = pit_now() - start;
    pit_mode(0x36);   // mode 3, as the BIOS left it
    char line[32];
    int length = rt_snprintf(line, sizeof line, "%d %lu\r\n", status, (unsigned long)elapsed);
    int16_t file = dos_create("BENCH.TXT");
    if (file >= 0) {
        dos_write(file, line, (uint16_t)length);
        dos_close(file);
    }
    return status;
}
