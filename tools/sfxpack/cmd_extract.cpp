// sfxpack extract: the archive's files written below a host folder, by the
// extractor's rules, never anywhere else.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <unistd.h>

#include "tools/sfxpack/archive_check.h"
#include "tools/sfxpack/archive_source.h"
#include "tools/sfxpack/commands.h"
#include "tools/sfxpack/dos_time.h"
#include "format/zip.h"
#include "tools/sfxpack/host_tree.h"
#include "tools/sfxpack/printable.h"

namespace {

// A directory's name ends in '/': all folders, no leaf.
TreePath path_of(const ZipRecord& r) { return tree_path_of(r.name); }

void say_problem(std::ostream& err, const std::string& where, const std::string& text) {
    err << "sfxpack: " << where << ": " << text << "\n";
}

// What stands in the way below `root`, one line each; true when nothing does.
bool check_destination(int root, const std::string& dir, const ZipListing& zip, bool replace, std::ostream& err) {
    std::set<std::string> told;   // a folder in the way of many entries is named once
    // The loop goes on after a problem, so that one run names everything in the way.
    bool clear = true;
    for (const ZipRecord& r : zip.records) {
        std::string where = dir + "/" + printable_name(r.name);
        std::string blocker, why;
        // A blocked entry is one whose path is obstructed higher up; `blocker` and `why` then
        // describe the obstacle. If a file A stands where A/B and A/C should go, A is reported
        // once, and neither entry is looked at further.
        TreeEntry entry = tree_entry_at(root, path_of(r), blocker, why);
        std::string problem;
        if (entry == TreeEntry::blocked) {
            clear = false;
            if (told.insert(blocker).second) say_problem(err, dir + "/" + printable_name(blocker), why);
            continue;
        }
        // With `replace` set, an existing plain file matches none of these tests and passes.
        // Links, folders and other kinds in a file's place are refused with or without it.
        if (r.is_directory())
            problem = entry == TreeEntry::folder || entry == TreeEntry::nothing ? "" : "is in the way of a folder";
        else if (entry == TreeEntry::file && !replace)
            problem = "exists (-f replaces it)";
        else if (entry == TreeEntry::folder)
            problem = "is a folder";
        else if (entry == TreeEntry::link)
            problem = "is a symbolic link: it is not followed or replaced";
        else if (entry == TreeEntry::other)
            problem = "is neither a file nor a folder";
        if (!problem.empty()) {
            say_problem(err, where, problem);
            clear = false;
        }
    }
    return clear;
}

// `files` counts the file entries tried, failed ones included, while `failed` counts folders as
// well. The summary is printed only when nothing failed, so there `files` is the number written.
struct Counts {
    unsigned files = 0, replaced = 0, failed = 0;
};

// The data is unpacked and checked in memory before a folder is opened, so a damaged entry creates
// no folder and leaves an existing file of that name untouched.
bool extract_file(int root, const Bytes& file, const ZipRecord& r, bool replace, bool& replaced,
                  std::string& error) {
    Bytes data;
    if (!zip_record_data(file, r, data, error)) {
        error = "damaged, not written: " + error;
        return false;
    }
    TreePath path = path_of(r);
    int folder = open_tree_folder(root, path.folders, true, error);
    if (folder < 0) return false;
    std::string blocker, why;
    // Must be asked before the write, after which a file would be there in any case. The caller
    // counts it only when the write succeeds.
    replaced = tree_entry_at(root, path, blocker, why) == TreeEntry::file;
    bool ok = write_tree_file(folder, path.leaf, data, (r.external_attributes & ZIP_ATTR_READONLY) != 0,
                              dos_time_moment(r.dos_date, r.dos_time), replace, error);
    // Closed whether the write worked or not, as a descriptor is opened for each file of the
    // archive.
    close(folder);
    return ok;
}

Counts extract_all(int root, const std::string& dir, const Bytes& file, const ZipListing& zip, bool replace,
                   bool quiet, std::ostream& out, std::ostream& err) {
    Counts counts;
    size_t width = 0;  // of the paths, so that the sizes line up
    // Directories are measured too although they get no line, so no path is longer than `width`
    // and the padding below cannot go negative. With A.TXT (5) and DOC\README.TXT (14), A.TXT is
    // followed by 9 spaces.
    for (const ZipRecord& r : zip.records) width = std::max(width, dos_path_of(r.name).size());
    for (const ZipRecord& r : zip.records) {
        std::string where = dir + "/" + printable_name(r.name);
        std::string error;
        if (r.is_directory()) {
            if (!r.local_problem.empty()) {   // the extractor checks a directory's local header too
                say_problem(err, where, "damaged, not created: " + r.local_problem);
                ++counts.failed;
                continue;
            }
            int folder = open_tree_folder(root, path_of(r).folders, true, error);
            if (folder < 0) {
                say_problem(err, where, error);
                ++counts.failed;
            }
            close(folder);
            continue;
        }
        ++counts.files;
        bool replaced = false;
        if (!extract_file(root, file, r, replace, replaced, error)) {
            // One failed entry does not stop the rest; the count makes extract end with an error.
            say_problem(err, where, error);
            ++counts.failed;
            continue;
        }
        if (replaced) ++counts.replaced;
        // The counting is done by now, so --quiet drops only the line.
        if (quiet) continue;
        std::string path = dos_path_of(r.name);
        char size[32];
        std::snprintf(size, sizeof size, "  %10u bytes", r.size);
        out << "  " << path << std::string(width - path.size(), ' ') << size << (replaced ? "  replaced\n" : "\n");
    }
    // Folders last, deepest first: writing into a folder changes its time.
    for (auto r = zip.records.rbegin(); r != zip.records.rend(); ++r) {
        if (!r->is_directory()) continue;
        std::string error;
        // Unlike the first pass, this one does not create a missing folder, and it passes over a
        // failure in silence, as only the folder's time is at stake. Going backwards reaches
        // DOC/SUB/ before DOC/ when a folder is listed ahead of its contents.
        int folder = open_tree_folder(root, path_of(*r).folders, false, error);
        if (folder >= 0) set_folder_time(folder, dos_time_moment(r->dos_date, r->dos_time));
        if (folder >= 0) close(folder);
    }
    return counts;
}

// Works in stages: refuse a bad archive whole, open the folder, look for obstacles, then write.
// `input.file` and `input.archive` must be filled already, as nothing is read from `path` here.
int extract(const CommandInput& input, std::ostream& out, std::ostream& err) {
    const std::string& path = input.path;
    // Trailing slashes go, so that messages join `dir` and a name with one slash; a lone / is
    // kept.
    std::string dir = input.folder;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    const ParsedOptions& options = input.options;
    bool replace = options.has("--force");
    const Bytes& file = input.file;
    const ArchiveSource& source = input.archive;
    bool refused = false;
    for (const ArchiveProblem& p : check_archive(file, source.zip, source.own_name)) {
        if (p.kind == ArchiveProblem::damaged) continue;   // that file fails, the others are written
        // A negative entry number marks a problem of the archive as a whole, with no entry name to
        // quote.
        std::string text = p.entry < 0 ? p.text
                                       : "archive entry \"" +
                                             printable_name(source.zip.records[static_cast<size_t>(p.entry)].name) +
                                             "\" " + p.text;
        say_problem(err, path, text);
        refused = true;
    }
    if (refused) return fail(err, "nothing extracted: the extractor refuses this archive");
    std::error_code made;
    // `made` is not tested: if the folder could not be created, the open below fails and reports
    // it.
    std::filesystem::create_directories(dir, made);
    // Entries are reached from this descriptor and not by a path from `dir`. DIR itself may be a
    // symbolic link to a folder, as the open follows it.
    int root = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) return fail(err, "cannot open the folder " + dir + ": " + std::strerror(errno));
    // Covers the whole archive before the first entry is written, so an obstacle at the last entry
    // still stops the first.
    if (!check_destination(root, dir, source.zip, replace, err)) {
        close(root);
        return fail(err, "nothing extracted");
    }
    if (!options.has("--quiet")) out << "extracting " << path << " into " << dir << "\n";
    Counts counts = extract_all(root, dir, file, source.zip, replace, options.has("--quiet"), out, err);
    close(root);
    // The total is of all records, folders included, to match what `failed` counts. The entries
    // that did not fail stay written.
    if (counts.failed > 0)
        return fail(err, std::to_string(counts.failed) + " of " + std::to_string(source.zip.records.size()) +
                             " entries failed");
    if (!options.has("--quiet"))
        out << counts.files << (counts.files == 1 ? " file, " : " files, ") << counts.replaced << " replaced\n";
    return 0;
}

}  // namespace

const Command& extract_command() {
    static const Command command = {
        "extract",
        "write the archive's files below a folder of this machine",
        {"SETUP.EXE DIR [-f] [-q]"},
        "Writes the files and folders of the archive in a package, a payload file or a ZIP file below DIR "
        "(created if it does not exist), with their modification times from the DOS dates and times, and "
        "read-only files without write permission. An archive the extractor would refuse (a name that is "
        "not an 8.3 path, an entry out of order, ...) is refused whole. Nothing is ever written outside "
        "DIR: a symbolic link below DIR is never followed, and one where a file or folder goes stops the "
        "extraction before anything is written. A file whose data is damaged is not written; the others "
        "are.",
        {{"--force", "-f", nullptr, "replace existing files"}, {"--quiet", "-q", nullptr, "no line per file"}},
        nullptr,
        {{0, "every file is written"},
         {1, "a file is damaged and not written, the archive is refused or something is in the way (then "
             "nothing is written), the file holds no archive or cannot be read, or the command line is "
             "wrong"}},
        Input::archive,
        true,
        extract,
    };
    return command;
}
