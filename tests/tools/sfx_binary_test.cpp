// The sfxpack binary as it is installed: the DOS programs it carries, its
// version, its man page, and `make install`.
#include <cstdio>
#include <sys/wait.h>

#include "tools/sfxpack/crc32.h"
#include "tools/sfxpack/embedded.h"
#include "tools/sfxpack/help_text.h"
#include "tests/tools/sfx_fixture.h"

using namespace sfxtest;

namespace {

// Runs a shell command; its standard output, and the exit status in `status`.
std::string shell(const std::string& command, int& status) {
    std::string out;
    // If popen fails, the function returns before it writes status, which keeps the value the
    // caller gave it.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    // Reads to end of file before pclose, so the command can't stall on a full pipe. Appending by
    // count keeps a short last block exact and any zero bytes in the output.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    int raw = pclose(pipe);
    // pclose gives a wait status, not an exit code: WEXITSTATUS takes the code out of it. A
    // command ended by a signal has no code and becomes -1, which equals no real exit status.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// Pads to eight upper-case digits, so a CRC with leading zeros still matches: 0x1A2B becomes
// 00001A2B.
std::string hex8(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

}  // namespace

namespace {

// The extractor of each header language as the DOS build made it, and how
// --version names it.
struct BuiltInExtractor {
    uint16_t language;
    const char* file;
    const char* name;
};
const BuiltInExtractor BUILT_IN_EXTRACTORS[] = {
    {LANGUAGE_AUTO, "EXTRACT.EXE", "built-in extractor"},
    {0, "EXTRACT-none.EXE", "built-in extractor (none)"},
    {1, "EXTRACT-en.EXE", "built-in extractor (en)"},
    {2, "EXTRACT-fr.EXE", "built-in extractor (fr)"},
    {3, "EXTRACT-de.EXE", "built-in extractor (de)"},
    {4, "EXTRACT-it.EXE", "built-in extractor (it)"},
    {5, "EXTRACT-es.EXE", "built-in extractor (es)"},
};

Bytes built_in_file(const BuiltInExtractor& e) {
    return read_bytes(std::string(SFXPACK_DOS_DIR "/payloads/") + e.file);
}

std::string version_line(const std::string& name, const Bytes& program) {
    return name + ": " + std::to_string(program.size()) + " bytes, CRC-32 " +
           hex8(crc32_of(program.data(), program.size())) + "h\n";
}

}  // namespace

TEST(SfxBinary, CarriesTheDosBuildsStubAndExtractors) {
    Bytes stub = read_bytes(SFXPACK_DOS_DIR "/STUB.EXE");
    ASSERT_GT(stub.size(), 1000u);
    EXPECT_EQ(embedded_stub(), stub);
    RunResult r = run({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, 8), "sfxpack ");
    EXPECT_TRUE(contains(r.out, version_line("built-in stub", stub))) << r.out;
    for (const BuiltInExtractor& e : BUILT_IN_EXTRACTORS) {
        SCOPED_TRACE(e.file);
        Bytes extractor = built_in_file(e);
        ASSERT_GT(extractor.size(), 1000u);
        EXPECT_EQ(embedded_extractor(e.language), extractor);
        EXPECT_TRUE(contains(r.out, version_line(e.name, extractor))) << r.out;
    }
    EXPECT_EQ(embedded_extractor(7), embedded_extractor(LANGUAGE_AUTO)) << "any other value: every language";
}

TEST(SfxBinary, PackagesFromTheBuiltInProgramsWithoutTheBuildTree) {
    // Run from a folder with no build tree above it: nothing is looked up.
    TempDir d;
    std::filesystem::create_directory(d / "PRODUCT");
    write_bytes(d / "PRODUCT/README.TXT", Bytes(10, 'x'));
    std::filesystem::copy_file(SFXPACK_BINARY, d / "sfxpack");
    Bytes stub = read_bytes(SFXPACK_DOS_DIR "/STUB.EXE");
    // A package that forces a language carries that language's extractor.
    for (const BuiltInExtractor& e : BUILT_IN_EXTRACTORS) {
        SCOPED_TRACE(e.file);
        const char* word = language_option_name(e.language);
        int status = -1;
        shell("cd " + d.path + " && ./sfxpack create -q -f -o SETUP.EXE --from-dir PRODUCT --language " + word,
              status);
        ASSERT_EQ(status, 0);
        Bytes package = read_bytes(d / "SETUP.EXE");
        Bytes extractor = built_in_file(e);
        ASSERT_GT(package.size(), stub.size() + 34 + extractor.size());
        EXPECT_EQ(Bytes(package.begin(), package.begin() + static_cast<std::ptrdiff_t>(stub.size())), stub);
        auto payload = package.begin() + static_cast<std::ptrdiff_t>(stub.size() + 34);
        EXPECT_EQ(Bytes(payload, payload + static_cast<std::ptrdiff_t>(extractor.size())), extractor);
        shell("cd " + d.path + " && ./sfxpack verify SETUP.EXE", status);
        EXPECT_EQ(status, 0);
    }
}

// Runs of spaces and line breaks made one space: text as man fills it.
std::string one_spaced(const std::string& text) {
    std::string out;
    for (char c : text) {
        bool space = c == ' ' || c == '\n';
        if (space && (out.empty() || out.back() == ' ')) continue;
        out += space ? ' ' : c;
    }
    return out;
}

// The man page as man shows it in 80 columns: its sections, every text of the
// command table, nothing wider than the terminal, and no warning from groff.
TEST(SfxBinary, TheManPageIsMadeOfTheCommandTable) {
    int status = -1;
    std::string page = shell("MANWIDTH=80 man -l " SFXPACK_MAN_PAGE " 2>&1", status);
    ASSERT_EQ(status, 0) << page;
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
        // Columns, not bytes: man writes UTF-8.
        size_t columns = 0;
        for (unsigned char c : line) columns += (c & 0xC0) != 0x80;
        EXPECT_LE(columns, 80u) << line;
    }
    for (const char* section : {"\nNAME\n", "\nSYNOPSIS\n", "\nDESCRIPTION\n", "\nCOMMANDS\n", "\nOPTIONS\n",
                                "\nEXIT STATUS\n", "\nEXAMPLES\n", "\nENVIRONMENT\n", "\nFILES\n"})
        EXPECT_TRUE(contains(page, section)) << section;
    const std::string filled = one_spaced(page);
    auto expect_text = [&](const std::string& text) { EXPECT_TRUE(contains(filled, one_spaced(text))) << text; };
    expect_text("sfxpack - build, inspect, check and preview DOS installation packages");
    expect_text(SFXPACK_DESCRIPTION);
    expect_text(SOURCE_DATE_EPOCH_TEXT);
    for (const Command* command : sfxpack_commands()) {
        SCOPED_TRACE(command->name);
        for (const char* form : command->synopsis) expect_text(std::string("sfxpack ") + command->name + " " + form);
        expect_text(command->description);
        if (command->notes) expect_text(command->notes);
        for (const OptionSpec& spec : command->options) expect_text(option_label(spec) + " " + spec.help);
        for (const ExitCode& code : command->exit_codes) expect_text(std::to_string(code.code) + " " + code.meaning);
    }
    for (const Example& example : sfxpack_examples()) {
        expect_text(example.what);
        expect_text(example.command);
    }
    std::string warnings = shell("groff -man -Tutf8 -ww -z " SFXPACK_MAN_PAGE " 2>&1", status);
    EXPECT_EQ(warnings, "");
}

// The examples of --help and the man page do what they say, run as they are
// written by a shell, with sfxpack on the PATH.
TEST(SfxBinary, TheExamplesRun) {
    TempDir d;
    std::filesystem::create_directories(d / "PRODUCT/DOCS");
    write_bytes(d / "PRODUCT/INSTALL.BAT", text("@echo off\r\necho installed\r\n"));
    write_bytes(d / "PRODUCT/DOCS/README.TXT", compressible(5000));
    std::string bin = std::filesystem::path(SFXPACK_BINARY).parent_path();
    for (const Example& example : sfxpack_examples()) {
        SCOPED_TRACE(example.command);
        int status = -1;
        std::string log = shell("cd " + d.path + " && PATH=" + bin + ":$PATH sh -e -c '" + example.command +
                                    "' 2>&1",
                                status);
        EXPECT_EQ(status, 0) << log;
    }
    EXPECT_TRUE(std::filesystem::exists(d / "OUT/DOCS/README.TXT"));
    EXPECT_TRUE(std::filesystem::exists(d / "SHOTS/01-opening.png"));
    for (const Example& example : sfxpack_examples())
        for (std::istringstream lines(example.command); !lines.eof();) {
            std::string line;
            std::getline(lines, line);
            EXPECT_LE(line.size(), 76u) << line;
        }
}

// make install: a release build, stripped, the same tool and man page as the
// tests', and the folders it went to said.
TEST(SfxBinary, MakeInstallIntoAPrefixAndADestdir) {
    TempDir d;
    int status = -1;
    std::string log = shell("make -s -C " SFXPACK_SOURCE_DIR " install PREFIX=" + d.path + "/usr 2>&1", status);
    ASSERT_EQ(status, 0) << log;
    const std::string binary = d / "usr/bin/sfxpack", page = d / "usr/share/man/man1/sfxpack.1";
    EXPECT_TRUE(contains(log, "installed " + binary + " (")) << log;
    EXPECT_TRUE(contains(log, "installed its man page as " + page + "\n")) << log;
    EXPECT_TRUE(contains(log, "MANPATH=" + d.path + "/usr/share/man: man sfxpack")) << log;
    std::string version = shell(binary + " --version", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(version, run({"--version"}).out);
    EXPECT_EQ(read_bytes(page), read_bytes(SFXPACK_MAN_PAGE));
    // Stripped: no symbol table and no debug information.
    std::string sections = shell("readelf -S -W " + binary, status);
    EXPECT_FALSE(contains(sections, ".symtab")) << sections;
    EXPECT_FALSE(contains(sections, ".debug_info")) << sections;
    EXPECT_LT(std::filesystem::file_size(binary), std::filesystem::file_size(SFXPACK_BINARY) / 4);

    log = shell("make -s -C " SFXPACK_SOURCE_DIR " install DESTDIR=" + d.path + "/stage 2>&1", status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_TRUE(std::filesystem::exists(d / "stage/usr/local/bin/sfxpack"));
    EXPECT_TRUE(std::filesystem::exists(d / "stage/usr/local/share/man/man1/sfxpack.1"));
    EXPECT_TRUE(contains(log, "installed its man page as " + d.path + "/stage/usr/local/share/man/man1/sfxpack.1\n"))
        << log;
}
