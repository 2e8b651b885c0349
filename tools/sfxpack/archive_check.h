// The extractor's rules for an archive, checked on the host: by verify and
// info on a package, and by create on what it is about to pack.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bytes.h"
#include "zip_read.h"

// Why `name` cannot be an archive name ("" when it can): upper-case 8.3
// names joined by '/', a trailing '/' for a directory, at most 63 bytes.
std::string archive_name_problem(const std::string& name);

// `name` with each component's a-z made upper case when that makes it a
// valid archive name; "" when it is not one either way.
std::string fixed_archive_name(const std::string& name);

// Everything the extractor would refuse or find damaged in the archive of
// a payload that starts at `payload_offset` in `file`.
std::vector<std::string> archive_problems(const Bytes& file, const ZipListing& zip, uint64_t payload_offset);
