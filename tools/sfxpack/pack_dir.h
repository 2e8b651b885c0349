// Gathering the files of the extractor's archive: from a folder tree or
// from an existing ZIP, checked by the archive's rules and sorted.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "tools/sfxpack/archive.h"
#include "tools/sfxpack/dos_time.h"

// Every file and folder below `dir`, under its 8.3 names joined by '/',
// with its DOS date and time (by `timestamps`) and attributes (read-only
// from the write permission, archive on files). Lower-case names are made
// upper case with a notice on `notices`. Refuses (false, `error` set) with
// every bad name of the tree at once: names that are not 8.3 names, paths
// longer than an archive name, two names that are the same in upper case,
// special files, unreadable folders; also an empty tree, a file of 4 GiB or
// more, or more entries than a ZIP without ZIP64 holds.
bool collect_folder(const std::string& dir, const TimestampRule& timestamps, std::vector<ArchiveFile>& files,
                    std::ostream& notices, std::string& error);

// The entries of the ZIP file `path` (stored and Deflate, not encrypted),
// each one's data checked against its size and CRC-32 and every name
// checked (lower case made upper case with a notice), with directory
// entries added for folders that have none. Refuses with every problem at
// once.
bool collect_zip(const std::string& path, std::vector<ArchiveFile>& files, std::ostream& notices,
                 std::string& error);

// True when writing `output` would replace one of the files below `dir`
// (see writing_replaces).
bool writing_replaces_folder_file(const std::string& output, const std::string& dir);
