#include "tools/sfxpack/embedded.h"

#include <cstddef>

#include "driver/messages.h"

// Defined by the files the build generates from the DOS programs.
extern const unsigned char embedded_stub_bytes[];
extern const size_t embedded_stub_bytes_size;
#define EMBEDDED(name)                          \
    extern const unsigned char name[];          \
    extern const size_t name##_size;
EMBEDDED(embedded_extractor_bytes)
EMBEDDED(embedded_extractor_none_bytes)
EMBEDDED(embedded_extractor_en_bytes)
EMBEDDED(embedded_extractor_fr_bytes)
EMBEDDED(embedded_extractor_de_bytes)
EMBEDDED(embedded_extractor_it_bytes)
EMBEDDED(embedded_extractor_es_bytes)
#undef EMBEDDED

namespace {

struct Program {
    const unsigned char* bytes;
    const size_t* size;
};

const Program EVERY_LANGUAGE_EXTRACTOR = {embedded_extractor_bytes, &embedded_extractor_bytes_size};
// The extractor of each forced language, in Language order.
const Program EXTRACTOR_OF_LANGUAGE[LANGUAGE_COUNT] = {
    {embedded_extractor_none_bytes, &embedded_extractor_none_bytes_size},
    {embedded_extractor_en_bytes, &embedded_extractor_en_bytes_size},
    {embedded_extractor_fr_bytes, &embedded_extractor_fr_bytes_size},
    {embedded_extractor_de_bytes, &embedded_extractor_de_bytes_size},
    {embedded_extractor_it_bytes, &embedded_extractor_it_bytes_size},
    {embedded_extractor_es_bytes, &embedded_extractor_es_bytes_size},
};

Bytes bytes_of(const Program& p) { return Bytes(p.bytes, p.bytes + *p.size); }

}  // namespace

Bytes embedded_stub() { return Bytes(embedded_stub_bytes, embedded_stub_bytes + embedded_stub_bytes_size); }

Bytes embedded_extractor(uint16_t language) {
    return bytes_of(language < LANGUAGE_COUNT ? EXTRACTOR_OF_LANGUAGE[language] : EVERY_LANGUAGE_EXTRACTOR);
}

std::vector<Bytes> embedded_extractors() {
    std::vector<Bytes> all = {bytes_of(EVERY_LANGUAGE_EXTRACTOR)};
    for (const Program& p : EXTRACTOR_OF_LANGUAGE) all.push_back(bytes_of(p));
    return all;
}
