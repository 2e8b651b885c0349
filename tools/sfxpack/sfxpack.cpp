#include "commands.h"

namespace {

const char* const USAGE =
    "usage: sfxpack COMMAND ...\n"
    "\n"
    "Builds, reads back and checks DOS installation packages: one .EXE made of the\n"
    "installer stub, a 34-byte package header and a payload program.\n"
    "\n"
    "commands:\n"
    "  create   build a package from a payload program or from a folder of files\n"
    "  info     show the stub length, the header fields and the payload\n"
    "  split    write the stub, the header and the payload as three files\n"
    "  verify   check a package; the exit status says good (0) or bad (1)\n"
    "\n"
    "sfxpack COMMAND --help shows the options of a command.\n";

struct Command {
    const char* name;
    int (*run)(const Args&, std::ostream&, std::ostream&);
};

constexpr Command COMMANDS[] = {
    {"create", cmd_create},
    {"info", cmd_info},
    {"split", cmd_split},
    {"verify", cmd_verify},
};

}  // namespace

int fail(std::ostream& err, const std::string& message, const char* command) {
    err << "sfxpack: " << message << "\n";
    if (command) err << "(sfxpack " << command << " --help shows the usage)\n";
    return 1;
}

int parse_command(const char* command, const Args& args, const std::vector<OptionSpec>& specs,
                  const char* usage, ParsedOptions& options, std::ostream& out, std::ostream& err) {
    std::string error;
    if (!parse_options(args, specs, options, error)) return fail(err, error, command);
    if (options.has("--help")) {
        out << usage;
        return 0;
    }
    return -1;
}

int run_sfxpack(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << USAGE;
        return 1;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << USAGE;
        return 0;
    }
    for (const Command& command : COMMANDS)
        if (args[0] == command.name) return command.run(Args(args.begin() + 1, args.end()), out, err);
    return fail(err, "unknown command \"" + args[0] + "\"; the commands are create, info, split and verify");
}
