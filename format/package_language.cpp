#include "format/package_language.h"

namespace {
const uint8_t MAGIC[4] = {'L', 'A', 'N', 'G'};
}

void language_record(uint16_t language, uint8_t* out) {
    for (uint16_t i = 0; i < 4; i++) out[i] = MAGIC[i];
    out[4] = (uint8_t)language;
    out[5] = (uint8_t)(language >> 8);
}

bool is_language_record(const uint8_t* bytes) {
    for (uint16_t i = 0; i < 4; i++)
        if (bytes[i] != MAGIC[i]) return false;
    return true;
}

uint16_t language_of_record(const uint8_t* bytes) {
    return is_language_record(bytes) ? (uint16_t)(bytes[4] | bytes[5] << 8) : LANGUAGE_RECORD_AUTOMATIC;
}
