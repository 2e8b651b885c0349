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
    } catch (const cxxopts::exceptions::no_such_option& e) {
        error = "unknown option " + option_word(specs, quoted_name(e.what()));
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
