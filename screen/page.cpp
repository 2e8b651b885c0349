// The display page shown: the installer's screens are on page 0.
#include "screen/screen.h"
#include "platform/bios.h"

uint8_t scr_show_page(uint8_t page) {
    uint8_t shown = bios_shown_page();
    if (shown != page) bios_show_page(page);
    return shown;
}
