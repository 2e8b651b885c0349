// Names in the extractor's own path. Which archive names may be written is
// the plain 8.3 rule of format/dos_name.h.
#pragma once

// The last component of a DOS path: what follows its last \, / or :.
const char* path_file_part(const char* path);
