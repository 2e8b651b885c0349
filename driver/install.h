// The installation sequence after the package header has been checked:
// the windows, the opening screen, the destination dialog, the payload,
// and the common ending.
#pragma once
#include <stdint.h>

struct PackageHeader;

extern int16_t g_title_win;    // (T + 4) x 3 title bar, T the title's length
extern int16_t g_output_win;   // 74 x 7, the payload's console output

// Creates the title bar, the status box, the error box and the output
// window (all hidden) and writes their fixed texts. When any of them cannot
// be created, the console fatal exit is taken with MSG_OUT_OF_MEMORY.
void create_installer_windows();

// Never returns: every path ends through the common ending or the console
// fatal exit, with exit status 0. The package file stays open.
// `package_path` is the path it was opened by.
[[noreturn]] void run_installation(int16_t package_handle, const PackageHeader* header,
                                   const char* package_path);

// The shaded background on every screen row.
void paint_background();
// Blanks the screen to spaces in the attribute found under the cursor at
// start (blink cleared) and puts the cursor in the top-left corner.
void clear_screen();

// Copies the payload into the current directory, runs it and starts the
// setup program. Returns when the common ending is to follow.
void install_payload(int16_t package_handle, const PackageHeader* header,
                     const char* package_path);
