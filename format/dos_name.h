// DOS file names as packages and archives carry them: one plain 8.3 name
// in the current directory, never a path, a wildcard or a device.
#pragma once
#include <stdint.h>

// What dos_name_check finds, in the order it looks.
enum DosNameCheck : int16_t {
    DOS_NAME_OK               = 0,
    DOS_NAME_EMPTY            = 1,
    DOS_NAME_TWO_DOTS         = 2,   // ".." and "A.B.C"
    DOS_NAME_BASE_LENGTH      = 3,   // not 1 to 8 characters before the dot
    DOS_NAME_EXTENSION_LENGTH = 4,   // a dot without 1 to 3 characters after it
    DOS_NAME_BAD_CHARACTER    = 5,   // space, \ / : wildcard, control or non-ASCII byte...
    DOS_NAME_DEVICE           = 6,   // CON, NUL.TXT, COM1...: DOS opens the device
};

// Checks a NUL-terminated name. Letters a to z count as A to Z: DOS makes
// them upper case. Allowed besides letters and digits: ! # $ % & ' ( ) - @
// ^ _ ` { } ~.
int16_t dos_name_check(const char* name);

inline bool dos_name_is_plain(const char* name) { return dos_name_check(name) == DOS_NAME_OK; }

// Whether a plain name is one DOS runs as a program: it ends in .EXE or
// .COM, in either letter case. A batch file (.BAT) runs only through the
// command interpreter: started directly, DOS hangs.
bool dos_name_is_program(const char* name);

// Whether the `length` characters at base (a name without its extension,
// either letter case) are a DOS device name.
bool dos_name_is_device(const char* base, uint16_t length);
