// Writes sfxpack.1 to standard output, made from the command table that
// --help is made from: the commands' forms, descriptions, options and exit
// codes, the examples and the environment, so the two never disagree.
#include <iostream>
#include <string>

#include "tools/sfxpack/commands.h"
#include "tools/sfxpack/help_text.h"
#include "tools/sfxpack/psf_font.h"

namespace {

// Text as roff: backslashes and hyphens escaped, and a line that starts with
// a dot or a quote kept from being read as a request.
std::string roff(const std::string& text) {
    std::string out;
    bool line_start = true;
    for (char c : text) {
        if (line_start && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        line_start = c == '\n';
    }
    return out;
}

// Paragraphs: an empty line starts a new one, a line break is kept.
void paragraphs(const std::string& text) {
    const std::vector<std::string> lines = split_lines(text);
    for (size_t i = 0; i < lines.size(); i++) {
        if (lines[i].empty())
            std::cout << ".PP\n";
        else
            std::cout << roff(lines[i]) << "\n" << (i + 1 < lines.size() && !lines[i + 1].empty() ? ".br\n" : "");
    }
}

// "-o, --output FILE" with the names in bold and the value in italics.
std::string option_label_roff(const OptionSpec& spec) {
    std::string label = spec.alias ? "\\fB" + roff(spec.alias) + "\\fR, " : "";
    label += "\\fB" + roff(spec.name) + "\\fR";
    if (spec.value) label += " \\fI" + roff(spec.value) + "\\fR";
    return label;
}

void synopsis() {
    std::cout << ".SH SYNOPSIS\n";
    for (const Command* command : sfxpack_commands())
        for (const char* form : command->synopsis)
            std::cout << ".SY \"sfxpack " << command->name << "\"\n" << roff(form) << "\n.YS\n";
    std::cout << ".SY sfxpack\n\\fB\\-\\-version\\fR | \\fB\\-\\-help\\fR\n.YS\n";
}

void commands() {
    std::cout << ".SH COMMANDS\n";
    for (const Command* command : sfxpack_commands()) {
        std::cout << ".SS " << command->name << "\n";
        paragraphs(command->description);
        if (command->notes) {
            std::cout << ".PP\n";
            paragraphs(command->notes);
        }
        std::cout << ".PP\nIts options are under\n.BR OPTIONS ,\nits exit codes under\n.BR \"EXIT STATUS\" .\n";
    }
}

void options() {
    std::cout << ".SH OPTIONS\n"
                 ".TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\nwith a command: that command's forms, options and exit "
                 "codes; alone: the commands and the examples\n"
                 ".TP\n\\fB\\-V\\fR, \\fB\\-\\-version\\fR\nthe version, and the size and CRC\\-32 of the built-in "
                 "stub and extractor (that of every language, then those of one language each, for packages that "
                 "force it)\n";
    for (const Command* command : sfxpack_commands()) {
        std::cout << ".SS " << command->name << "\n";
        for (const OptionSpec& spec : command->options)
            std::cout << ".TP\n" << option_label_roff(spec) << "\n" << roff(spec.help) << "\n";
    }
}

void exit_status() {
    std::cout << ".SH \"EXIT STATUS\"\n";
    for (const Command* command : sfxpack_commands()) {
        std::cout << ".SS " << command->name << "\n";
        for (const ExitCode& code : command->exit_codes)
            std::cout << ".TP\n.B " << code.code << "\n" << roff(code.meaning) << "\n";
    }
    std::cout << ".PP\n\\fBsfxpack\\fR without a command, or with an unknown one, exits with 1.\n";
}

void examples() {
    std::cout << ".SH EXAMPLES\n";
    for (const Example& example : sfxpack_examples())
        std::cout << ".PP\n" << roff(example.what) << "\n.PP\n.EX\n" << roff(example.command) << "\n.EE\n";
}

}  // namespace

int main() {
    std::string version = sfxpack_version_text();
    std::cout << ".TH SFXPACK 1 \"\" \"" << roff(version.substr(0, version.find('\n'))) << "\" \"User Commands\"\n"
              << ".\\\" Made by make_man from sfxpack's command table: edit that, not this file.\n"
              << ".nr HY 0\n.nh\n.ad l\n";
    std::cout << ".SH NAME\nsfxpack \\- build, inspect, check and preview DOS installation packages\n";
    synopsis();
    std::cout << ".SH DESCRIPTION\n";
    paragraphs(SFXPACK_DESCRIPTION);
    std::cout << ".PP\nThe built-in programs of this sfxpack:\n.RS\n.nf\n"
              << roff(version.substr(version.find('\n') + 1)) << ".fi\n.RE\n";
    commands();
    options();
    exit_status();
    examples();
    std::cout << ".SH ENVIRONMENT\n.TP\n.B SOURCE_DATE_EPOCH\n" << roff(SOURCE_DATE_EPOCH_TEXT) << "\n";
    std::cout << ".SH FILES\n.TP\n.I " << roff(DEFAULT_FONT_TEXT)
              << "\nthe 8x16 console font that preview \\-\\-png draws with (Debian package console\\-data)\n";
    std::cout << ".SH \"SEE ALSO\"\n.BR unzip (1),\n.BR dosbox (1)\n";
    return 0;
}
