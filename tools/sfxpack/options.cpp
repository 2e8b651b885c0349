#include "tools/sfxpack/options.h"

extern const OptionSpec HELP_OPTION = {"--help", "-h", nullptr, "this text"};

std::string ParsedOptions::get(const std::string& name) const {
    auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
}

std::string option_label(const OptionSpec& spec) {
    std::string label = spec.alias ? std::string(spec.alias) + ", " + spec.name : spec.name;
    return spec.value ? label + " " + spec.value : label;
}

namespace {

const OptionSpec* long_option(const std::vector<OptionSpec>& specs, const std::string& name) {
    for (const OptionSpec& spec : specs)
        if (name == spec.name) return &spec;
    return nullptr;
}

const OptionSpec* alias_option(const std::vector<OptionSpec>& specs, char letter) {
    for (const OptionSpec& spec : specs)
        if (spec.alias && spec.alias[1] == letter) return &spec;
    return nullptr;
}

// The words being parsed, and what they gave so far.
struct Parse {
    const std::vector<std::string>& args;
    size_t next;  // the word after the one being read
    ParsedOptions& out;
    std::string& error;

    bool give(const OptionSpec& spec, const std::string& value) {
        if (out.has(spec.name)) {
            error = std::string("option ") + spec.name + " is given twice";
            return false;
        }
        out.values[spec.name] = value;
        return true;
    }

    // An option's value is the next word, whatever it looks like.
    bool give_next_word(const OptionSpec& spec) {
        if (next == args.size()) {
            error = std::string("option ") + spec.name + " needs a value";
            return false;
        }
        return give(spec, args[next++]);
    }

    // "--name" or "--name=VALUE".
    bool long_word(const std::string& word, const std::vector<OptionSpec>& specs) {
        size_t equals = word.find('=');
        std::string name = word.substr(0, equals);
        const OptionSpec* spec = long_option(specs, name);
        if (!spec) {
            error = "unknown option " + name;
            return false;
        }
        if (equals == std::string::npos) return spec->value ? give_next_word(*spec) : give(*spec, "");
        if (!spec->value) {
            error = "option " + name + " takes no value";
            return false;
        }
        return give(*spec, word.substr(equals + 1));
    }

    // "-q", "-qf", "-qo VALUE": aliases, the last of them may take the next word.
    bool alias_word(const std::string& word, const std::vector<OptionSpec>& specs) {
        for (size_t at = 1; at < word.size(); ++at) {
            const OptionSpec* spec = alias_option(specs, word[at]);
            if (!spec) {
                error = std::string("unknown option -") + word[at] + (word.size() > 2 ? " in " + word : "");
                return false;
            }
            if (!spec->value) {
                if (!give(*spec, "")) return false;
                continue;
            }
            if (at + 1 < word.size()) {
                error = word + ": " + spec->alias + " takes its value as the next word; long options start with --";
                return false;
            }
            return give_next_word(*spec);
        }
        return true;
    }
};

}  // namespace

bool parse_options(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs,
                   ParsedOptions& out, std::string& error) {
    Parse parse{args, 0, out, error};
    while (parse.next < args.size()) {
        const std::string& word = args[parse.next++];
        if (word == "--") {
            out.positional.insert(out.positional.end(), args.begin() + static_cast<std::ptrdiff_t>(parse.next),
                                  args.end());
            return true;
        }
        bool ok = true;
        if (word.size() < 2 || word[0] != '-')
            out.positional.push_back(word);
        else if (word[1] == '-')
            ok = parse.long_word(word, specs);
        else
            ok = parse.alias_word(word, specs);
        if (!ok) return false;
    }
    return true;
}
