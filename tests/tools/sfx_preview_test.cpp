// sfxpack preview: the installer's own code run against a package on the
// simulated PC, each screen shown as text or written as a PNG file.
#include <regex>
#include <zlib.h>

#include "tools/sfxpack/embedded.h"
#include "tests/tools/sfx_fixture.h"

using namespace sfxtest;

namespace {

// A package of the built-in stub and extractor with two files.
struct PreviewPackage {
    // Must stay declared before path: members are initialised in declaration order, and path is
    // built from dir.
    TempDir dir;
    std::string path = dir / "SETUP.EXE";

    // The words in more go to the end of the create command, which lets a test add options such as
    // --language to the same package. The check is an EXPECT because a fatal assertion cannot be
    // used in a constructor; a failed create is recorded and the test runs on.
    explicit PreviewPackage(const Args& more = {}) {
        std::filesystem::create_directory(dir / "PRODUCT");
        // The size matters: the test of all screens looks for "300 bytes ok" in the extractor's
        // output.
        write_bytes(dir / "PRODUCT/README.TXT", Bytes(300, 'r'));
        write_bytes(dir / "PRODUCT/INSTALL.BAT", Bytes(20, 'i'));
        Args args = {"create", "-q", "-o", path, "--from-dir", dir / "PRODUCT", "--setup", "INSTALL.BAT"};
        args.insert(args.end(), more.begin(), more.end());
        RunResult r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
    }
};

// One screen of the text preview, filled by screens_of and searched by screen_shows.
struct Screen {
    std::string name;
    std::vector<std::string> rows;  // 80 characters of UTF-8 text each, colours left out
};

// The text preview taken apart: "N. name" lines, then 25 rows each.
std::vector<Screen> screens_of(const std::string& out) {
    // Matches the colour sequences, ESC [ numbers m. They are removed last, because the ESC at the
    // start of a line is what marks it as a screen row.
    static const std::regex colours("\x1b\\[[0-9;]*m");
    std::vector<Screen> screens;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        // Only separators are empty: a blank screen row still begins with its colour sequence and
        // is kept.
        if (line.empty()) continue;
        if (line[0] != '\x1b') {
            // Takes what follows the first space, so "1. opening" becomes "opening". With no
            // space, find gives npos, npos + 1 wraps to 0 and the whole line is the name.
            screens.push_back({line.substr(line.find(' ') + 1), {}});
            continue;
        }
        // A row before the first title belongs to no screen and is dropped.
        if (!screens.empty()) screens.back().rows.push_back(std::regex_replace(line, colours, ""));
    }
    return screens;
}

std::vector<std::string> names_of(const std::vector<Screen>& screens) {
    std::vector<std::string> names;
    for (const Screen& s : screens) names.push_back(s.name);
    return names;
}

// Looks at one row at a time, so a text that runs over two rows is not found; callers pass a piece
// that fits in one.
bool screen_shows(const Screen& screen, const std::string& text) {
    for (const std::string& row : screen.rows)
        if (contains(row, text)) return true;
    return false;
}

