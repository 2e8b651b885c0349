// A fake DOS program with a one-entry ZIP behind it, its offsets counting
// from the program's first byte: the fuzz targets' way to hand the
// extractor a Deflate stream.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

inline void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// "MZ" and 62 bytes of filler, then the entry `name` (method 8) holding
// `packed`, declared as `size` bytes with CRC-32 `crc`.
inline Bytes program_with_entry(const std::string& name, const uint8_t* packed, size_t packed_size, uint32_t size,
                                uint32_t crc) {
    Bytes out(64, 0x90);
    out[0] = 'M';
    out[1] = 'Z';
    Bytes common;
    put16(common, 20);
    put16(common, 0);
    put16(common, 8);
    put16(common, 0);
    put16(common, 0x21);
    put32(common, crc);
    put32(common, static_cast<uint32_t>(packed_size));
    put32(common, size);
    put16(common, static_cast<uint32_t>(name.size()));
    uint32_t local = static_cast<uint32_t>(out.size());
    put32(out, 0x04034B50);
    out.insert(out.end(), common.begin(), common.end());
    put16(out, 0);
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), packed, packed + packed_size);
    uint32_t central = static_cast<uint32_t>(out.size());
    put32(out, 0x02014B50);
    put16(out, 20);
    out.insert(out.end(), common.begin(), common.end());
    for (int i = 0; i < 4; ++i) put16(out, 0);
    put32(out, 0x20);
    put32(out, local);
    out.insert(out.end(), name.begin(), name.end());
    uint32_t central_size = static_cast<uint32_t>(out.size()) - central;
    put32(out, 0x06054B50);
    put32(out, 0);
    put16(out, 1);
    put16(out, 1);
    put32(out, central_size);
    put32(out, central);
    put16(out, 0);
    return out;
}

}  // namespace fuzz
