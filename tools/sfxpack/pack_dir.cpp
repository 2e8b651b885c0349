#include "pack_dir.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

#include "dos_name.h"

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
    std::sort(names.begin(), names.end());
    return true;
}

}  // namespace

bool collect_folder(const std::string& dir, std::vector<ArchiveFile>& files, std::ostream& notices,
                    std::string& error) {
    std::vector<std::string> host_names;
    if (!list_names(dir, host_names, error)) return false;
    if (host_names.empty()) {
        error = "the folder " + dir + " has no files to pack";
        return false;
    }
    if (host_names.size() > ARCHIVE_MAX_FILES) {
        error = "the folder " + dir + " has more than " + std::to_string(ARCHIVE_MAX_FILES) + " files";
        return false;
    }
    files.clear();
    for (const std::string& host_name : host_names) {
        std::string path = dir + "/" + host_name;
        struct stat st;
        if (stat(path.c_str(), &st) != 0) {
            error = "cannot read " + path + ": " + std::strerror(errno);
            return false;
        }
        if (S_ISDIR(st.st_mode)) {
            error = path + " is a folder: the archive holds the files of one folder, no subfolders";
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            error = path + " is not a regular file";
            return false;
        }
        std::string dos_name;
        NameCheck verdict = check_dos_name(host_name, dos_name);
        if (verdict != NameCheck::ok && verdict != NameCheck::fixed_case) {
            error = "file name \"" + host_name + "\" in " + dir + " " + name_check_reason(verdict) +
                    " (names must be DOS 8.3 names)";
            return false;
        }
        if (verdict == NameCheck::fixed_case)
            notices << "sfxpack: note: " << host_name << " is packed as " << dos_name << "\n";
        ArchiveFile file;
        file.name = dos_name;
        if (!read_whole_file(path, file.data, error)) return false;
        files.push_back(std::move(file));
    }
    std::sort(files.begin(), files.end(),
              [](const ArchiveFile& a, const ArchiveFile& b) { return a.name < b.name; });
    for (size_t i = 1; i < files.size(); ++i) {
        if (files[i].name == files[i - 1].name) {
            error = "two files in " + dir + " have the DOS name " + files[i].name;
            return false;
        }
    }
    return true;
}

bool writing_replaces_folder_file(const std::string& output, const std::string& dir) {
    std::vector<std::string> host_names;
    std::string ignored;
    if (!list_names(dir, host_names, ignored)) return false;
    for (const std::string& host_name : host_names)
        if (writing_replaces(output, dir + "/" + host_name)) return true;
    return false;
}
