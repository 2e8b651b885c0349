// Writes sfxpack.1 to standard output: the man page made of the texts that
// `sfxpack --help` and `sfxpack COMMAND --help` print, so the two never
// disagree. Each help text is kept as it is laid out, in a no-fill block.
#include <iostream>
#include <string>

#include "commands.h"

namespace {

// One line of help text as roff: backslashes and hyphens escaped, and a
// line that starts with a dot or a quote kept from being read as a request.
std::string roff_line(const std::string& line) {
    std::string out;
    if (!line.empty() && (line[0] == '.' || line[0] == '\'')) out += "\\&";
    for (char c : line) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

void verbatim(const std::string& text) {
    std::cout << ".nf\n";
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        std::cout << (line.empty() ? ".sp" : roff_line(line)) << "\n";
        start = end + 1;
    }
    std::cout << ".fi\n";
}

}  // namespace

int main() {
    std::cout << ".TH SFXPACK 1 \"\" \"" << roff_line(sfxpack_version_text().substr(0, sfxpack_version_text().find('\n')))
              << "\" \"User Commands\"\n";
    std::cout << ".SH NAME\nsfxpack \\- build, inspect, check and preview DOS installation packages\n";
    std::cout << ".SH SYNOPSIS\n";
    verbatim(sfxpack_usage());
    std::cout << ".SH COMMANDS\n";
    for (const Command& command : sfxpack_commands()) {
        std::cout << ".SS " << command.name << "\n";
        verbatim(command.usage);
    }
    std::cout << ".SH VERSION\n";
    verbatim(sfxpack_version_text());
    return 0;
}
