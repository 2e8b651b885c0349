#include "payloads/extract/texts.h"
#include "driver/language.h"
#include "payloads/extract/read_at.h"
#include "format/mz.h"
#include "format/package_language.h"

namespace catalogue {
#include "extract_catalogue.h"
}

namespace {
// Where each text of the language in use starts in catalogue::TEXTS; 0 is
// the empty text there.
uint16_t g_text_start[EXTRACT_TEXT_COUNT];
}  // namespace

void use_language(Language language) {
    uint16_t at = 1;
    for (uint16_t id = 0; id < EXTRACT_TEXT_COUNT; id++) {
        g_text_start[id] = 0;
        for (uint16_t l = catalogue::FIRST_LANGUAGE; l < catalogue::FIRST_LANGUAGE + catalogue::LANGUAGES; l++) {
            if (l == language) g_text_start[id] = at;
            while (catalogue::TEXTS[at++] != 0) {}
        }
    }
}

const char* text(ExtractText id) { return (const char*)catalogue::TEXTS + g_text_start[id]; }

Language package_language(int16_t own_file) {
    // Built with one language's texts (or none), the extractor speaks it:
    // sfxpack puts it only into packages that force that language.
    if (catalogue::LANGUAGES <= 1) return (Language)catalogue::FIRST_LANGUAGE;
    uint8_t header[MZ_LENGTH_FIELDS_END], record[LANGUAGE_RECORD_BYTES];
    uint16_t language = LANGUAGE_RECORD_AUTOMATIC;
    if (own_file >= 0 && read_at(own_file, 0, header, sizeof header) &&
        read_at(own_file, mz_image_length_from(header), record, sizeof record))
        language = language_of_record(record);
    return language < LANGUAGE_COUNT ? (Language)language : detect_language();
}
