#include "tools/sfxpack/embedded.h"

#include <cstddef>

// Defined by the files the build generates from the DOS programs.
extern const unsigned char embedded_stub_bytes[];
extern const size_t embedded_stub_bytes_size;
extern const unsigned char embedded_extractor_bytes[];
extern const size_t embedded_extractor_bytes_size;

Bytes embedded_stub() { return Bytes(embedded_stub_bytes, embedded_stub_bytes + embedded_stub_bytes_size); }

Bytes embedded_extractor() {
    return Bytes(embedded_extractor_bytes, embedded_extractor_bytes + embedded_extractor_bytes_size);
}
