// CGA snow avoidance: wait for the vertical retrace, then blank the display
// through the mode control register while video memory is rewritten.
#include "screen/screen.h"
#include "platform/bios_data.h"
#include "platform/farmem.h"

uint16_t g_snow_check = 0;

namespace {
const uint16_t CGA_STATUS_PORT = 0x3DA;
const uint8_t STATUS_VERTICAL_RETRACE = 0x08;
const uint16_t CGA_MODE_PORT = 0x3D8;
const uint8_t MODE_VIDEO_ENABLE = 0x08;
const uint16_t RETRACE_POLLS = 0x7FFF;
}  // namespace

// A retrace already in progress counts: there is no wait for it to end.
void scr_wait_retrace() {
    for (uint16_t polls = 0; polls < RETRACE_POLLS; polls++)
        if (port_in8(CGA_STATUS_PORT) & STATUS_VERTICAL_RETRACE) return;
}

void scr_video_off() {
    uint8_t mode = far_peek8(BDA_SEG, BDA_MODE_REG);
    port_out8(CGA_MODE_PORT, (uint8_t)(mode & ~MODE_VIDEO_ENABLE));
}

void scr_video_on() { port_out8(CGA_MODE_PORT, far_peek8(BDA_SEG, BDA_MODE_REG)); }
