// Test fixtures for sfxpack: fake DOS programs, packages, a scratch folder and
// a way to run the tool in-process.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/sfxpack/bytes.h"
#include "tools/sfxpack/commands.h"
#include "format/mz.h"
#include "tools/sfxpack/header.h"

namespace sfxtest {

// An MZ program of exactly `length` bytes whose page counts give that length.
inline Bytes fake_mz(uint32_t length, uint8_t seed = 1) {
    Bytes b(length, 0);
    for (uint32_t i = MZ_HEADER_SIZE; i < length; ++i) b[i] = static_cast<uint8_t>(seed + i * 7);
    b[0] = 'M';
    b[1] = 'Z';
    put_le16(b, MZ_LAST_PAGE_OFFSET, static_cast<uint16_t>(length % MZ_PAGE_SIZE));
    put_le16(b, MZ_PAGES_OFFSET, static_cast<uint16_t>((length + MZ_PAGE_SIZE - 1) / MZ_PAGE_SIZE));
    put_le16(b, MZ_HEADER_PARAS_OFFSET, 2);
    return b;
}

// A tiny COM program: mov ax,4C00h / int 21h.
inline Bytes com_program() { return {0xB8, 0x00, 0x4C, 0xCD, 0x21}; }

// File contents for archives: a text as its bytes, `size` bytes of text
// lines that Deflate shrinks, and `size` bytes it cannot (a linear
// congruential sequence from `seed`).
inline Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

inline Bytes compressible(size_t size) {
    Bytes out;
    for (size_t i = 0; out.size() < size; ++i) {
        std::string line = "line " + std::to_string(i % 50) + " of the read-me file\r\n";
        out.insert(out.end(), line.begin(), line.end());
    }
    out.resize(size);
    return out;
}

inline Bytes noise(size_t size, uint32_t seed = 12345) {
    Bytes out(size);
    uint32_t x = seed;
    for (auto& b : out) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 24);
    }
    return out;
}

inline Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Stub, header and payload as a builder writes them.
inline Bytes package(const Bytes& stub, const std::string& payload_name, const std::string& setup_name,
                     const Bytes& payload, uint16_t language = 0xFFFF) {
    PackageHeader h = make_header(payload_name, setup_name, static_cast<int32_t>(payload.size()), language);
    return cat(cat(stub, encode_header(h)), payload);
}

inline void write_bytes(const std::string& path, const Bytes& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

inline Bytes read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh folder, removed with everything in it at the end of the test.
struct TempDir {
    std::string path;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sfxtest-XXXXXX").string();
        path = mkdtemp(&pattern[0]) ? pattern : "";
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
};

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

inline RunResult run(const Args& args) {
    std::ostringstream out, err;
    int status = run_sfxpack(args, out, err);
    return {status, out.str(), err.str()};
}

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace sfxtest
