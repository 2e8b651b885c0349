#include "tools/sfxpack/host_tree.h"
#include "tools/sfxpack/atomic_write.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TreeEntry entry_of(int dir, const std::string& name) {
    struct stat st;
    // Without AT_SYMLINK_NOFOLLOW the link's target would be described and the link itself would
    // go unnoticed.
    if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return TreeEntry::nothing;
    if (S_ISLNK(st.st_mode)) return TreeEntry::link;
    if (S_ISDIR(st.st_mode)) return TreeEntry::folder;
    if (S_ISREG(st.st_mode)) return TreeEntry::file;
    return TreeEntry::other;
}

const char* entry_word(TreeEntry entry) {
    switch (entry) {
    case TreeEntry::file: return "a file";
    case TreeEntry::link: return "a symbolic link";
    case TreeEntry::other: return "neither a file nor a folder";
    default: return "missing";
    }
}

int open_folder_at(int dir, const std::string& name) {
    // O_NOFOLLOW makes a link fail and O_DIRECTORY anything else that is not a folder, so the open
    // itself enforces the rule, whatever an earlier entry_of saw.
    return openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Fills and closes the new file `fd`, named `name` in `dir`; removes it on failure.
bool finish_new_file(int dir, const std::string& name, int fd, const Bytes& data, std::time_t mtime,
                     std::string& error) {
    // The first element is the access time, which is left alone; the second is the modification
    // time in whole seconds.
    struct timespec times[2] = {{0, UTIME_OMIT}, {mtime, 0}};
    bool ok = write_all(fd, data);
    if (!ok) error = std::string("cannot write: ") + std::strerror(errno);
    // Set after the data, because writing would move the modification time again.
    if (ok && futimens(fd, times) != 0) {
        ok = false;
        error = std::string("cannot set its time: ") + std::strerror(errno);
    }
    // The descriptor is closed on success and failure alike. close can report a write error that
    // came late, but an earlier message is kept.
    if (close(fd) != 0 && ok) {
        ok = false;
        error = std::string("cannot write: ") + std::strerror(errno);
    }
    // A half-written file must not stay behind under this name.
    if (!ok) unlinkat(dir, name.c_str(), 0);
    return ok;
}

}  // namespace

TreePath tree_path_of(const std::string& name) {
    TreePath path;
    size_t start = 0;
    for (;;) {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos) {
            // After a trailing slash, start equals the length and the leaf is "". For "A/B/" the
            // slashes at 1 and 3 give A and B, and start ends at 4.
            path.leaf = name.substr(start);
            return path;
        }
        path.folders.push_back(name.substr(start, slash - start));
        start = slash + 1;
    }
}

TreeEntry tree_entry_at(int root, const TreePath& path, std::string& blocker, std::string& why) {
    // A duplicate, so that the walk can close each descriptor it leaves, the first included, while
    // the caller's root stays open.
    int dir = dup(root);
    std::string so_far;
    for (const std::string& folder : path.folders) {
        // Kept for messages only; lookups and opens use the single name relative to dir.
        so_far += (so_far.empty() ? "" : "/") + folder;
        TreeEntry entry = entry_of(dir, folder);
        if (entry != TreeEntry::folder) {
            close(dir);
            if (entry == TreeEntry::nothing) return TreeEntry::nothing;   // made when it is written
            blocker = so_far;
            why = std::string("is ") + entry_word(entry) + ", not a folder";
            return TreeEntry::blocked;
        }
        int next = open_folder_at(dir, folder);
        close(dir);
        if (next < 0) {
            blocker = so_far;
            why = std::string("cannot be opened: ") + std::strerror(errno);
            return TreeEntry::blocked;
        }
        dir = next;
    }
    // With no leaf the path names a folder, and the loop has already opened the last one.
    TreeEntry entry = path.leaf.empty() ? TreeEntry::folder : entry_of(dir, path.leaf);
    close(dir);
    return entry;
}

int open_tree_folder(int root, const std::vector<std::string>& folders, bool create, std::string& error) {
    // The descriptor returned belongs to the caller, who closes it. With no folders it is a
    // duplicate of root.
    int dir = dup(root);
    std::string so_far;
    for (const std::string& folder : folders) {
        so_far += (so_far.empty() ? "" : "/") + folder;
        // EEXIST is accepted because the folder may be there already; if something else has the
        // name, the open below refuses it.
        if (create && mkdirat(dir, folder.c_str(), 0777) != 0 && errno != EEXIST) {
            error = so_far + " cannot be created: " + std::strerror(errno);
            close(dir);
            return -1;
        }
        int next = open_folder_at(dir, folder);
        if (next < 0) {
            // The open has already failed; this look only chooses the wording of the message.
            TreeEntry entry = entry_of(dir, folder);
            error = entry == TreeEntry::folder || entry == TreeEntry::nothing
                        ? so_far + " cannot be opened: " + std::strerror(errno)
                        : so_far + " is " + entry_word(entry) + ", not a folder";
            close(dir);
            return -1;
        }
        close(dir);
        dir = next;
    }
    return dir;
}

bool write_tree_file(int dir, const std::string& name, const Bytes& data, bool read_only, std::time_t mtime,
                     bool replace, std::string& error) {
    mode_t mode = read_only ? 0444 : 0666;
    int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    TreeEntry existing = entry_of(dir, name);
    if (existing == TreeEntry::nothing || !replace) {
        // O_EXCL makes the test and the creation one step: a file that appeared since entry_of
        // gives EEXIST and is not overwritten. An existing entry without `replace` comes this way
        // too and gets its message from the same error.
        int fd = openat(dir, name.c_str(), flags, mode);
        if (fd < 0) {
            error = errno == EEXIST ? "exists (-f replaces it)" : std::string("cannot be created: ") + std::strerror(errno);
            return false;
        }
        return finish_new_file(dir, name, fd, data, mtime, error);
    }
    if (existing != TreeEntry::file) {
        error = existing == TreeEntry::folder ? std::string("is a folder: it is not replaced")
                                              : std::string("is ") + entry_word(existing) + ": it is not replaced";
        return false;
    }
    // The new file under a name of its own, then renamed over the old one:
    // the rename replaces the directory entry, whatever it has become.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        // The temporary file is in the same folder because a rename cannot cross file systems. For
        // A.TXT and process 512 the first try is ".A.TXT.sfxpack-512-0".
        temporary = "." + name + ".sfxpack-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        fd = openat(dir, temporary.c_str(), flags, mode);
        // Only a name already taken is worth another attempt; other errors would come back each
        // time.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = std::string("cannot be created: ") + std::strerror(errno);
        return false;
    }
    // On failure the temporary file has been removed already. The old file is untouched until the
    // rename below.
    if (!finish_new_file(dir, temporary, fd, data, mtime, error)) return false;
    if (renameat(dir, temporary.c_str(), dir, name.c_str()) != 0) {
        error = std::string("cannot be replaced: ") + std::strerror(errno);
        unlinkat(dir, temporary.c_str(), 0);
        return false;
    }
    return true;
}

bool set_folder_time(int dir, std::time_t mtime) {
    struct timespec times[2] = {{0, UTIME_OMIT}, {mtime, 0}};
    return futimens(dir, times) == 0;
}
