// Command-line options of the sfxpack commands.
#pragma once
#include <map>
#include <string>
#include <vector>

struct OptionSpec {
    const char* name;   // "--output"
    const char* alias;  // "-o", or nullptr
    bool takes_value;
};

struct ParsedOptions {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;  // by long name; flags map to ""

    bool has(const std::string& name) const { return values.count(name) != 0; }
    std::string get(const std::string& name) const;
};

// Parses `args` against `specs` (through cxxopts). Accepts "--name value",
// "--name=value", the alias form "-o value" and flag aliases together
// ("-qf", "-qo value"). Refuses unknown options, a missing value, a value
// given to a flag, a value joined to an alias ("-oFILE", "-force": a long
// option with one dash) and an option given twice. "--" ends the options.
bool parse_options(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs,
                   ParsedOptions& out, std::string& error);
