// Country codes that select a language other than English.
#include "driver/language.h"
#include "platform/process.h"

namespace {
const uint16_t COUNTRY_UNKNOWN = 1;

// Two bytes a row: every country code here is below 256.
struct CountryLanguage {
    uint8_t country;
    uint8_t language;
};

const CountryLanguage COUNTRY_LANGUAGES[] = {
    {2,  LANG_FRENCH},    // French-speaking Canada
    {33, LANG_FRENCH},    // France
    {32, LANG_GERMAN},    // Belgium
    {41, LANG_GERMAN},    // Switzerland
    {49, LANG_GERMAN},    // Germany
    {39, LANG_ITALIAN},   // Italy
    {3,  LANG_SPANISH},   // Latin America
    {34, LANG_SPANISH},   // Spain
};
}  // namespace

uint16_t dos_country_code() {
    // DOS 2 fills a different record for this call: it is not asked.
    if (dos_major_version() < 3) return COUNTRY_UNKNOWN;
    uint16_t code = COUNTRY_UNKNOWN;
    if (dos_get_country(&code) != 0) return COUNTRY_UNKNOWN;
    return code;
}

Language detect_language() {
    uint16_t country = dos_country_code();
    for (const CountryLanguage& entry : COUNTRY_LANGUAGES) {
        if (entry.country == country) return (Language)entry.language;
    }
    return LANG_ENGLISH;
}
