// The sample extractor: CRC-32, name rules, archive decoding, and whole
// runs on the simulated PC against archives built here byte by byte.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "sim.h"
#include "drives.h"

#include "payloads/extract/archive.cpp"
#include "payloads/extract/crc32.cpp"
#include "payloads/extract/extract.cpp"
#include "payloads/extract/file_name.cpp"
#include "format/dos_name.h"

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Bit at a time, straight from the polynomial: the table must agree.
uint32_t reference_crc32(const Bytes& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; bit++) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

TEST(ExtractCrc32, CheckValueAndEveryByteAgainstTheBitwiseDefinition) {
    Bytes check = bytes_of("123456789");
    EXPECT_EQ(crc32_update(0, check.data(), 9), 0xCBF43926u);
    EXPECT_EQ(crc32_update(0, check.data(), 0), 0u);
    for (int value = 0; value < 256; value++) {
        Bytes one{(uint8_t)value};
        EXPECT_EQ(crc32_update(0, one.data(), 1), reference_crc32(one)) << "byte " << value;
    }
}

TEST(ExtractCrc32, PiecesGiveTheSameValueAsTheWhole) {
    Bytes data(3000);
    for (size_t i = 0; i < data.size(); i++) data[i] = (uint8_t)(i * 7 + i / 256);
    uint32_t whole = crc32_update(0, data.data(), (uint16_t)data.size());
    EXPECT_EQ(whole, reference_crc32(data));
    for (size_t cut : {size_t(0), size_t(1), size_t(1499), size_t(2999), size_t(3000)}) {
        uint32_t crc = crc32_update(0, data.data(), (uint16_t)cut);
        crc = crc32_update(crc, data.data() + cut, (uint16_t)(data.size() - cut));
        EXPECT_EQ(crc, whole) << "cut at " << cut;
    }
}

TEST(ExtractFileName, FilePartOfAPath) {
    struct Row { const char* path; const char* part; };
    const Row rows[] = {
        {"C:\\DEST\\EXTRACT.EXE", "EXTRACT.EXE"}, {"A:X.EXE", "X.EXE"},
        {"X.EXE", "X.EXE"}, {"C:/A/B.EXE", "B.EXE"}, {"C:\\", ""}, {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_STREQ(path_file_part(row.path), row.part);
    }
}

TEST(ExtractArchive, HeaderMagicVersionAndCount) {
    struct Row { Bytes header; int32_t count; };
    const Row rows[] = {
        {{'X', 'A', 'R', '1', 1, 0, 3, 0}, 3},
        {{'X', 'A', 'R', '1', 1, 0, 0, 0}, 0},
        {{'X', 'A', 'R', '1', 1, 0, 0xFF, 0xFF}, 65535},
        {{'X', 'A', 'R', '1', 1, 0, 0x34, 0x12}, 0x1234},
        {{'X', 'A', 'R', '2', 1, 0, 3, 0}, -1},
        {{'x', 'a', 'r', '1', 1, 0, 3, 0}, -1},
        {{'M', 'Z', 0, 0, 1, 0, 3, 0}, -1},
        {{'X', 'A', 'R', '1', 2, 0, 3, 0}, -1},
        {{'X', 'A', 'R', '1', 0, 0, 3, 0}, -1},
        {{'X', 'A', 'R', '1', 1, 1, 3, 0}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "expected " << row.count);
        EXPECT_EQ(archive_entry_count(row.header.data()), row.count);
    }
}

TEST(ExtractArchive, IndexEntryFieldsAndOffsets) {
    Bytes raw(24, 0);
    const char name[] = "DATA.BIN";
    std::copy(name, name + 8, raw.begin());
    raw[13] = 0xAA;                                // reserved bytes are not read
    const uint8_t tail[8] = {0x78, 0x56, 0x34, 0x92, 0x26, 0x39, 0xF4, 0xCB};
    std::copy(tail, tail + 8, raw.begin() + 16);
    IndexEntry entry;
    decode_index_entry(raw.data(), &entry);
    EXPECT_STREQ(entry.name, "DATA.BIN");
    EXPECT_EQ(entry.size, 0x92345678u);
    EXPECT_EQ(entry.crc32, 0xCBF43926u);

    std::fill(raw.begin(), raw.begin() + 13, 'A');  // no NUL in the name field
    decode_index_entry(raw.data(), &entry);
    EXPECT_EQ(std::string(entry.name), std::string(13, 'A'));
    EXPECT_FALSE(dos_name_is_plain(entry.name));

    EXPECT_EQ(index_entry_offset(1000, 0), 1008u);
    EXPECT_EQ(index_entry_offset(1000, 2), 1056u);
    EXPECT_EQ(first_data_offset(1000, 65535), 1008u + 65535u * 24);
    EXPECT_EQ(offset_after(100, 50), 150u);
    EXPECT_EQ(offset_after(0xFFFFFFF0u, 0x0F), 0xFFFFFFFFu);
    EXPECT_EQ(offset_after(0xFFFFFFF0u, 0x20), 0xFFFFFFFFu);   // no wrap to 10h
    EXPECT_EQ(offset_after(16, 0xFFFFFFFFu), 0xFFFFFFFFu);
}

// ---- whole runs on the simulated PC -------------------------------------

struct ArchiveFile {
    std::string name;
    Bytes data;
    bool bad_crc = false;
};

const uint32_t IMAGE_LENGTH = 1000;   // the fake program in front of the archive

// A program file: an MZ header giving IMAGE_LENGTH, filler up to it, then
// the archive of `files`.
Bytes program_with(const std::vector<ArchiveFile>& files, uint16_t version = 1) {
    Bytes out(IMAGE_LENGTH, 0x90);
    out[0] = 'M';
    out[1] = 'Z';
    out[2] = (uint8_t)(IMAGE_LENGTH % 512);
    out[3] = (uint8_t)(IMAGE_LENGTH % 512 >> 8);
    out[4] = IMAGE_LENGTH / 512 + 1;
    out[5] = 0;
    auto put16 = [&](uint32_t v) { out.push_back((uint8_t)v); out.push_back((uint8_t)(v >> 8)); };
    auto put32 = [&](uint32_t v) { put16(v & 0xFFFF); put16(v >> 16); };
    out.insert(out.end(), {'X', 'A', 'R', '1'});
    put16(version);
    put16((uint32_t)files.size());
    for (const ArchiveFile& f : files) {
        char field[16] = {};
        f.name.copy(field, 13);
        out.insert(out.end(), field, field + 16);
        put32((uint32_t)f.data.size());
        put32(reference_crc32(f.data) ^ (f.bad_crc ? 1u : 0u));
    }
    for (const ArchiveFile& f : files) out.insert(out.end(), f.data.begin(), f.data.end());
    return out;
}

Bytes pattern(size_t size, uint8_t seed) {
    Bytes data(size);
    for (size_t i = 0; i < size; i++) data[i] = (uint8_t)(i * 13 + seed + i / 251);
    return data;
}

// What DOS receives for text written with LF line ends.
std::string crlf(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '\n') out += '\r';
        out += ch;
    }
    return out;
}

