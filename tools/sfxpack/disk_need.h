// How much of the destination drive an installation takes, and what the
// stub's free-space check asks for.
#pragma once
#include <cstdint>
#include <string>

#include "tools/sfxpack/analysis.h"

// The bytes of the files the payload's archive will write, from the
// archive's own sizes; false when the payload carries no archive the tool
// can read (another payload writes what it writes).
bool extracted_file_bytes(const PackageAnalysis& analysis, uint64_t& total);

struct DiskNeed {
    uint64_t payload_copy;  // the payload, copied out before it runs
    bool files_known;
    uint64_t extracted;     // files_known only
    uint64_t peak;          // copy and files together, before the copy is deleted
    bool checked;           // payload_size is not negative
    uint64_t check_more_than;  // checked only: the stub wants more free bytes than this
};

DiskNeed disk_need(const PackageAnalysis& analysis);

// Two lines for `sfxpack info`: "disk needed: ..." and "free-space check: ...".
std::string describe_disk_need(const DiskNeed& need);
