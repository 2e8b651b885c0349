// mzpack: packs a DOS program of ours into one that unpacks itself when DOS
// starts it (tools/mzpack/packed_exe.h).
//
//   mzpack PROGRAM.EXE UNPACK.bin OUT.EXE
//
// UNPACK.bin is unpack.S linked flat at offset 0.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/mzpack/pack.h"

namespace {
// `ok` tells only whether the file could be opened. An empty file therefore gives `ok` true and no
// bytes, and pack_program refuses it afterwards with its own message.
std::vector<uint8_t> read_file(const char* path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = (bool)in;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: mzpack PROGRAM.EXE UNPACK.bin OUT.EXE\n");
        return 1;
    }
    bool ok_program, ok_unpacker;
    std::vector<uint8_t> program = read_file(argv[1], ok_program);
    std::vector<uint8_t> unpacker = read_file(argv[2], ok_unpacker);
    if (!ok_program || !ok_unpacker) {
        fprintf(stderr, "mzpack: cannot read %s\n", ok_program ? argv[2] : argv[1]);
        return 1;
    }
    std::string error;
    std::vector<uint8_t> packed = mzpack::pack_program(program, unpacker, error);
    // An empty vector stands for failure, with the reason in `error`; a packed program has at
    // least its header bytes, so the two cannot be confused.
    if (packed.empty()) {
        fprintf(stderr, "mzpack: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // The output goes to a temporary name and is renamed at the end, so a failed write leaves an
    // existing OUT.EXE as it was.
    std::string temp = std::string(argv[3]) + ".tmp";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(packed.data()), (std::streamsize)packed.size());
    // Closing flushes the last buffered bytes and marks the stream if that fails, so it has to
    // come before `out` is tested.
    out.close();
    if (!out || std::rename(temp.c_str(), argv[3]) != 0) {
        fprintf(stderr, "mzpack: cannot write %s\n", argv[3]);
        std::remove(temp.c_str());
        return 1;
    }
    printf("mzpack: %s %zu -> %s %zu bytes\n", argv[1], program.size(), argv[3], packed.size());
    return 0;
}
