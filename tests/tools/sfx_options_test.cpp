// The commands' option words, parsed against their tables: what is accepted,
// and each refusal as one line naming the option as it can be written.
#include <sstream>

#include "tools/sfxpack/help_text.h"
#include "tools/sfxpack/options.h"
#include "tests/tools/sfx_fixture.h"

using namespace sfxtest;

namespace {

// A null second field means that the option has no short letter, and a null third field that it
// takes no value. The table covers the four combinations: value or flag, with and without a
// letter.
const std::vector<OptionSpec> SPECS = {
    {"--output", "-o", "FILE", ""}, {"--setup", nullptr, "NAME", ""}, {"--force", "-f", nullptr, ""},
    {"--quiet", "-q", nullptr, ""},  {"--json", nullptr, nullptr, ""},
};

}  // namespace

TEST(SfxOptions, AcceptedForms) {
    struct Row {
        Args args;
        // Keyed by the long name, whichever form was typed, so -o and --output land in the same
        // slot. A flag is stored with an empty value: being in the map is what marks it as given.
        std::map<std::string, std::string> values;
        std::vector<std::string> positional;
    } rows[] = {
        {{"A", "--output", "X.EXE", "B"}, {{"--output", "X.EXE"}}, {"A", "B"}},
        {{"--output=X.EXE", "-f"}, {{"--output", "X.EXE"}, {"--force", ""}}, {}},
        {{"-o", "X.EXE", "-q"}, {{"--output", "X.EXE"}, {"--quiet", ""}}, {}},
        {{"-qf", "P"}, {{"--quiet", ""}, {"--force", ""}}, {"P"}},
        {{"-qo", "X.EXE"}, {{"--quiet", ""}, {"--output", "X.EXE"}}, {}},
        {{"--setup="}, {{"--setup", ""}}, {}},
        {{"--output", ""}, {{"--output", ""}}, {}},
        // A value is the next word, whatever it looks like.
        {{"--setup", "--force"}, {{"--setup", "--force"}}, {}},
        {{"--setup", "a=b"}, {{"--setup", "a=b"}}, {}},
        // "--" ends the options; "-" and "" are arguments.
        {{"-q", "--", "-f", "--json", "--"}, {{"--quiet", ""}}, {"-f", "--json", "--"}},
        {{"-", ""}, {}, {"-", ""}},
    };
    for (const Row& row : rows) {
        std::string words;
        // The brackets make an empty word visible in a failure message.
        for (const std::string& a : row.args) words += "[" + a + "] ";
        SCOPED_TRACE(words);
        // A new result for each row, so that options of one row are not carried into the next.
        ParsedOptions parsed;
        std::string error;
        ASSERT_TRUE(parse_options(row.args, SPECS, parsed, error)) << error;
        EXPECT_EQ(parsed.values, row.values);
        EXPECT_EQ(parsed.positional, row.positional);
    }
}

TEST(SfxOptions, Refusals) {
    struct Row {
        Args args;
        // The whole message, compared for equality. An option that needs a value or is given twice
        // is named by its long form even when the letter was typed, while an unknown letter is
        // shown with the group it stood in.
        const char* error;
    } rows[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--bogus=3"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"-qx"}, "unknown option -x in -qx"},
        {{"-json"}, "unknown option -j in -json"},
        {{"--x"}, "unknown option --x"},
        {{"-%"}, "unknown option -%"},
        {{"--output"}, "option --output needs a value"},
        {{"-q", "-o"}, "option --output needs a value"},
        {{"--json", "--json"}, "option --json is given twice"},
        {{"-o", "A", "--output=B"}, "option --output is given twice"},
        {{"-q", "--quiet"}, "option --quiet is given twice"},
        {{"-qq"}, "option --quiet is given twice"},
        {{"--force=yes"}, "option --force takes no value"},
        {{"--force=false"}, "option --force takes no value"},
        {{"--json="}, "option --json takes no value"},
        // getopt would read -f, then -o with the value "rce"; -o with "utput".
        {{"-force"}, "-force: -o takes its value as the next word; long options start with --"},
        {{"-output", "X.EXE"}, "-output: -o takes its value as the next word; long options start with --"},
        {{"-oX.EXE"}, "-oX.EXE: -o takes its value as the next word; long options start with --"},
        {{"-qoX.EXE"}, "-qoX.EXE: -o takes its value as the next word; long options start with --"},
    };
    for (const Row& row : rows) {
        std::string words;
        for (const std::string& a : row.args) words += "[" + a + "] ";
        SCOPED_TRACE(words);
        ParsedOptions parsed;
        std::string error;
        EXPECT_FALSE(parse_options(row.args, SPECS, parsed, error));
        EXPECT_EQ(error, row.error);
    }
}

// Every command says a refusal in one line and points at its help.
TEST(SfxOptions, CommandsRefuseInOneLine) {
    // P.EXE is not created by this test, so the refusals must come from the option words before
    // the file is opened. Each command has its own table: extract refuses -force because it knows
    // no -o, while the table above knows -o and gives another message.
    struct Row {
        Args args;
        const char* line;
    } rows[] = {
        {{"verify", "--json=1", "P.EXE"}, "sfxpack: option --json takes no value"},
        {{"info", "-j", "P.EXE"}, "sfxpack: unknown option -j"},
        {{"split", "-fz", "P.EXE", "OUT"}, "sfxpack: unknown option -z in -fz"},
        {{"extract", "-force", "P.EXE", "OUT"}, "sfxpack: unknown option -o in -force"},
        {{"test", "-q", "--quiet", "P.EXE"}, "sfxpack: option --quiet is given twice"},
        {{"preview", "P.EXE", "--country"}, "sfxpack: option --country needs a value"},
        {{"create", "-o"}, "sfxpack: option --output needs a value"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        RunResult r = run(row.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        // The refusal comes first and the pointer to the help second, with the command's own name
        // in it. Comparing the whole of stderr shows that nothing else is printed.
        EXPECT_EQ(r.err, std::string(row.line) + "\n(sfxpack " + row.args[0] + " --help shows the usage)\n");
    }
}

// Every help text fits an 80-column terminal, however long a summary, an
// option's help or a form grows.
TEST(SfxOptions, HelpTextsFitEightyColumns) {
    std::vector<std::string> texts = {sfxpack_usage()};
    // The commands come from the program's own list, so a new command is checked without touching
    // this test.
    for (const Command* command : sfxpack_commands()) texts.push_back(command_usage(*command));
    for (const std::string& text : texts) {
        std::istringstream lines(text);
        // The newline is not counted, so a line of exactly 80 characters passes. The length is in
        // bytes.
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    }
    // What --help prints is that text.
    EXPECT_EQ(run({"info", "--help"}).out, command_usage(info_command()));
    EXPECT_EQ(run({"--help"}).out, sfxpack_usage());
}
