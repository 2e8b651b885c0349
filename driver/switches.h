// The installer's switches, read from its command tail:
//   /D:PATH  the destination; with the dialog, the field's first text
//   /S       unattended: no dialog, questions answered, boxes that pass
//   /Y       yes to replacing a file of the payload's name
//   /N       no setup program
//   /L:xx    the language (en fr de it es), over the header's and the country's
//   /?       the usage text
// A switch begins with '/' or '-' and its letter may be either case; spaces
// (or tabs) separate switches, and a switch without a value may be followed
// by the next one at once ("/S/Y"). A value follows its letter and a colon:
// a path runs to the next space (DOS paths have none, so there is no
// quoting, and a quote in one is refused), at most 64 characters, taken
// upper case as the dialog takes typed letters; a language is two letters.
// The same switch given twice counts once; of two values the last counts.
// Anything else in the tail (a word, an unknown letter, letters run
// together as "/SY", a value missing or empty, a path too long) makes the
// whole tail bad.
#pragma once
#include <stdint.h>
#include "driver/dialog.h"
#include "format/exit_codes.h"

enum SwitchFlag : uint8_t {
    SWITCH_UNATTENDED = 1,   // /S
    SWITCH_OVERWRITE = 2,    // /Y
    SWITCH_NO_SETUP = 4,     // /N
    SWITCH_USAGE = 8,        // /?
};

struct Switches {
    uint8_t flags;                        // SwitchFlag bits
    uint16_t language;                    // /L:xx, or LANG_NONE when not given
    char destination[DEST_TEXT_MAX + 1];  // /D:PATH, or "" when not given
};

// The run's switches: set once at start-up, read by the rest of the
// installer.
extern Switches g_switches;

// Parses a command tail (its characters, NUL-terminated) into *out. False
// for a bad tail, and *out then holds no switch.
bool parse_switches(const char* tail, Switches* out);

// Reads this program's command tail into g_switches. False when it is bad.
bool read_switches();

inline bool switch_given(SwitchFlag flag) { return (g_switches.flags & flag) != 0; }

// The exit status for a path's outcome: the code itself with /S and for a
// bad switch, else 0.
uint8_t exit_status(StubExitCode code);

// No switches, as a program starts: for a second run in one process (the
// simulated PC, the host tests); the DOS program never calls it.
void switches_reset();
