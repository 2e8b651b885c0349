#include "tools/sfxpack/dos_name.h"

#include "format/dos_name.h"

NameCheck check_dos_name(const std::string& input, std::string& fixed) {
    // A NUL would end the name early for every DOS reader.
    if (input.find('\0') != std::string::npos) return NameCheck::bad_character;
    switch (dos_name_check(input.c_str())) {
    case DOS_NAME_OK: break;
    case DOS_NAME_EMPTY: return NameCheck::empty;
    case DOS_NAME_TWO_DOTS: return NameCheck::two_dots;
    case DOS_NAME_BASE_LENGTH: return NameCheck::base_length;
    case DOS_NAME_EXTENSION_LENGTH: return NameCheck::extension_length;
    case DOS_NAME_DEVICE: return NameCheck::device_name;
    default: return NameCheck::bad_character;
    }
    // Reached only by valid names, so `fixed` keeps its old value on a failure. "setup.exe"
    // becomes "SETUP.EXE" and gives fixed_case. Only a-z change, whatever the locale.
    fixed = input;
    for (char& c : fixed)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return fixed == input ? NameCheck::ok : NameCheck::fixed_case;
}

const char* name_check_reason(NameCheck verdict) {
    switch (verdict) {
    case NameCheck::ok: return "is a valid name";
    case NameCheck::fixed_case: return "is not upper case";
    case NameCheck::empty: return "is empty";
    case NameCheck::base_length: return "needs 1 to 8 characters before the dot";
    case NameCheck::extension_length: return "needs 1 to 3 characters after the dot";
    case NameCheck::two_dots: return "has more than one dot";
    case NameCheck::bad_character:
        return "has a character DOS does not allow in a file name (letters, digits and "
               "! # $ % & ' ( ) - @ ^ _ ` { } ~ only; no path or drive)";
    case NameCheck::device_name: return "is the name of a DOS device";
    }
    // Reached only by a value outside the enum; a new NameCheck needs its own case above.
    return "is not a valid name";
}

namespace {

// A character DOS allows in a name: one that is a valid name by itself.
bool allowed_in_name(char c) {
    const char name[2] = {c, '\0'};
    return dos_name_is_plain(name);
}

std::string kept_characters(const std::string& part, size_t most) {
    std::string kept;
    for (char c : part) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (allowed_in_name(c) && kept.size() < most) kept += c;
    }
    return kept;
}

}  // namespace

std::string suggested_dos_name(const std::string& input) {
    size_t dot = input.find_last_of('.');
    std::string base = kept_characters(input.substr(0, dot), 8);
    std::string extension = dot == std::string::npos ? "" : kept_characters(input.substr(dot + 1), 3);
    if (base.empty()) return "";
    std::string name = extension.empty() ? base : base + "." + extension;
    std::string fixed;
    if (check_dos_name(name, fixed) == NameCheck::device_name) {
        base = base.substr(0, 7) + "_";
        name = extension.empty() ? base : base + "." + extension;
    }
    return check_dos_name(name, fixed) == NameCheck::ok ? name : "";
}

bool names_a_folder(const std::string& name) { return name.find_first_of("/\\") != std::string::npos; }
