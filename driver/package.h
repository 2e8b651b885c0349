// Finding the package header behind the stub image and applying it. The
// layout and its checks are in format/package_header.h.
#pragma once
#include <stdint.h>
#include "format/package_header.h"

// Reads the MZ page counts from the start of the open package file, seeks
// past the stub image and reads the header behind it into *header, then
// checks it (package_header_check). PACKAGE_SHORT for fewer than 34 bytes
// or a failed read. The file is left open and positioned after the header.
int16_t read_package_header(int16_t handle, PackageHeader* header);

// Whether a header's language field replaces the detected language.
bool header_language_applies(uint16_t language);
// Sets g_language from the header when its language field applies.
void apply_header_language(const PackageHeader* header);
