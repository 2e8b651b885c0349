#include "tools/sfxpack/describe.h"

#include <algorithm>
#include <cstdio>

#include "tools/sfxpack/archive_source.h"
#include "tools/sfxpack/disk_need.h"
#include "format/exit_codes.h"
#include "format/zip.h"
#include "tools/sfxpack/json_writer.h"
#include "tools/sfxpack/printable.h"
#include "tools/sfxpack/language.h"

namespace {

// `digits` is a minimum filled with zeros, not a limit: 1Fh with 4 digits gives "001F". A 32-bit
// value has at most 8 digits, so the buffer has room for the widths used here.
std::string hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// The sign is tested first, because the cast would turn -1 into a huge length. With payload_size
// 100 and 120 bytes present, the note is "payload_size says 100".
std::string payload_length_note(const PackageAnalysis& a) {
    if (a.header.payload_size >= 0 && static_cast<uint64_t>(a.header.payload_size) == a.payload_length)
        return "matches payload_size";
    return "payload_size says " + std::to_string(a.header.payload_size);
}

}  // namespace

const char* setup_mode_word(const PackageAnalysis& a) {
    // Tested first, so a name that stands for no setup program is never asked about COMSPEC.
    if (is_no_setup_name(a.setup_name)) return "none";
    return runs_through_comspec(a.setup_name) ? "comspec" : "direct";
}

std::vector<std::string> stub_actions(const PackageAnalysis& a) {
    // A refused package gets this one line, since the stub does not reach the steps below.
    if (!a.refusal.empty()) return {"report the package as corrupted and end"};
    std::vector<std::string> actions;
    actions.push_back("language: " + describe_language(a.header.language));
    // The comparison is strict: with payload_size 5000, exactly 5000 free bytes fail and 5001
    // pass.
    if (a.header.payload_size < 0)
        actions.push_back("free space: any amount passes (payload_size is negative)");
    else
        actions.push_back("free space: needs more than " + std::to_string(a.header.payload_size) +
                          " bytes on the destination drive");
    // Gives the length found in the file, not payload_size, so this number can differ from the one
    // in the free-space line.
    actions.push_back("payload: copies " + std::to_string(a.payload_length) + " bytes to " +
                      printable_name(a.payload_name) +
                      " in the destination directory, runs it with an empty command tail, deletes it");
    std::string setup = printable_name(a.setup_name);
    // Held as a std::string so that == compares the text; on the returned pointers it would
    // compare addresses.
    std::string mode = setup_mode_word(a);
    if (mode == "none")
        actions.push_back("setup program: none (" + setup + ")");
    else if (mode == "comspec")
        actions.push_back("setup program: " + setup + " (run through COMSPEC)");
    else
        actions.push_back("setup program: " + setup + " (run directly)");
    return actions;
}

