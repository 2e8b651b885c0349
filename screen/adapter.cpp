// Display adapter detection, the monochrome attribute rule and the video
// segment that follows from the adapter.
#include "screen/screen.h"
#include "platform/bios.h"

AdapterKind g_adapter = ADAPTER_CGA;
uint16_t g_mono_attrs = 0;

void scr_reset() {
    g_adapter = ADAPTER_CGA;
    g_mono_attrs = 0;
    g_snow_check = 0;
    scr_forget_saved_cursors();
}

namespace {
const uint16_t EQUIP_VIDEO_MASK = 0x30;
const uint16_t EQUIP_VIDEO_MONO = 0x30;          // initial mode 80x25 monochrome
const uint8_t DISPLAY_COMBINATION_OK = 0x1A;     // AL after AX=1A00h
const uint8_t EGA_INFO_UNANSWERED = 0x10;        // BL left as passed
}  // namespace

AdapterKind scr_detect_adapter() {
    if ((bios_equipment() & EQUIP_VIDEO_MASK) == EQUIP_VIDEO_MONO) return ADAPTER_MONO;
    if (bios_display_combination() == DISPLAY_COMBINATION_OK) return ADAPTER_VGA;
    if (bios_ega_info() != EGA_INFO_UNANSWERED) return ADAPTER_EGA;
    return ADAPTER_CGA;
}

uint8_t mono_attr(uint8_t attr) {
    uint8_t shown = (attr & 0x70) >= 0x40 ? 0x70 : 0x07;
    return (uint8_t)(shown | (attr & 0x80));
}

uint16_t scr_video_segment() { return g_adapter == ADAPTER_MONO ? 0xB000 : 0xB800; }
