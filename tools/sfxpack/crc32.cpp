#include "tools/sfxpack/crc32.h"

#include <zlib.h>

uint32_t crc32_of(const uint8_t* data, size_t length) { return crc32_update(0, data, length); }

uint32_t crc32_update(uint32_t start, const uint8_t* data, size_t length) {
    uLong crc = start;
    // zlib takes at most 4 GiB less one byte at a time.
    while (length > 0) {
        uInt chunk = length > 0x40000000u ? 0x40000000u : static_cast<uInt>(length);
        crc = crc32(crc, data, chunk);
        data += chunk;
        length -= chunk;
    }
    return static_cast<uint32_t>(crc);
}
