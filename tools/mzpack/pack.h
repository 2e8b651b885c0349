// Packing a DOS program of ours (MZ header without relocations, as mkmz
// writes it) into a smaller one that unpacks itself: packed_exe.h has the
// layout and the stream's format.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mzpack {

// The shortest stream of the format for `image` (1 to 65,520 bytes).
std::vector<uint8_t> pack_stream(const std::vector<uint8_t>& image);

// The packed program: `program` is the whole MZ file, `unpacker` the
// unpacker's flat code (its parameter block zeroed). Empty, with `error`
// set, when the program is not one this packer takes.
std::vector<uint8_t> pack_program(const std::vector<uint8_t>& program,
                                  const std::vector<uint8_t>& unpacker, std::string& error);

}  // namespace mzpack
