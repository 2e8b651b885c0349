// DOS path names of the simulated DOS: drive letter, current directory,
// "." and "..", upper case, 8.3 names, and where they live on the host.
#include "platform/sim/dos_state.h"
#include <string.h>
#include <filesystem>

namespace {
// Characters DOS refuses in a file name (besides control characters).
const char* const BAD_NAME_CHARS = " \"*+,:;<=>?[]|";

bool is_separator(char ch) { return ch == '\\' || ch == '/'; }

char upper(char ch) { return (ch >= 'a' && ch <= 'z') ? (char)(ch - 'a' + 'A') : ch; }

// One name as DOS stores it: upper case, the base cut to 8 characters and
// the extension to 3. False for a name DOS refuses.
bool dos_name(const std::string& raw, std::string* out) {
    std::string base, ext;
    bool in_ext = false;
    for (char ch : raw) {
        if ((uint8_t)ch < 0x20 || strchr(BAD_NAME_CHARS, ch) != nullptr) return false;
        if (ch == '.') {
            if (in_ext) return false;
            in_ext = true;
            continue;
        }
        (in_ext ? ext : base) += upper(ch);
    }
    if (base.empty()) return false;
    *out = base.substr(0, 8);
    if (!ext.empty()) *out += "." + ext.substr(0, 3);
    return true;
}
}  // namespace

uint16_t dos_resolve(const char* text, DosPath* out) {
    const char* rest = text;
    uint8_t drive = current_drive();
    if (text[0] != 0 && text[1] == ':') {
        char letter = upper(text[0]);
        if (letter < 'A' || letter > 'Z') return DOS_BAD_DRIVE;
        drive = (uint8_t)(letter - 'A');
        rest = text + 2;
    }
    if (!drive_exists(drive)) return DOS_BAD_DRIVE;
    if (*rest == 0) return DOS_PATH_NOT_FOUND;      // "" and "C:" name nothing

    DosPath path{drive, {}};
    if (is_separator(*rest)) rest++;
    else path.names = drive_current_dir(drive);

    // Names between separators; one separator at the very end is allowed.
    while (*rest != 0) {
        std::string raw;
        while (*rest != 0 && !is_separator(*rest)) raw += *rest++;
        if (*rest != 0) rest++;
        if (raw == ".") continue;
        if (raw == "..") {
            if (path.names.empty()) return DOS_PATH_NOT_FOUND;
            path.names.pop_back();
            continue;
        }
        std::string name;
        if (!dos_name(raw, &name)) return DOS_PATH_NOT_FOUND;
        path.names.push_back(name);
    }
    *out = path;
    return DOS_OK;
}

std::string dos_join(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); i++) {
        if (i > 0) text += '\\';
        text += names[i];
    }
    return text;
}

std::string dos_full_text(const DosPath& path) {
    return std::string(1, (char)('A' + path.drive)) + ":\\" + dos_join(path.names);
}

std::string dos_host_path_of(const DosPath& path) {
    std::filesystem::path host(drive_host_dir(path.drive));
    for (const std::string& name : path.names) host /= name;
    return host.string();
}
