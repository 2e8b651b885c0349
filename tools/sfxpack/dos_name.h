// DOS 8.3 file names as packages and archives carry them.
#pragma once
#include <string>

enum class NameCheck {
    ok,          // already a valid upper-case name
    fixed_case,  // valid once a-z are made upper case (the fixed name is given)
    empty,
    base_length,       // the part before the dot is not 1 to 8 characters
    extension_length,  // the part after the dot is not 1 to 3 characters
    two_dots,
    bad_character,  // a space, path separator, drive colon, wildcard, control or non-ASCII byte...
    device_name,    // CON, NUL, COM1...: DOS would open the device, not a file
};

// Checks `input`; on ok and fixed_case, `fixed` receives the upper-case name.
NameCheck check_dos_name(const std::string& input, std::string& fixed);

// What is wrong, as the end of a sentence: "NAME <reason>".
const char* name_check_reason(NameCheck verdict);

// A valid upper-case 8.3 name made from `input` to suggest in its place:
// letters made upper case, characters DOS does not allow left out, the part
// before the last dot cut to 8 characters and the part after it to 3
// ("my long name.text" -> "MYLONGNA.TEX"); "" when nothing usable is left.
std::string suggested_dos_name(const std::string& input);

// True when `name` holds a path separator: a name in a folder.
bool names_a_folder(const std::string& name);
