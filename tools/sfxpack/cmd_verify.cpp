// sfxpack verify: every problem of a package, and the verdict as exit status.
#include "analysis.h"
#include "commands.h"
#include "describe.h"
#include "json_writer.h"
#include "options.h"

// Gives in words the keys that write_json writes and the exit status of cmd_verify, so a change to
// either must be made here too.
extern const char* const VERIFY_USAGE =
    "usage: sfxpack verify SETUP.EXE [--json]\n"
    "\n"
    "Checks what the stub checks and more: the stub's MZ length, the header's magic,\n"
    "names and NUL padding, payload_size against the payload's length, that the\n"
    "payload is an MZ or COM program, and an extractor archive's names and CRC-32s.\n"
    "Lists every problem and what the stub will do. Exit status 0: good, 1: bad.\n"
    "\n"
    "  --json       the same as one JSON object: the verdict (good, stub_accepts),\n"
    "               what the stub will do, and each problem with its part of the\n"
    "               file (stub, header, payload, archive), the header field or\n"
    "               archive entry at fault, whether the stub refuses the package\n"
    "               for it, what the extractor makes of an archive problem\n"
    "               (archive: it cannot use the archive; refused: it writes\n"
    "               nothing; damaged: that file fails) and the text above\n"
    "  -h, --help   this text\n";

namespace {

// The same options as in VERIFY_USAGE. parse_command deals with --help, so cmd_verify asks only
// about --json.
const std::vector<OptionSpec> OPTIONS = {
    {"--json", nullptr, false},
    {"--help", "-h", false},
};

// The stub's actions come before the problems and are listed for a bad package too. The count
// agrees with its noun: one problem gives "bad (1 problem)", two give "bad (2 problems)".
void write_text(std::ostream& out, const std::string& path, const PackageAnalysis& analysis) {
    out << path << ": " << analysis.file_size << " bytes\n";
    out << "the stub will:\n";
    for (const std::string& action : stub_actions(analysis)) out << "  " << action << "\n";
    if (analysis.problems.empty()) {
        out << "problems: none\nverdict: good\n";
        return;
    }
    out << "problems:\n";
    for (const PackageProblem& problem : analysis.problems) out << "  - " << problem.text << "\n";
    out << "verdict: bad (" << analysis.problems.size() << " problem"
        << (analysis.problems.size() == 1 ? "" : "s") << ")\n";
}

// A value that does not apply is written as null, not left out, so each problem object has the
// same keys. "good" asks for an empty problem list, while "stub_accepts" asks only about the stub,
// so the two can differ.
void write_json(std::ostream& out, const std::string& path, const PackageAnalysis& a) {
    JsonWriter json(out);
    json.begin_object();
    json.field("file", path);
    json.field("file_size", a.file_size);
    json.field("good", a.problems.empty());
    // stub_accepts needs somewhere to put its reason. The report drops it, because the problems
    // array carries the texts.
    std::string why;
    json.field("stub_accepts", stub_accepts(a, why));
    json.key("stub_actions");
    json.begin_array();
    for (const std::string& action : stub_actions(a)) json.value(action);
    json.end_array();
    json.key("problems");
    json.begin_array();
    for (const PackageProblem& p : a.problems) {
        json.begin_object();
        json.field("part", problem_part_word(p.part));
        json.key("field");
        if (p.field.empty())
            json.null_value();
        else
            json.value(p.field);
        json.key("entry");  // the entry's name as the archive holds it
        // A negative index means that no archive entry is at fault. The test must come before the
        // cast, which would turn -1 into a huge index.
        if (p.entry < 0)
            json.null_value();
        else
            json.value(a.archive.records[static_cast<size_t>(p.entry)].name);
        json.field("stub_refuses", p.stub_refuses);
        json.key("extractor");
        if (p.extractor.empty())
            json.null_value();
        else
            json.value(p.extractor);
        json.field("text", p.text);
        json.end_object();
    }
    json.end_array();
    json.end_object();
}

}  // namespace

int cmd_verify(const Args& args, std::ostream& out, std::ostream& err) {
    ParsedOptions options;
    int status = parse_command("verify", args, OPTIONS, VERIFY_USAGE, options, out, err);
    // Only -1 lets the command go on, so 0 (help was printed) must end it as well as 1.
    if (status >= 0) return status;
    std::string error;
    if (options.positional.size() != 1) return fail(err, "verify takes one package file", "verify");
    const std::string& path = options.positional[0];
    Bytes file;
    // An unreadable file gives 1, as a bad package does; only the message on `err` tells them
    // apart. No hint to --help is added, since the usage was right.
    if (!read_whole_file(path, file, error)) return fail(err, error);
    PackageAnalysis analysis = analyze_package(file);
    if (options.has("--json"))
        write_json(out, path, analysis);
    else
        write_text(out, path, analysis);
    // Uses the same test as the verdict in both reports, so status and report agree.
    return analysis.problems.empty() ? 0 : 1;
}
