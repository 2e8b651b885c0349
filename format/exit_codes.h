// The installer's exit codes with /S (unattended): what a batch file's
// IF ERRORLEVEL sees. Without /S every path but a bad switch ends with 0,
// as batch files written for earlier stubs expect. The stub ends with these
// numbers, sfxpack prints the table, the README copies it.
#pragma once
#include <stdint.h>

enum StubExitCode : uint8_t {
    EXIT_INSTALLED = 0,         // the setup program started, or none to start
    EXIT_DECLINED = 1,          // an existing payload file, not replaced without /Y
    EXIT_BAD_SWITCH = 2,        // an unknown or malformed switch (also without /S)
    EXIT_BAD_DESTINATION = 3,   // bad disk, not a directory, cannot be created
    EXIT_NO_ROOM = 4,           // no room, disk full, the payload copy cannot be created
    EXIT_PAYLOAD_FAILED = 5,    // the payload could not be started or ended with an error
    EXIT_SETUP_FAILED = 6,      // the setup program (or its interpreter) could not be started
    EXIT_OUT_OF_MEMORY = 7,
};

// What each code means, in code order, for tables shown to people (the
// host tool's; the stub has its own translated texts).
struct StubExitMeaning {
    StubExitCode code;
    const char* meaning;
};
const StubExitMeaning STUB_EXIT_MEANINGS[] = {
    {EXIT_INSTALLED, "installed (the setup program started, or none to start)"},
    {EXIT_DECLINED, "not installed: an existing payload file, and no /Y"},
    {EXIT_BAD_SWITCH, "bad switch (also without /S)"},
    {EXIT_BAD_DESTINATION, "bad destination: bad disk, not a directory, cannot be created"},
    {EXIT_NO_ROOM, "no room, disk full, or the payload copy cannot be created"},
    {EXIT_PAYLOAD_FAILED, "the payload failed (could not be started, or ended with an error)"},
    {EXIT_SETUP_FAILED, "the setup program could not be started"},
    {EXIT_OUT_OF_MEMORY, "out of memory"},
};
