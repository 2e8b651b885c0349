/*
 * Finds the ZIP archive in a file that may be a package, a payload file or a plain ZIP, and
 * records which it was and the name the extractor runs under. find_archive tries the three in that
 * order and the first match wins; read_archive_file loads the file and hands it on. The last two
 * functions turn results into words and paths for output.
 */
#include "tools/sfxpack/archive_source.h"

#include "tools/sfxpack/analysis.h"
#include "tools/sfxpack/dos_name.h"
#include "tools/sfxpack/printable.h"
#include "tools/sfxpack/program_kind.h"

namespace {

// A payload file runs under its own name on DOS: the host name, when it is one.
std::string dos_name_of_file(const std::string& path) {
    // Only the part after the last slash is the file's name. If it is no DOS name even in upper
    // case, the result is empty, and the check for an entry of the extractor's own name is left
    // out.
    size_t slash = path.rfind('/');
    std::string fixed;
    NameCheck verdict = check_dos_name(slash == std::string::npos ? path : path.substr(slash + 1), fixed);
    return verdict == NameCheck::ok || verdict == NameCheck::fixed_case ? fixed : "";
}

}  // namespace

bool find_archive(const Bytes& file, const std::string& path, ArchiveSource& out, std::string& error) {
    PackageAnalysis package = analyze_package(file);
    std::string why;
    // The package test has to come first: a package usually begins with an MZ program with more
    // bytes behind it, so the payload test below would fit it too. header_found is asked rather
    // than stub_accepts, so a package with refused names can still be opened.
    if (header_found(package, why)) {
        if (package.payload_program.kind != ProgramKind::mz) {
            error = path + " is a package whose payload holds no archive: it is a " +
                    describe_program(package.payload_program, package.payload_length);
            return false;
        }
        out.holder = ArchiveHolder::package;
        out.own_name = package.payload_name;
        // Here the ZIP is sought from the payload's start; the two calls below start at the
        // file's.
        out.zip = read_zip(file, package.payload_offset, true);
        if (out.zip.found) return true;
        error = path + " is a package whose payload holds no ZIP archive behind its program";
        return false;
    }
    ProgramInfo program = classify_program(file);
    // A program whose image fills the whole file has no room for an archive behind it.
    if (program.kind == ProgramKind::mz && program.image_length < file.size()) {
        out.zip = read_zip(file, 0, true);
        if (out.zip.found) {
            out.holder = ArchiveHolder::payload;
            out.own_name = dos_name_of_file(path);
            return true;
        }
    }
    // Reached by an MZ file as well when no archive was found behind its program. own_name is not
    // set here, as a plain ZIP has no extractor in front.
    out.zip = read_zip(file, 0, true);
    if (out.zip.found) {
        out.holder = ArchiveHolder::zip;
        return true;
    }
    error = path + " holds no ZIP archive: it is neither a package, nor a payload file, nor a ZIP file";
    return false;
}

bool read_archive_file(const std::string& path, Bytes& file, ArchiveSource& out, std::string& error) {
    // The search runs only when the file was read, so `error` holds the message of the step that
    // failed.
    return read_whole_file(path, file, error) && find_archive(file, path, out, error);
}

const char* holder_word(ArchiveHolder holder) {
    switch (holder) {
    case ArchiveHolder::package: return "package";
    case ArchiveHolder::payload: return "payload";
    case ArchiveHolder::zip: return "zip";
    }
    return "zip";
}

std::string dos_path_of(const std::string& name) {
    std::string path = printable_name(name);
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}
