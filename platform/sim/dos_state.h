// What the simulated DOS's own files share with each other (platform/sim
// only): paths, drives, the critical error, the console and the resets.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>

const int DOS_DRIVE_COUNT = 26;

// The DOS error codes the simulated calls give.
enum DosError : uint16_t {
    DOS_OK = 0,
    DOS_FILE_NOT_FOUND = 2,
    DOS_PATH_NOT_FOUND = 3,
    DOS_TOO_MANY_FILES = 4,
    DOS_ACCESS_DENIED = 5,
    DOS_BAD_HANDLE = 6,
    DOS_NO_MEMORY = 8,
    DOS_BAD_BLOCK = 9,
    DOS_BAD_ACCESS_CODE = 12,
    DOS_BAD_DRIVE = 15,
    DOS_FAIL_ON_CRITICAL = 83,
};

// A DOS path taken apart: the drive and the names from its root, upper
// case and cut to 8.3 the way DOS stores them.
struct DosPath {
    uint8_t drive;                     // 0 = A
    std::vector<std::string> names;
};

// Resolves `text` against the current drive and that drive's current
// directory. DOS_OK, DOS_BAD_DRIVE (no such drive letter, or an absent
// drive) or DOS_PATH_NOT_FOUND (a malformed name, ".." above the root).
uint16_t dos_resolve(const char* text, DosPath* out);
// "A\\B" for names {A, B}; "" for the root.
std::string dos_join(const std::vector<std::string>& names);
// "C:\\A\\B".
std::string dos_full_text(const DosPath& path);
std::string dos_host_path_of(const DosPath& path);
// Drives (drives.cpp).
bool drive_exists(uint8_t drive);          // ready or not ready
bool drive_ready(uint8_t drive);
uint8_t current_drive();
const std::vector<std::string>& drive_current_dir(uint8_t drive);
const std::string& drive_host_dir(uint8_t drive);
// How many of `wanted` bytes a write on the drive may store; they are
// taken from the drive's write room.
uint32_t drive_take_room(uint8_t drive, uint32_t wanted);

// Critical errors (dos_crit.cpp). How the DOS call that met the error ends:
// Fail (carry, error 83 for handle calls), the handler's direct return to
// the program (carry and AX = FFFFh for functions 38h and up, the program's
// own registers for older ones), or DOS's own prompt (the call fails).
enum CritOutcome { CRIT_OUTCOME_FAIL, CRIT_OUTCOME_RETURN, CRIT_OUTCOME_PROMPT };
// Drive not ready on `drive`, met while reading or (writing) writing.
CritOutcome raise_drive_not_ready(uint8_t drive, bool writing);

// One character of console output inside DOS: through the int 29h vector,
// or with the BIOS teletype on a DOS that does not call it (process.cpp).
void dos_console_out(uint8_t ch);
// IOCTL 4400h: the device word of an open handle, or -1 (files.cpp).
int32_t handle_device_info(int16_t handle);

// Parts of sim_reset_dos (process.cpp calls them).
void sim_reset_drives();
void sim_reset_files();
void sim_reset_memory();
void sim_reset_crit();
void sim_reset_exec();
void sim_reset_console_calls();   // dos_console.cpp
void sim_reset_command_tail();    // command_tail.cpp
