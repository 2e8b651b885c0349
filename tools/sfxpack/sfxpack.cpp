#include "commands.h"

#include <cstdio>

#include "crc32.h"
#include "embedded.h"

#ifndef SFXPACK_VERSION
#define SFXPACK_VERSION "unknown"
#endif

const std::vector<Command>& sfxpack_commands() {
    static const std::vector<Command> commands = {
        {"create", "build a package from a payload program or from a folder of files", CREATE_USAGE,
         cmd_create},
        {"info", "show the stub length, the header fields, the payload and the disk it needs", INFO_USAGE,
         cmd_info},
        {"split", "write the stub, the header and the payload as three files", SPLIT_USAGE, cmd_split},
        {"verify", "check a package; the exit status says good (0) or bad (1)", VERIFY_USAGE, cmd_verify},
        {"list", "list the files of a package's archive with sizes, dates and CRC-32s", LIST_USAGE, cmd_list},
        {"test", "check every name and CRC-32 of the archive as the extractor will", TEST_USAGE, cmd_test},
        {"extract", "write the archive's files below a folder of this machine", EXTRACT_USAGE, cmd_extract},
        {"preview", "show every screen of the installation, as text or as PNG files", PREVIEW_USAGE,
         cmd_preview},
    };
    return commands;
}

std::string sfxpack_usage() {
    std::string text =
        "usage: sfxpack COMMAND ...\n"
        "       sfxpack --version\n"
        "\n"
        "Builds, reads back and checks DOS installation packages: one .EXE made of the\n"
        "installer stub, a 34-byte package header and a payload program. The stub and\n"
        "the sample extractor are built into sfxpack.\n"
        "\n"
        "commands:\n";
    for (const Command& command : sfxpack_commands()) {
        std::string name = command.name;
        text += "  " + name + std::string(10 - name.size(), ' ') + command.summary + "\n";
    }
    text +=
        "\n"
        "sfxpack COMMAND --help shows the options of a command. Notes and warnings go to\n"
        "standard error, one line each; -q (where a command has it) leaves them out.\n";
    return text;
}

namespace {

std::string program_line(const char* what, const Bytes& program) {
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08X", crc32_of(program.data(), program.size()));
    return std::string(what) + ": " + std::to_string(program.size()) + " bytes, CRC-32 " + crc + "h\n";
}

}  // namespace

std::string sfxpack_version_text() {
    return std::string("sfxpack ") + SFXPACK_VERSION + "\n" + program_line("built-in stub", embedded_stub()) +
           program_line("built-in extractor", embedded_extractor());
}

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
        err << sfxpack_usage();
        return 1;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << sfxpack_usage();
        return 0;
    }
    if (args[0] == "--version" || args[0] == "-V") {
        out << sfxpack_version_text();
        return 0;
    }
    std::string names;
    for (const Command& command : sfxpack_commands()) {
        if (args[0] == command.name) return command.run(Args(args.begin() + 1, args.end()), out, err);
        names += (names.empty() ? "" : ", ") + std::string(command.name);
    }
    return fail(err, "unknown command \"" + args[0] + "\"; the commands are " + names);
}
