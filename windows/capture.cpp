// Arming and disarming the console capture, and its work for one
// character (the entry routine around it saves registers and switches to
// the capture stack).
#include "windows/capture.h"
#include "windows/teletype.h"
#include "process.h"

namespace {
const uint8_t CONSOLE_OUTPUT_VECTOR = 0x29;
}  // namespace

int16_t g_capture_window = -1;
FarPtr g_capture_prev = {0, 0};

void capture_start(int16_t window) {
    g_capture_window = window;
    if (!far_is_null(g_capture_prev)) return;
    g_capture_prev = dos_get_vector(CONSOLE_OUTPUT_VECTOR);
    dos_set_vector(CONSOLE_OUTPUT_VECTOR, entry_routine(ENTRY_CAPTURE));
}

void capture_stop() {
    if (far_is_null(g_capture_prev)) return;
    dos_set_vector(CONSOLE_OUTPUT_VECTOR, g_capture_prev);
    g_capture_prev.off = 0;
    g_capture_prev.seg = 0;
}

ASM_CALL void capture_char(uint16_t ax) {
    win_putc(g_capture_window, (int16_t)ax);
}
