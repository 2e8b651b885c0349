/*
 * Takes the bytes of a package apart in file order (stub image, package header, payload) and
 * collects what is wrong in one PackageAnalysis that the checks fill in place. analyze_package
 * locates each piece from the one before it and returns early when the next cannot be there;
 * check_header then judges the header fields, and check_payload the program and the archive behind
 * it. Problems are listed in the order found, and one that makes the stub refuse the package also
 * sets the refusal text. stub_accepts and header_found answer from that text alone, so they need a
 * finished analysis.
 */
#include "tools/sfxpack/analysis.h"

#include <cstdio>

#include "tools/sfxpack/archive_check.h"
#include "format/dos_name.h"
#include "format/package_language.h"
#include "tools/sfxpack/dos_name.h"
#include "tools/sfxpack/language.h"
#include "tools/sfxpack/mz.h"
#include "tools/sfxpack/printable.h"

const char* problem_part_word(PackageProblem::Part part) {
    switch (part) {
    case PackageProblem::stub: return "stub";
    case PackageProblem::header: return "header";
    case PackageProblem::payload: return "payload";
    case PackageProblem::archive: return "archive";
    }
    return "";
}

namespace {

void add(std::vector<PackageProblem>& problems, PackageProblem::Part part, const std::string& text,
         const std::string& field = "") {
    PackageProblem problem;
    problem.part = part;
    problem.text = text;
    problem.field = field;
    problems.push_back(problem);
}

// Adds a problem the stub refuses the package for: it is the refusal.
void add_refusal(PackageAnalysis& a, PackageProblem::Part part, const std::string& text,
                 const std::string& field = "") {
    add(a.problems, part, text, field);
    // add has just appended the problem, so back() is the one to mark; nothing may be added in
    // between.
    a.problems.back().stub_refuses = true;
    a.refusal = text;
}

// Four hex digits, the "h" and the NUL take 6 of the 8 bytes: 5A tells as "005Ah".
std::string hex4(uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04Xh", value);
    return text;
}

// Lists what is wrong with one name field (its NUL and padding, then the
// name unless it is NOINST in any case); returns the index of its first
// problem in `problems`, or -1 when it has none.
long check_name_field(const char* field_name, const NameField& field, const std::string& text,
                      std::vector<PackageProblem>& problems, bool no_setup_allowed = false) {
    // Problems are only appended, so the old size is the index of the first one added here. An
    // index is returned, not a pointer, because later additions may move the vector's elements.
    size_t before = problems.size();
    std::string quoted = std::string(field_name) + " \"" + printable_name(text) + "\"";
    // The padding is what follows the NUL, so it is looked at only when there is one.
    if (!name_field_has_nul(field)) {
        add(problems, PackageProblem::header, std::string(field_name) + " has no NUL within its 13 bytes",
            field_name);
    } else if (!name_field_padding_is_clean(field)) {
        add(problems, PackageProblem::header, quoted + " is followed by bytes that are not NUL", field_name);
    }
    std::string fixed;
    // With no_setup_allowed, a name that is_no_setup_name takes skips the 8.3 check. Any verdict
    // but ok is a problem, fixed_case included: the name is already in the file, so the corrected
    // form in `fixed` goes unused.
    NameCheck verdict = no_setup_allowed && is_no_setup_name(text) ? NameCheck::ok : check_dos_name(text, fixed);
    if (verdict != NameCheck::ok)
        add(problems, PackageProblem::header,
            quoted + " " + name_check_reason(verdict) + " (an upper-case 8.3 name is needed)", field_name);
    return problems.size() > before ? static_cast<long>(before) : -1;
}

// The stub's own verdict on the header (format/package_header.h): a refused
// header is reported by the first problem of the field it fails on.
void apply_stub_verdict(PackageAnalysis& a, long payload_problem, long setup_problem) {
    // The two arguments are indexes into a.problems, or -1 for a field without a problem.
    long problem = -1;
    switch (package_header_check(&a.header)) {
    case PACKAGE_BAD_NAME_FIELD:
        // This verdict does not tell which of the two name fields is at fault. If the payload's
        // field is clean, it must be the setup field.
        problem = package_name_field_is_clean(a.header.payload_name) ? setup_problem : payload_problem;
        break;
    case PACKAGE_BAD_PAYLOAD_NAME: problem = payload_problem; break;
    case PACKAGE_BAD_SETUP_NAME: problem = setup_problem; break;
    default: return;   // accepted, or a wrong magic (reported already)
    }
    // There is nothing to mark when the checks here found no problem in that field, and a refusal
    // recorded earlier stays the one reported.
    if (problem < 0 || !a.refusal.empty()) return;
    PackageProblem& refused = a.problems[static_cast<size_t>(problem)];
    // The sentence is completed before it is copied, so that the listed problem and the refusal
    // read the same.
    refused.text += ": the stub reports the package as corrupted";
    refused.stub_refuses = true;
    a.refusal = refused.text;
    // Tells header_found that the refusal is about names only, so the pieces can still be located.
    a.names_refused = true;
}

void check_header(PackageAnalysis& a) {
    const PackageHeader& h = a.header;
    if (!a.magic_ok) {
        add_refusal(a, PackageProblem::header,
                    "magic is " + hex4(h.magic) + ", not " + hex4(PACKAGE_MAGIC) +
                        " (\"VZ\"): the stub reports the package as corrupted",
                    "magic");
    }
    long payload_problem = check_name_field("payload_name", h.payload_name, a.payload_name, a.problems);
    // Asked only of a name that passed the field check, so that one bad name is not reported
    // twice.
    if (payload_problem < 0 && !dos_name_is_program(a.payload_name.c_str())) {
        // Taken before add, this is the index the new problem will get.
        payload_problem = static_cast<long>(a.problems.size());
        add(a.problems, PackageProblem::header,
            "payload_name \"" + printable_name(a.payload_name) +
                "\" is not a .EXE or .COM name: the stub runs the payload directly, which DOS can do only "
                "with a program",
            "payload_name");
    }
    // NOINST's field is checked for its NUL and padding like any other.
    long setup_problem = check_name_field("setup_name", h.setup_name, a.setup_name, a.problems, true);
    // Needs both indexes, so it runs after both name checks. The problems added below go behind
    // them and leave the indexes valid.
    apply_stub_verdict(a, payload_problem, setup_problem);
    if (!is_no_setup_name(a.setup_name)) {
        if (a.setup_name == a.payload_name)
            add(a.problems, PackageProblem::header,
                "setup_name is the payload's name: the payload copy is deleted before the setup program runs",
                "setup_name");
    }
    // The sign is tested first because the comparison below casts to unsigned: -1 would become a
    // huge number and be reported as a plain mismatch.
    if (h.payload_size < 0)
        add(a.problems, PackageProblem::header,
            "payload_size " + std::to_string(h.payload_size) + " is negative: the free-space check always passes",
            "payload_size");
    else if (static_cast<uint64_t>(h.payload_size) != a.payload_length)
        add(a.problems, PackageProblem::header,
            "payload_size is " + std::to_string(h.payload_size) + " but the payload has " +
                std::to_string(a.payload_length) + " bytes",
            "payload_size");
    if (!is_written_language_value(h.language))
        add(a.problems, PackageProblem::header,
            "language " + std::to_string(h.language) +
                " is neither 0-5 nor FFFFh (automatic); the stub treats it as automatic",
            "language");
}

void check_payload(const Bytes& file, PackageAnalysis& a) {
    // analyze_package has made sure that the whole header is in the file, so payload_offset is at
    // most file.size(). When they are equal the copy is empty.
    Bytes payload(file.begin() + static_cast<std::ptrdiff_t>(a.payload_offset), file.end());
    a.payload_program = classify_program(payload);
    switch (a.payload_program.kind) {
    case ProgramKind::empty:
        add(a.problems, PackageProblem::payload, "there is no payload: nothing follows the header");
        return;
    case ProgramKind::mz_broken:
    case ProgramKind::text:
    case ProgramKind::too_big_for_com:
        add(a.problems, PackageProblem::payload,
            "DOS cannot run the payload: " + describe_program(a.payload_program, a.payload_length));
        return;
    // A COM payload is accepted as it is and not searched for an archive, so a.archive keeps its
    // default state and the setup program is not looked for.
    case ProgramKind::com: return;
    case ProgramKind::mz: break;
    }
    // The image length counts from the payload's start, this offset from the file's: with a stub
    // of 1000 bytes and a header of 34, an image of 5000 bytes ends at 1000 + 34 + 5000 = 6034.
    a.archive_offset = a.payload_offset + a.payload_program.image_length;
    a.archive = read_zip(file, a.payload_offset, false);
    // The length test must come first: the record is read in place, and the file may end right
    // after the image or inside the record.
    if (a.archive_offset + LANGUAGE_RECORD_BYTES <= file.size() && is_language_record(&file[a.archive_offset])) {
        a.language_record = true;
        a.extractor_language = language_of_record(&file[a.archive_offset]);
    }
    // The payload's name goes along as the name the extractor runs under, so that an entry that
    // would collide with it is reported.
    for (const ArchiveProblem& p : archive_problem_list(file, a.archive, a.payload_name)) {
        // The stub and the extractor install such a package as before.
        if (p.kind == ArchiveProblem::offsets) {
            // Kept out of the problem list, since that list is for what is wrong with the package.
            a.notes.push_back(p.text);
            continue;
        }
        add(a.problems, PackageProblem::archive, p.text);
        a.problems.back().entry = p.entry;
        a.problems.back().extractor = p.kind == ArchiveProblem::archive   ? "archive"
                                      : p.kind == ArchiveProblem::refused ? "refused"
                                      : p.kind == ArchiveProblem::damaged ? "damaged"
                                                                           : "";
    }
    if (!a.archive.found) return;
    // A package without a setup program has nothing to find, so the search starts out satisfied.
    bool setup_found = is_no_setup_name(a.setup_name);
    // The whole stored path is compared, byte for byte: a setup program SETUP.EXE is not found in
    // an entry BIN/SETUP.EXE.
    for (const ZipRecord& e : a.archive.records)
        if (e.name == a.setup_name) setup_found = true;
    // An empty name is reported with the header's fields.
    if (!setup_found && a.archive.damage.empty() && !a.setup_name.empty())
        add(a.problems, PackageProblem::archive,
            "the setup program " + printable_name(a.setup_name) + " is not among the archive's files",
            "setup_name");
}

}  // namespace

