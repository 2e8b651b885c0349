// Ctrl-Break and critical-error handlers and their installation.
#include "driver/traps.h"
#include "platform/process.h"
#include "platform/upcalls.h"

volatile uint16_t g_crit_error = 0;

void traps_reset() { g_crit_error = 0; }

namespace {
const uint8_t INT_BREAK = 0x23;
const uint8_t INT_CRITICAL = 0x24;
}  // namespace

ASM_CALL int16_t break_handler() {
    return 1;
}

ASM_CALL int16_t critical_error_handler(uint16_t error_code, uint16_t error_flags,
                                        uint16_t device_seg, uint16_t device_off) {
    g_crit_error = 1;
    uint8_t major = dos_major_version();
    // DOS 3.0 knows no Fail answer; 3.1 to 3.x always accept it; later
    // versions only when the flags allow it.
    if (major == 3 && dos_minor_version() >= 1) return CRIT_FAIL;
    if (major > 3 && (error_flags & CRIT_FLAG_FAIL_ALLOWED) != 0) return CRIT_FAIL;
    return CRIT_RETURN;
}

void install_traps() {
    dos_set_ctrl_c_check(0);
    dos_set_vector(INT_BREAK, entry_routine(ENTRY_BREAK));
    dos_set_vector(INT_CRITICAL, entry_routine(ENTRY_CRITICAL));
}
