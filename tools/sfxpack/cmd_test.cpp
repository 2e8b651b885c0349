// sfxpack test: the archive checked as the extractor will check it, every
// name and every entry's data and CRC-32, and the verdict as exit status.
#include "tools/sfxpack/archive_check.h"
#include "tools/sfxpack/archive_source.h"
#include "tools/sfxpack/commands.h"
#include "tools/sfxpack/json_writer.h"

namespace {

// Each entry's problems, and those of the archive as a whole.
struct Findings {
    // Element i holds the problems of record i of the archive, and an empty list means that the
    // entry passed.
    std::vector<std::vector<std::string>> entries;
    std::vector<std::string> archive;
    // Counts problems, not bad entries: one entry with three problems adds 3. Those of the archive
    // as a whole are included.
    size_t count = 0;
    int extractor_exit = 0;
};

Findings findings_of(const Bytes& file, const ArchiveSource& source) {
    Findings f;
    // The lists are sized before any problem is sorted in, because the loop indexes them directly.
    // Entries without problems thereby have a list too, which the writers need for their "ok"
    // results.
    f.entries.resize(source.zip.records.size());
    std::vector<ArchiveProblem> problems = check_archive(file, source.zip, source.own_name);
    // A negative entry marks a problem of the archive as a whole; any other value is the index of
    // the record at fault.
    for (const ArchiveProblem& p : problems) {
        (p.entry < 0 ? f.archive : f.entries[static_cast<size_t>(p.entry)]).push_back(p.text);
        ++f.count;
    }
    // The exit code is worked out from all problems together, since one of them can stop the
    // extractor before it writes anything.
    f.extractor_exit = expected_extractor_exit(problems);
    return f;
}

std::string verdict_text(const Findings& f, const ArchiveSource& source) {
    // Leaving here when there are no problems keeps the switch for bad archives only. Its default
    // can then speak of damaged files without checking for an exit code of 0.
    if (f.count == 0) return "good (" + std::to_string(source.zip.records.size()) + " entries checked)";
    std::string text = "bad (" + std::to_string(f.count) + (f.count == 1 ? " problem): " : " problems): ");
    switch (f.extractor_exit) {
    case 2: return text + "the extractor cannot read the archive and writes nothing (exit code 2)";
    case 3: return text + "the extractor refuses the archive and writes nothing (exit code 3)";
    default: return text + "the extractor writes every other file (exit code 1)";
    }
}

// With quiet the heading and the "ok" lines are left out, while the problems and the verdict are
// still written. A good archive then gives the verdict line alone.
void write_text(std::ostream& out, const std::string& path, const ArchiveSource& source, const Findings& f,
                bool quiet) {
    if (!quiet)
        out << "testing " << path << ": " << holder_word(source.holder) << ", archive of "
            << source.zip.records.size() << " entries\n";
    for (const std::string& problem : f.archive) out << "bad: " << problem << "\n";
    for (size_t i = 0; i < f.entries.size(); ++i) {
        // The same index serves both lists because findings_of made them equally long.
        std::string name = dos_path_of(source.zip.records[i].name);
        if (f.entries[i].empty() && !quiet) out << "ok: " << name << "\n";
        for (const std::string& problem : f.entries[i]) out << "bad: " << name << " " << problem << "\n";
    }
    out << "verdict: " << verdict_text(f, source) << "\n";
}

// Every entry is listed, good or bad. The --quiet option is not passed in and so changes nothing
// in the JSON form.
void write_json(std::ostream& out, const std::string& path, const ArchiveSource& source, const Findings& f) {
    JsonWriter json(out);
    json.begin_object();
    json.field("file", path);
    json.field("holder", holder_word(source.holder));
    json.key("archive_problems");
    json.begin_array();
    for (const std::string& problem : f.archive) json.value(problem);
    json.end_array();
    json.key("entries");
    json.begin_array();
    for (size_t i = 0; i < f.entries.size(); ++i) {
        json.begin_object();
        json.field("name", source.zip.records[i].name);
        json.field("path", dos_path_of(source.zip.records[i].name));
        json.field("ok", f.entries[i].empty());
        json.key("problems");
        json.begin_array();
        for (const std::string& problem : f.entries[i]) json.value(problem);
        json.end_array();
        json.end_object();
    }
    json.end_array();
    json.field("problems", uint64_t{f.count});
    json.field("good", f.count == 0);
    // Parentheses are needed here, unlike the braces above: extractor_exit is a signed int, and
    // braces do not allow its conversion to an unsigned type.
    json.field("extractor_exit_code", uint64_t(f.extractor_exit));
    json.end_object();
}

// The archive is checked once and both writers get the same findings, so the form of the output
// cannot change the verdict. The status is 1 for any problem; the extractor's own code, such as 3,
// appears only in the output.
int test(const CommandInput& input, std::ostream& out, std::ostream&) {
    Findings findings = findings_of(input.file, input.archive);
    if (input.options.has("--json"))
        write_json(out, input.path, input.archive, findings);
    else
        write_text(out, input.path, input.archive, findings, input.options.has("--quiet"));
    return findings.count == 0 ? 0 : 1;
}

}  // namespace

// Input::archive lets the same check run on a package, a payload file or a ZIP file; test() needs
// both the file's bytes and the archive found in them.
const Command& test_command() {
    static const Command command = {
        "test",
        "check every name and CRC-32 of the archive as the extractor will",
        {"SETUP.EXE [--json] [-q]"},
        "Checks the archive of the sample extractor in a package, a payload file or a ZIP file by the "
        "extractor's rules: the end record and the central directory, every name (an 8.3 path in the "
        "archive's order, each directory with its own entry, not the extractor's own name), each local "
        "header, and each file's data inflated here and compared with its size and CRC-32. One line per "
        "entry, \"ok:\" or one \"bad:\" line for each problem, naming the entry; then the verdict.",
        {{"--json", nullptr, nullptr, "the same as one JSON object"},
         {"--quiet", "-q", nullptr, "leave out the \"ok:\" lines"}},
        nullptr,
        {{0, "the extractor will write every file"},
         {1, "it will not, the file holds no archive or cannot be read, or the command line is wrong"}},
        Input::archive,
        false,
        test,
    };
    return command;
}
