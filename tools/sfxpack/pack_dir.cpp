#include "tools/sfxpack/pack_dir.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

#include "tools/sfxpack/archive_check.h"
#include "tools/sfxpack/dos_name.h"
#include "format/zip.h"
#include "tools/sfxpack/printable.h"
#include "tools/sfxpack/zip_read.h"

namespace {

bool list_names(const std::string& dir, std::vector<std::string>& names, std::string& error) {
    DIR* handle = opendir(dir.c_str());
    if (!handle) {
        error = "cannot read the folder " + dir + ": " + std::strerror(errno);
        return false;
    }
    while (dirent* entry = readdir(handle)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(handle);
    // readdir gives names in no fixed order; sorting makes the walk, its notes and its problems
    // come out alike each time.
    std::sort(names.begin(), names.end());
    return true;
}

// What one walk shares over all its levels. The references are the caller's objects and must
// outlive it; `problems` is its own.
struct FolderWalk {
    const TimestampRule& timestamps;
    std::vector<ArchiveFile>& files;
    std::ostream& notices;
    std::vector<std::string> problems;
};

// `host` is the folder's path on this machine, `prefix` its archive name
// with a trailing '/' ("" for the top).
void walk(FolderWalk& w, const std::string& host, const std::string prefix) {
    std::vector<std::string> names;
    std::string error;
    if (!list_names(host, names, error)) {
        w.problems.push_back(error);
        return;
    }
    for (const std::string& host_name : names) {
        std::string path = host + "/" + host_name;
        struct stat st;
        if (stat(path.c_str(), &st) != 0) {
            w.problems.push_back("cannot read " + path + ": " + std::strerror(errno));
            continue;
        }
        bool folder = S_ISDIR(st.st_mode);
        if (!folder && !S_ISREG(st.st_mode)) {
            w.problems.push_back(path + " is not a regular file or folder");
            continue;
        }
        std::string dos_name;
        NameCheck verdict = check_dos_name(host_name, dos_name);
        if (verdict != NameCheck::ok && verdict != NameCheck::fixed_case) {
            std::string suggestion = suggested_dos_name(host_name);
            w.problems.push_back("\"" + printable_name(path) + "\": the name " + name_check_reason(verdict) +
                                 " (names must be DOS 8.3 names" +
                                 (suggestion.empty() ? "" : ": rename it " + suggestion + ", for example") + ")");
            continue;
        }
        if (verdict == NameCheck::fixed_case)
            w.notices << "sfxpack: note: " << path << " is packed as " << prefix << dos_name << "\n";
        ArchiveFile file;
        file.name = prefix + dos_name + (folder ? "/" : "");
        if (file.name.size() > ARCHIVE_MAX_NAME) {
            w.problems.push_back("\"" + printable_name(path) + "\": its archive name " + file.name + " is longer than " +
                                 std::to_string(ARCHIVE_MAX_NAME) + " characters");
            continue;
        }
        DosTime when = packed_time(w.timestamps, st.st_mtime);
        file.dos_date = when.date;
        file.dos_time = when.time;
        bool read_only = (st.st_mode & S_IWUSR) == 0;
        file.attributes = static_cast<uint8_t>((folder ? ZIP_ATTR_DIRECTORY : ZIP_ATTR_ARCHIVE) |
                                               (read_only && !folder ? ZIP_ATTR_READONLY : 0));
        if (!folder && static_cast<uint64_t>(st.st_size) > ARCHIVE_MAX_FILE_SIZE) {
            w.problems.push_back(path + " has 4 GiB or more; the archive cannot hold it without ZIP64");
            continue;
        }
        if (!folder && !read_whole_file(path, file.data, error)) {
            w.problems.push_back(error);
            continue;
        }
        std::string archive_name = file.name;   // the vector may move while the folder is walked
        w.files.push_back(std::move(file));
        if (folder) walk(w, path, archive_name);
    }
}

// Sorted, then the checks that need the whole list: the same name twice,
// a file used as a folder, too many entries. Adds every problem to `problems`.
void sort_and_check(std::vector<ArchiveFile>& files, const std::string& source, std::vector<std::string>& problems) {
    sort_archive_files(files);
    // Comparing neighbours relies on the sort above. Starting at 1 also leaves an empty list or a
    // single entry alone.
    for (size_t i = 1; i < files.size(); ++i) {
        const std::string& a = files[i - 1].name;
        const std::string& b = files[i].name;
        // The second test wants a '/' right behind the shorter name: the file "A" conflicts with
        // "A/B" but not with "AB".
        if (compare_archive_names(a, b) == 0)
            problems.push_back("two entries of " + source + " have the DOS name " + b);
        else if (!files[i - 1].is_directory() && b.size() > a.size() && b.compare(0, a.size(), a) == 0 &&
                 b[a.size()] == '/')
            problems.push_back(b + " in " + source + " is inside " + a + ", which is a file");
    }
    size_t file_count = std::count_if(files.begin(), files.end(), [](const ArchiveFile& f) { return !f.is_directory(); });
    // Folders do not count, so a tree of empty folders is refused.
    if (file_count == 0) problems.push_back(source + " has no files to pack");
    if (files.size() > ARCHIVE_MAX_ENTRIES)
        problems.push_back(source + " has " + std::to_string(files.size()) + " files and folders; an archive holds at most " +
                           std::to_string(ARCHIVE_MAX_ENTRIES));
}

bool report(const std::vector<std::string>& problems, std::string& error) {
    if (problems.empty()) return true;
    // A single problem is the whole message; three give "3 problems:" and then each on an indented
    // line of its own.
    error = problems.size() == 1 ? problems[0] : std::to_string(problems.size()) + " problems:";
    if (problems.size() > 1)
        for (const std::string& p : problems) error += "\n  " + p;
    return false;
}

// The DOS attributes of a ZIP entry from the host that made it.
uint8_t attributes_of(const ZipRecord& r, bool directory) {
    // The high byte of made_by names the host system, which decides how external_attributes is to
    // be read.
    uint8_t host = static_cast<uint8_t>(r.made_by >> 8);
    uint8_t bits;
    if (host == 3) {  // Unix: the mode in the high word
        uint32_t mode = r.external_attributes >> 16;
        // A mode of 0 is taken as not recorded and does not mean read-only. Mode 0444 lacks the
        // owner's write bit and gives read-only; 0644 does not.
        bits = (mode != 0 && (mode & S_IWUSR) == 0) ? ZIP_ATTR_READONLY : 0;
    } else {
        // The mask keeps three bits and drops the rest; the directory and archive bits are set
        // below from the entry's name.
        bits = static_cast<uint8_t>(r.external_attributes & (ZIP_ATTR_READONLY | ZIP_ATTR_HIDDEN | ZIP_ATTR_SYSTEM));
    }
    return static_cast<uint8_t>(directory ? ZIP_ATTR_DIRECTORY : (bits | ZIP_ATTR_ARCHIVE));
}

// A ZIP file may hold "A/B/C.TXT" without entries for its folders. This adds "A/" and "A/B/", each
// with the date and time of the first entry found to need it.
void add_missing_directories(std::vector<ArchiveFile>& files) {
    std::vector<std::string> have;
    for (const ArchiveFile& f : files)
        if (f.is_directory()) have.push_back(f.name);
    // Collected apart, because growing `files` inside the loop over it would invalidate the loop.
    std::vector<ArchiveFile> added;
    for (const ArchiveFile& f : files) {
        for (size_t slash = f.name.find('/'); slash != std::string::npos; slash = f.name.find('/', slash + 1)) {
            std::string dir = f.name.substr(0, slash + 1);
            // A folder's own entry ends at its last slash and needs nothing more; only the folders
            // above it are looked for.
            if (dir == f.name) break;
            if (std::find(have.begin(), have.end(), dir) != have.end()) continue;
            // Noted at once, so that the next entry in the same folder does not add it again.
            have.push_back(dir);
            ArchiveFile d;
            d.name = dir;
            d.dos_date = f.dos_date;
            d.dos_time = f.dos_time;
            d.attributes = ZIP_ATTR_DIRECTORY;
            added.push_back(d);
        }
    }
    files.insert(files.end(), added.begin(), added.end());
}

}  // namespace

bool collect_folder(const std::string& dir, const TimestampRule& timestamps, std::vector<ArchiveFile>& files,
                    std::ostream& notices, std::string& error) {
    files.clear();
    FolderWalk w{timestamps, files, notices, {}};
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "cannot read the folder " + dir + ": " + (errno ? std::strerror(errno) : "not a folder");
        return false;
    }
    walk(w, dir, "");
    // Skipped after a problem: with entries left out, a complaint such as "has no files to pack"
    // could be false.
    if (w.problems.empty()) sort_and_check(files, "the folder " + dir, w.problems);
    return report(w.problems, error);
}