// Returns the first screen of that name, or nullptr. The pointer leads into the caller's vector
// and is good only while that vector lives unchanged.
const Screen* find_screen(const std::vector<Screen>& screens, const std::string& name) {
    for (const Screen& s : screens)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace

TEST(SfxPreview, EveryScreenInOrderWithTheExtractorsOwnLines) {
    PreviewPackage package;
    RunResult r = run({"preview", package.path, "--language", "en", "--color", "always"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<Screen> screens = screens_of(r.out);
    EXPECT_EQ(names_of(screens), (std::vector<std::string>{"opening", "dialog", "typed", "create", "extracting",
                                                           "output", "setup", "setup-runs"}));
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        ASSERT_EQ(s.rows.size(), 25u);
    }
    // Row 2 of the opening screen: the title box on the shaded background.
    EXPECT_TRUE(contains(screens[0].rows[2], "▒│  Zandorivexal: Self-Extractor  │▒▒")) << screens[0].rows[2];
    EXPECT_TRUE(contains(screens[1].rows[11], "Where do you want to extract these files ?"));
    EXPECT_TRUE(contains(screens[1].rows[13], "[C:\\ "));
    // The path typed, in the field, before Enter.
    EXPECT_TRUE(contains(screens[2].rows[13], "[C:\\APP  ")) << screens[2].rows[13];
    EXPECT_TRUE(screen_shows(screens[3], "Directory not found. Create Y/n ?"));
    EXPECT_TRUE(screen_shows(screens[4], "Extracting files..."));
    // The extractor's code ran as the payload: its lines, in the output window.
    const Screen& output = screens[5];
    EXPECT_TRUE(screen_shows(output, "README.TXT")) << r.out;
    EXPECT_TRUE(screen_shows(output, "        300 ok"));
    EXPECT_TRUE(screen_shows(output, "100% 2 files, 0 replaced"));
    EXPECT_TRUE(screen_shows(screens[6], "Now executing installation program..."));
    // The last screen: where the setup program starts, said on the black screen the installer left.
    std::vector<std::string> last(25, std::string(80, ' '));
    const char* note[] = {"(sfxpack preview) Here the setup program starts:", "  C:\\APP\\INSTALL.BAT, through COMSPEC",
                          "Its own screens would follow; the preview does not run it."};
    for (int row = 0; row < 3; ++row) last[row].replace(0, strlen(note[row]), note[row]);
    EXPECT_EQ(screens[7].rows, last);
}

// --color: the text screens with ANSI colours only on a terminal (standard
// output here is not one) or when asked; otherwise the characters alone.
TEST(SfxPreview, ColoursOnATerminalOrWhenAsked) {
    PreviewPackage package;
    RunResult plain = run({"preview", package.path, "--language", "en"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_FALSE(contains(plain.out, "\x1b")) << plain.out;
    EXPECT_TRUE(contains(plain.out, "\n8. setup-runs\n(sfxpack preview) Here the setup program starts:\n"));
    EXPECT_TRUE(contains(plain.out, "\n▒▒▒▒│ [C:\\APP                                                          ]  │▒▒▒▒▒\n"))
        << plain.out;
    EXPECT_EQ(run({"preview", package.path, "--language", "en", "--color", "never"}).out, plain.out);
    RunResult coloured = run({"preview", package.path, "--language", "en", "--color", "always"});
    EXPECT_TRUE(contains(coloured.out, "\x1b[0;30;47m▒▒▒▒▒")) << coloured.out;
    RunResult bad = run({"preview", package.path, "--color", "sometimes"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(contains(bad.err, "--color \"sometimes\" is not auto, always or never")) << bad.err;
}

TEST(SfxPreview, LanguageCountryAndMonochrome) {
    PreviewPackage package;
    PreviewPackage french({"--language", "fr"});
    struct Row {
        const char* what;
        std::string package;
        Args options;
        const char* dialog_text;
    } rows[] = {
        {"the package's own language: automatic, country 1", package.path, {}, "Where do you want to extract"},
        {"automatic, German country code", package.path, {"--country", "49"}, "Wo sollen diese Dateien"},
        {"forced German over the country", package.path, {"--language", "DE", "--country", "1"},
         "Wo sollen diese Dateien"},
        {"a French package", french.path, {"--country", "49"}, "voulez-vous extraire ces fichiers"},
        {"a French package shown automatically", french.path, {"--language", "auto", "--country", "39"},
         "Dove si desidera estrarre"},
        {"Spanish on a monochrome adapter", package.path, {"--language", "es", "--mono"}, "sitio desea extraer"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Args args = {"preview", row.package, "--color", "always"};
        args.insert(args.end(), row.options.begin(), row.options.end());
        RunResult r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<Screen> screens = screens_of(r.out);
        const Screen* dialog = find_screen(screens, "dialog");
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(screen_shows(*dialog, row.dialog_text)) << r.out;
    }
}

TEST(SfxPreview, APayloadOfItsOwnPrintsNothingAndIsNoted) {
    TempDir d;
    write_bytes(d / "HELLO.COM", com_program());
    ASSERT_EQ(run({"create", "-o", d / "SETUP.EXE", "--payload", d / "HELLO.COM"}).status, 0);
    RunResult r = run({"preview", d / "SETUP.EXE", "--color", "always"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "sfxpack: note: " + (d / "SETUP.EXE") +
                         ": the payload is not the built-in extractor: no payload code runs, its window stays empty\n");
    std::vector<Screen> screens = screens_of(r.out);
    // No setup program: no setup screen.
    EXPECT_EQ(names_of(screens),
              (std::vector<std::string>{"opening", "dialog", "typed", "create", "extracting", "output", "end"}));
    EXPECT_TRUE(contains(screens.back().rows[0], "(sfxpack preview) The installer has ended with exit status 0."));
    EXPECT_EQ(run({"preview", "-q", d / "SETUP.EXE"}).err, "");
    // Another stub: its screens are not what the preview shows.
    write_bytes(d / "STUB.EXE", fake_mz(1000));
    ASSERT_EQ(run({"create", "-o", d / "OTHER.EXE", "--payload", d / "HELLO.COM", "--stub", d / "STUB.EXE"}).status,
              0);
    r = run({"preview", d / "OTHER.EXE"});
    EXPECT_TRUE(contains(r.err, "sfxpack: note: " + (d / "OTHER.EXE") +
                                    ": the package's stub is not the built-in one: the screens are those of the "
                                    "built-in stub\n"))
        << r.err;
}

TEST(SfxPreview, PngFilesOfTheConsoleFont) {
    PreviewPackage package;
    RunResult r = run({"preview", package.path, "--png", package.dir / "shots"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(package.dir.names(), (std::vector<std::string>{"PRODUCT", "SETUP.EXE", "shots"}));
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(package.dir / "shots"))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"01-opening.png", "02-dialog.png", "03-typed.png", "04-create.png",
                                               "05-extracting.png", "06-output.png", "07-setup.png",
                                               "08-setup-runs.png"}));
    // 640 x 400, 8-bit RGB; below the last screen's note of three lines, all black.
    Bytes png = read_bytes(package.dir / "shots/08-setup-runs.png");
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(Bytes(png.begin() + 12, png.begin() + 16), (Bytes{'I', 'H', 'D', 'R'}));
    EXPECT_EQ(Bytes(png.begin() + 16, png.begin() + 26), (Bytes{0, 0, 2, 0x80, 0, 0, 1, 0x90, 8, 2}));
    uint32_t idat_length = uint32_t(png[33]) << 24 | png[34] << 16 | png[35] << 8 | png[36];
    Bytes raw(400 * (640 * 3 + 1));
    uLongf raw_size = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &raw_size, &png[41], idat_length), Z_OK);
    EXPECT_EQ(raw_size, raw.size());
    const size_t below_note = 3 * 16 * (640 * 3 + 1);
    EXPECT_FALSE(std::all_of(raw.begin(), raw.begin() + below_note, [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(raw.begin() + below_note, raw.end(), [](uint8_t b) { return b == 0; }));
}

// Each refusal must exit with 1 and print no screen on standard output. The rows cover the
// arguments, the package file, the language, the country's range and the font.
TEST(SfxPreview, Refusals) {
    PreviewPackage package;
    write_bytes(package.dir / "NOTAPKG.EXE", fake_mz(600));
    write_bytes(package.dir / "FONT.PSF", Bytes(100, 1));
    struct Row {
        Args args;
        // Only a piece of the message, as the full line may hold the path of the temporary
        // directory.
        std::string err;
    } rows[] = {
        {{"preview"}, "preview takes one package file"},
        {{"preview", package.dir / "NOTAPKG.EXE"}, "is not a package: the package header is incomplete"},
        {{"preview", package.dir / "NONE.EXE"}, "cannot read"},
        {{"preview", package.path, "--language", "klingon"}, "unknown language \"klingon\""},
        {{"preview", package.path, "--country", "65536"}, "country \"65536\" is not a number from 0 to 65535"},
        {{"preview", package.path, "--country", "-1"}, "country \"-1\" is not a number"},
        {{"preview", package.path, "--png", package.dir / "P", "--font", package.dir / "FONT.PSF"},
         "FONT.PSF is not a PSF console font"},
        {{"preview", package.path, "--png", package.dir / "P", "--font", package.dir / "NONE.PSF"},
         "cannot open the font"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.err);
        RunResult r = run(row.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(contains(r.err, row.err)) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // Both font rows name P as the PNG directory: a bad font has to be refused before the
    // directory is created.
    EXPECT_FALSE(std::filesystem::exists(package.dir / "P"));
}

TEST(SfxPreview, AnErrorBoxIsShownWhereTheInstallationStops) {
    TempDir d;
    write_bytes(d / "HELLO.COM", com_program());
    ASSERT_EQ(run({"create", "-o", d / "SETUP.EXE", "--payload", d / "HELLO.COM"}).status, 0);
    // payload_size 7FFFFFFFh: no drive has room for that.
    Bytes package = read_bytes(d / "SETUP.EXE");
    put_le32(package, embedded_stub().size() + 28, 0x7FFFFFFFu);
    write_bytes(d / "SETUP.EXE", package);
    RunResult r = run({"preview", "-q", d / "SETUP.EXE", "--language", "en", "--color", "always"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<Screen> screens = screens_of(r.out);
    EXPECT_EQ(names_of(screens), (std::vector<std::string>{"opening", "dialog", "typed", "create", "error", "end"}));
    EXPECT_TRUE(screen_shows(screens[4], "Not enough disk space to create HELLO.COM")) << r.out;
}

// Previews share one process (here, and in a tool that makes several): a
// run after another in a different language, on another adapter and ending
// in an error box, shows the same screens as the first.
TEST(SfxPreview, ARunAfterAnotherStartsAsTheFirst) {
    PreviewPackage package;
    TempDir d;
    write_bytes(d / "HELLO.COM", com_program());
    ASSERT_EQ(run({"create", "-o", d / "SETUP.EXE", "--payload", d / "HELLO.COM"}).status, 0);
    Bytes full = read_bytes(d / "SETUP.EXE");
    put_le32(full, embedded_stub().size() + PACKAGE_PAYLOAD_SIZE_OFFSET, 0x7FFFFFFFu);   // no room
    write_bytes(d / "SETUP.EXE", full);

    const Args english = {"preview", "-q", package.path, "--language", "en"};
    RunResult first = run(english);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(run({"preview", "-q", d / "SETUP.EXE", "--language", "es", "--mono"}).status, 0);
    RunResult again = run(english);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, first.out);
    EXPECT_EQ(again.err, first.err);
}

// --args: the installer's command line. /S reads no key: the question to
// create /D's directory stays its while and is shown, then the run goes on
// as with the dialog; a bad disk's box is the last screen before the end.
// /? and a bad switch draw nothing: the usage text is on the console. The
// exit status follows the screens.
TEST(SfxPreview, TheInstallersCommandLine) {
    PreviewPackage package;
    struct Row {
        std::string args;
        std::vector<std::string> screens;
        std::string shown;      // on the screen before "end"
        std::string console;    // its beginning
        int status;
    } rows[] = {
        {"/S /D:C:\\APP", {"opening", "question", "extracting", "output", "setup", "setup-runs"},
         "Directory not found. Create Y/n ?", "", 0},
        {"/S /N", {"opening", "extracting", "output", "end"}, "README.TXT", "", 0},
        {"/S /D:Q:\\APP", {"opening", "error", "end"}, "Bad disk", "", 3},
        {"/D:C:\\ELSEWHERE", {"opening", "dialog", "create", "extracting", "output", "setup", "setup-runs"},
         "C:\\ELSEWHERE", "", 0},
        {"/? /L:de", {"end"}, "", "SETUP [/D:Pfad] [/S]", 0},
        {"/S /Z", {"end"}, "", "SETUP [/D:path] [/S]", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        RunResult r = run({"preview", "-q", package.path, "--language", "en", "--args", row.args, "--color", "always"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string status_line = "exit status " + std::to_string(row.status) + "\n";
        ASSERT_GE(r.out.size(), status_line.size());
        EXPECT_EQ(r.out.substr(r.out.size() - status_line.size()), status_line);
        size_t console = r.out.find("\nconsole:\n");
        std::vector<Screen> screens = screens_of(r.out.substr(0, r.out.rfind(console == std::string::npos ? "exit status" : "console:")));
        EXPECT_EQ(names_of(screens), row.screens);
        if (!row.shown.empty()) {
            bool found = false;
            for (const Screen& s : screens) found = found || screen_shows(s, row.shown);
            EXPECT_TRUE(found) << row.shown;
        }
        if (row.console.empty()) {
            EXPECT_EQ(console, std::string::npos);
        } else {
            ASSERT_NE(console, std::string::npos);
            EXPECT_EQ(r.out.substr(console + 10, row.console.size()), row.console);
        }
    }
    // A tail DOS could not carry.
    RunResult r = run({"preview", package.path, "--args", std::string(127, 'x')});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "--args holds at most 126 characters")) << r.err;
    EXPECT_EQ(r.out, "");
}
