// Writing files below one host folder and nowhere else: every path is taken
// a component at a time from the folder's descriptor, a symbolic link is
// never followed (it is refused where a folder or a file would be), and a
// file is created only where nothing is or, when replacing, renamed over
// what is there.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "tools/sfxpack/bytes.h"

// A path below the root: its folder names and, for a file, the file's name.
struct TreePath {
    std::vector<std::string> folders;
    std::string leaf;  // "" for a folder
};

// "A/B/C" as {A, B} and C; "A/B/" as {A, B} and "".
TreePath tree_path_of(const std::string& name);

// What is at a path now, looked at without following links.
enum class TreeEntry { nothing, file, folder, link, other, blocked };

// What stands at `path` below `root` (a descriptor of a folder): `nothing`
// when one of its folders is missing; `blocked` when one of them is not a
// folder (then `blocker` is that folder's path below the root and `why`
// what it is instead).
TreeEntry tree_entry_at(int root, const TreePath& path, std::string& blocker, std::string& why);

// Opens (with `create`, makes first, one component at a time) the folders of
// `path` below `root`; returns a descriptor of the last one, or -1 with
// `error` set. A link or anything else that is not a folder is refused.
int open_tree_folder(int root, const std::vector<std::string>& folders, bool create, std::string& error);

// Writes `data` as `name` in the folder `dir` with mode 0666, or 0444 when
// `read_only` (less the umask), and the modification time `mtime`. Without
// `replace` nothing that exists is touched; with it an existing file (not a
// link, not a folder) is replaced by renaming the new file over it.
bool write_tree_file(int dir, const std::string& name, const Bytes& data, bool read_only, std::time_t mtime,
                     bool replace, std::string& error);

// Sets the modification time of the folder `dir`.
bool set_folder_time(int dir, std::time_t mtime);
