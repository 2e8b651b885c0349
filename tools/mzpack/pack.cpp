#include "tools/mzpack/pack.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "format/mz.h"
#include "tools/mzpack/packed_exe.h"

namespace mzpack {
namespace {

const uint32_t MAX_IMAGE = 0xFFF0;   // one segment: the unpacker's offsets are 16-bit
const uint32_t MIN_MATCH = 2;        // a new match; a repeat match may be 1 byte
const size_t MAX_CANDIDATES = 4096;  // earlier places looked at for each position
const size_t MAX_DISTANCES = 64;     // matches of their own distance kept per position
const uint32_t LONG_MATCH = 256;     // a match this long is taken whole, not cut
const uint32_t MAX_MATCH = 4096;     // longer runs take more than one match
const uint32_t SHORT_LITERALS = 64;  // literals up to this count end anywhere
const size_t STATES = 64;            // ways to reach a position kept by the parse

// The bits of gamma(v), v >= 1.
uint32_t gamma_bits(uint32_t v) {
    uint32_t bits = 1;
    while (v > 1) {
        bits += 2;
        v >>= 1;
    }
    return bits;
}

// The bits of each piece, its leading bit included.
uint32_t literals_bits(uint32_t count) { return 1 + gamma_bits(count) + 8 * count; }
uint32_t repeat_bits(uint32_t length) { return 1 + gamma_bits(length); }
uint32_t match_bits(uint32_t distance, uint32_t length) {
    return 1 + gamma_bits(((distance - 1) >> 8) + 1) + 8 + gamma_bits(length - 1);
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
    void gamma(uint32_t v) {   // v >= 1
        int top = 31;
        while (!(v >> top & 1)) --top;
        for (int i = top - 1; i >= 0; --i) {
            bit(false);
            bit(v >> i & 1);
        }
        bit(true);
    }
    std::vector<uint8_t> take() { return std::move(out_); }

private:
    std::vector<uint8_t> out_;
    // Place of the current bit byte in `out_`, kept as an index because push_back can move the
    // storage.
    size_t bits_at_ = 0;
    int bits_left_ = 0;
};

struct Match {
    uint32_t distance, length;
};

// The new matches worth trying at `pos`: for each length, the nearest
// distance that gives it (the cheapest for that piece), and the longest
// match of other distances (dearer now, but a repeat match may reuse them).
void matches_at(const std::vector<uint8_t>& image, uint32_t pos,
                const std::vector<std::vector<uint32_t>>& places, std::vector<Match>& found) {
    found.clear();
    uint32_t n = (uint32_t)image.size();
    if (pos + MIN_MATCH > n) return;
    const std::vector<uint32_t>& earlier = places[image[pos] | image[pos + 1] << 8];
    // `earlier` holds the places in increasing order, pos among them: walk
    // back from it.
    auto at = std::lower_bound(earlier.begin(), earlier.end(), pos);
    size_t looked = 0, others = 0;
    uint32_t longest = 0, most = std::min(n - pos, MAX_MATCH);
    while (at != earlier.begin() && looked++ < MAX_CANDIDATES) {
        uint32_t from = *--at;
        uint32_t length = 0;
        while (length < most && image[from + length] == image[pos + length]) ++length;
        if (length > longest) {
            // Lengths past the longest so far, at this distance; a long
            // match only whole.
            uint32_t shortest = length >= LONG_MATCH ? length : std::max(longest + 1, MIN_MATCH);
            for (uint32_t l = shortest; l <= length; ++l) found.push_back({pos - from, l});
            longest = length;
        } else if (others < MAX_DISTANCES) {
            found.push_back({pos - from, length});
            ++others;
        }
        if (length == most) break;
    }
}

// A way to reach a position: its bits so far, the last new match's distance
// (0 before the first), whether the last piece was a match, and the piece
// that led here from the way (from, way) before it.
struct Way {
    uint32_t bits, distance;
    bool after_match;
    uint32_t from, way;
    uint32_t length;   // of the piece: literals, or a match of `distance`
};

// Keeps the cheapest STATES ways to a position, one for each distance and
// kind of last piece (the next pieces depend on nothing else).
void offer(std::vector<Way>& ways, const Way& w) {
    for (Way& old : ways) {
        if (old.distance == w.distance && old.after_match == w.after_match) {
            if (w.bits < old.bits) old = w;
            return;
        }
    }
    if (ways.size() < STATES) {
        ways.push_back(w);
        return;
    }
    auto worst = std::max_element(ways.begin(), ways.end(),
                                  [](const Way& a, const Way& b) { return a.bits < b.bits; });
    if (w.bits < worst->bits) *worst = w;
}

uint32_t repeat_length(const std::vector<uint8_t>& image, uint32_t pos, uint32_t distance) {
    uint32_t length = 0, most = std::min((uint32_t)image.size() - pos, MAX_MATCH);
    while (length < most && image[pos + length] == image[pos + length - distance]) ++length;
    return length;
}

}  // namespace

std::vector<uint8_t> pack_stream(const std::vector<uint8_t>& image) {
    uint32_t n = (uint32_t)image.size();
    if (n == 0) return {};
    std::vector<std::vector<uint32_t>> places(65536);
    for (uint32_t i = 0; i + 1 < n; ++i) places[image[i] | image[i + 1] << 8].push_back(i);
    // Where a new match can start: the bytes there were seen before.
    std::vector<bool> matchable(n + 1, false);
    for (uint32_t i = 0; i + 1 < n; ++i) matchable[i] = places[image[i] | image[i + 1] << 8].front() < i;

    // The parse, forward: every way to reach position i tries each piece
    // that can follow it. ways[i] holds the cheapest found.
    std::vector<std::vector<Way>> ways(n + 1);
    ways[0].push_back({0, 0, true, 0, 0, 0});
    std::vector<Match> found;
    for (uint32_t i = 0; i < n;) {
        matches_at(image, i, places, found);
        for (uint32_t k = 0; k < ways[i].size(); ++k) {
            const Way w = ways[i][k];
            if (w.after_match) {
                // Literals up to SHORT_LITERALS end anywhere, longer ones
                // only where a match can follow or at the end.
                for (uint32_t count = 1; i + count <= n; ++count) {
                    uint32_t to = i + count;
                    if (count > SHORT_LITERALS && to < n && !matchable[to]) continue;
                    offer(ways[to], {w.bits + literals_bits(count), w.distance, false, i, k, count});
                    if (count > SHORT_LITERALS) break;
                }
            } else if (w.distance != 0) {
                uint32_t longest = repeat_length(image, i, w.distance);
                uint32_t shortest = longest >= LONG_MATCH ? longest : 1;
                for (uint32_t l = shortest; l <= longest; ++l)
                    offer(ways[i + l], {w.bits + repeat_bits(l), w.distance, true, i, k, l});
            }
            for (const Match& m : found)
                offer(ways[i + m.length],
                      {w.bits + match_bits(m.distance, m.length), m.distance, true, i, k, m.length});
        }
        // A long match from a place reached is taken whole: the places
        // inside it are not tried.
        uint32_t longest = 0;
        for (const Match& m : found) longest = std::max(longest, m.length);
        i += longest >= LONG_MATCH && !ways[i].empty() ? longest : 1;
    }

    // The cheapest way to the end, traced back to the pieces it took.
    const std::vector<Way>& last = ways[n];
    uint32_t way = (uint32_t)(std::min_element(last.begin(), last.end(),
                                               [](const Way& a, const Way& b) { return a.bits < b.bits; }) -
                              last.begin());
    std::vector<const Way*> pieces;
    for (uint32_t at = n; at != 0;) {
        const Way& w = ways[at][way];
        pieces.push_back(&w);
        at = w.from;
        way = w.way;
    }
    std::reverse(pieces.begin(), pieces.end());

    StreamWriter out;
    uint32_t pos = 0, distance = 0;
    bool after_match = true;
    for (const Way* w : pieces) {
        if (!w->after_match) {   // literals, led by a bit but the first
            if (pos != 0) out.bit(false);
            out.gamma(w->length);
            for (uint32_t i = 0; i < w->length; ++i) out.byte(image[pos + i]);
        } else if (!after_match && w->distance == distance) {   // a repeat match
            out.bit(false);
            out.gamma(w->length);
        } else {
            uint32_t high = ((w->distance - 1) >> 8) + 1;
            out.bit(true);
            out.gamma(high);
            out.byte((uint8_t)(high * 256 - w->distance));
            out.gamma(w->length - 1);
        }
        pos += w->length;
        distance = w->distance;
        after_match = w->after_match;
    }
    return out.take();
}

namespace {

uint32_t paras(uint32_t bytes) { return (bytes + 15) / 16; }

// The call filter (packed_exe.h): each 66 E8, scanned from the start, gets
// its place added to the 4 bytes after it, so that calls to one routine
// carry the same bytes wherever they are.
void filter_calls(std::vector<uint8_t>& image) {
    uint32_t n = (uint32_t)image.size();
    for (uint32_t i = 0; i + 6 <= n; ++i) {
        if (image[i] != 0x66 || image[i + 1] != 0xE8) continue;
        uint8_t* operand = &image[i + 2];
        uint32_t v = (uint32_t)operand[0] | (uint32_t)operand[1] << 8 | (uint32_t)operand[2] << 16 |
                     (uint32_t)operand[3] << 24;
        v += i + 6;
        for (int k = 0; k < 4; ++k) operand[k] = (uint8_t)(v >> 8 * k);
        i += 5;
    }
}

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
    if (image.empty()) {
        error = "the load image is empty";
        return {};
    }
    if (image.size() > MAX_IMAGE) {
        error = "the load image is over 65,520 bytes";
        return {};
    }
    // Bytes from the load image's start to the end of the program's memory.
    uint32_t memory_bytes = (uint32_t)image.size() + mz_word(h, MZ_MIN_ALLOC_OFFSET) * 16u;

