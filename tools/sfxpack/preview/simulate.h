// The installer itself, run on the simulated PC against a package, with the
// screen taken at each moment the user would look at it. Host only; the
// caller knows nothing of the simulated PC.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sfxpack/screen_shot.h"


struct SimulationSettings {
    std::vector<uint8_t> package;  // the package file, as C:\SETUP.EXE
    std::string payload_name;      // from its header
    std::string setup_name;
    bool has_setup;                // the setup name is not NOINST
    bool run_extractor;            // the payload is the built-in extractor: run its code as the payload
    uint16_t country;              // what the DOS country call answers
    bool monochrome;               // an MDA adapter in place of VGA
    std::string command_tail;      // the installer's switches: at most 126 characters, no CR
};

// The directory typed in the dialog; it does not exist, so the installer
// asks to create it.
constexpr const char* PREVIEW_DESTINATION = "C:\\APP";

// Runs the installer from its main to its end, C:\ the current directory:
// the dialog gets PREVIEW_DESTINATION (none when /D gives its text) and
// Enter, the create question its yes key, a box that waits for a key Enter
// (Esc the second time, to leave the dialog). With /S no key is read; a box
// that stays its while is shown as "error", a question as "question".
// The payload, when it is the built-in extractor, is that extractor's own
// code; another payload prints nothing and ends with exit code 0, and so
// does the setup program. Returns the screens in order: the dialog is shown
// empty ("dialog") and with the path typed ("typed"); the last screen is the
// setup program's ("setup-runs", with a note that it runs there) or "end"
// (with a note that the installer has ended there);
// `console` gets what went to the DOS console outside any window, `status`
// the exit status.
std::vector<ScreenShot> simulate_installation(const SimulationSettings& settings, std::string& console,
                                              int& status);