// The extractor as the installer runs it: C:\DEST\EXTRACT.EXE, started in C:\DEST.
class ExtractRun : public testing::Test {
protected:
    void SetUp() override {
        sim_reset();
        fs::create_directory(sim_host_dir('C') + "/DEST");
    }
    std::string dest() { return sim_host_dir('C') + "/DEST"; }

    void install_program(const Bytes& program) {
        std::ofstream(dest() + "/EXTRACT.EXE", std::ios::binary)
            .write((const char*)program.data(), (std::streamsize)program.size());
    }
    int run(const char* own_path = "C:\\DEST\\EXTRACT.EXE") {
        int result = -1;
        sim_run([&] {
            EXPECT_EQ(dos_chdir("\\DEST"), 0);
            result = extract_archive(own_path);
        });
        EXPECT_EQ(sim_open_handles(), 0);
        return result;
    }
    // Names in a host folder other than the program itself.
    std::vector<std::string> written(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            std::string name = entry.path().filename().string();
            if (name != "EXTRACT.EXE") names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    Bytes contents(const std::string& name) {
        std::ifstream in(dest() + "/" + name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(ExtractRun, WritesEveryFileAcrossCopyChunksAndIgnoresTrailingBytes) {
    std::vector<ArchiveFile> files = {
        {"BIG.DAT", pattern(20000, 1)},       // more than two copy chunks
        {"EMPTY", {}},
        {"EXACT.BIN", pattern(8192, 2)},      // exactly one chunk
        {"README.TXT", bytes_of("Hello from the archive.\r\n")},
    };
    Bytes program = program_with(files);
    program.insert(program.end(), {'j', 'u', 'n', 'k'});
    install_program(program);

    EXPECT_EQ(run(), EXTRACT_OK);
    EXPECT_EQ(sim_console(), crlf("  BIG.DAT           20000 bytes ok\n"
                                  "  EMPTY                 0 bytes ok\n"
                                  "  EXACT.BIN          8192 bytes ok\n"
                                  "  README.TXT           25 bytes ok\n"
                                  "4 files extracted\n"));
    EXPECT_EQ(written(dest()), (std::vector<std::string>{"BIG.DAT", "EMPTY", "EXACT.BIN", "README.TXT"}));
    for (const ArchiveFile& f : files) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(contents(f.name), f.data);
    }
}

TEST_F(ExtractRun, SummaryForOneFileAndForNone) {
    install_program(program_with({{"ONE.TXT", bytes_of("1")}}));
    EXPECT_EQ(run(), EXTRACT_OK);
    EXPECT_NE(sim_console().find("\r\n1 file extracted\r\n"), std::string::npos) << sim_console();

    sim_reset();
    fs::create_directory(dest());
    install_program(program_with({}));
    EXPECT_EQ(run(), EXTRACT_OK);
    EXPECT_EQ(sim_console(), "0 files extracted\r\n");
    EXPECT_TRUE(written(dest()).empty());
}

TEST_F(ExtractRun, CrcMismatchIsReportedAndFailsTheRun) {
    std::vector<ArchiveFile> files = {
        {"A.TXT", bytes_of("first")},
        {"B.TXT", bytes_of("second"), true},
        {"C.TXT", bytes_of("third")},
    };
    install_program(program_with(files));
    EXPECT_EQ(run(), EXTRACT_FILES_FAILED);
    EXPECT_EQ(sim_console(), crlf("  A.TXT                 5 bytes ok\n"
                                  "  B.TXT                 6 bytes DAMAGED (CRC mismatch)\n"
                                  "  C.TXT                 5 bytes ok\n"
                                  "1 of 3 files failed\n"));
    EXPECT_EQ(contents("C.TXT"), bytes_of("third"));
}

// Each refused entry's data is skipped, so the file after it gets its own
// bytes; nothing lands outside C:\DEST.
TEST_F(ExtractRun, RefusedNamesWriteNothingAndSkipTheirData) {
    struct Row { const char* name; const char* line; };
    const Row rows[] = {
        {"..\\EVIL.TXT", "  ..\\EVIL.TXT  refused (not a plain DOS file name)\n"},
        {"C:\\EVIL.TXT", "  C:\\EVIL.TXT  refused (not a plain DOS file name)\n"},
        {"\\EVIL.TXT", "  \\EVIL.TXT    refused (not a plain DOS file name)\n"},
        {"../EVIL.TXT", "  ../EVIL.TXT  refused (not a plain DOS file name)\n"},
        {"C:EVIL.TXT", "  C:EVIL.TXT   refused (not a plain DOS file name)\n"},
        {"CON", "  CON          refused (not a plain DOS file name)\n"},
        {"nul.txt", "  nul.txt      refused (not a plain DOS file name)\n"},
        {"EVIL\x01\xFF.TXT", "  EVIL??.TXT   refused (not a plain DOS file name)\n"},
        {"ABCDEFGHIJKLM", "  ABCDEFGHIJKLM refused (not a plain DOS file name)\n"},
        {"EXTRACT.EXE", "  EXTRACT.EXE  refused (the name of this program)\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sim_reset();
        fs::create_directory(dest());
        Bytes program = program_with({{row.name, pattern(700, 3)}, {"GOOD.TXT", pattern(300, 4)}});
        install_program(program);
        EXPECT_EQ(run(), EXTRACT_FILES_FAILED);
        EXPECT_EQ(sim_console(), crlf(std::string(row.line) +
                                      "  GOOD.TXT            300 bytes ok\n"
                                      "1 of 2 files failed\n"));
        EXPECT_EQ(written(dest()), std::vector<std::string>{"GOOD.TXT"});
        EXPECT_EQ(contents("GOOD.TXT"), pattern(300, 4));
        EXPECT_EQ(contents("EXTRACT.EXE"), program);
        EXPECT_EQ(written(sim_host_dir('C')), std::vector<std::string>{"DEST"});
    }
}

TEST_F(ExtractRun, DataEndingEarlyDeletesThePartialFile) {
    Bytes program = program_with({{"A.TXT", pattern(100, 5)}, {"B.DAT", pattern(10000, 6)}});
    program.resize(program.size() - 1);
    install_program(program);
    EXPECT_EQ(run(), EXTRACT_FILES_FAILED);
    EXPECT_EQ(sim_console(), crlf("  A.TXT               100 bytes ok\n"
                                  "  B.DAT             10000 bytes DAMAGED (data ends early)\n"
                                  "1 of 2 files failed\n"));
    EXPECT_EQ(written(dest()), std::vector<std::string>{"A.TXT"});
}

TEST_F(ExtractRun, IndexEndingEarlyFailsTheEntriesNotReached) {
    Bytes program = program_with({{"A.TXT", bytes_of("a")}, {"B.TXT", bytes_of("b")},
                                  {"C.TXT", bytes_of("c")}});
    program.resize(IMAGE_LENGTH + 8 + 24 + 10);   // the second entry is cut
    install_program(program);
    EXPECT_EQ(run(), EXTRACT_FILES_FAILED);
    EXPECT_EQ(sim_console(), crlf("  A.TXT                 1 bytes DAMAGED (data ends early)\n"
                                  "archive index ends early: 2 files not reached\n"
                                  "3 of 3 files failed\n"));
    EXPECT_TRUE(written(dest()).empty());
}

TEST_F(ExtractRun, DiskFullDeletesTheFileAndFails) {
    install_program(program_with({{"SMALL.TXT", bytes_of("s")}, {"BIG.DAT", pattern(9000, 7)}}));
    sim_set_write_room('C', 5000);
    EXPECT_EQ(run(), EXTRACT_FILES_FAILED);
    EXPECT_EQ(sim_console(), crlf("  SMALL.TXT             1 bytes ok\n"
                                  "  BIG.DAT            9000 bytes NOT WRITTEN (disk full)\n"
                                  "1 of 2 files failed\n"));
    EXPECT_EQ(written(dest()), std::vector<std::string>{"SMALL.TXT"});
}

TEST_F(ExtractRun, CreateFailureIsCountedAndTheRestGoesOn) {
    install_program(program_with({{"LOCKED.TXT", bytes_of("new")}, {"OPEN.TXT", bytes_of("o")}}));
    std::ofstream(dest() + "/LOCKED.TXT") << "old";
    sim_set_read_only("C:\\DEST\\LOCKED.TXT", true);
    EXPECT_EQ(run(), EXTRACT_FILES_FAILED);
    EXPECT_EQ(sim_console(), crlf("  LOCKED.TXT   cannot be created\n"
                                  "  OPEN.TXT              1 bytes ok\n"
                                  "1 of 2 files failed\n"));
    EXPECT_EQ(contents("LOCKED.TXT"), bytes_of("old"));
}

TEST_F(ExtractRun, NoUsableArchive) {
    struct Row { const char* what; Bytes program; const char* own_path; const char* output; };
    Bytes good = program_with({{"A.TXT", bytes_of("a")}});
    Bytes bad_magic = good;
    bad_magic[IMAGE_LENGTH + 3] = '2';
    Bytes header_cut(good.begin(), good.begin() + IMAGE_LENGTH + 7);
    Bytes mz_cut(good.begin(), good.begin() + 5);
    // 79 characters: the longest path DOS keeps, with its NUL, in 80 bytes.
    const char* const deep =
        "C:\\FOLDER01\\FOLDER02\\FOLDER03\\FOLDER04\\FOLDER05\\FOLDER06\\FOLDER07\\X\\EXTRACT.EXE";
    const std::string deep_output = "no archive found in " + std::string(deep) + "\n";
    const Row rows[] = {
        {"wrong magic", bad_magic, "C:\\DEST\\EXTRACT.EXE", "no archive found in C:\\DEST\\EXTRACT.EXE\n"},
        {"wrong version", program_with({{"A.TXT", bytes_of("a")}}, 2), "C:\\DEST\\EXTRACT.EXE",
         "no archive found in C:\\DEST\\EXTRACT.EXE\n"},
        {"header cut", header_cut, "C:\\DEST\\EXTRACT.EXE", "no archive found in C:\\DEST\\EXTRACT.EXE\n"},
        {"MZ header cut", mz_cut, "C:\\DEST\\EXTRACT.EXE", "no archive found in C:\\DEST\\EXTRACT.EXE\n"},
        {"longest path", bad_magic, deep, deep_output.c_str()},
        {"own file missing", {}, "C:\\DEST\\GONE.EXE", "cannot open C:\\DEST\\GONE.EXE\n"},
        {"no path from DOS", {}, "", "cannot open \n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        sim_reset();
        fs::create_directory(dest());
        if (!row.program.empty()) {   // installed where the row runs it from
            fs::path host = sim_host_path(row.own_path);
            fs::create_directories(host.parent_path());
            std::ofstream(host, std::ios::binary)
                .write((const char*)row.program.data(), (std::streamsize)row.program.size());
        }
        EXPECT_EQ(run(row.own_path), EXTRACT_NO_ARCHIVE);
        EXPECT_EQ(sim_console(), crlf(row.output));
        EXPECT_TRUE(written(dest()).empty());
    }
}
}  // namespace
