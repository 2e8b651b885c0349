// The installation's steps in order: the opening screen, the destination
// dialog, the payload, and the common ending.
#include "driver/installation.h"
#include "driver/dialog.h"
#include "driver/payload.h"
#include "driver/screens.h"
#include "driver/switches.h"
#include "windows/window.h"
#include "platform/drives.h"
#include "platform/process.h"
#include "platform/timer.h"

namespace {
// The page shown when the program started: shown again at the end.
uint8_t g_start_page;

// Restores the most recent saved cursor, shows the page found at start,
// clears it and exits with the outcome's status (0 without /S).
[[noreturn]] void common_ending(StubExitCode outcome) {
    scr_restore_cursor();
    scr_show_page(g_start_page);
    clear_screen();
    dos_exit(exit_status(outcome));
}
}  // namespace

void run_installation(int16_t package_handle, const PackageHeader* header,
                      const char* package_path) {
    create_installer_windows();

    scr_save_cursor();   // the cursor as the program found it, on the page shown
    // The screens are drawn on page 0: it is shown for the run.
    g_start_page = scr_show_page(0);
    scr_hide_cursor();
    paint_background();
    delay_ms(500);
    win_show(g_title_win);
    delay_ms(1000);
    scr_restore_cursor();
    scr_save_cursor();   // the same state, for the common ending

    // Esc, or a destination /S cannot take, leaves the user on the drive
    // they started from; each drive's directory stays as the check left it.
    // (Esc ends with 0: it comes only without /S.)
    uint8_t start_drive = dos_get_drive();
    // /S: no dialog, so no cursor while its boxes are shown.
    bool unattended = switch_given(SWITCH_UNATTENDED);
    if (unattended) scr_hide_cursor();
    if (unattended ? take_destination() : ask_destination())
        common_ending(install_payload(package_handle, header, package_path));
    dos_set_drive(start_drive);
    common_ending(EXIT_BAD_DESTINATION);
}
