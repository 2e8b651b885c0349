// sfxpack create: stub image, header and payload, end to end.
#include <cstdlib>
#include <sys/stat.h>

#include "tools/sfxpack/archive.h"
#include "tools/sfxpack/atomic_write.h"
#include "tools/sfxpack/commands.h"
#include "tools/sfxpack/dos_time.h"
#include "tools/sfxpack/dos_name.h"
#include "tools/sfxpack/header.h"
#include "tools/sfxpack/language.h"
#include "tools/sfxpack/embedded.h"
#include "format/package_language.h"
#include "tools/sfxpack/mz.h"
#include "tools/sfxpack/notices.h"
#include "tools/sfxpack/pack_dir.h"
#include "tools/sfxpack/program_kind.h"
#include "format/dos_name.h"

namespace {

// Packages describe the payload length as a signed 32-bit number.
constexpr uint64_t MAX_PAYLOAD_SIZE = 0x7FFFFFFFu;

// A path ending in '/' gives an empty name.
std::string base_name(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The text after the last dot, with its case kept: SETUP.EXE gives EXE. A name with no dot, or
// with nothing after it, gives an empty string. Callers compare the result with upper-case words,
// so they pass the form that check_dos_name wrote.
std::string extension_of(const std::string& name) {
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? "" : name.substr(dot + 1);
}

// What a name given on the command line is for, in the messages about it.
struct NameRole {
    const char* what;         // "setup name"
    const char* option;       // the option that gives it, for the hint, or ""
    const char* folder_rule;  // why it cannot be in a folder
};

// This role carries an option because the refused name may be the payload file's own, which the
// user never gave as a name; the hint then shows how to give another.
const NameRole PAYLOAD_NAME = {"payload name", "--payload-name",
                               "the stub copies the payload to the top folder of the destination and runs it there"};
const NameRole SETUP_NAME = {"setup name", "",
                             "the stub starts the setup program from the top folder of the destination, so it "
                             "must be there"};

// Checks a name given for `role`; lower case is fixed with a notice about
// `file`, and a name DOS cannot have is refused with one it can.
bool accept_name(const std::string& given, const NameRole& role, std::string& name, const std::string& file,
                 Notices& notices, std::string& error) {
    // The check writes the usable form into `name`, so on either accepted verdict the caller has
    // the name to store in the header. For setup.exe, `name` becomes SETUP.EXE and the notice
    // shows both forms.
    NameCheck verdict = check_dos_name(given, name);
    if (verdict == NameCheck::fixed_case) {
        notices.note(file, std::string(role.what) + " \"" + given + "\" is written as " + name);
        return true;
    }
    if (verdict == NameCheck::ok) return true;
    const std::string quoted = std::string(role.what) + " \"" + given + "\"";
    // A folder gets its own message, since changing the spelling would not help: the name has to
    // be one without a folder.
    if (names_a_folder(given)) {
        error = quoted + " is in a folder: folders are not allowed in it (" + role.folder_rule + ")";
        return false;
    }
    // The suggestion can be empty, and then the hint leaves out "such as".
    std::string suggestion = suggested_dos_name(given);
    std::string option = *role.option ? std::string(" with ") + role.option : "";
    error = quoted + " " + name_check_reason(verdict) + ": give an upper-case 8.3 name" +
            (suggestion.empty() ? "" : " such as " + suggestion) + option;
    return false;
}

// The payload file, refused when DOS could not run it unless `force`
// (then written with a warning).
bool read_payload_program(const std::string& path, bool force, Bytes& data, Notices& notices,
                          std::string& error) {
    if (!read_whole_file(path, data, error)) return false;
    ProgramInfo info = classify_program(data);
    // Only an unrunnable program goes on from here. --force turns the refusal into a warning and
    // keeps `data`, so even an empty payload can be packed.
    if (is_runnable(info.kind)) return true;
    std::string why = info.kind == ProgramKind::empty ? "it is empty" : describe_program(info, data.size());
    if (force) {
        notices.warning(path, "DOS cannot run this payload (" + why + "); packed all the same (--force)");
        return true;
    }
    error = (info.kind == ProgramKind::empty ? "payload " + path + " is empty"
                                             : "DOS cannot run the payload " + path + ": " + why) +
            "; give --force to pack it all the same";
    return false;
}

// What goes after the header, and what the later checks need to know about it. An empty
// program_path means the built-in extractor, which no output file could replace. archived_names
// stays empty for --payload, so looking up a name in it then finds nothing.
struct Payload {
    Bytes data;
    std::string program_path;  // the payload file, or the extractor for --from-dir
    std::string default_name;
    std::vector<std::string> archived_names;  // --from-dir only
};

bool payload_from_file(const std::string& path, bool force, Payload& payload, Notices& notices,
                       std::string& error) {
    struct stat st;
    // The size is tested before the read, so that a huge file is not loaded only to be refused:
    // 0x7FFFFFFF bytes pass, one more does not. When stat itself fails, the read below reports the
    // reason.
    if (stat(path.c_str(), &st) == 0 && static_cast<uint64_t>(st.st_size) > MAX_PAYLOAD_SIZE) {
        error = "payload " + path + " has " + std::to_string(st.st_size) +
                " bytes; a package payload must be smaller than 2 GiB";
        return false;
    }
    if (!read_payload_program(path, force, payload.data, notices, error)) return false;
    payload.program_path = path;
    payload.default_name = base_name(path);
    return true;
}

// Where the archive's timestamps come from: --date, SOURCE_DATE_EPOCH or
// each file's own time.
bool timestamp_rule(const ParsedOptions& options, TimestampRule& rule, std::string& error) {
    // --date wins: when it is given the environment is not looked at, and a bad value is an error
    // with no fallback.
    if (options.has("--date")) {
        rule.fixed = parse_date_option(options.get("--date"), rule.value);
        if (!rule.fixed)
            error = "--date \"" + options.get("--date") +
                    "\" is not a date and time from 1980 to 2107 as YYYY-MM-DD HH:MM[:SS]";
        return rule.fixed;
    }
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    // An empty variable counts as unset. With neither source given, `rule` keeps its defaults.
    if (epoch && *epoch && !parse_source_date_epoch(epoch, rule)) {
        error = std::string("SOURCE_DATE_EPOCH \"") + epoch + "\" is not a number of seconds";
        return false;
    }
    return true;
}

// The extractor (the built-in one of the package's language unless
// --extractor names one), the record of the package's language that it
// reads (format/package_language.h) and the archive, end to end. The archive's
// offsets count from the package's start, `in_front` bytes (stub and
// header) before the payload, so that the package is a clean ZIP.
bool payload_from_dir(const ParsedOptions& options, uint16_t language, uint32_t in_front, Payload& payload,
                      Notices& notices,
                      std::string& error) {
    // Both branches end with the program's bytes in `extractor`; extractor_path is then the name
    // to show in messages.
    std::string extractor_path = options.get("--extractor");
    Bytes extractor;
    if (!options.has("--extractor")) {
        extractor = embedded_extractor(language);
        extractor_path = EMBEDDED_EXTRACTOR_NAME;
    } else if (!read_whole_file(extractor_path, extractor, error)) {
        return false;
    }
    // Checked before the language record goes on the end, so the check sees the extractor as it
    // was supplied.
    if (!check_bare_mz_program(extractor, "extractor " + extractor_path, error)) return false;
    uint8_t record[LANGUAGE_RECORD_BYTES];
    language_record(language, record);
    // The record becomes part of the extractor's bytes, so the sizes taken below count it.
    extractor.insert(extractor.end(), record, record + LANGUAGE_RECORD_BYTES);
    std::vector<ArchiveFile> files;
    const std::string source = options.has("--from-dir") ? options.get("--from-dir") : options.get("--from-zip");
    if (options.has("--from-dir")) {
        TimestampRule timestamps;
        // A timestamp rule is worked out for a folder alone. collect_zip takes no rule, and
        // option_problem refuses --date with --from-zip.
        if (!timestamp_rule(options, timestamps, error) ||
            !collect_folder(source, timestamps, files, notices.stream(), error))
            return false;
    } else if (!collect_zip(source, files, notices.stream(), error)) {
        return false;
    }
    // A first test on the unpacked sizes, before the slow work of compression. It is strict: files
    // that come to more than the limit are refused even if they would deflate to less. The sum is
    // 64-bit, so it does not wrap at 4 GiB, and passing the test keeps the 32-bit cast of the
    // extractor's size below exact.
    uint64_t data_size = 0;
    for (const ArchiveFile& file : files) data_size += file.data.size();
    if (extractor.size() + data_size > MAX_PAYLOAD_SIZE) {
        error = "the extractor and the files of " + source + " come to 2 GiB or more; a package payload must be smaller";
        return false;
    }
    // Offsets start where the archive will lie in the finished package. With 6,000 bytes in front
    // and a 20,000-byte extractor, its record included, the archive starts at offset 26,000. A
    // change to what precedes the archive must change this sum too.
    Bytes archive = encode_archive(files, in_front + static_cast<uint32_t>(extractor.size()),
                                   options.has("--best") ? DeflateEffort::best : DeflateEffort::standard);
    // Tested again on the real size, as a ZIP adds headers and names for each entry to the file
    // data.
    if (extractor.size() + archive.size() > MAX_PAYLOAD_SIZE) {
        error = "the extractor and the archive of " + source + " come to 2 GiB or more; a package payload must be smaller";
        return false;
    }
    // `extractor` is given up here, so its size must be used before this line.
    payload.data = std::move(extractor);
    payload.data.insert(payload.data.end(), archive.begin(), archive.end());
    // Left empty for the built-in extractor, so that output_clash has no path to compare.
    payload.program_path = options.has("--extractor") ? extractor_path : "";
    payload.default_name = options.has("--extractor") ? base_name(extractor_path) : "EXTRACT.EXE";
    // Both --from-dir and --from-zip come here, so choose_names can check its names against either
    // kind of source.
    for (const ArchiveFile& file : files) payload.archived_names.push_back(file.name);
    return true;
}

// An exact comparison, case and any trailing '/' included.
bool contains(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names)
        if (n == name) return true;
    return false;
}

// Options that do not go together, or are missing; "" when all is well.
std::string option_problem(const ParsedOptions& options) {
    // The first problem found is the one reported, and the order matters: the tests after the
    // count of sources rely on exactly one being given. From there on, a command line without
    // --payload must have --from-dir or --from-zip.
    if (!options.positional.empty()) return "unexpected argument \"" + options.positional[0] + "\"";
    if (!options.has("--output")) return "no output file: give -o SETUP.EXE";
    // Adding the three answers catches both no source and several.
    int sources = options.has("--payload") + options.has("--from-dir") + options.has("--from-zip");
    if (sources != 1) return "give exactly one of --payload FILE, --from-dir DIR and --from-zip FILE.ZIP";
    if (options.has("--extractor") && options.has("--payload"))
        return "--extractor goes with --from-dir or --from-zip";
    if (options.has("--date") && !options.has("--from-dir")) return "--date goes with --from-dir";
    if (options.has("--best") && options.has("--payload")) return "--best goes with --from-dir or --from-zip";
    if (options.has("--setup") && options.has("--no-setup"))
        return "give --setup NAME or --no-setup, not both";
    return "";
}

// The stub from --stub, or the built-in one (`path` then stays empty).
bool load_stub(const ParsedOptions& options, Bytes& stub, std::string& path, std::string& error) {
    // The caller keeps `path` and hands it to output_clash, so that a package cannot replace the
    // stub it was made from.
    path = options.get("--stub");
    if (!options.has("--stub")) {
        stub = embedded_stub();
        // The built-in stub goes through the same check as a given one.
        return check_bare_mz_program(stub, EMBEDDED_STUB_NAME, error);
    }
    return read_whole_file(path, stub, error) && check_bare_mz_program(stub, "stub " + path, error);
}

// The setup program's kind of name: DOS starts .EXE and .COM programs and,
// through COMSPEC, .BAT files.
void warn_about_setup_name(const std::string& setup, const std::string& output, Notices& notices) {
    // The setup name has passed accept_name by now, so comparing with upper-case words is enough.
    // An odd extension draws a warning and is never refused.
    std::string extension = extension_of(setup);
    if (extension == "EXE" || extension == "COM" || extension == "BAT") return;
    notices.warning(output, "setup name " + setup +
                                " is not a .EXE, .COM or .BAT name; the stub runs it as a program all the same");
}

// DOS starts a program by its 8.3 name ending in .EXE or .COM.
void warn_about_output_name(const std::string& output, Notices& notices) {
    // Lower case is fine here: setup.exe gives the fixed name SETUP.EXE, which draws no warning,
    // and the file is still written under the name as typed. Only the last part of the path is
    // checked, as the folders before it belong to the host.
    std::string name = base_name(output);
    std::string fixed;
    NameCheck verdict = check_dos_name(name, fixed);
    if (verdict != NameCheck::ok && verdict != NameCheck::fixed_case) {
        notices.warning(output, "\"" + name + "\" " + name_check_reason(verdict) +
                                    ": DOS cannot start the package by this name (rename it to an 8.3 name)");
        // A name DOS cannot have gets this one warning; its extension is not looked at as well.
        return;
    }
    std::string extension = extension_of(fixed);
    if (extension != "EXE" && extension != "COM")
        notices.warning(output, "DOS starts programs by .EXE or .COM names, not " + fixed);
}

// The two names as the header will hold them, in upper case.
struct Names {
    std::string payload;
    std::string setup;
};

// The header's two names, checked against each other and against the archive.
bool choose_names(const ParsedOptions& options, const Payload& payload, Names& names, Notices& notices,
                  std::string& error) {
    // `error` must be empty on entry: the last line takes its emptiness to mean that the names go
    // together, so an old message left in it would read as a failure.
    const std::string output = options.get("--output");
    // Without --payload-name the file's own name goes through the same check, so demo.exe becomes
    // DEMO.EXE with a notice, and a file name that is not 8.3 is refused with a hint to give
    // --payload-name.
    bool named = options.has("--payload-name");
    if (!accept_name(named ? options.get("--payload-name") : payload.default_name, PAYLOAD_NAME, names.payload,
                     output, notices, error))
        return false;
    if (!dos_name_is_program(names.payload.c_str())) {
        error = "payload name " + names.payload +
                " is not a .EXE or .COM name; the payload is run directly and must be a program";
        return false;
    }
    // The no-setup name is the starting value, so giving neither --setup nor --no-setup ends in
    // the same header as --no-setup, but with a note.
    names.setup = PACKAGE_NO_SETUP_NAME;
    if (options.has("--setup")) {
        if (!accept_name(options.get("--setup"), SETUP_NAME, names.setup, output, notices, error)) return false;
        // A --setup name equal to that marker would pass as a DOS name and then mean that nothing
        // runs, so it is refused here.
        if (is_no_setup_name(names.setup)) {
            error = "setup name " + names.setup + " is how a package says it has no setup program; give --no-setup";
            return false;
        }
        warn_about_setup_name(names.setup, output, notices);
    } else if (!options.has("--no-setup")) {
        notices.note(output, "no setup program will run after the files are in place: --setup NAME names one "
                             "of the package's files to run, --no-setup says there is none");
    }
    bool has_setup = !is_no_setup_name(names.setup);
    const std::string dir = options.has("--from-dir") ? options.get("--from-dir") : options.get("--from-zip");
    bool from_archive = !options.has("--payload");
    // One chain, so a single problem is reported. Archived folders are listed with a trailing '/',
    // so the payload name is looked up both ways: EXTRACT.EXE clashes with a file EXTRACT.EXE and
    // with a folder EXTRACT.EXE/. The setup name has no folder part, so it matches only an entry
    // at the archive's top. With --payload there is no list of files, and a missing setup program
    // goes unreported.
    if (has_setup && names.setup == names.payload)
        error = "the setup program and the payload are both " + names.payload +
                "; the payload copy is deleted before the setup program runs";
    else if (contains(payload.archived_names, names.payload) || contains(payload.archived_names, names.payload + "/"))
        error = dir + " holds a file or folder named " + names.payload +
                " like the payload; extracting it would overwrite the running extractor";
    else if (from_archive && has_setup && !contains(payload.archived_names, names.setup))
        error = "the setup program " + names.setup + " is not among the files of " + dir;
    return error.empty();
}

// Why writing `output` would replace one of the files the package is made
// from; "" when it would not.
std::string output_clash(const std::string& output, const ParsedOptions& options,
                         const std::string& stub_path, const Payload& payload) {
    // Without --payload, program_path is set only when --extractor names a file, hence the two
    // roles.
    const char* payload_role = options.has("--payload") ? "the payload " : "the extractor ";
    // An empty path stands for a built-in part, which is not a file that the output could replace.
    if (!stub_path.empty() && writing_replaces(output, stub_path))
        return output + " is the stub " + stub_path + " itself";
    if (!payload.program_path.empty() && writing_replaces(output, payload.program_path))
        return output + " is " + payload_role + payload.program_path + " itself";
    if (options.has("--from-dir") && writing_replaces_folder_file(output, options.get("--from-dir")))
        return output + " is one of the files of " + options.get("--from-dir") + " being packed";
    if (options.has("--from-zip") && writing_replaces(output, options.get("--from-zip")))
        return output + " is the ZIP file " + options.get("--from-zip") + " being packed";
    return "";
}

int create(const CommandInput& input, std::ostream& out, std::ostream& err) {
    // Loads every input into memory, runs all the checks and writes only at the end, so a refusal
    // on the way leaves the disk as it was. fail gets the extra "create" only for mistakes in the
    // command line itself. `error` is empty after each step that succeeds, which choose_names
    // relies on.
    const ParsedOptions& options = input.options;
    Notices notices(err, options.has("--quiet"));
    std::string error = option_problem(options);
    if (!error.empty()) return fail(err, error, "create");
    uint16_t language = LANGUAGE_AUTO;
    if (options.has("--language") && !parse_language_option(options.get("--language"), language))
        return fail(
            err,
            "unknown language \"" + options.get("--language") + "\"; use one of " + language_option_list(),
            "create");
    std::string output = options.get("--output");
    Bytes stub;
    std::string stub_path;
    Payload payload;
    Names names;
    // The stub comes first because its size, plus the header's, tells payload_from_dir where the
    // payload will start.
    if (!load_stub(options, stub, stub_path, error)) return fail(err, error);
    // --force has two effects: here it lets through a payload DOS cannot run, and further down it
    // allows an existing output file to be replaced.
    bool loaded = options.has("--payload")
                      ? payload_from_file(options.get("--payload"), options.has("--force"), payload, notices, error)
                      : payload_from_dir(options, language, static_cast<uint32_t>(stub.size() + PACKAGE_HEADER_SIZE),
                                         payload, notices, error);
    // The names are chosen after the payload is loaded, as they need its default name and its list
    // of archived files.
    if (!loaded || !choose_names(options, payload, names, notices, error)) return fail(err, error);
    // An input is never replaced, not even with -f.
    error = output_clash(output, options, stub_path, payload);
    if (!error.empty()) return fail(err, error + "; give another output file");
    // The host's file name is compared in the form the header uses: out/setup.exe becomes
    // SETUP.EXE. Only a to z are changed, whatever the locale.
    std::string package_name = base_name(output);
    for (char& c : package_name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (package_name == names.payload)
        return fail(err, "the payload name " + names.payload +
                             " is the package's own file name: installed into the folder it is started "
                             "from, the stub would refuse to write over itself; give another --payload-name "
                             "or output file");
    // A symbolic link at `output` counts as existing even when its target is gone, since the
    // rename would replace the link.
    if (!options.has("--force") && path_exists(output))
        return fail(err, output + " exists; give -f to replace it");
    // Left until the refusals are over, so that a command that fails on them does not also warn
    // about its output name.
    warn_about_output_name(output, notices);

    // The cast keeps the value because both payload routes hold the size to MAX_PAYLOAD_SIZE, the
    // largest int32_t.
    PackageHeader header =
        make_header(names.payload, names.setup, static_cast<int32_t>(payload.data.size()), language);
    // The stub's own check: what it would refuse is never written.
    if (package_header_check(&header) != PACKAGE_OK)
        return fail(err, "the header names " + names.payload + " and " + names.setup +
                             " would be refused by the stub");
    // The encoded header must be PACKAGE_HEADER_SIZE bytes long, as the archive's offsets were
    // computed with that length before the header existed.
    Bytes header_bytes = encode_header(header);
    // Stub, header, payload, with nothing between them: payload_from_dir counted its offsets on
    // this layout.
    Bytes package = stub;
    package.insert(package.end(), header_bytes.begin(), header_bytes.end());
    package.insert(package.end(), payload.data.begin(), payload.data.end());
    if (!write_file_atomically(output, package, error)) return fail(err, error);
    out << "wrote " << output << ": stub " << stub.size() << " + header " << header_bytes.size()
        << " + payload " << payload.data.size() << " = " << package.size() << " bytes\n";
    return 0;
}

}  // namespace

const Command& create_command() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The help text restates rules kept by the code above, such as the default payload name
    // and what --force allows, and has to change with them.
    static const Command command = {
        "create",
        "build a package from a payload program or from a folder of files",
        {"-o SETUP.EXE --payload FILE [options]", "-o SETUP.EXE --from-dir DIR [options]",
         "-o SETUP.EXE --from-zip FILE.ZIP [options]"},
        "Writes the stub, the package header and the payload, in that order.",
        {
            {"--output", "-o", "FILE", "the package to write"},
            {"--payload", nullptr, "FILE", "the payload: a DOS program (MZ or COM)"},
            {"--from-dir", nullptr, "DIR",
             "build the payload from the sample extractor and a ZIP of everything below DIR (8.3 names, "
             "any depth)"},
            {"--from-zip", nullptr, "FILE.ZIP",
             "the same from the entries of a ZIP file (stored or Deflate; every name and CRC-32 checked "
             "first)"},
            {"--date", nullptr, "\"YYYY-MM-DD HH:MM[:SS]\"",
             "the date and time of every packed entry (default: each file's modification time in local "
             "time; SOURCE_DATE_EPOCH in the environment caps it)"},
            {"--best", nullptr, nullptr,
             "the smallest archive (--from-dir, --from-zip): each file deflated by zopfli as well, the "
             "smaller kept; much slower"},
            {"--extractor", nullptr, "PATH",
             "the extractor for --from-dir and --from-zip (default: the built-in one)"},
            {"--payload-name", nullptr, "NAME",
             "the name the payload is copied to and run as (default: the payload's or the extractor's "
             "file name)"},
            {"--setup", nullptr, "NAME",
             "the setup program to run afterwards; a .BAT name runs through COMSPEC"},
            {"--no-setup", nullptr, nullptr, "run no setup program (the default; writes NOINST)"},
            {"--language", nullptr, "LANG", "auto (default), none, en, fr, de, it or es, in any case"},
            {"--stub", nullptr, "STUB.EXE", "the installer stub (default: the built-in one)"},
            {"--force", "-f", nullptr,
             "replace an existing output file, and write a payload that does not look like a DOS program "
             "(text, empty, a broken MZ header, a COM program over 65,280 bytes)"},
            {"--quiet", "-q", nullptr, "no notes or warnings"},
        },
        "Names are DOS 8.3 names; lower case is made upper case with a notice. A setup name that is not "
        "a .EXE, .COM or .BAT name and an output name DOS cannot start (not 8.3, not .EXE or .COM) are "
        "warned about.",
        {{0, "the package is written"},
         {1, "nothing is written: an input cannot be read or is refused, a name is not a DOS name, the "
             "output file exists (without -f), or the command line is wrong"}},
        Input::none,
        false,
        create,
    };
    return command;
}
