#include "tools/sfxpack/help_text.h"

// The widest line of help.
constexpr size_t TEXT_WIDTH = 79;
// Options whose label is wider than this have their help on the next line.
constexpr size_t WIDEST_LABEL = 22;

extern const char* const SFXPACK_DESCRIPTION =
    "Builds, reads back and checks DOS installation packages: one .EXE made of the installer stub, "
    "a 34-byte package header and a payload program. The stub and the sample extractor are built "
    "into sfxpack.\n"
    "\n"
    "Notes and warnings go to standard error, one line each; -q (where a command has it) leaves "
    "them out.";

extern const char* const SOURCE_DATE_EPOCH_TEXT =
    "A number of seconds since 1970-01-01 00:00 UTC. create --from-dir writes no entry dated later than "
    "this moment (a later file gets it, written in UTC, so that every machine writes the same "
    "package); --date overrides it.";

const std::vector<Example>& sfxpack_examples() {
    static const std::vector<Example> examples = {
        {"Pack the folder PRODUCT with the built-in extractor; INSTALL.BAT, in PRODUCT, runs when the "
         "files are in place:",
         "sfxpack create -o SETUP.EXE --from-dir PRODUCT --setup INSTALL.BAT"},
        {"The same, byte for byte the same on every machine: no file dated after 2023-11-14 22:13:20 UTC "
         "(SOURCE_DATE_EPOCH=$(git log -1 --format=%ct) takes the last commit's time):",
         "SOURCE_DATE_EPOCH=1700000000 \\\n  sfxpack create -f -o SETUP.EXE --from-dir PRODUCT --setup INSTALL.BAT"},
        {"What the package holds and what the stub will do with it:", "sfxpack info SETUP.EXE"},
        {"Check it whole; the exit status says good (0) or bad (1):", "sfxpack verify SETUP.EXE"},
        {"The archive's files, and each one checked as the extractor will check it:",
         "sfxpack list SETUP.EXE\nsfxpack test -q SETUP.EXE"},
        {"Every screen of the installation as PNG files in SHOTS, then as text in German on a "
         "monochrome display:",
         "sfxpack preview SETUP.EXE --png SHOTS\nsfxpack preview SETUP.EXE --language de --mono"},
        {"What an unattended installation into C:\\APP does (SETUP.EXE /S /D:C:\\APP under DOS), screen by "
         "screen, with the installer's exit status at the end:",
         "sfxpack preview SETUP.EXE --args \"/S /D:C:\\APP\""},
        {"The files written below the folder OUT, as DOS would have them:", "sfxpack extract SETUP.EXE OUT"},
    };
    return examples;
}

namespace {

std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < line.size()) {
        size_t start = line.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        size_t end = line.find(' ', start);
        if (end == std::string::npos) end = line.size();
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// A line's own indent is kept, on every line it is filled to.
void fill_line(const std::string& line, size_t width, std::string margin, std::vector<std::string>& out) {
    margin += std::string(line.find_first_not_of(' '), ' ');
    std::string current;
    for (const std::string& word : words_of(line)) {
        if (!current.empty() && margin.size() + current.size() + 1 + word.size() > width) {
            out.push_back(margin + current);
            current.clear();
        }
        current += (current.empty() ? "" : " ") + word;
    }
    out.push_back(margin + current);
}

void add_lines(std::string& text, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) text += line + "\n";
}

std::string options_text(const std::vector<OptionSpec>& options) {
    size_t column = 0;
    for (const OptionSpec& spec : options) {
        size_t width = option_label(spec).size();
        if (width <= WIDEST_LABEL && width > column) column = width;
    }
    column += 2 + 2;  // the indent before the label and the gap after it
    std::string text;
    for (const OptionSpec& spec : options) {
        std::string label = "  " + option_label(spec);
        std::vector<std::string> help = fill_text(spec.help, TEXT_WIDTH, column);
        if (label.size() + 2 <= column)
            help[0] = label + help[0].substr(label.size());
        else
            text += label + "\n";
        add_lines(text, help);
    }
    return text;
}

}  // namespace

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> fill_text(const std::string& text, size_t width, size_t indent) {
    std::vector<std::string> lines;
    const std::string margin(indent, ' ');
    for (const std::string& line : split_lines(text)) {
        if (line.empty())
            lines.push_back("");
        else
            fill_line(line, width, margin, lines);
    }
    return lines;
}

std::string sfxpack_usage() {
    std::string text =
        "usage: sfxpack COMMAND ...\n"
        "       sfxpack --version\n"
        "\n";
    add_lines(text, fill_text(SFXPACK_DESCRIPTION, TEXT_WIDTH, 0));
    text += "\ncommands:\n";
    for (const Command* command : sfxpack_commands()) {
        std::vector<std::string> lines = fill_text(command->summary, TEXT_WIDTH, 12);
        lines[0] = "  " + std::string(command->name) + lines[0].substr(2 + std::string(command->name).size());
        add_lines(text, lines);
    }
    text += "\nsfxpack COMMAND --help shows the options of a command.\n\nexamples:\n";
    for (const Example& example : sfxpack_examples()) {
        if (&example != &sfxpack_examples().front()) text += "\n";
        add_lines(text, fill_text(example.what, TEXT_WIDTH, 2));
        add_lines(text, fill_text(example.command, TEXT_WIDTH, 4));
    }
    return text;
}

std::string command_usage(const Command& command) {
    std::string text;
    for (const char* form : command.synopsis) {
        std::string start = std::string(text.empty() ? "usage: " : "       ") + "sfxpack " + command.name + " ";
        std::vector<std::string> lines = fill_text(form, TEXT_WIDTH, start.size());
        lines[0] = start + lines[0].substr(start.size());
        add_lines(text, lines);
    }
    text += "\n";
    add_lines(text, fill_text(command.description, TEXT_WIDTH, 0));
    text += "\noptions:\n" + options_text(command_options(command));
    if (command.notes) {
        text += "\n";
        add_lines(text, fill_text(command.notes, TEXT_WIDTH, 0));
    }
    text += "\nexit status:\n";
    for (const ExitCode& code : command.exit_codes) {
        std::vector<std::string> lines = fill_text(code.meaning, TEXT_WIDTH, 5);
        lines[0] = "  " + std::to_string(code.code) + "  " + lines[0].substr(5);
        add_lines(text, lines);
    }
    return text;
}