void write_info_text(std::ostream& out, const std::string& path, const PackageAnalysis& a) {
    const PackageHeader& h = a.header;
    out << "file: " << path << ", " << a.file_size << " bytes\n";
    out << "stub image: " << a.stub_length << " bytes (MZ header: " << a.pages << " pages, "
        << a.last_page_bytes << " bytes in the last)\n";
    out << "header at offset " << a.stub_length << ":\n";
    std::string magic_text;
    magic_text += static_cast<char>(h.magic & 0xFF);
    magic_text += static_cast<char>(h.magic >> 8);
    out << "  magic: " << hex(h.magic, 4) << "h (\"" << printable_name(magic_text) << "\")\n";
    out << "  payload_name: " << printable_name(a.payload_name) << "\n";
    out << "  setup_name: " << printable_name(a.setup_name) << "\n";
    out << "  payload_size: " << h.payload_size << "\n";
    out << "  language: " << hex(h.language, 4) << "h, " << describe_language(h.language) << "\n";
    out << "payload at offset " << a.payload_offset << ": " << a.payload_length << " bytes ("
        << payload_length_note(a) << "), " << describe_program(a.payload_program, a.payload_length) << "\n";
    if (a.language_record)
        out << "the extractor's language record at offset " << a.archive_offset << ": "
            << hex(a.extractor_language, 4) << "h, " << describe_language(a.extractor_language) << "\n";
    if (a.archive.found) {
        out << "ZIP archive at offset " << a.archive_offset << ": " << a.archive.records.size() << " entries\n";
        size_t width = 0;
        for (const ZipRecord& e : a.archive.records) width = std::max(width, dos_path_of(e.name).size());
        for (const ZipRecord& e : a.archive.records) {
            char figures[80];
            std::snprintf(figures, sizeof figures, "  %10u bytes, %10u %-8s  CRC-32 %08Xh", e.size, e.packed_size,
                          e.method == ZIP_METHOD_DEFLATE ? "deflated" : "stored", e.crc32);
            std::string path = dos_path_of(e.name);
            out << "  " << path << std::string(width - path.size(), ' ') << figures << "\n";
        }
    }
    out << describe_disk_need(disk_need(a));
    out << "the stub will:\n";
    for (const std::string& action : stub_actions(a)) out << "  " << action << "\n";
    out << "the stub's exit status with /S (unattended; SETUP /? lists the switches):\n";
    for (const StubExitMeaning& e : STUB_EXIT_MEANINGS) out << "  " << int{e.code} << "  " << e.meaning << "\n";
    if (!a.problems.empty()) out << a.problems.size() << " problem(s): run sfxpack verify for the list\n";
}

void write_info_json(std::ostream& out, const std::string& path, const PackageAnalysis& a) {
    const PackageHeader& h = a.header;
    JsonWriter json(out);
    json.begin_object();
    json.field("file", path);
    json.field("file_size", a.file_size);
    json.field("stub_length", uint64_t{a.stub_length});
    json.field("header_offset", uint64_t{a.stub_length});
    json.field("magic", uint64_t{h.magic});
    json.field("payload_name", a.payload_name);
    json.field("setup_name", a.setup_name);
    json.field("payload_size", int64_t{h.payload_size});
    json.field("language", uint64_t{h.language});
    json.field("language_name", language_option_name(h.language));
    json.field("payload_offset", a.payload_offset);
    json.field("payload_length", a.payload_length);
    bool size_matches = h.payload_size >= 0 && static_cast<uint64_t>(h.payload_size) == a.payload_length;
    json.field("payload_size_matches", size_matches);
    json.field("payload_kind", program_kind_word(a.payload_program.kind));
    json.field("setup_runs", setup_mode_word(a));
    json.key("archive");
    if (!a.archive.found) {
        json.null_value();
    } else {
        json.begin_array();
        for (const ZipRecord& e : a.archive.records) {
            json.begin_object();
            json.field("name", e.name);
            json.field("size", uint64_t{e.size});
            json.field("packed_size", uint64_t{e.packed_size});
            json.field("method", uint64_t{e.method});
            json.field("crc32", hex(e.crc32, 8));
            json.end_object();
        }
        json.end_array();
    }
    DiskNeed need = disk_need(a);
    json.field("payload_copy_bytes", need.payload_copy);
    json.key("extracted_bytes");
    if (need.files_known)
        json.value(need.extracted);
    else
        json.null_value();
    json.key("disk_needed_bytes");  // at the peak; null when the payload's files are not known
    if (need.files_known)
        json.value(need.peak);
    else
        json.null_value();
    json.key("free_space_check_more_than");  // null: no check
    if (need.checked)
        json.value(need.check_more_than);
    else
        json.null_value();
    json.key("stub_actions");
    json.begin_array();
    for (const std::string& action : stub_actions(a)) json.value(action);
    json.end_array();
    json.key("exit_codes_with_s");
    json.begin_array();
    for (const StubExitMeaning& e : STUB_EXIT_MEANINGS) {
        json.begin_object();
        json.field("code", uint64_t{e.code});
        json.field("meaning", std::string(e.meaning));
        json.end_object();
    }
    json.end_array();
    json.key("problems");
    json.begin_array();
    for (const PackageProblem& problem : a.problems) json.value(problem.text);
    json.end_array();
    json.end_object();
}
