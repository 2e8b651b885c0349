// sfxpack info: what a package holds and what the stub will do with it.
#include "tools/sfxpack/commands.h"
#include "tools/sfxpack/describe.h"

namespace {

// Exits with 0 in both forms without asking whether the analysis found problems, so the status
// says only that the package was shown. Nothing is reported here on the error stream, which is why
// that parameter has no name.
int info(const CommandInput& input, std::ostream& out, std::ostream&) {
    if (input.options.has("--json"))
        write_info_json(out, input.path, input.analysis);
    else
        write_info_text(out, input.path, input.analysis);
    return 0;
}

}  // namespace

// The static is built on the first call and lives until the program ends, so callers may keep the
// reference. Its values are matched by position: the nullptr must stay as a placeholder, and a
// value cannot be moved or dropped alone.
const Command& info_command() {
    static const Command command = {
        "info",
        "show the stub length, the header fields, the payload and the disk it needs",
        {"SETUP.EXE [--json]"},
        "Shows the stub length, the header fields (names, payload size, language), the payload's length "
        "and whether it matches payload_size, the files of an extractor archive, how much disk the "
        "installation needs (the payload copy and the extracted files, from the archive's sizes), what "
        "the stub's free-space check asks for, and what the stub will do with the package.",
        {{"--json", nullptr, nullptr, "the same as one JSON object"}},
        nullptr,
        {{0, "the package is shown"},
         {1, "the file cannot be read or holds no package header, or the command line is wrong"}},
        Input::package,
        false,
        info,
    };
    return command;
}
