/*
 * Dispatches the command line: run_sfxpack answers the help and version requests itself and hands
 * the remaining arguments to the command named by the first word. run_command then parses the
 * options, reads and analyses the input file as the command declares it, and calls the command
 * with the result in a CommandInput. Results and complaints go to two separate streams passed in
 * by the caller. Errors found on the way are reported by fail, whose value becomes the exit
 * status.
 */
#include "tools/sfxpack/commands.h"

#include <cstdio>

#include "driver/messages.h"
#include "tools/sfxpack/crc32.h"
#include "tools/sfxpack/embedded.h"
#include "tools/sfxpack/help_text.h"

#ifndef SFXPACK_VERSION
// Used where the build does not define the version itself.
#define SFXPACK_VERSION "unknown"
#endif

const std::vector<const Command*>& sfxpack_commands() {
    // Filled at the first call and then kept; the order is also that of the names in the
    // unknown-command message.
    static const std::vector<const Command*> commands = {
        &create_command(), &info_command(), &split_command(),   &verify_command(),
        &list_command(),   &test_command(), &extract_command(), &preview_command(),
    };
    return commands;
}

std::vector<OptionSpec> command_options(const Command& command) {
    // A copy, so that --help is added for parsing without changing the command's own list.
    std::vector<OptionSpec> options = command.options;
    options.push_back(HELP_OPTION);
    return options;
}

namespace {

std::string program_line(const char* what, const Bytes& program) {
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08X", crc32_of(program.data(), program.size()));
    return std::string(what) + ": " + std::to_string(program.size()) + " bytes, CRC-32 " + crc + "h\n";
}

// The file (and folder) named on the command line, read as the command's
// Input says; -1 when the command goes on, otherwise its exit status.
int read_input(const Command& command, CommandInput& input, std::ostream& err) {
    const std::vector<std::string>& words = input.options.positional;
    const bool archive = command.input == Input::archive;
    if (words.size() != (command.takes_folder ? 2u : 1u)) {
        std::string what = archive ? "file" : "package file";
        std::string takes = command.takes_folder ? "a " + what + " and a folder" : "one " + what;
        return fail(err, std::string(command.name) + " takes " + takes, command.name);
    }
    input.path = words[0];
    if (command.takes_folder) input.folder = words[1];
    std::string error;
    if (archive) return read_archive_file(input.path, input.file, input.archive, error) ? -1 : fail(err, error);
    if (!read_whole_file(input.path, input.file, error)) return fail(err, error);
    input.analysis = analyze_package(input.file);
    // A command that takes any file goes on whatever the analysis says, and still gets it in its
    // input; otherwise the command's kind decides which test must pass.
    bool usable = command.input == Input::any_file ||
                  (command.input == Input::package ? header_found(input.analysis, error)
                                                   : stub_accepts(input.analysis, error));
    if (usable) return -1;
    // Not a DOS program at all: that says more than where its header would be.
    if (input.analysis.has_length_fields && !input.analysis.mz_signature) error = NO_MZ_SIGNATURE_TEXT;
    return fail(err, input.path + " is not a package: " + error);
}

}  // namespace

std::string sfxpack_version_text() {
    std::string text = std::string("sfxpack ") + SFXPACK_VERSION + "\n" +
                       program_line("built-in stub", embedded_stub()) +
                       program_line("built-in extractor", embedded_extractor(LANGUAGE_AUTO));
    for (uint16_t language = 0; language < LANGUAGE_COUNT; language++)
        text += program_line(("built-in extractor (" + std::string(language_option_name(language)) + ")").c_str(),
                             embedded_extractor(language));
    return text;
}

int fail(std::ostream& err, const std::string& message, const char* command) {
    err << "sfxpack: " << message << "\n";
    if (command) err << "(sfxpack " << command << " --help shows the usage)\n";
    // Returning the status lets a caller report and leave in one statement.
    return 1;
}

int run_command(const Command& command, const Args& args, std::ostream& out, std::ostream& err) {
    CommandInput input;
    std::string error;
    if (!parse_options(args, command_options(command), input.options, error)) return fail(err, error, command.name);
    // Answered before any input is read, so help needs no file argument.
    if (input.options.has("--help")) {
        out << command_usage(command);
        return 0;
    }
    if (command.input != Input::none) {
        int status = read_input(command, input, err);
        // -1 is the go-on value; 0 or more ends the run with that status, and the command is not
        // called.
        if (status >= 0) return status;
    }
    return command.run(input, out, err);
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
    for (const Command* command : sfxpack_commands()) {
        if (args[0] == command->name) return run_command(*command, Args(args.begin() + 1, args.end()), out, err);
        // Names gather while the search fails, so the list is complete when the loop ends without
        // a match.
        names += (names.empty() ? "" : ", ") + std::string(command->name);
    }
    return fail(err, "unknown command \"" + args[0] + "\"; the commands are " + names);
}