// The pointer itself is const, which in C++ would keep the name local to this file; extern makes
// it visible to the others.
extern const char* const NO_MZ_SIGNATURE_TEXT =
    "the file does not start with \"MZ\": DOS does not load it as an MZ program";

PackageAnalysis analyze_package(const Bytes& file) {
    PackageAnalysis a;
    a.file_size = file.size();
    // The words at offsets 2 and 4 are read below, so the file must reach past them.
    if (file.size() < MZ_LENGTH_FIELDS_END) {
        add_refusal(a, PackageProblem::stub,
                    "the file has " + std::to_string(file.size()) +
                        " bytes: too short for the MZ header words that give the stub's length");
        return a;
    }
    a.has_length_fields = true;
    a.mz_signature = has_mz_signature(file);
    a.last_page_bytes = get_le16(file, 2);
    a.pages = get_le16(file, 4);
    a.stub_length = mz_image_length(a.last_page_bytes, a.pages);
    // Listed as a problem but not as a refusal, and the analysis goes on: the length words can
    // still lead to a package header. The same holds for an image shorter than an MZ header.
    if (!a.mz_signature) add(a.problems, PackageProblem::stub, NO_MZ_SIGNATURE_TEXT);
    if (a.stub_length < MZ_HEADER_SIZE)
        add(a.problems, PackageProblem::stub,
            "the stub's MZ header gives an image of " + std::to_string(a.stub_length) +
                " bytes, less than an MZ header");
    // Must come before the subtraction below, which is unsigned and would wrap to a huge
    // remainder.
    if (a.stub_length > file.size()) {
        add_refusal(a, PackageProblem::stub,
                    "the stub's MZ header gives an image of " + std::to_string(a.stub_length) +
                        " bytes but the file has " + std::to_string(file.size()) + ": there is no package header");
        return a;
    }
    uint64_t after_stub = file.size() - a.stub_length;
    // Exactly one header's worth of bytes is enough and leaves an empty payload, which
    // check_payload reports. With a stub of 1000 bytes, a file of 1020 has 20 of the 34 bytes and
    // stops here.
    if (after_stub < PACKAGE_HEADER_SIZE) {
        add_refusal(a, PackageProblem::header,
                    "the package header is incomplete: " + std::to_string(after_stub) + " of " +
                        std::to_string(PACKAGE_HEADER_SIZE) +
                        " bytes follow the stub image; the stub reports the package as corrupted");
        return a;
    }
    a.header_complete = true;
    a.header = decode_header(file, a.stub_length);
    a.magic_ok = a.header.magic == PACKAGE_MAGIC;
    a.payload_name = name_field_text(a.header.payload_name);
    a.setup_name = name_field_text(a.header.setup_name);
    a.payload_offset = a.stub_length + PACKAGE_HEADER_SIZE;
    a.payload_length = file.size() - a.payload_offset;
    // The names, offsets and lengths above must be set before both checks, which read them from
    // `a`. The header goes first so that its problems are listed ahead of the payload's.
    check_header(a);
    check_payload(file, a);
    return a;
}

bool header_found(const PackageAnalysis& a, std::string& why) {
    // names_refused is set only when no refusal stood before it, so it cannot hide a wrong magic
    // or a missing header. On success `why` is cleared.
    why = a.names_refused ? "" : a.refusal;
    return why.empty();
}

bool stub_accepts(const PackageAnalysis& a, std::string& why) {
    // An empty refusal does not mean an empty problem list: a payload DOS cannot run, for one, is
    // listed while the stub still accepts the file.
    why = a.refusal;
    return a.refusal.empty();
}
