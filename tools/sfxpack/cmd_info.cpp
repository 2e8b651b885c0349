// sfxpack info: what a package holds and what the stub will do with it.
#include "analysis.h"
#include "commands.h"
#include "describe.h"
#include "options.h"

// Reads one package file into memory, takes it apart with analyze_package and prints the result as
// text or as one JSON object. Both writers get the same analysis, and neither is reached unless a
// header was found.
extern const char* const INFO_USAGE =
    "usage: sfxpack info SETUP.EXE [--json]\n"
    "\n"
    "Shows the stub length, the header fields (names, payload size, language), the\n"
    "payload's length and whether it matches payload_size, the files of an extractor\n"
    "archive, how much disk the installation needs (the payload copy and the\n"
    "extracted files, from the archive's sizes), what the stub's free-space check\n"
    "asks for, and what the stub will do with the package.\n"
    "\n"
    "  --json       the same as one JSON object\n"
    "  -h, --help   this text\n";

namespace {

// A null second member means the option has no short form.
const std::vector<OptionSpec> OPTIONS = {
    {"--json", nullptr, false},
    {"--help", "-h", false},
};

}  // namespace

int cmd_info(const Args& args, std::ostream& out, std::ostream& err) {
    ParsedOptions options;
    int status = parse_command("info", args, OPTIONS, INFO_USAGE, options, out, err);
    if (status >= 0) return status;
    std::string error;
    if (options.positional.size() != 1) return fail(err, "info takes one package file", "info");
    const std::string& path = options.positional[0];
    Bytes file;
    if (!read_whole_file(path, file, error)) return fail(err, error);
    PackageAnalysis analysis = analyze_package(file);
    // header_found fills error with the reason, which is joined to the path in the message.
    // Nothing has been written to out yet, so a file that is no package gives no partial report.
    if (!header_found(analysis, error)) return fail(err, path + " is not a package: " + error);
    if (options.has("--json"))
        write_info_json(out, path, analysis);
    else
        write_info_text(out, path, analysis);
    // Zero means that the report was written. What the analysis found beyond the header does not
    // change the exit status.
    return 0;
}
