#include "payloads/extract/texts.h"
#include "driver/language.h"
#include "platform/files.h"
#include "format/mz.h"
#include "format/package_language.h"
#include "format/packed_texts.h"
#include "target.h"

namespace catalogue {
#include "extract_catalogue.h"
}

namespace {
char g_unpacked[catalogue::LANGUAGE_BYTES];
uint16_t g_text_start[catalogue::LANGUAGE_TEXTS];
Language g_text_language = LANG_NONE;

const PackedTexts PACKED = {catalogue::PACKED_CHARS,    catalogue::PACKED_PAIRS,     catalogue::FIRST_PAIR,
                            catalogue::PACKED_TEXTS,    catalogue::PACKED_LANGUAGE,  catalogue::PACKED_HELD_END,
                            catalogue::LANGUAGE_TEXTS};
}  // namespace

void use_language(Language language) {
    unpack_texts(PACKED, language, g_unpacked, g_text_start);
    g_text_language = language;
}

const char* text(ExtractText id) {
    return g_unpacked + g_text_start[catalogue::TEXT_OF[id][g_text_language]];
}

Language package_language(int16_t own_file) {
    uint8_t header[MZ_LENGTH_FIELDS_END], record[LANGUAGE_RECORD_BYTES];
    uint16_t language = LANGUAGE_RECORD_AUTOMATIC;
    if (own_file >= 0 && dos_seek(own_file, 0) == 0 && dos_read(own_file, header, sizeof header) == sizeof header &&
        dos_seek(own_file, mz_image_length_from(header)) == 0 &&
        dos_read(own_file, record, sizeof record) == sizeof record)
        language = language_of_record(record);
    return language < LANGUAGE_COUNT ? (Language)language : detect_language();
}
