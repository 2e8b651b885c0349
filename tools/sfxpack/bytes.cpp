/*
 * Reads and writes little-endian fields in byte buffers, loads whole files and compares files by
 * identity. Reads check their range, while writes do not: the caller must have sized the buffer
 * first.
 */
#include "tools/sfxpack/bytes.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

uint16_t get_le16(const Bytes& b, size_t at) {
    if (at + 2 > b.size()) return 0;
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

uint32_t get_le32(const Bytes& b, size_t at) {
    if (at + 4 > b.size()) return 0;
    // Each byte is widened before its shift, as a byte of 0x80 or more shifted by 24 would not fit
    // in a signed int.
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

void put_le16(Bytes& b, size_t at, uint16_t value) {
    b[at] = static_cast<uint8_t>(value);
    b[at + 1] = static_cast<uint8_t>(value >> 8);
}

void put_le32(Bytes& b, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

bool read_whole_file(const std::string& path, Bytes& out, std::string& error) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    // Checked before opening, as opening a FIFO could block.
    if (!S_ISREG(st.st_mode)) {
        error = "cannot read " + path + ": not a regular file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    // An empty file gives an empty `out` and counts as success.
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read " + path + ": read error";
        return false;
    }
    return true;
}

bool path_exists(const std::string& path) {
    struct stat st;
    // lstat also counts a symbolic link whose target is gone.
    return lstat(path.c_str(), &st) == 0;
}

bool writing_replaces(const std::string& output, const std::string& input) {
    struct stat out_st, in_st;
    return lstat(output.c_str(), &out_st) == 0 && stat(input.c_str(), &in_st) == 0 &&
           out_st.st_dev == in_st.st_dev && out_st.st_ino == in_st.st_ino;
}
