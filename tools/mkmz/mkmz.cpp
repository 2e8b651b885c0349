// mkmz: wraps the flat image of a linked DOS program in an MZ header.
//
//   mkmz PROGRAM.elf PROGRAM.bin OUT.EXE
//
// The ELF gives the symbols: _start (entry offset in the code segment),
// __data_paras (paragraph of the data segment in the image) and __data_end
// (end of the data segment: BSS, stack, heap and the start-up data's
// place). The header has no relocations; SS is the data segment, SP its
// top (the program moves to its own stack once the start-up data has left
// the place where DOS loaded it), and the minimum allocation covers
// everything past the image. The page counts describe the file's length
// exactly. Undefined symbols are refused.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "format/mz.h"

namespace {

std::vector<uint8_t> read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}
uint16_t get16(const std::vector<uint8_t>& b, size_t at) { return (uint16_t)(b[at] | b[at + 1] << 8); }

// Symbol table of an ELF32 little-endian file: name -> value. Undefined
// symbols are listed in `undefined`.
bool read_symbols(const std::vector<uint8_t>& elf, std::map<std::string, uint32_t>& symbols,
                  std::vector<std::string>& undefined) {
    if (elf.size() < 52 || memcmp(elf.data(), "\x7F" "ELF", 4) != 0 || elf[4] != 1) return false;
    uint32_t shoff = get32(elf, 32);
    uint16_t shentsize = get16(elf, 46), shnum = get16(elf, 48);
    if ((uint64_t)shoff + (uint64_t)shentsize * shnum > elf.size()) return false;
    for (uint16_t i = 0; i < shnum; ++i) {
        size_t sh = shoff + (size_t)i * shentsize;
        if (get32(elf, sh + 4) != 2) continue;   // SHT_SYMTAB
        uint32_t off = get32(elf, sh + 16), size = get32(elf, sh + 20);
        uint32_t link = get32(elf, sh + 24);
        size_t strsh = shoff + (size_t)link * shentsize;
        uint32_t stroff = get32(elf, strsh + 16), strsize = get32(elf, strsh + 20);
        if ((uint64_t)off + size > elf.size() || (uint64_t)stroff + strsize > elf.size()) return false;
        for (uint32_t s = 16; s + 16 <= size; s += 16) {
            uint32_t name = get32(elf, off + s);
            uint32_t value = get32(elf, off + s + 4);
            uint16_t shndx = get16(elf, off + s + 14);
            uint8_t bind = elf[off + s + 12] >> 4;
            if (name >= strsize) continue;
            std::string n(reinterpret_cast<const char*>(&elf[stroff + name]));
            if (n.empty()) continue;
            if (shndx == 0 && bind != 2 /* weak */) undefined.push_back(n);
            else symbols[n] = value;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: mkmz PROGRAM.elf PROGRAM.bin OUT.EXE\n");
        return 1;
    }
    std::vector<uint8_t> elf = read_file(argv[1]);
    std::vector<uint8_t> image = read_file(argv[2]);
    std::map<std::string, uint32_t> symbols;
    std::vector<std::string> undefined;
    if (!read_symbols(elf, symbols, undefined)) {
        fprintf(stderr, "mkmz: %s is not a readable ELF32 file\n", argv[1]);
        return 1;
    }
    if (!undefined.empty()) {
        for (const auto& n : undefined) fprintf(stderr, "mkmz: undefined symbol %s\n", n.c_str());
        return 1;
    }
    for (const char* need : {"_start", "__data_paras", "__data_end"}) {
        if (!symbols.count(need)) {
            fprintf(stderr, "mkmz: symbol %s missing\n", need);
            return 1;
        }
    }
    uint32_t entry = symbols["_start"], data_paras = symbols["__data_paras"];
    uint32_t data_end = symbols["__data_end"];
    uint32_t memory_end = data_paras * 16 + data_end;        // bytes from the image start
    if (image.size() > memory_end || data_end > 0xFFF0 || entry > 0xFFFF) {
        fprintf(stderr, "mkmz: layout out of range\n");
        return 1;
    }
    uint32_t extra_paras = (memory_end - (uint32_t)image.size() + 15) / 16;
    MzLayout layout = {(uint32_t)image.size(), (uint16_t)extra_paras, (uint16_t)data_paras,
                       (uint16_t)data_end, 0, (uint16_t)entry};
    std::vector<uint8_t> header(MZ_OUR_HEADER_BYTES);
    mz_write_header(header.data(), layout);

    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header.data()), header.size());
    out.write(reinterpret_cast<const char*>(image.data()), image.size());
    if (!out) {
        fprintf(stderr, "mkmz: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
