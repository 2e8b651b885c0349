// The sfxpack commands. Each takes the arguments after its name, writes its
// report to `out` and errors and notices to `err`, and returns the exit
// status: 0 on success, 1 on bad input or (verify, test) a bad package.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "options.h"

using Args = std::vector<std::string>;

int cmd_create(const Args& args, std::ostream& out, std::ostream& err);
int cmd_info(const Args& args, std::ostream& out, std::ostream& err);
int cmd_split(const Args& args, std::ostream& out, std::ostream& err);
int cmd_verify(const Args& args, std::ostream& out, std::ostream& err);
int cmd_preview(const Args& args, std::ostream& out, std::ostream& err);
int cmd_list(const Args& args, std::ostream& out, std::ostream& err);
int cmd_test(const Args& args, std::ostream& out, std::ostream& err);
int cmd_extract(const Args& args, std::ostream& out, std::ostream& err);

// Each command's --help text; the man page is written from the same texts.
extern const char* const CREATE_USAGE;
extern const char* const INFO_USAGE;
extern const char* const SPLIT_USAGE;
extern const char* const VERIFY_USAGE;
extern const char* const PREVIEW_USAGE;
extern const char* const LIST_USAGE;
extern const char* const TEST_USAGE;
extern const char* const EXTRACT_USAGE;

struct Command {
    const char* name;
    const char* summary;  // one line for the command list
    const char* usage;
    int (*run)(const Args&, std::ostream&, std::ostream&);
};

// Every command, in the order the help lists them.
const std::vector<Command>& sfxpack_commands();

// `sfxpack --help`: what the tool does, its commands and its own options.
std::string sfxpack_usage();

// `sfxpack --version`: the version and the built-in programs' sizes and CRC-32s.
std::string sfxpack_version_text();

// The whole tool: `args` are the arguments after the program name.
int run_sfxpack(const Args& args, std::ostream& out, std::ostream& err);

// Prints "sfxpack: MESSAGE" (and a hint to --help when `command` is given) and returns 1.
int fail(std::ostream& err, const std::string& message, const char* command = nullptr);

// The common start of a command: parses `args` against `specs`. Returns -1
// when the command goes on with `options`; otherwise the exit status to
// return at once: 0 after printing `usage` for --help, 1 after a bad option.
int parse_command(const char* command, const Args& args, const std::vector<OptionSpec>& specs,
                  const char* usage, ParsedOptions& options, std::ostream& out, std::ostream& err);
