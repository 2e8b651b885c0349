// Packages for host tests: a header with the fields given, the stub image
// in front of it, and the package as a file of the simulated PC.
#pragma once
#include <string.h>
#include <fstream>
#include <string>
#include "format/package_header.h"
#include "platform/sim/sim.h"

// A good header: both names cut to 12 characters (the field keeps its NUL;
// a test that wants a field without one writes the field itself).
inline PackageHeader package_header(const std::string& payload_name, const std::string& setup_name,
                                    int32_t payload_size = 0, uint16_t language = PACKAGE_LANGUAGE_AUTO) {
    PackageHeader h;
    memset(&h, 0, sizeof h);
    h.magic = PACKAGE_MAGIC;
    payload_name.copy(h.payload_name, PACKAGE_NAME_SIZE - 1);
    setup_name.copy(h.setup_name, PACKAGE_NAME_SIZE - 1);
    h.payload_size = payload_size;
    h.language = language;
    return h;
}

// The header's 34 bytes as they lie in the file.
inline std::string header_bytes(const PackageHeader& h) {
    return std::string(reinterpret_cast<const char*>(&h), sizeof h);
}

// `length` bytes of stub image: the MZ signature and the two page counts
// (cut short when length is below 6), then filler.
inline std::string stub_bytes(uint16_t last_page, uint16_t pages, size_t length) {
    std::string s = "MZ";
    for (uint16_t v : {last_page, pages}) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8);
    }
    s.resize(length, '\x5A');
    return s.substr(0, length);
}

// A stub of one full page: the header belongs at 512.
inline std::string one_page_stub() { return stub_bytes(0, 1, 512); }

// Stub, header and payload end to end.
inline std::string package_bytes(const PackageHeader& h, const std::string& payload,
                                 const std::string& stub = one_page_stub()) {
    return stub + header_bytes(h) + payload;
}

// The bytes as the file at dos_path on the simulated PC's drive.
inline void write_dos_file(const char* dos_path, const std::string& bytes) {
    std::ofstream out(sim_host_path(dos_path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