bool collect_zip(const std::string& path, std::vector<ArchiveFile>& files, std::ostream& notices, std::string& error) {
    files.clear();
    Bytes zip_file;
    if (!read_whole_file(path, zip_file, error)) return false;
    ZipListing zip = read_zip(zip_file, 0, true);
    if (!zip.found) {
        error = path + " is not a ZIP file (no end record)";
        return false;
    }
    // Damage to the listing ends the work at once, unlike the problems of single entries below,
    // since the records cannot be relied on.
    if (!zip.damage.empty()) {
        error = path + " is damaged: " + zip.damage;
        return false;
    }
    std::vector<std::string> problems;
    for (const ZipRecord& r : zip.records) {
        std::string quoted = "\"" + printable_name(r.name) + "\" in " + path;
        ArchiveFile file;
        file.name = fixed_archive_name(r.name);
        // An empty result means that the name cannot be made valid. The reason is asked for
        // separately and may itself be empty, hence the general wording.
        if (file.name.empty()) {
            std::string why = archive_name_problem(r.name);
            problems.push_back(quoted + " " + (why.empty() ? "is not a valid name" : why) +
                               " (names must be DOS 8.3 names joined by /)");
            continue;
        }
        if (file.name != r.name) notices << "sfxpack: note: " << quoted << " is packed as " << file.name << "\n";
        // Encryption and method are tested before the data is unpacked, so the user is told the
        // real reason and not that the entry is damaged.
        if (r.flags & (ZIP_FLAG_ENCRYPTED | ZIP_FLAG_STRONG_ENCRYPTION)) {
            problems.push_back(quoted + " is encrypted");
            continue;
        }
        if (r.method != ZIP_METHOD_STORED && r.method != ZIP_METHOD_DEFLATE) {
            problems.push_back(quoted + " is compressed by method " + std::to_string(r.method) +
                               "; only stored (0) and Deflate (8) are taken");
            continue;
        }
        std::string data_error;
        if (!zip_record_data(zip_file, r, file.data, data_error)) {
            problems.push_back(quoted + " is damaged: " + data_error);
            continue;
        }
        // A name ending in '/' promises no content; packing it as a folder would silently lose the
        // data.
        if (file.is_directory() && !file.data.empty()) {
            problems.push_back(quoted + " is a folder with data");
            continue;
        }
        file.dos_date = r.dos_date;
        file.dos_time = r.dos_time;
        file.attributes = attributes_of(r, file.is_directory());
        files.push_back(std::move(file));
    }
    if (problems.empty()) {
        // Must precede the sort and the checks, so that the added folders are put in order and
        // count towards the limit on entries.
        add_missing_directories(files);
        sort_and_check(files, path, problems);
    }
    return report(problems, error);
}

bool writing_replaces_folder_file(const std::string& output, const std::string& dir) {
    std::vector<std::string> host_names;
    std::string ignored;
    // A folder that cannot be listed counts as having no match, and its error is dropped.
    if (!list_names(dir, host_names, ignored)) return false;
    for (const std::string& host_name : host_names) {
        std::string path = dir + "/" + host_name;
        struct stat st;
        // A link to a folder is not followed here: a loop of links would never end.
        if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            // The first match ends the search at every level. Whatever is not a folder by lstat,
            // links included, is compared by writing_replaces.
            if (writing_replaces_folder_file(output, path)) return true;
        } else if (writing_replaces(output, path)) {
            return true;
        }
    }
    return false;
}
