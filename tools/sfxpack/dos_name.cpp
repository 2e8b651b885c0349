#include "dos_name.h"

#include <cstring>

namespace {

bool is_legal_character(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return c != '\0' && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

bool is_device_name(const std::string& base) {
    static const char* const devices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                          "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
    for (const char* device : devices)
        if (base == device) return true;
    return false;
}

}  // namespace

NameCheck check_dos_name(const std::string& input, std::string& fixed) {
    if (input.empty()) return NameCheck::empty;
    size_t dot = input.find('.');
    if (dot != std::string::npos && input.find('.', dot + 1) != std::string::npos) return NameCheck::two_dots;
    size_t base_length = dot == std::string::npos ? input.size() : dot;
    if (base_length < 1 || base_length > 8) return NameCheck::base_length;
    if (dot != std::string::npos) {
        size_t extension_length = input.size() - dot - 1;
        if (extension_length < 1 || extension_length > 3) return NameCheck::extension_length;
    }
    std::string upper = input;
    bool changed = false;
    for (size_t i = 0; i < upper.size(); ++i) {
        if (i == dot) continue;
        if (upper[i] >= 'a' && upper[i] <= 'z') {
            upper[i] = static_cast<char>(upper[i] - 'a' + 'A');
            changed = true;
        }
        if (!is_legal_character(upper[i])) return NameCheck::bad_character;
    }
    if (is_device_name(upper.substr(0, base_length))) return NameCheck::device_name;
    fixed = upper;
    return changed ? NameCheck::fixed_case : NameCheck::ok;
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
    return "is not a valid name";
}
