// sfxpack preview: the installer's screens, from its own code run on the
// simulated PC against the package.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/sfxpack/analysis.h"
#include "tools/sfxpack/atomic_write.h"
#include "tools/sfxpack/commands.h"
#include "tools/sfxpack/cp437.h"
#include "tools/sfxpack/embedded.h"
#include "tools/sfxpack/language.h"
#include "tools/sfxpack/notices.h"
#include "tools/sfxpack/png_file.h"
#include "tools/sfxpack/preview/simulate.h"
#include "tools/sfxpack/screen_render.h"

namespace {

// The header's language word sits 32 bytes into the header.
constexpr size_t LANGUAGE_FIELD_OFFSET = 32;

// The length and digit tests come first, so stoul sees one to five digits and can neither throw
// nor overflow. "70000" passes them and fails the range test; "-1" and an empty text fail at once.
// On failure the caller's country is left as it was.
bool parse_country(const std::string& text, uint16_t& country) {
    if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), ::isdigit)) return false;
    unsigned long value = std::stoul(text);
    if (value > 0xFFFF) return false;
    country = static_cast<uint16_t>(value);
    return true;
}

// Any build of it: the simulated PC runs the extractor's code with every
// language, and it takes the package's from the record as each build does.
bool payload_is_built_in_extractor(const Bytes& file, const PackageAnalysis& a) {
    for (const Bytes& extractor : embedded_extractors()) {
        // A payload shorter than this extractor cannot start with it, and comparing them would
        // read past the payload's end.
        if (a.payload_length < extractor.size()) continue;
        auto payload = file.begin() + static_cast<std::ptrdiff_t>(a.payload_offset);
        // Only the payload's first bytes are compared, as many as the extractor has. An archive
        // appended to the extractor therefore does not prevent a match.
        if (std::equal(extractor.begin(), extractor.end(), payload)) return true;
    }
    return false;
}

// What DOS can put in a command tail: at most 126 characters, no CR.
constexpr size_t COMMAND_TAIL_MAX = 126;

// The console bytes as UTF-8 text; CR LF as a line end.
std::string console_text(const std::string& bytes) {
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Without the cast a byte such as 0x82 would be negative where char is signed, and would
        // not reach the code page conversion as 130.
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        // Every CR is dropped, not only one before LF, so text that a lone CR would overprint on a
        // real screen appears here one part after the other.
        if (c == '\r') continue;
        text += c == '\n' ? std::string("\n") : cp437_to_utf8(c);
    }
    return text;
}

