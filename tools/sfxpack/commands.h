// The sfxpack commands, one table: each command's words, help texts and exit
// codes, what it reads before it runs, and the function that does its work.
// --help and the man page are made from the same table. A command writes its
// report to `out` and errors and notices to `err`, and returns its exit
// status.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "tools/sfxpack/analysis.h"
#include "tools/sfxpack/archive_source.h"
#include "tools/sfxpack/bytes.h"
#include "tools/sfxpack/options.h"

using Args = std::vector<std::string>;

// What the common first step of a command makes ready from the first word
// that is not an option.
enum class Input {
    none,         // nothing: the command reads its own arguments
    any_file,     // a file, analysed as a package whatever it holds (verify)
    package,      // a file with a package header behind the stub (info, split)
    installable,  // a package the stub accepts (preview)
    archive,      // the extractor's archive in a package, a payload or a ZIP file
};

// What a command is given: the options and, as its Input says, the file read
// and analysed.
struct CommandInput {
    ParsedOptions options;
    std::string path;    // the file named on the command line
    std::string folder;  // the folder named after it, for commands that take one
    Bytes file;          // the whole file
    PackageAnalysis analysis;  // package inputs
    ArchiveSource archive;     // archive inputs
};

struct ExitCode {
    int code;
    const char* meaning;
};

struct Command {
    const char* name;
    const char* summary;                 // one line for the command list
    std::vector<const char*> synopsis;   // the words after "sfxpack NAME", one form a line
    const char* description;             // paragraphs, separated by an empty line
    std::vector<OptionSpec> options;     // -h, --help is added to every command
    const char* notes;                   // paragraphs after the options, or nullptr
    std::vector<ExitCode> exit_codes;
    Input input;
    bool takes_folder;  // a folder follows the file
    int (*run)(const CommandInput& input, std::ostream& out, std::ostream& err);
};

const Command& create_command();
const Command& info_command();
const Command& split_command();
const Command& verify_command();
const Command& list_command();
const Command& test_command();
const Command& extract_command();
const Command& preview_command();

// Every command, in the order the help lists them.
const std::vector<const Command*>& sfxpack_commands();

// The options a command parses: its own and -h, --help.
std::vector<OptionSpec> command_options(const Command& command);

// Runs one command: parses `args` against its options, answers --help, reads
// what its Input says and calls its function.
int run_command(const Command& command, const Args& args, std::ostream& out, std::ostream& err);

// The whole tool: `args` are the arguments after the program name.
int run_sfxpack(const Args& args, std::ostream& out, std::ostream& err);

// `sfxpack --version`: the version and the built-in programs' sizes and CRC-32s.
std::string sfxpack_version_text();

// Prints "sfxpack: MESSAGE" (and a hint to --help when `command` is given) and returns 1.
int fail(std::ostream& err, const std::string& message, const char* command = nullptr);
