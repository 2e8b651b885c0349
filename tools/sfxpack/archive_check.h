// The extractor's rules for an archive, checked on the host: by verify and
// info on a package, by test and extract on an archive, and by create on
// what it is about to pack.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sfxpack/bytes.h"
#include "tools/sfxpack/zip_read.h"

// Why `name` cannot be an archive name ("" when it can): upper-case 8.3
// names joined by '/', a trailing '/' for a directory, at most 63 bytes.
std::string archive_name_problem(const std::string& name);

// `name` with each component's a-z made upper case when that makes it a
// valid archive name; "" when it is not one either way.
std::string fixed_archive_name(const std::string& name);

// One thing the extractor would refuse or find damaged.
struct ArchiveProblem {
    enum Kind {
        archive,   // the archive as a whole: nothing is extracted
        refused,   // the entry breaks a rule checked before anything is written: nothing is extracted
        damaged,   // the entry's local header or data: that file fails, the others are written
        offsets,   // a rule of ours on a package's archive: its offsets count from the package's start
    };
    Kind kind;
    int entry;         // index into the listing's records; -1 for the archive
    std::string text;  // for an entry, what follows its name: "is encrypted"
};

// Everything the extractor would refuse or find damaged in `zip`, read from
// `file`, in the order of the entries. `own_name` is the name the extractor
// runs under (the payload's name in a package), "" when not known: a
// top-level entry of that name is refused.
std::vector<ArchiveProblem> check_archive(const Bytes& file, const ZipListing& zip, const std::string& own_name);

// The exit code the extractor ends with on an archive with these problems
// (run where every path fits): 2 the archive cannot be read, 3 an entry is
// refused and nothing is written, 1 some files fail, 0 every file is written.
int expected_extractor_exit(const std::vector<ArchiveProblem>& problems);

// The problems above as sentences that name the entry ("archive entry
// \"A.TXT\" is encrypted"), and the one rule of ours on top: offsets that
// count from the start of `file` (a package), so that it is a clean ZIP.
std::vector<std::string> archive_problems(const Bytes& file, const ZipListing& zip, const std::string& own_name = "");
// The same, each with its kind and entry; `text` is the whole sentence.
std::vector<ArchiveProblem> archive_problem_list(const Bytes& file, const ZipListing& zip,
                                                 const std::string& own_name = "");
