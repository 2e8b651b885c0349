// sfxpack verify: every problem of a package, and the verdict as exit status.
#include "tools/sfxpack/analysis.h"
#include "tools/sfxpack/commands.h"
#include "tools/sfxpack/describe.h"
#include "tools/sfxpack/json_writer.h"

namespace {

// What the stub will do comes first and is written for good and bad packages alike. Notes are
// listed apart from the problems and do not affect the verdict.
void write_text(std::ostream& out, const std::string& path, const PackageAnalysis& analysis) {
    out << path << ": " << analysis.file_size << " bytes\n";
    out << "the stub will:\n";
    for (const std::string& action : stub_actions(analysis)) out << "  " << action << "\n";
    for (const std::string& note : analysis.notes) out << "note: " << note << "\n";
    // The good case ends here, so the list and the count below always deal with at least one
    // problem.
    if (analysis.problems.empty()) {
        out << "problems: none\nverdict: good\n";
        return;
    }
    out << "problems:\n";
    for (const PackageProblem& problem : analysis.problems) out << "  - " << problem.text << "\n";
    // The count decides the ending: "bad (1 problem)" but "bad (2 problems)".
    out << "verdict: bad (" << analysis.problems.size() << " problem"
        << (analysis.problems.size() == 1 ? "" : "s") << ")\n";
}

void write_json(std::ostream& out, const std::string& path, const PackageAnalysis& a) {
    JsonWriter json(out);
    json.begin_object();
    json.field("file", path);
    json.field("file_size", a.file_size);
    json.field("good", a.problems.empty());
    // stub_accepts needs somewhere to put its reason, but the text is not written out; the
    // problems below carry their own texts.
    std::string why;
    // Kept apart from "good" because the two can differ: a package may have a problem that the
    // stub does not refuse, and is then accepted but not good.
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
        // An empty field name means the problem concerns no single header field. It is written as
        // null so that a reader need not treat an empty string as a special case.
        if (p.field.empty())
            json.null_value();
        else
            json.value(p.field);
        json.key("entry");  // the entry's name as the archive holds it
        // The sign must be tested before the index is used: a negative entry stands for a problem
        // that belongs to no archive entry, and cast to size_t it would become a huge index.
        if (p.entry < 0)
            json.null_value();
        else
            json.value(a.archive.records[static_cast<size_t>(p.entry)].name);
        json.field("stub_refuses", p.stub_refuses);
        json.key("extractor");
        // Null here as well when there is nothing to say about the extractor, so each problem
        // object has the same keys.
        if (p.extractor.empty())
            json.null_value();
        else
            json.value(p.extractor);
        json.field("text", p.text);
        json.end_object();
    }
    json.end_array();
    json.key("notes");
    json.begin_array();
    for (const std::string& note : a.notes) json.value(note);
    json.end_array();
    json.end_object();
}

// The status follows from the list of problems alone, so it is the same with and without --json. A
// package that has only notes returns 0.
int verify(const CommandInput& input, std::ostream& out, std::ostream&) {
    if (input.options.has("--json"))
        write_json(out, input.path, input.analysis);
    else
        write_text(out, input.path, input.analysis);
    return input.analysis.problems.empty() ? 0 : 1;
}

}  // namespace

// Input::any_file, where info and split ask for Input::package: a file without a proper header is
// a result to report here, not a reason to stop before verify() runs.
const Command& verify_command() {
    static const Command command = {
        "verify",
        "check a package; the exit status says good (0) or bad (1)",
        {"SETUP.EXE [--json]"},
        "Checks what the stub checks and more: the stub's MZ length, the header's magic, names and NUL "
        "padding, payload_size against the payload's length, that the payload is an MZ or COM program, "
        "and an extractor archive's names and CRC-32s. Lists every problem and what the stub will do.",
        {{"--json", nullptr, nullptr,
          "the same as one JSON object: the verdict (good, stub_accepts), what the stub will do, and each "
          "problem with its part of the file (stub, header, payload, archive), the header field or "
          "archive entry at fault, whether the stub refuses the package for it, what the extractor makes "
          "of an archive problem (archive: it cannot use the archive; refused: it writes nothing; "
          "damaged: that file fails) and the text above"}},
        nullptr,
        {{0, "the package is good"},
         {1, "the package has a problem, the file cannot be read, or the command line is wrong"}},
        Input::any_file,
        false,
        verify,
    };
    return command;
}
