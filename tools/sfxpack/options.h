// Command-line options of the sfxpack commands: one table per command gives
// each option's names, its value and its help, and the words are parsed
// against that table.
#pragma once
#include <map>
#include <string>
#include <vector>

struct OptionSpec {
    const char* name;   // "--output"
    const char* alias;  // "-o", or nullptr
    const char* value;  // what the value is, "FILE", or nullptr for a flag
    const char* help;   // what the option does, one paragraph for --help and the man page
};

// Every command has it; the commands' tables leave it out.
extern const OptionSpec HELP_OPTION;

struct ParsedOptions {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;  // by long name; flags map to ""

    bool has(const std::string& name) const { return values.count(name) != 0; }
    std::string get(const std::string& name) const;
};

// Parses `args` against `specs`. Accepts "--name value", "--name=value", the
// alias form "-o value" and flag aliases together ("-qf", "-qo value"). Refuses
// unknown options, a missing value, a value given to a flag, a value joined to
// an alias ("-oFILE", "-force": a long option with one dash) and an option
// given twice. "--" ends the options; "-" and "" are arguments.
bool parse_options(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs,
                   ParsedOptions& out, std::string& error);

// "-o, --output FILE", "--json": the option as --help lists it.
std::string option_label(const OptionSpec& spec);
