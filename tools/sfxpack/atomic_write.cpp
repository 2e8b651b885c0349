/*
 * Replaces a file in one step: the bytes go to a new file in the target's own directory, because
 * rename works only within one filesystem, and the rename happens only after writing, chmod and
 * close have succeeded.
 */
#include "tools/sfxpack/atomic_write.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string directory_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

bool write_all(int fd, const Bytes& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool write_file_atomically(const std::string& path, const Bytes& data, std::string& error) {
    std::string temp = directory_of(path) + "/.sfxpack-XXXXXX";
    int fd = mkstemp(&temp[0]);
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    // mkstemp makes the file 0600; give it the permissions a plain create would.
    mode_t mask = umask(0);
    umask(mask);
    int failure = 0;
    // A write that returns 0 sets no errno, so a stale value must not be reported; with errno
    // still 0 the failure becomes EIO.
    errno = 0;
    if (!write_all(fd, data) || fchmod(fd, 0666 & ~mask) != 0) failure = errno ? errno : EIO;
    // The close runs even after a failure, but the first error is kept.
    if (close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && rename(temp.c_str(), path.c_str()) != 0) failure = errno;
    if (failure != 0) {
        unlink(temp.c_str());
        error = "cannot write " + path + ": " + std::strerror(failure);
        return false;
    }
    return true;
}