    filter_calls(image);
    std::vector<uint8_t> stream = pack_stream(image);
    uint32_t stream_paras = paras((uint32_t)stream.size());
    stream.resize(stream_paras * 16, 0);
    uint32_t packed_bytes = stream_paras * 16 + (uint32_t)unpacker.size();
    uint32_t block_paras = paras(packed_bytes);
    // The unpacker's stack ends at the SP of its header, an even offset.
    uint16_t unpacker_sp = (uint16_t)((unpacker.size() + UNPACK_STACK_BYTES + 1) & ~1u);
    uint32_t footprint = stream_paras * 16 + unpacker_sp;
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
    mz_put_word(block.data(), UNPACK_BLOCK_WORDS, (uint16_t)(block_paras * 8));
    mz_put_word(block.data(), UNPACK_PROGRAM_SS, mz_word(h, MZ_SS_OFFSET));
    mz_put_word(block.data(), UNPACK_PROGRAM_SP, mz_word(h, MZ_SP_OFFSET));
    mz_put_word(block.data(), UNPACK_PROGRAM_IP, mz_word(h, MZ_IP_OFFSET));
    mz_put_word(block.data(), UNPACK_PROGRAM_CS, mz_word(h, MZ_CS_OFFSET));

    MzLayout layout = {packed_bytes, (uint16_t)paras(memory_bytes - packed_bytes),
                       (uint16_t)stream_paras, unpacker_sp, (uint16_t)stream_paras, UNPACK_ENTRY};
    std::vector<uint8_t> out(MZ_OUR_HEADER_BYTES);
    mz_write_header(out.data(), layout);
    out.insert(out.end(), stream.begin(), stream.end());
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

}  // namespace mzpack
