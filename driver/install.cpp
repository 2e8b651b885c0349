// The installation sequence: windows and texts, the opening screen, the
// destination dialog, and the common ending.
#include "driver/install.h"
#include "driver/boxes.h"
#include "driver/dialog.h"
#include "driver/fatal.h"
#include "driver/messages.h"
#include "driver/sequence.h"
#include "windows/window.h"
#include "bios.h"
#include "drives.h"
#include "process.h"
#include "timer.h"
#include "rt/str.h"

int16_t g_title_win = -1;
int16_t g_output_win = -1;

namespace {
const uint8_t BACKGROUND_CHAR = 0xB1;   // medium shade
const uint8_t BACKGROUND_ATTR = 0x70;   // black on light grey
const uint8_t OUTPUT_CAPTION_ATTR = 0x74;   // red on light grey
const int16_t OUTPUT_WIDTH = 74;


void hide_cursor() { scr_set_cursor_shape(CURSOR_HIDDEN, CURSOR_HIDDEN); }

void create_windows(const char* title) {
    int16_t title_width = (int16_t)(rt_strlen(title) + 4);
    g_title_win = win_create(title_width, 3, (int16_t)((SCREEN_COLUMNS - title_width) / 2), 1,
                             1, 1, ' ', 0, 7, 1, 7);
    g_status_win = win_create(BOX_WIDTH, 5, 9, 9, 2, 1, ' ', 7, 1, 15, 0);
    g_error_win = win_create(BOX_WIDTH, 5, 9, 17, 2, 1, ' ', 7, 4, 15, 0);
    g_output_win = win_create(OUTPUT_WIDTH, 7, 3, 16, 1, 1, ' ', 1, 7, 7, 0);
    if (g_title_win < 0 || g_status_win < 0 || g_error_win < 0 || g_output_win < 0)
        console_fatal_exit(MSG_OUT_OF_MEMORY, nullptr);
}

void write_window_texts(const char* title) {
    win_write(g_error_win, 1, 4, message(MSG_HIT_ANY_KEY));
    win_write(g_title_win, 2, 1, title);
    const char* caption = message(MSG_OUTPUT_CAPTION);
    int16_t caption_col = (int16_t)((OUTPUT_WIDTH - (int16_t)rt_strlen(caption)) / 2);
    win_write_attr(g_output_win, caption_col, 0, OUTPUT_CAPTION_ATTR, caption);
}

// Restores the most recent saved cursor, clears the screen and exits with
// status 0.
[[noreturn]] void common_ending() {
    scr_restore_cursor();
    clear_screen();
    dos_exit(0);
}
}  // namespace

// One row of the background, built on the stack each time: the program
// keeps no copy of it while a child runs.
void paint_background() {
    Cell line[SCREEN_COLUMNS];
    for (int16_t i = 0; i < SCREEN_COLUMNS; i++) line[i] = (Cell)(BACKGROUND_ATTR << 8 | BACKGROUND_CHAR);
    for (int16_t row = 1; row <= SCREEN_ROWS; row++) scr_put_block(1, row, SCREEN_COLUMNS, row, line);
}

void clear_screen() {
    bios_clear_screen((uint8_t)(start_console_attr() & 0x7F));
    scr_goto(0, 0);
}

void create_installer_windows() {
    const char* title = message(MSG_TITLE);
    create_windows(title);
    write_window_texts(title);
}

void install_payload(int16_t package_handle, const PackageHeader* header,
                     const char* package_path) {
    copy_run_and_setup(package_handle, header, package_path);
}

void run_installation(int16_t package_handle, const PackageHeader* header,
                      const char* package_path) {
    create_installer_windows();

    scr_save_cursor();   // the cursor as the program found it
    hide_cursor();
    paint_background();
    delay_ms(500);
    win_show(g_title_win);
    delay_ms(1000);
    scr_restore_cursor();
    scr_save_cursor();   // the same state, for the common ending

    // Esc leaves the user on the drive they started from; each drive's
    // directory stays as the dialog left it.
    uint8_t start_drive = dos_get_drive();
    if (ask_destination()) install_payload(package_handle, header, package_path);
    else dos_set_drive(start_drive);
    common_ending();
}
