// Taking a package file apart: where the pieces are, what the header says,
// and everything that is wrong with it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sfxpack/zip_read.h"
#include "tools/sfxpack/bytes.h"
#include "tools/sfxpack/header.h"
#include "tools/sfxpack/program_kind.h"

// One thing wrong with a package, located: the part of the file it is in,
// the header field or the archive entry at fault, and whether the stub
// refuses the package for it.
struct PackageProblem {
    enum Part { stub, header, payload, archive };
    Part part = stub;
    std::string text;           // the sentence verify lists
    std::string field;          // the header field ("payload_name"), or ""
    int entry = -1;             // index into archive.records, or -1
    bool stub_refuses = false;  // the stub reports the package as corrupted
    // For an archive problem, what the extractor makes of it: "archive" (it
    // cannot use the archive and writes nothing), "refused" (it refuses the
    // entry and writes nothing), "damaged" (that file fails, the others are
    // written), or "" (a rule of ours: where the archive's offsets count from).
    std::string extractor;
};

const char* problem_part_word(PackageProblem::Part part);

struct PackageAnalysis {
    uint64_t file_size = 0;
    bool has_length_fields = false;  // the file holds the MZ words that give the stub length
    bool mz_signature = false;
    uint16_t last_page_bytes = 0;
    uint16_t pages = 0;
    uint32_t stub_length = 0;
    bool header_complete = false;  // 34 header bytes follow the stub image
    PackageHeader header{};
    bool magic_ok = false;
    std::string payload_name;  // the name fields up to their first NUL
    std::string setup_name;
    uint64_t payload_offset = 0;
    uint64_t payload_length = 0;
    ProgramInfo payload_program{ProgramKind::empty, 0};
    ZipListing archive;           // the ZIP behind an MZ payload, when there is one
    uint64_t archive_offset = 0;  // in the package file: where the payload's load image ends
    bool language_record = false;  // the sample extractor's language record is there
    uint16_t extractor_language = 0;  // its language field (format/package_language.h)
    std::vector<PackageProblem> problems;
    // What is worth knowing but does not stop the package installing: a
    // package made before the archive's offsets counted from its start.
    std::vector<std::string> notes;
    std::string refusal;  // why the stub would refuse the file, or empty
    bool names_refused = false;  // the header is there, but the stub refuses its name fields
};

PackageAnalysis analyze_package(const Bytes& file);

// The problem of a file that does not start with "MZ".
extern const char* const NO_MZ_SIGNATURE_TEXT;

// True when the stub would accept the file (a complete header with the right
// magic behind the image, and name fields it takes); otherwise `why` gives
// the reason.
bool stub_accepts(const PackageAnalysis& analysis, std::string& why);
// True when the three pieces can be found: a complete header with the right
// magic behind the image, whatever its names; otherwise `why` gives the reason.
bool header_found(const PackageAnalysis& analysis, std::string& why);
