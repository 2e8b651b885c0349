// sfxpack split: the stub image, the header and the payload as three files.
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "tools/sfxpack/analysis.h"
#include "tools/sfxpack/atomic_write.h"
#include "tools/sfxpack/commands.h"
#include "tools/sfxpack/dos_name.h"
#include "tools/sfxpack/notices.h"

namespace {

// These names serve twice: as output files and as names the payload may not take. They are
// compared with the corrected form of the payload's name, so they must stay in upper case.
constexpr const char* STUB_FILE = "STUB.EXE";
constexpr const char* HEADER_FILE = "HEADER.BIN";
constexpr const char* FALLBACK_PAYLOAD_FILE = "PAYLOAD.BIN";

// The payload's file name: payload_name when it is a plain 8.3 name (in any
// case) that does not clash with the other two files.
std::string payload_file_name(const std::string& payload_name, const std::string& package, Notices& notices) {
    std::string fixed;
    NameCheck verdict = check_dos_name(payload_name, fixed);
    // The clash test uses the corrected name, so a payload called "stub.exe" is caught too; on a
    // file system that ignores case it would overwrite the stub.
    bool usable = (verdict == NameCheck::ok || verdict == NameCheck::fixed_case) && fixed != STUB_FILE &&
                  fixed != HEADER_FILE;
    // The package's own spelling is returned and not the corrected one, so a lower-case name stays
    // lower-case on disk.
    if (usable) return payload_name;
    notices.note(package, std::string("the payload is written as ") + FALLBACK_PAYLOAD_FILE + " (payload_name \"" +
                              payload_name + "\" is not usable as a file name here)");
    return FALLBACK_PAYLOAD_FILE;
}

// Looking first gives a file in the way its own message in place of mkdir's error. Only the last
// component is created, so the parent folder must exist.
bool make_directory(const std::string& dir, std::string& error) {
    struct stat st;
    if (stat(dir.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        error = dir + " exists and is not a folder";
        return false;
    }
    if (mkdir(dir.c_str(), 0777) == 0) return true;
    error = "cannot create the folder " + dir + ": " + std::strerror(errno);
    return false;
}

// The refusals come before the first write: a target that is the package itself, a folder that
// cannot be made, then existing files. A refused split therefore writes none of the three files.
int split(const CommandInput& input, std::ostream& out, std::ostream& err) {
    const std::string& path = input.path;
    const std::string& dir = input.folder;
    const Bytes& file = input.file;
    const PackageAnalysis& analysis = input.analysis;
    Notices notices(err, input.options.has("--quiet"));
    std::string error;

    // The cuts rely on the file holding the stub and a whole header. A file of 50,000 bytes with a
    // stub of 10,000 gives pieces of 10,000, 34 and 39,966 bytes, which joined in this order are
    // the file again.
    auto begin = file.begin();
    auto header_begin = begin + analysis.stub_length;
    auto payload_begin = header_begin + static_cast<std::ptrdiff_t>(PACKAGE_HEADER_SIZE);
    struct Piece {
        std::string name;
        Bytes data;
    };
    // The pieces hold copies of the bytes. Building the third one also settles the payload's name,
    // so a note about the fallback name appears before the checks below.
    const Piece pieces[] = {
        {STUB_FILE, Bytes(begin, header_begin)},
        {HEADER_FILE, Bytes(header_begin, payload_begin)},
        {payload_file_name(analysis.payload_name, path, notices), Bytes(payload_begin, file.end())},
    };
    // This test does not depend on --force, which allows replacing other files but not the package
    // being split.
    for (const Piece& piece : pieces)
        if (writing_replaces(dir + "/" + piece.name, path))
            return fail(err, dir + "/" + piece.name + " is the package " + path +
                                 " itself; split it into another folder");
    if (!make_directory(dir, error)) return fail(err, error);
    // All three targets are looked at before any is written; checking each just before its write
    // could leave a new stub and header beside an old payload.
    if (!input.options.has("--force"))
        for (const Piece& piece : pieces)
            if (path_exists(dir + "/" + piece.name))
                return fail(err, dir + "/" + piece.name + " exists; give -f to replace it");
    for (const Piece& piece : pieces) {
        std::string target = dir + "/" + piece.name;
        // A failure here stops the loop, and the pieces already written stay in the folder.
        if (!write_file_atomically(target, piece.data, error)) return fail(err, error);
        out << "wrote " << target << " (" << piece.data.size() << " bytes)\n";
    }
    return 0;
}

}  // namespace

// The DIR of the usage line reaches split() as input.folder, which the other commands here do not
// read.
const Command& split_command() {
    static const Command command = {
        "split",
        "write the stub, the header and the payload as three files",
        {"SETUP.EXE DIR [-f] [-q]"},
        "Writes DIR/STUB.EXE (the stub image), DIR/HEADER.BIN (the 34 header bytes) and the payload under "
        "its payload_name (PAYLOAD.BIN when that is not a usable name). DIR is created if it does not "
        "exist.",
        {{"--force", "-f", nullptr, "replace existing files"}, {"--quiet", "-q", nullptr, "no notes"}},
        nullptr,
        {{0, "the three files are written"},
         {1, "the file cannot be read or holds no package header, a file is in the way, or the command "
             "line is wrong"}},
        Input::package,
        true,
        split,
    };
    return command;
}
