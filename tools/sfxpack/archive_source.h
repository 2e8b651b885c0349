// Finding the extractor's archive in a file given to list, test or extract:
// a package (stub, header, payload), a payload file (the extractor and its
// ZIP) or a ZIP file.
#pragma once
#include <cstdint>
#include <string>

#include "tools/sfxpack/bytes.h"
#include "tools/sfxpack/zip_read.h"

enum class ArchiveHolder { package, payload, zip };

struct ArchiveSource {
    ArchiveHolder holder = ArchiveHolder::zip;
    std::string own_name;  // the name the extractor runs under ("" when not known)
    ZipListing zip;
};

// Looks at `file` (read from `path`) as a package, then as a payload file,
// then as a ZIP file; an archive comment is allowed, so that it can be
// reported. False with `error` set when none of them holds a ZIP.
bool find_archive(const Bytes& file, const std::string& path, ArchiveSource& out, std::string& error);

// Reads the file at `path` whole into `file` and finds its archive as above.
bool read_archive_file(const std::string& path, Bytes& file, ArchiveSource& out, std::string& error);

// "package", "payload" or "zip".
const char* holder_word(ArchiveHolder holder);

// An entry's name as DOS shows it: '\' between names, a directory's
// trailing '\' kept, bytes outside printable ASCII as \xNN.
std::string dos_path_of(const std::string& name);
