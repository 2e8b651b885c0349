#include "options.h"

std::string ParsedOptions::get(const std::string& name) const {
    auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
}

namespace {

const OptionSpec* find_spec(const std::vector<OptionSpec>& specs, const std::string& word) {
    for (const OptionSpec& spec : specs)
        if (word == spec.name || (spec.alias && word == spec.alias)) return &spec;
    return nullptr;
}

}  // namespace

bool parse_options(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs,
                   ParsedOptions& out, std::string& error) {
    bool options_ended = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options_ended || arg.size() < 2 || arg[0] != '-') {
            out.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        std::string word = arg;
        std::string inline_value;
        bool has_inline_value = false;
        size_t equals = arg.find('=');
        if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            word = arg.substr(0, equals);
            inline_value = arg.substr(equals + 1);
            has_inline_value = true;
        }
        const OptionSpec* spec = find_spec(specs, word);
        if (!spec) {
            error = "unknown option " + word;
            return false;
        }
        if (out.has(spec->name)) {
            error = "option " + std::string(spec->name) + " is given twice";
            return false;
        }
        if (!spec->takes_value) {
            if (has_inline_value) {
                error = "option " + std::string(spec->name) + " takes no value";
                return false;
            }
            out.values[spec->name] = "";
            continue;
        }
        if (has_inline_value) {
            out.values[spec->name] = inline_value;
        } else if (i + 1 < args.size()) {
            out.values[spec->name] = args[++i];
        } else {
            error = "option " + std::string(spec->name) + " needs a value";
            return false;
        }
    }
    return true;
}