// An existing folder is accepted as it is. Otherwise mkdir creates the last component only: for
// "out/shots" the folder "out" must already exist. A plain file of that name also ends in the
// error, with the system's reason.
bool make_folder(const std::string& dir, std::string& error) {
    struct stat st;
    if (stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    if (mkdir(dir.c_str(), 0777) == 0) return true;
    error = "cannot create the folder " + dir + ": " + std::strerror(errno);
    return false;
}

std::string shot_file_name(size_t index, const std::string& name) {
    char number[8];
    // The index counts from 0 and the names from 1: index 0 with "opening" gives "01-opening.png".
    // Two digits keep the files in screen order when sorted by name, up to 99 screens.
    std::snprintf(number, sizeof number, "%02zu-", index + 1);
    return number + name + ".png";
}

// --color: always, never, or auto: when standard output is a terminal and
// NO_COLOR is not set.
bool colour_choice(const std::string& word, bool& colours) {
    // An empty NO_COLOR counts as not set. The variable matters for "auto" only, so "always" gives
    // colours even when it is set. An unknown word returns false and leaves the caller's value
    // unchanged.
    const char* no_color = std::getenv("NO_COLOR");
    if (word == "auto")
        colours = isatty(STDOUT_FILENO) && !(no_color && *no_color);
    else if (word == "always" || word == "never")
        colours = word == "always";
    else
        return false;
    return true;
}

// The options are checked before the simulation starts, so a mistake in them is reported before a
// screen is shown or a folder created. The simulated run comes next, and its screens then go
// either to PNG files or to the output stream.
int preview(const CommandInput& input, std::ostream& out, std::ostream& err) {
    const ParsedOptions& options = input.options;
    Notices notices(err, options.has("--quiet"));
    const std::string& path = input.path;
    // The 0 is a mere starting value: the language is written into the package only when
    // --language is given, and otherwise the package keeps its own.
    uint16_t language = 0;
    if (options.has("--language") && !parse_language_option(options.get("--language"), language))
        return fail(err,
                    "unknown language \"" + options.get("--language") + "\"; use one of " + language_option_list(),
                    "preview");
    uint16_t country = 1;
    if (options.has("--country") && !parse_country(options.get("--country"), country))
        return fail(err, "country \"" + options.get("--country") + "\" is not a number from 0 to 65535", "preview");
    std::string error;
    ConsoleFont font;
    // The font is loaded only for --png, so text output works on a machine without the default
    // font file, and --font alone has no effect. Loading it here reports a missing font before the
    // simulation runs.
    if (options.has("--png") &&
        !load_console_font(options.has("--font") ? options.get("--font") : DEFAULT_CONSOLE_FONT, font, error))
        return fail(err, error);
    const std::string args = options.has("--args") ? options.get("--args") : "";
    // A line break is refused because CR ends a command tail in DOS, so what follows it could not
    // be part of the switches. Without --args the tail is empty and passes.
    if (args.size() > COMMAND_TAIL_MAX || args.find_first_of("\r\n") != std::string::npos)
        return fail(err, "--args holds at most 126 characters on one line, as a DOS command tail does", "preview");
    bool colours = false;
    if (!colour_choice(options.has("--color") ? options.get("--color") : "auto", colours))
        return fail(err, "--color \"" + options.get("--color") + "\" is not auto, always or never", "preview");
    const Bytes& file = input.file;
    const PackageAnalysis& analysis = input.analysis;

    SimulationSettings settings;
    settings.package = file;
    // The new language goes into the settings' package while input.file stays as read. With a stub
    // of 10,000 bytes it replaces bytes 10,032 and 10,033, low byte first, which are the last two
    // of the 34-byte header.
    if (options.has("--language"))
        put_le16(settings.package, analysis.stub_length + LANGUAGE_FIELD_OFFSET, language);
    settings.payload_name = analysis.payload_name;
    settings.setup_name = analysis.setup_name;
    settings.has_setup = !is_no_setup_name(analysis.setup_name);
    // This looks at the file as given. When it is false the simulation still runs, with the
    // payload's window left empty, as the note below tells the user.
    settings.run_extractor = payload_is_built_in_extractor(file, analysis);
    settings.country = country;
    settings.monochrome = options.has("--mono");
    settings.command_tail = args;
    Bytes stub = embedded_stub();
    // The lengths are compared first: once they are equal, the comparison covers just the stub
    // part of the file. A difference leads to a note and not to a failure, because the simulation
    // uses the built-in stub in any case.
    if (analysis.stub_length != stub.size() || !std::equal(stub.begin(), stub.end(), file.begin()))
        notices.note(path, "the package's stub is not the built-in one: the screens are those of the built-in stub");
    if (!settings.run_extractor)
        notices.note(path, "the payload is not the built-in extractor: no payload code runs, its window stays empty");

    std::string console;
    int status = 0;
    // The call returns the screens and also fills console and status, which are used only when
    // --args is given.
    std::vector<ScreenShot> shots = simulate_installation(settings, console, status);
    // With switches the run may end before any screen (the usage text, a
    // bad switch) and its exit status tells the outcome: both are shown.
    std::string ending;
    if (options.has("--args")) {
        if (!console.empty()) ending += "console:\n" + console_text(console);
        // This is the simulated installer's status, shown as text. The preview itself still
        // returns 0 when the installer ends with an error, since showing that outcome is its job.
        ending += "exit status " + std::to_string(status) + "\n";
    }
    if (options.has("--png")) {
        const std::string dir = options.get("--png");
        // The folder is created only now, after the simulation, so a command that stopped earlier
        // leaves no empty folder behind.
        if (!make_folder(dir, error)) return fail(err, error);
        for (size_t i = 0; i < shots.size(); ++i) {
            std::string target = dir + "/" + shot_file_name(i, shots[i].name);
            // Each file is written atomically, but the set is not: if the third screen fails, the
            // first two PNG files stay in the folder.
            if (!write_file_atomically(target, encode_png(draw_screen(shots[i], font, settings.monochrome)), error))
                return fail(err, error);
            out << "wrote " << target << "\n";
        }
        out << ending;
        return 0;
    }
    for (size_t i = 0; i < shots.size(); ++i) {
        // The blank line goes before each screen but the first, so it separates them without
        // opening the output. The addition binds tighter than <<, so the number printed is i + 1.
        out << (i ? "\n" : "") << i + 1 << ". " << shots[i].name << "\n";
        write_ansi_screen(out, shots[i], settings.monochrome, colours);
    }
    out << ending;
    return 0;
}

}  // namespace

