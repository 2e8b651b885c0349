#include "payloads/extract/texts.h"
#include "driver/language.h"
#include "payloads/extract/inflate.h"
#include "payloads/extract/window.h"
#include "payloads/extract/near_block.h"
#include "payloads/extract/read_at.h"
#include "format/mz.h"
#include "format/package_language.h"
#include "platform/rt/mem.h"

namespace catalogue {
#include "extract_catalogue.h"
}

namespace {
static_assert(sizeof catalogue::PACKED_TEXTS <= INPUT_BUFFER_BYTES && catalogue::TEXTS_BYTES < WINDOW_BYTES,
              "the packed texts fit the input buffer, the texts one window");
// The catalogue's texts, unpacked: the window's block while they are (so
// at a paragraph's start), never written to a file.
alignas(16) uint8_t g_texts[catalogue::TEXTS_BYTES];
// Where each text of the language in use starts in g_texts; 0 is the
// empty text there.
uint16_t g_text_start[EXTRACT_TEXT_COUNT];
}  // namespace

void unpack_texts(Input* in, Window* out) {
    // Without a language every text is the empty one, g_texts[0].
    if (catalogue::LANGUAGES == 0) return;
    // The packed texts come with the program: the result is not checked.
    input_start(in, -1, 0);
    rt_memcpy(in->buffer, catalogue::PACKED_TEXTS, sizeof catalogue::PACKED_TEXTS);
    in->end = sizeof catalogue::PACKED_TEXTS;
    window_start(out, near_block(g_texts, sizeof g_texts), -1, sizeof g_texts);
    inflate(in, out);
    near_block_done(g_texts, sizeof g_texts);
}

void use_language(Language language) {
    uint16_t at = 1;
    for (uint16_t id = 0; id < EXTRACT_TEXT_COUNT; id++) {
        g_text_start[id] = 0;
        for (uint16_t l = catalogue::FIRST_LANGUAGE; l < catalogue::FIRST_LANGUAGE + catalogue::LANGUAGES; l++) {
            if (l == language) g_text_start[id] = at;
            while (g_texts[at++] != 0) {}
        }
    }
}

const char* text(ExtractText id) { return (const char*)g_texts + g_text_start[id]; }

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
