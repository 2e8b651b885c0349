#include "format/package_header.h"
#include "format/dos_name.h"

bool package_name_field_is_clean(const char* field) {
    uint16_t i = 0;
    while (i < PACKAGE_NAME_SIZE && field[i] != 0) i++;
    if (i == PACKAGE_NAME_SIZE) return false;
    for (; i < PACKAGE_NAME_SIZE; i++)
        if (field[i] != 0) return false;
    return true;
}

int16_t package_header_check(const PackageHeader* header) {
    if (header->magic != PACKAGE_MAGIC) return PACKAGE_BAD_MAGIC;
    if (!package_name_field_is_clean(header->payload_name) ||
        !package_name_field_is_clean(header->setup_name))
        return PACKAGE_BAD_NAME_FIELD;
    if (!dos_name_is_plain(header->payload_name) || !dos_name_is_program(header->payload_name))
        return PACKAGE_BAD_PAYLOAD_NAME;
    if (!dos_name_is_plain(header->setup_name)) return PACKAGE_BAD_SETUP_NAME;
    return PACKAGE_OK;
}

bool package_runs_no_setup(const char* setup_name) {
    const char* no_setup = PACKAGE_NO_SETUP_NAME;
    for (uint16_t i = 0;; i++) {
        char ch = setup_name[i];
        if (ch >= 'a' && ch <= 'z') ch = (char)(ch - 'a' + 'A');
        // The first difference ends the loop, a NUL included, so neither string is read past its
        // end: "NOIN" stops at index 4.
        if (ch != no_setup[i]) return false;
        if (ch == 0) return true;
    }
}
