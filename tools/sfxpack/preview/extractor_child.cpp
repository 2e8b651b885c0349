#include "tools/sfxpack/preview/extractor_child.h"

#include "payloads/extract/extract.h"

uint8_t run_extractor_code(const char* own_path) { return static_cast<uint8_t>(extract_archive(own_path)); }