// Input::installable asks for more than a header: as the exit status text says, the stub must
// accept the package. DEFAULT_FONT_TEXT is joined to the literals around it at compile time, so it
// has to remain a macro for a string literal.
const Command& preview_command() {
    static const Command command = {
        "preview",
        "show every screen of the installation, as text or as PNG files",
        {"SETUP.EXE [--language LANG] [--country N] [--mono] [--args SWITCHES] [--color WHEN] [--png DIR]"},
        "Runs the installer's own code (that of the built-in stub) on a simulated PC against the package "
        "and shows each screen as the user sees it: the opening screen, the destination dialog, the dialog "
        "with C:\\APP typed, the question whether to create that directory, the extracting message, the "
        "output window with the extractor's lines, the setup message when there is a setup program, an "
        "error box where the installation stops, and the last screen: where the setup program starts, or "
        "where DOS's prompt comes back, with a note of what happens there. When the payload is the built-in "
        "extractor, its code runs as the payload and its lines are the real ones; any other payload prints "
        "nothing here.",
        {{"--language", nullptr, "LANG",
          "show the package in this language: auto (from the country code), none, en, fr, de, it or es "
          "(default: the package's)"},
         {"--country", nullptr, "N", "the country code DOS reports (default 1)"},
         {"--mono", nullptr, nullptr, "a monochrome adapter (MDA) in place of a VGA colour display"},
         {"--color", nullptr, "WHEN",
          "the text screens in their colours (ANSI escape codes): auto (the default: when standard output is a "
          "terminal and NO_COLOR is not set), always or never"},
         {"--args", nullptr, "SWITCHES",
          "the installer's command line, e.g. \"/S /D:C:\\APP\" (at most 126 characters; SETUP /? lists "
          "the switches): with /S no key is pressed and a box or question that stays its 2 seconds is "
          "shown as error or question; the text the installer writes to the console, if any, and its exit "
          "status follow the screens"},
         {"--png", nullptr, "DIR",
          "write DIR/01-opening.png ... (640x400, the 8x16 console font) in place of text with ANSI "
          "colours on standard output"},
         {"--font", nullptr, "FILE",
          "the PSF font for --png (default: " DEFAULT_FONT_TEXT ", Debian package console-data)"},
         {"--quiet", "-q", nullptr, "no notes"}},
        nullptr,
        {{0, "every screen is shown or written"},
         {1, "the file cannot be read or is not a package the stub accepts, a PNG file cannot be written, "
             "or the command line is wrong"}},
        Input::installable,
        false,
        preview,
    };
    return command;
}
