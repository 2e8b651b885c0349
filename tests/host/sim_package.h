// Packages for the installer on the simulated PC, as the sequence tests and
// the golden screens describe them: the header's fields and the payload,
// written where the simulated DOS finds the program.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "tests/host/package_fixture.h"

// Bytes that differ between chunks and between neighbours, so that a
// chunk written twice, skipped or cut shows.
inline std::vector<uint8_t> payload_bytes(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; i++) bytes[i] = (uint8_t)(i * 31 + (i >> 15) * 7 + (i >> 9));
    return bytes;
}

struct Package {
    std::string payload_name = "PAYLOAD.EXE";
    std::string setup_name = "NOINST";
    std::vector<uint8_t> payload = payload_bytes(5000);
    bool size_given = false;
    int32_t payload_size = 0;   // the payload's length unless size_given
    uint16_t language = 0xFFFF;
};

// A one-page stub, the header, the payload: C:\SETUP.EXE, the path the
// simulated DOS gives the program.
inline void write_package(const Package& p, const char* dos_path = "C:\\SETUP.EXE") {
    int32_t size = p.size_given ? p.payload_size : (int32_t)p.payload.size();
    PackageHeader h = package_header(p.payload_name, p.setup_name, size, p.language);
    write_dos_file(dos_path, package_bytes(h, std::string(p.payload.begin(), p.payload.end())));
}
