#include "tools/mzpack/pack.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "format/mz.h"
#include "tools/mzpack/packed_exe.h"

namespace mzpack {
namespace {

const uint32_t MAX_IMAGE = 0xFFF0;   // one segment: the unpacker's offsets are 16-bit
const uint32_t MIN_MATCH = 2;
const size_t MAX_CANDIDATES = 4096;  // earlier places looked at for each position
const uint32_t MAX_MATCH = 1024;     // longer runs take more than one match

uint32_t gamma_bits(uint32_t v) {   // v >= 2
    uint32_t bits = 0;
    while (v > 1) {
        bits += 2;
        v >>= 1;
    }
    return bits;
}

uint32_t match_bits(uint32_t distance, uint32_t length) {
    return 1 + gamma_bits(((distance - 1) >> 8) + 2) + 8 + gamma_bits(length);
}

class StreamWriter {
public:
    void bit(bool b) {
        if (bits_left_ == 0) {
            bits_at_ = out_.size();
            out_.push_back(0);
            bits_left_ = 8;
        }
        --bits_left_;
        if (b) out_[bits_at_] |= (uint8_t)(1u << bits_left_);
    }
    void byte(uint8_t v) { out_.push_back(v); }
    void gamma(uint32_t v) {   // v >= 2
        int top = 31;
        while (!(v >> top & 1)) --top;
        for (int i = top - 1; i >= 0; --i) {
            bit(v >> i & 1);
            bit(i != 0);
        }
    }
    std::vector<uint8_t> take() { return std::move(out_); }

private:
    std::vector<uint8_t> out_;
    size_t bits_at_ = 0;
    int bits_left_ = 0;
};

// For each length a match at `pos` can have, the nearest distance that
// gives it (nearer is never dearer): best[length], 0 where none.
void nearest_matches(const std::vector<uint8_t>& image, uint32_t pos,
                     const std::vector<std::vector<uint32_t>>& places, std::vector<uint32_t>& best) {
    best.assign(1, 0);
    uint32_t n = (uint32_t)image.size();
    if (pos + MIN_MATCH > n) return;
    const std::vector<uint32_t>& earlier = places[image[pos] | image[pos + 1] << 8];
    // `earlier` holds the places before pos in increasing order, pos among
    // them: walk back from it.
    auto at = std::lower_bound(earlier.begin(), earlier.end(), pos);
    size_t looked = 0;
    uint32_t longest = 0;
    while (at != earlier.begin() && looked++ < MAX_CANDIDATES) {
        uint32_t from = *--at;
        uint32_t length = 0;
        uint32_t most = std::min(n - pos, MAX_MATCH);
        while (length < most && image[from + length] == image[pos + length]) ++length;
        if (length > longest) {
            best.resize(length + 1, pos - from);
            longest = length;
            if (length == most) break;
        }
    }
}

}  // namespace

std::vector<uint8_t> pack_stream(const std::vector<uint8_t>& image) {
    uint32_t n = (uint32_t)image.size();
    std::vector<std::vector<uint32_t>> places(65536);
    for (uint32_t i = 0; i + 1 < n; ++i) places[image[i] | image[i + 1] << 8].push_back(i);

    // cost[i]: the fewest bits for image[i..n); choice[i]: the match length
    // taken there (0 for a literal), with its distance.
    const uint32_t NONE = std::numeric_limits<uint32_t>::max();
    std::vector<uint32_t> cost(n + 1, NONE), length_at(n, 0), distance_at(n, 0);
    std::vector<uint32_t> best;
    cost[n] = 0;
    for (uint32_t i = n; i-- > 0;) {
        cost[i] = 9 + cost[i + 1];
        nearest_matches(image, i, places, best);
        for (uint32_t length = MIN_MATCH; length < best.size(); ++length) {
            uint32_t c = match_bits(best[length], length) + cost[i + length];
            if (c < cost[i]) {
                cost[i] = c;
                length_at[i] = length;
                distance_at[i] = best[length];
            }
        }
    }

    StreamWriter out;
    for (uint32_t i = 0; i < n;) {
        if (length_at[i] == 0) {
            out.bit(false);
            out.byte(image[i]);
            ++i;
            continue;
        }
        uint32_t back = distance_at[i] - 1;
        out.bit(true);
        out.gamma((back >> 8) + 2);
        out.byte((uint8_t)back);
        out.gamma(length_at[i]);
        i += length_at[i];
    }
    return out.take();
}

namespace {

uint32_t paras(uint32_t bytes) { return (bytes + 15) / 16; }

}  // namespace

std::vector<uint8_t> pack_program(const std::vector<uint8_t>& program,
                                  const std::vector<uint8_t>& unpacker, std::string& error) {
    const uint8_t* h = program.data();
    if (program.size() < MZ_OUR_HEADER_BYTES || h[0] != 'M' || h[1] != 'Z') {
        error = "not an MZ program";
        return {};
    }
    uint32_t header_bytes = mz_word(h, MZ_HEADER_PARAS_OFFSET) * 16u;
    uint32_t file_bytes = mz_image_length_from(h);
    if (mz_word(h, MZ_RELOCATIONS_OFFSET) != 0) {
        error = "the program has relocations";
        return {};
    }
    if (header_bytes < MZ_HEADER_SIZE || file_bytes < header_bytes || file_bytes > program.size()) {
        error = "the MZ header does not match the file";
        return {};
    }
    if (mz_word(h, MZ_MIN_ALLOC_OFFSET) != mz_word(h, MZ_MAX_ALLOC_OFFSET)) {
        error = "the program asks for more memory than it needs";
        return {};
    }
    if (unpacker.size() <= UNPACK_PARAMS_BYTES) {
        error = "the unpacker is empty";
        return {};
    }
    std::vector<uint8_t> image(program.begin() + header_bytes, program.begin() + file_bytes);
    if (image.size() > MAX_IMAGE) {
        error = "the load image is over 65,520 bytes";
        return {};
    }
    // Bytes from the load image's start to the end of the program's memory.
    uint32_t memory_bytes = (uint32_t)image.size() + mz_word(h, MZ_MIN_ALLOC_OFFSET) * 16u;

    std::vector<uint8_t> stream = pack_stream(image);
    uint32_t stream_paras = paras((uint32_t)stream.size());
    stream.resize(stream_paras * 16, 0);
    uint32_t packed_bytes = stream_paras * 16 + (uint32_t)unpacker.size();
    uint32_t block_paras = paras(packed_bytes);
    uint32_t footprint = packed_bytes + UNPACK_STACK_BYTES;
    // The moved copy lies above both the unpacked image and the first
    // copy with its stack.
    uint32_t move_paras = std::max(paras((uint32_t)image.size()), paras(footprint));
    memory_bytes = std::max(memory_bytes, move_paras * 16 + footprint);
    // The unpacker moves the stream with itself and reads it through 16-bit
    // offsets: both must lie in one block of at most 64 KiB.
    if (block_paras * 16 > 0xFFFF) {
        error = "the image packs too little: the packed stream and the unpacker need " +
                std::to_string(block_paras * 16) + " bytes, over the unpacker's 64 KiB block";
        return {};
    }
    if (memory_bytes > 0xFFFF0) {
        error = "the program and the memory it asks for come to more than a megabyte";
        return {};
    }

    std::vector<uint8_t> block(unpacker);
    mz_put_word(block.data(), UNPACK_STREAM_PARAS, (uint16_t)stream_paras);
    mz_put_word(block.data(), UNPACK_IMAGE_BYTES, (uint16_t)image.size());
    mz_put_word(block.data(), UNPACK_MOVE_PARAS, (uint16_t)move_paras);
    mz_put_word(block.data(), UNPACK_BLOCK_PARAS, (uint16_t)block_paras);
    mz_put_word(block.data(), UNPACK_PROGRAM_SS, mz_word(h, MZ_SS_OFFSET));
    mz_put_word(block.data(), UNPACK_PROGRAM_SP, mz_word(h, MZ_SP_OFFSET));
    mz_put_word(block.data(), UNPACK_PROGRAM_IP, mz_word(h, MZ_IP_OFFSET));
    mz_put_word(block.data(), UNPACK_PROGRAM_CS, mz_word(h, MZ_CS_OFFSET));

    MzLayout layout = {packed_bytes, (uint16_t)paras(memory_bytes - packed_bytes),
                       (uint16_t)stream_paras, (uint16_t)((unpacker.size() + UNPACK_STACK_BYTES + 1) & ~1u),
                       (uint16_t)stream_paras, UNPACK_ENTRY};
    std::vector<uint8_t> out(MZ_OUR_HEADER_BYTES);
    mz_write_header(out.data(), layout);
    out.insert(out.end(), stream.begin(), stream.end());
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

}  // namespace mzpack
