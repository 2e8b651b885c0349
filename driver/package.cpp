// Finding and checking the package header behind the stub image.
#include "package.h"
#include "files.h"
#include "messages.h"

namespace {
const uint32_t MZ_PAGE_SIZE = 512;

bool has_terminator(const char* field) {
    for (uint16_t i = 0; i < PACKAGE_NAME_SIZE; i++) {
        if (field[i] == '\0') return true;
    }
    return false;
}

// Reads one little-endian word; a short read leaves the missing bytes 0.
uint16_t read_word(int16_t handle) {
    uint8_t bytes[2] = {0, 0};
    dos_read(handle, bytes, 2);
    return (uint16_t)(bytes[0] | bytes[1] << 8);
}
}  // namespace

uint32_t stub_image_length(uint16_t last_page, uint16_t pages) {
    if (last_page == 0) return (uint32_t)pages * MZ_PAGE_SIZE;
    uint16_t full_pages = (uint16_t)(pages - 1);   // 0 pages wraps to 65535
    return (uint32_t)full_pages * MZ_PAGE_SIZE + last_page;
}

int16_t read_package_header(int16_t handle, PackageHeader* header) {
    read_word(handle);                              // the MZ signature
    uint16_t last_page = read_word(handle);
    uint16_t pages = read_word(handle);
    // A failed seek shows up as a short or wrong header below.
    dos_seek(handle, stub_image_length(last_page, pages));
    if (dos_read(handle, header, PACKAGE_HEADER_SIZE) != PACKAGE_HEADER_SIZE) return PACKAGE_SHORT;
    if (header->magic != PACKAGE_MAGIC) return PACKAGE_BAD_MAGIC;
    if (!has_terminator(header->payload_name) || !has_terminator(header->setup_name)) {
        return PACKAGE_BAD_NAME;
    }
    return PACKAGE_OK;
}

bool header_language_applies(uint16_t language) {
    return language < LANGUAGE_COUNT;
}

void apply_header_language(const PackageHeader* header) {
    if (header_language_applies(header->language)) g_language = (Language)header->language;
}
