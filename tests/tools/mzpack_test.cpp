// The executable packer: every stream unpacks to its image by the format's
// rules, the packed program's header gives the unpacker the room it moves
// into, and the unpacker's own code (UNPACK.bin, run by the 8086 model of
// run_unpacker.h) restores each image there. (On DOS the unpacker runs in
// every end-to-end test: STUB.EXE and EXTRACT.EXE are packed.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "format/mz.h"
#include "tests/tools/run_unpacker.h"
#include "tools/mzpack/pack.h"
#include "tools/mzpack/packed_exe.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The stream read as the unpacker reads it; false when it runs out, points
// before the start or breaks the order of the pieces.
bool unpack(const Bytes& stream, size_t image_bytes, Bytes& out) {
    size_t at = 0;
    unsigned bits = 0, left = 0;
    auto next_byte = [&](uint8_t& v) {
        if (at >= stream.size()) return false;
        v = stream[at++];
        return true;
    };
    auto bit = [&](bool& b) {
        if (left == 0) {
            uint8_t v;
            if (!next_byte(v)) return false;
            bits = v;
            left = 8;
        }
        --left;
        b = bits >> left & 1;
        return true;
    };
    auto gamma = [&](uint32_t& v) {
        v = 1;
        for (;;) {
            bool last, b;
            if (!bit(last)) return false;
            if (last) return true;
            if (!bit(b)) return false;
            v = v * 2 + b;
            if (v > 0xFFFF) return false;   // past the unpacker's CX
        }
    };
    auto copy = [&](uint32_t distance, uint32_t length) {
        if (distance == 0 || distance > out.size()) return false;
        for (uint32_t i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
        return true;
    };
    out.clear();
    bool after_match = true;
    uint32_t distance = 0;
    while (out.size() < image_bytes) {
        bool new_match;
        uint32_t count, high;
        uint8_t byte;
        if (out.empty()) {
            new_match = false;   // the stream starts with literals, unled
        } else if (!bit(new_match)) {
            return false;
        }
        if (new_match) {
            if (!gamma(high) || high > 256 || !next_byte(byte) || !gamma(count)) return false;
            distance = high * 256 - byte;
            if (!copy(distance, count + 1)) return false;
            after_match = true;
        } else if (after_match) {   // literals
            if (!gamma(count)) return false;
            for (uint32_t i = 0; i < count; ++i) {
                if (!next_byte(byte)) return false;
                out.push_back(byte);
            }
            after_match = false;
        } else {   // a repeat match
            if (!gamma(count) || !copy(distance, count)) return false;
            after_match = true;
        }
    }
    // The unpacker stops at the image's end: a piece must not run past it,
    // nor the stream go on after it but for the zeros of its padding.
    return out.size() == image_bytes &&
           std::all_of(stream.begin() + (long)at, stream.end(), [](uint8_t v) { return v == 0; });
}

// The call filter undone, as packed_exe.h says: scanned from the start, each
// 66 E8 with 4 bytes after it in the image has its place subtracted from
// them, and the scan goes on past them.
void unfilter_calls(Bytes& image) {
    for (size_t i = 0; i + 6 <= image.size(); ++i) {
        if (image[i] != 0x66 || image[i + 1] != 0xE8) continue;
        uint32_t v = 0;
        for (int k = 3; k >= 0; --k) v = v << 8 | image[i + 2 + k];
        v -= (uint32_t)(i + 6);
        for (int k = 0; k < 4; ++k) image[i + 2 + k] = (uint8_t)(v >> 8 * k);
        i += 5;
    }
}

Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes text_image() {
    Bytes b;
    const std::string words[] = {"window ", "cell ", "frame ", "shadow ", "\r\n", "DOS "};
    std::mt19937 rng(7);
    while (b.size() < 20000) {
        const std::string& w = words[rng() % 6];
        b.insert(b.end(), w.begin(), w.end());
    }
    return b;
}

Bytes random_image(size_t n) {
    std::mt19937 rng(1);
    Bytes b(n);
    for (auto& v : b) v = (uint8_t)rng();
    return b;
}

// A whole segment of noise whose end repeats its start: matches from as far
// back as the stream can reach (distance 65,504 and 60,000).
Bytes far_repeat_image() {
    Bytes b = random_image(65520);
    for (size_t i = 0; i < 5000; ++i) b[60000 + i] = b[i];
    for (size_t i = 0; i < 16; ++i) b[65504 + i] = b[i];
    return b;
}

// Runs of one byte between noise, and 16-byte records that differ in one
// field: long matches, and the distance of one match reused after literals.
Bytes runs_and_records_image() {
    Bytes b = random_image(3000);
    b.insert(b.end(), 9000, 0xFF);
    Bytes noise = random_image(100);
    b.insert(b.end(), noise.begin(), noise.end());
    for (uint32_t i = 0; i < 1000; ++i) {
        const uint8_t record[16] = {'R', 'E', 'C', (uint8_t)i, (uint8_t)(i >> 8), 0, 0, 1, 2, 3, (uint8_t)(i * 7), 0, 0, 0, 0x55, 0xAA};
        b.insert(b.end(), record, record + 16);
    }
    b.insert(b.end(), 5000, 0);
    return b;
}

// Code calling near and far ahead and behind (66 E8 and a 32-bit
// displacement), with calls back to back, bytes that start a call inside
// another's operand, and `tail` at the end: a call whose operand ends with
// the image, or one cut short by it.
Bytes calls_image(const Bytes& tail) {
    Bytes b = random_image(3000);
    std::mt19937 rng(5);
    for (size_t at = 10; at + 6 < b.size(); at += 7 + rng() % 40) {
        uint32_t d = (uint32_t)(rng() % 6000) - 3000;
        const uint8_t call[6] = {0x66, 0xE8, (uint8_t)d, (uint8_t)(d >> 8), (uint8_t)(d >> 16), (uint8_t)(d >> 24)};
        std::copy(call, call + 6, b.begin() + (long)at);
    }
    const uint8_t inside[] = {0x66, 0xE8, 0x66, 0xE8, 0x66, 0xE8, 0x66, 0xE8, 0x66, 0xE8, 0x66, 0xE8, 0x66};
    b.insert(b.end(), inside, inside + sizeof inside);
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

TEST(MzPack, EveryStreamUnpacksToItsImage) {
    struct Case {
        const char* name;
        Bytes image;
    } cases[] = {
        {"one byte", {0x41}},
        {"two equal bytes", {0, 0}},
        {"zeros", Bytes(40000, 0)},
        {"zeros, a whole segment", Bytes(65520, 0)},
        {"random", random_image(30000)},
        {"text", text_image()},
        {"far repeat", far_repeat_image()},
        {"runs and records", runs_and_records_image()},
        {"the stub", read_file(SFXPACK_DOS_DIR "/STUBFULL.EXE")},
        {"the extractor", read_file(SFXPACK_DOS_DIR "/payloads/EXTFULL.EXE")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes stream = mzpack::pack_stream(c.image);
        Bytes out;
        ASSERT_TRUE(unpack(stream, c.image.size(), out));
        EXPECT_EQ(out, c.image);
    }
    // What packing is for: text to well under half, random data at most an
    // eighth over (one flag bit a byte).
    EXPECT_LT(mzpack::pack_stream(text_image()).size(), 20000u / 3);
    EXPECT_LE(mzpack::pack_stream(random_image(30000)).size(), 30000u * 9 / 8 + 1);
    EXPECT_LT(mzpack::pack_stream(Bytes(40000, 0)).size(), 40000u / 200);
}

// A program as mkmz writes it: `image` behind a 32-byte header, asking for
// `alloc` paragraphs past it.
Bytes mz_program(const Bytes& image, uint16_t alloc, uint16_t ss, uint16_t sp, uint16_t ip) {
    Bytes p(MZ_OUR_HEADER_BYTES);
    MzLayout layout = {(uint32_t)image.size(), alloc, ss, sp, 0, ip};
    mz_write_header(p.data(), layout);
    p.insert(p.end(), image.begin(), image.end());
    return p;
}

// `packed` run by the real unpacker (UNPACK.bin, in the 8086 model of
// run_unpacker.h) as DOS starts it: it leaves the load image of `program`
// where DOS loaded the packed one, enters it with the registers DOS would
// have given `program`, and writes nothing outside the memory the packed
// header asks for.
void expect_unpacks_to(const Bytes& packed, const Bytes& program) {
    const uint16_t PSP = 0x1000, IMAGE = PSP + 0x10;
    unpacker_model::Run run = unpacker_model::run_unpacker(packed, PSP);
    ASSERT_EQ(run.error, "");
    const uint8_t* p = program.data();
    Bytes image(program.begin() + mz_word(p, MZ_HEADER_PARAS_OFFSET) * 16, program.end());
    Bytes out(run.memory.begin() + IMAGE * 16, run.memory.begin() + IMAGE * 16 + (long)image.size());
    EXPECT_TRUE(out == image);
    EXPECT_EQ(run.cs, IMAGE + mz_word(p, MZ_CS_OFFSET));
    EXPECT_EQ(run.ip, mz_word(p, MZ_IP_OFFSET));
    EXPECT_EQ(run.ss, IMAGE + mz_word(p, MZ_SS_OFFSET));
    EXPECT_EQ(run.sp, mz_word(p, MZ_SP_OFFSET));
    EXPECT_EQ(run.ds, PSP);
    EXPECT_EQ(run.es, PSP);
    const uint8_t* h = packed.data();
    uint32_t memory = (uint32_t)packed.size() - mz_word(h, MZ_HEADER_PARAS_OFFSET) * 16u +
                      mz_word(h, MZ_MIN_ALLOC_OFFSET) * 16u;
    EXPECT_GE(run.lowest_write, IMAGE * 16u);
    EXPECT_LT(run.highest_write, IMAGE * 16u + memory);
}

// The programs the build packs: each packed file's stream unpacks to the
// load image of the program it was made from, entered as that one's header
// says.
TEST(MzPack, TheShippedProgramsUnpackToTheProgramsTheyWereMadeFrom) {
    struct Case {
        const char* packed;
        const char* full;
    } cases[] = {
        {"/STUB.EXE", "/STUBFULL.EXE"},
        {"/payloads/EXTRACT.EXE", "/payloads/EXTFULL.EXE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packed);
        Bytes packed = read_file(std::string(SFXPACK_DOS_DIR) + c.packed);
        Bytes full = read_file(std::string(SFXPACK_DOS_DIR) + c.full);
        ASSERT_GT(packed.size(), (size_t)MZ_OUR_HEADER_BYTES);
        ASSERT_GT(full.size(), (size_t)MZ_OUR_HEADER_BYTES);
        const uint8_t* h = packed.data();
        uint32_t params_at = MZ_OUR_HEADER_BYTES + mz_word(h, MZ_CS_OFFSET) * 16u;
        ASSERT_LT(params_at + UNPACK_PARAMS_BYTES, packed.size());
        const uint8_t* params = h + params_at;
        Bytes image(full.begin() + mz_word(full.data(), MZ_HEADER_PARAS_OFFSET) * 16, full.end());
        Bytes out;
        ASSERT_TRUE(unpack(Bytes(h + MZ_OUR_HEADER_BYTES, params), mz_word(params, UNPACK_IMAGE_BYTES), out));
        unfilter_calls(out);
        EXPECT_EQ(out, image);
        const uint16_t entry[][2] = {{UNPACK_PROGRAM_SS, MZ_SS_OFFSET},
                                     {UNPACK_PROGRAM_SP, MZ_SP_OFFSET},
                                     {UNPACK_PROGRAM_IP, MZ_IP_OFFSET},
                                     {UNPACK_PROGRAM_CS, MZ_CS_OFFSET}};
        for (const auto& e : entry) EXPECT_EQ(mz_word(params, e[0]), mz_word(full.data(), e[1])) << e[0];
        expect_unpacks_to(packed, full);
    }
}

TEST(MzPack, ThePackedHeaderGivesTheUnpackerItsRoomAndTheProgramItsMemory) {
    Bytes unpacker = read_file(SFXPACK_DOS_DIR "/UNPACK.bin");
    ASSERT_GT(unpacker.size(), (size_t)UNPACK_PARAMS_BYTES);
    struct Case {
        const char* name;
        Bytes image;
        uint16_t alloc;
    } cases[] = {
        {"one byte", {0x41}, 0},
        {"two equal bytes", {0, 0}, 0x10},
        {"zeros", Bytes(40000, 0), 0x10},
        {"zeros, a whole segment", Bytes(65520, 0), 0},
        {"random, no room past it", random_image(30000), 0},
        {"text with a large heap", text_image(), 0x800},
        {"far repeat", far_repeat_image(), 0},
        {"runs and records", runs_and_records_image(), 0x100},
        {"calls, the last one whole", calls_image({0x66, 0xE8, 0xFC, 0xFF, 0xFF, 0xFF}), 0},
        {"calls, the last one cut short", calls_image({0x66, 0xE8, 0x00, 0x01, 0x00}), 0x10},
        {"one call, all the image", {0x66, 0xE8, 0x10, 0x00, 0x00, 0x00}, 0},
        {"one call cut short", {0x66, 0xE8, 0x10, 0x00, 0x00}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes program = mz_program(c.image, c.alloc, 0x123, 0x4560, 0x42);
        std::string error;
        Bytes packed = mzpack::pack_program(program, unpacker, error);
        ASSERT_FALSE(packed.empty()) << error;
        const uint8_t* h = packed.data();
        ASSERT_EQ(mz_image_length_from(h), packed.size());
        uint32_t image = (uint32_t)packed.size() - MZ_OUR_HEADER_BYTES;
        uint32_t memory = image + mz_word(h, MZ_MIN_ALLOC_OFFSET) * 16u;
        EXPECT_EQ(mz_word(h, MZ_MIN_ALLOC_OFFSET), mz_word(h, MZ_MAX_ALLOC_OFFSET));
        EXPECT_EQ(mz_word(h, MZ_RELOCATIONS_OFFSET), 0);
        // At least the memory the program asked for.
        EXPECT_GE(memory, c.image.size() + c.alloc * 16u);

        const uint8_t* params = h + MZ_OUR_HEADER_BYTES + mz_word(h, MZ_CS_OFFSET) * 16u;
        auto param = [&](int offset) { return mz_word(params, (uint16_t)offset); };
        EXPECT_EQ(mz_word(h, MZ_IP_OFFSET), UNPACK_ENTRY);
        EXPECT_EQ(mz_word(h, MZ_SS_OFFSET), mz_word(h, MZ_CS_OFFSET));
        EXPECT_EQ(param(UNPACK_STREAM_PARAS), mz_word(h, MZ_CS_OFFSET));
        EXPECT_EQ(param(UNPACK_IMAGE_BYTES), c.image.size());
        EXPECT_EQ(param(UNPACK_PROGRAM_SS), 0x123);
        EXPECT_EQ(param(UNPACK_PROGRAM_SP), 0x4560);
        EXPECT_EQ(param(UNPACK_PROGRAM_IP), 0x42);
        EXPECT_EQ(param(UNPACK_PROGRAM_CS), 0);
        // The first copy with its stack ([0, stack_top)), the moved copy
        // with its stack and the unpacked image: the moved copy overlaps
        // neither, and all lie in the program's memory.
        uint32_t stack_top = mz_word(h, MZ_SS_OFFSET) * 16u + mz_word(h, MZ_SP_OFFSET);
        uint32_t moved = param(UNPACK_MOVE_PARAS) * 16u;
        uint32_t block = param(UNPACK_BLOCK_WORDS) * 2u;
        EXPECT_GE(block, image);
        EXPECT_GE(moved, stack_top);
        EXPECT_GE(moved, c.image.size());
        EXPECT_LE(moved + stack_top, memory);
        // The stream in the file unpacks to the image, its calls filtered.
        Bytes stream(h + MZ_OUR_HEADER_BYTES, params);
        Bytes out;
        ASSERT_TRUE(unpack(stream, c.image.size(), out));
        unfilter_calls(out);
        EXPECT_EQ(out, c.image);
        // And the unpacker itself restores it there.
        expect_unpacks_to(packed, program);
    }
}

TEST(MzPack, RefusesProgramsItCannotUnpackAsTheyWere) {
    Bytes unpacker = read_file(SFXPACK_DOS_DIR "/UNPACK.bin");
    Bytes good = mz_program(text_image(), 0x100, 0, 0x100, 0);
    Bytes relocations = good;
    relocations[MZ_RELOCATIONS_OFFSET] = 1;
    Bytes more_memory = good;
    more_memory[MZ_MAX_ALLOC_OFFSET] = 0xFF;
    Bytes cut = good;
    cut.resize(cut.size() - 1);
    struct Case {
        const char* name;
        Bytes program;
        const char* error;
    } cases[] = {
        {"not MZ", Bytes(100, 'x'), "not an MZ program"},
        {"no load image", mz_program({}, 0x100, 0, 0x100, 0), "the load image is empty"},
        {"relocations", relocations, "the program has relocations"},
        {"wants more memory", more_memory, "the program asks for more memory than it needs"},
        {"shorter than its header says", cut, "the MZ header does not match the file"},
        {"over one segment", mz_program(Bytes(0x10000, 1), 0, 0, 0, 0), "the load image is over 65,520 bytes"},
        // A whole segment of noise: each byte costs a flag bit more.
        {"packs past the unpacker's block", mz_program(random_image(0xFFF0), 0, 0, 0, 0),
         "the image packs too little: the packed stream and the unpacker need 67040 bytes, over the "
         "unpacker's 64 KiB block"},
        {"asks for over a megabyte", mz_program(text_image(), 0xFFFF, 0, 0x100, 0),
         "the program and the memory it asks for come to more than a megabyte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_TRUE(mzpack::pack_program(c.program, unpacker, error).empty());
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
