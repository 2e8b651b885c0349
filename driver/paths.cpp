// Full paths built from the current drive and directory.
#include "driver/paths.h"
#include "platform/drives.h"
#include "platform/rt/str.h"

int16_t current_dir_path(char* out) {
    out[0] = (char)('A' + dos_get_drive());
    out[1] = ':';
    out[2] = '\\';
    return dos_get_current_dir(out + 3) == 0 ? 0 : -1;
}

int16_t build_full_path(char* out, const char* name, bool upper_name) {
    if (current_dir_path(out) != 0) return -1;
    size_t n = rt_strlen(out);
    // Only the root, as in "C:\", already ends in a backslash; other directories need one added.
    if (out[n - 1] != '\\') out[n++] = '\\';
    // Keeps room for the NUL, at index 80 at the latest; a longer name is cut and 0 still
    // returned.
    for (size_t i = 0; name[i] != 0 && n + 1 < FULL_PATH_BUFFER; i++)
        out[n++] = upper_name ? (char)rt_toupper((uint8_t)name[i]) : name[i];
    out[n] = 0;
    return 0;
}
