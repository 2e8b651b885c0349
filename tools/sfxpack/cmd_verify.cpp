// sfxpack verify: every problem of a package, and the verdict as exit status.
#include "analysis.h"
#include "commands.h"
#include "describe.h"
#include "options.h"

extern const char* const VERIFY_USAGE =
    "usage: sfxpack verify SETUP.EXE\n"
    "\n"
    "Checks what the stub checks and more: the stub's MZ length, the header's magic,\n"
    "names and NUL padding, payload_size against the payload's length, that the\n"
    "payload is an MZ or COM program, and an extractor archive's names and CRC-32s.\n"
    "Lists every problem and what the stub will do. Exit status 0: good, 1: bad.\n"
    "\n"
    "  -h, --help   this text\n";

namespace {

const std::vector<OptionSpec> OPTIONS = {
    {"--help", "-h", false},
};

}  // namespace

int cmd_verify(const Args& args, std::ostream& out, std::ostream& err) {
    ParsedOptions options;
    int status = parse_command("verify", args, OPTIONS, VERIFY_USAGE, options, out, err);
    if (status >= 0) return status;
    std::string error;
    if (options.positional.size() != 1) return fail(err, "verify takes one package file", "verify");
    const std::string& path = options.positional[0];
    Bytes file;
    if (!read_whole_file(path, file, error)) return fail(err, error);
    PackageAnalysis analysis = analyze_package(file);
    out << path << ": " << analysis.file_size << " bytes\n";
    out << "the stub will:\n";
    for (const std::string& action : stub_actions(analysis)) out << "  " << action << "\n";
    if (analysis.problems.empty()) {
        out << "problems: none\nverdict: good\n";
        return 0;
    }
    out << "problems:\n";
    for (const std::string& problem : analysis.problems) out << "  - " << problem << "\n";
    out << "verdict: bad (" << analysis.problems.size() << " problem"
        << (analysis.problems.size() == 1 ? "" : "s") << ")\n";
    return 1;
}
