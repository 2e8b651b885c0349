// Gathering a folder's files for the extractor's archive.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "archive.h"

// Reads every regular file of `dir` (not recursively) under its 8.3 name,
// sorted by name. Lower-case names are made upper case with a notice on
// `notices`. Refuses (false, `error` set) a folder that cannot be read, that
// is empty, that holds a subdirectory or a special file, a name that is not
// a valid 8.3 name, two files with the same name, or more files than an
// archive can list.
bool collect_folder(const std::string& dir, std::vector<ArchiveFile>& files, std::ostream& notices,
                    std::string& error);

// True when writing `output` would replace one of the files of `dir` (see
// writing_replaces).
bool writing_replaces_folder_file(const std::string& output, const std::string& dir);
