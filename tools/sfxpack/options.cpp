// The words are parsed by cxxopts; what it throws is said again here in our
// own one-line messages, naming the option as the user can write it.
#include "options.h"

#include <cxxopts.hpp>

std::string ParsedOptions::get(const std::string& name) const {
    auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
}

namespace {

// What cxxopts stores for a flag given without "=VALUE". No word of a command
// line can hold a NUL, so a flag with any other value was given one.
const std::string FLAG_GIVEN(1, '\0');

// The option as written in messages: its long name, "--output", for any name
// of it cxxopts reports ("o" or "output"); an unknown name with the dashes it
// needs ("-x", "--bogus").
std::string option_word(const std::vector<OptionSpec>& specs, const std::string& name) {
    for (const OptionSpec& spec : specs)
        if (name == spec.name + 2 || (spec.alias && name == spec.alias + 1)) return spec.name;
    return (name.size() == 1 ? "-" : "--") + name;
}

// The name between cxxopts's quotes in one of its messages.
std::string quoted_name(const std::string& message) {
    size_t start = message.find(cxxopts::LQUOTE);
    size_t end = message.rfind(cxxopts::RQUOTE);
    if (start == std::string::npos || end == std::string::npos || end < start + cxxopts::LQUOTE.size())
        return message;
    start += cxxopts::LQUOTE.size();
    return message.substr(start, end - start);
}

bool is_cluster(const std::string& word) {
    return word.size() > 2 && word[0] == '-' && word[1] != '-';
}

// A word of flag aliases with an unknown letter in it ("-qz"), named whole.
std::string cluster_with(const std::vector<std::string>& args, char letter) {
    for (const std::string& word : args) {
        if (word == "--") break;
        if (is_cluster(word) && word.find(letter, 1) != std::string::npos) return word;
    }
    return "";
}

// cxxopts reads "-force" as -f and -o with the value "rce", and "-output" as
// -o with "utput", as getopt does. Here an alias takes its value from the
// next word only (a long option also from "--output=VALUE"): a value joined
// to the alias's word is refused, with the word.
std::string misplaced_value(const std::vector<std::string>& args, const OptionSpec& spec,
                            const std::string& value) {
    const std::string alias = spec.alias, name = spec.name;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& w = args[i];
        if (w == name + "=" + value) return "";
        bool takes_next = w == alias || w == name || (is_cluster(w) && w.back() == alias[1]);
        if (takes_next && i + 1 < args.size() && args[i + 1] == value) return "";
    }
    for (const std::string& w : args)
        if (is_cluster(w) && w.size() >= value.size() + 2 &&
            w.compare(w.size() - value.size() - 1, std::string::npos, alias.substr(1) + value) == 0)
            return w + ": " + alias + " takes its value as the next word; long options start with --";
    return "";
}

}  // namespace

bool parse_options(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs,
                   ParsedOptions& out, std::string& error) {
    cxxopts::Options parser("sfxpack");
    auto add = parser.add_options();
    for (const OptionSpec& spec : specs) {
        std::string names = spec.alias ? std::string(spec.alias + 1) + "," + (spec.name + 2) : spec.name + 2;
        if (spec.takes_value)
            add(names, "", cxxopts::value<std::string>());
        else
            add(names, "", cxxopts::value<std::string>()->implicit_value(FLAG_GIVEN));
    }
    std::vector<const char*> argv = {"sfxpack"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    try {
        cxxopts::ParseResult result = parser.parse(static_cast<int>(argv.size()), argv.data());
        for (const cxxopts::KeyValue& given : result.arguments()) {
            std::string word = option_word(specs, given.key());
            if (out.has(word)) {
                error = "option " + word + " is given twice";
                return false;
            }
            bool flag = false;
            for (const OptionSpec& spec : specs)
                if (word == spec.name) flag = !spec.takes_value;
            if (flag && given.value() != FLAG_GIVEN) {
                error = "option " + word + " takes no value";
                return false;
            }
            out.values[word] = flag ? "" : given.value();
        }
        out.positional = result.unmatched();
        for (const OptionSpec& spec : specs) {
            if (!spec.alias || !spec.takes_value || !out.has(spec.name)) continue;
            error = misplaced_value(args, spec, out.get(spec.name));
            if (!error.empty()) return false;
        }
    } catch (const cxxopts::exceptions::no_such_option& e) {
        std::string name = quoted_name(e.what());
        error = "unknown option " + option_word(specs, name);
        std::string cluster = name.size() == 1 ? cluster_with(args, name[0]) : "";
        if (!cluster.empty()) error += " in " + cluster;
        return false;
    } catch (const cxxopts::exceptions::invalid_option_syntax& e) {
        error = "unknown option " + quoted_name(e.what());  // "--x", "-%": the word as given
        return false;
    } catch (const cxxopts::exceptions::missing_argument& e) {
        error = "option " + option_word(specs, quoted_name(e.what())) + " needs a value";
        return false;
    } catch (const cxxopts::exceptions::option_requires_argument& e) {
        error = "option " + option_word(specs, quoted_name(e.what())) + " needs a value";
        return false;
    } catch (const cxxopts::exceptions::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}
