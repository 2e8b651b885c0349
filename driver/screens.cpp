// The installer's windows and the background behind them.
#include "driver/screens.h"
#include "driver/boxes.h"
#include "driver/fatal.h"
#include "driver/layout.h"
#include "driver/messages.h"
#include "driver/switches.h"
#include "windows/window.h"
#include "platform/bios.h"
#include "platform/process.h"
#include "platform/rt/str.h"

int16_t g_title_win = -1;
int16_t g_output_win = -1;

void screens_reset() {
    g_title_win = -1;
    g_output_win = -1;
}

namespace {
const uint8_t BACKGROUND_CHAR = 0xB1;   // medium shade
const uint8_t BACKGROUND_ATTR = 0x70;   // black on light grey
const uint8_t OUTPUT_CAPTION_ATTR = 0x74;   // red on light grey
}  // namespace

void create_installer_windows() {
    const char* title = message(MSG_TITLE);
    g_title_win = win_create_at(title_rect((int16_t)rt_strlen(title)), TITLE_STYLE);
    create_boxes();
    g_output_win = win_create_at(OUTPUT_RECT, OUTPUT_STYLE);
    if (g_title_win < 0 || g_status_win < 0 || g_error_win < 0 || g_output_win < 0)
        console_fatal_exit(MSG_OUT_OF_MEMORY, nullptr, exit_status(EXIT_OUT_OF_MEMORY));

    win_write(g_title_win, TITLE_MARGIN, 1, title);
    write_caption(g_output_win, OUTPUT_RECT.width, OUTPUT_CAPTION_ATTR,
                  message(MSG_OUTPUT_CAPTION));
}

void write_caption(int16_t window, int16_t width, uint8_t attr, const char* caption) {
    win_write_attr(window, centred_start(width, (int16_t)rt_strlen(caption)), 0, attr, caption);
}

void paint_background() { scr_fill_screen((Cell)(BACKGROUND_ATTR << 8 | BACKGROUND_CHAR)); }

void clear_screen() {
    bios_clear_screen((uint8_t)(start_console_attr() & 0x7F));
    scr_goto(0, 0);
}
