#include "format/mz.h"

uint32_t mz_image_length(uint16_t last_page, uint16_t pages) {
    if (last_page == 0) return (uint32_t)pages * MZ_PAGE_SIZE;
    uint16_t full_pages = (uint16_t)(pages - 1);
    return (uint32_t)full_pages * MZ_PAGE_SIZE + last_page;
}

uint32_t mz_image_length_from(const uint8_t* start) {
    const uint8_t* last = start + MZ_LAST_PAGE_OFFSET;
    const uint8_t* pages = start + MZ_PAGES_OFFSET;
    return mz_image_length((uint16_t)(last[0] | last[1] << 8), (uint16_t)(pages[0] | pages[1] << 8));
}
