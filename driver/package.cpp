// Finding and checking the package header behind the stub image.
#include "driver/package.h"
#include "platform/files.h"
#include "driver/messages.h"
#include "format/mz.h"

int16_t read_package_header(int16_t handle, PackageHeader* header) {
    // A short read leaves the missing bytes 0.
    uint8_t start[MZ_LENGTH_FIELDS_END] = {};
    dos_read(handle, start, MZ_LENGTH_FIELDS_END);
    // A failed seek shows up as a short or wrong header below.
    dos_seek(handle, mz_image_length_from(start));
    if (dos_read(handle, header, PACKAGE_HEADER_SIZE) != PACKAGE_HEADER_SIZE) return PACKAGE_SHORT;
    return package_header_check(header);
}

bool header_language_applies(uint16_t language) {
    return language < LANGUAGE_COUNT;
}

void apply_header_language(const PackageHeader* header) {
    if (header_language_applies(header->language)) g_language = (Language)header->language;
}
