// The sample extractor: CRC-32, name rules, and whole runs on the simulated
// PC against ZIP archives built here byte by byte (zlib deflates the data,
// damaged streams are written bit by bit).
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "platform/sim/sim.h"
#include "platform/drives.h"

#include <zlib.h>
#include "platform/files.h"

#include "payloads/extract/crc32.h"
#include "payloads/extract/far_crc32.h"
#include "payloads/extract/far_inflate.h"
#include "platform/farmem.h"
#include "payloads/extract/extract.h"
#include "payloads/extract/progress.h"
#include "payloads/extract/inflate.h"
#include "payloads/extract/texts.h"
#include "format/mz.h"
#include "format/package_language.h"
#include "tools/msgpack/cp437_text.h"
#include "payloads/extract/file_name.h"

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Bit at a time, straight from the polynomial: the table must agree.
uint32_t reference_crc32(const Bytes& data) {
    // CRC-32 starts from all ones and is inverted at the end. The polynomial is in its
    // bit-reversed form, so the register shifts right and each byte enters at the low end.
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; bit++) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

TEST(ExtractCrc32, CheckValueAndEveryByteAgainstTheBitwiseDefinition) {
    // Called at the start of both CRC tests, so neither depends on the other having run first.
    crc32_init();
    Bytes check = bytes_of("123456789");
    // CBF43926h is the published check value of CRC-32 for these nine digits. It ties the result
    // to something outside this file, since the reference function could share a mistake with the
    // table.
    EXPECT_EQ(crc32_update(0, check.data(), 9), 0xCBF43926u);
    // An update with no bytes must hand back the value it was given.
    EXPECT_EQ(crc32_update(0, check.data(), 0), 0u);
    // A bytewise table lookup from a fresh start uses the byte xor FFh as its index, so 256
    // one-byte messages reach 256 different table entries.
    for (int value = 0; value < 256; value++) {
        Bytes one{(uint8_t)value};
        EXPECT_EQ(crc32_update(0, one.data(), 1), reference_crc32(one)) << "byte " << value;
    }
}

TEST(ExtractCrc32, PiecesGiveTheSameValueAsTheWhole) {
    crc32_init();
    Bytes data(3000);
    // i * 7 alone would repeat every 256 bytes. Adding i / 256 makes the blocks differ: byte 0 is
    // 0, while byte 256 is 1792 + 1, which is 1 in eight bits.
    for (size_t i = 0; i < data.size(); i++) data[i] = (uint8_t)(i * 7 + i / 256);
    uint32_t whole = crc32_update(0, data.data(), (uint16_t)data.size());
    EXPECT_EQ(whole, reference_crc32(data));
    // The cuts at 0 and 3000 leave one piece empty, those at 1 and 2999 leave one piece of a
    // single byte.
    for (size_t cut : {size_t(0), size_t(1), size_t(1499), size_t(2999), size_t(3000)}) {
        uint32_t crc = crc32_update(0, data.data(), (uint16_t)cut);
        // The finished CRC of the first piece goes in as the start of the second. This works
        // because the update takes and returns the inverted form, so callers begin with 0 and do
        // no inversion of their own.
        crc = crc32_update(crc, data.data() + cut, (uint16_t)(data.size() - cut));
        EXPECT_EQ(crc, whole) << "cut at " << cut;
    }
}

// The window's CRC-32 over far memory: four bytes at a time, the rest one
// at a time, from any offset.
TEST(ExtractCrc32, FarStepAgreesForEveryLengthAndOffset) {
    sim_reset();
    crc32_init();
    const uint16_t seg = 0x5000;
    Bytes data(40);
    for (size_t i = 0; i < data.size(); i++) {
        data[i] = (uint8_t)(i * 151 + 7);
        far_poke8(seg, (uint16_t)i, data[i]);
    }
    for (uint16_t off : {0, 1, 3}) {
        for (uint16_t count = 0; count + off <= data.size(); count++) {
            Bytes piece(data.begin() + off, data.begin() + off + count);
            EXPECT_EQ(~far_crc32_step(~0u, crc32_table(), seg, off, count), reference_crc32(piece))
                << "offset " << off << ", " << count << " bytes";
        }
    }
}

// Backslash, slash and colon each end the directory part, and a path that ends in one of them has
// an empty file part.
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

// A single trailing slash marks a directory and is accepted. Empty parts, dot names, drive
// letters, backslashes, device names, lower case and parts beyond 8.3 are refused wherever in the
// path they stand.
TEST(ExtractFileName, ArchivePaths) {
    struct Row { const char* path; bool ok; };
    const Row rows[] = {
        {"README.TXT", true},        {"DOCS/", true},             {"DOCS/README.TXT", true},
        {"A/B/C/D.E", true},         {"A/B/", true},
        {"", false},                 {"/", false},                {"/ROOT.TXT", false},
        {"A//B", false},             {"A/B//", false},            {"../EVIL.TXT", false},
        {"A/../B", false},           {"./A", false},              {"A/./B", false},
        {"C:/X.TXT", false},         {"C:X.TXT", false},          {"A\\B.TXT", false},
        {"SUB/CON.TXT", false},      {"NUL/A.TXT", false},        {"docs/readme.txt", false},
        {"ABCDEFGHI/A", false},      {"A/B.ABCD", false},         {"A B/C", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(is_archive_path(row.path, (uint16_t)strlen(row.path)), row.ok);
    }
}

// Names come from the archive with their lengths: a NUL inside one must not
// cut what is checked short of what is stored.
TEST(ExtractFileName, ANulByteInsideANameIsRefused) {
    // sizeof minus 1 drops just the terminator the compiler adds. This name is 7 bytes long,
    // whereas strlen would report 1 and the check would see a harmless "A".
    const char hides_a_path[] = "A\0\\..\\X";
    const char hides_a_tail[] = "A.TXT\0B";
    const char in_a_folder[] = "A/\0B";
    EXPECT_FALSE(is_archive_path(hides_a_path, sizeof hides_a_path - 1));
    EXPECT_FALSE(is_archive_path(hides_a_tail, sizeof hides_a_tail - 1));
    EXPECT_FALSE(is_archive_path(in_a_folder, sizeof in_a_folder - 1));
}

// The extractor depends on this order: a directory's entry must come before its contents, and a
// name used twice must end up next to its twin.
TEST(ExtractFileName, ArchiveOrderPutsADirectoryRightBeforeWhatItHolds) {
    auto cmp = [](const char* a, const char* b) {
        return compare_archive_paths(a, (uint16_t)strlen(a), b, (uint16_t)strlen(b));
    };
    EXPECT_LT(cmp("A", "A/B"), 0);
    EXPECT_LT(cmp("A/", "A/B"), 0);
    // In plain byte order '!' (21h) and '-' (2Dh) come before '/' (2Fh), so "A!" would land
    // between "A" and "A/Z" and part the directory from what it holds.
    EXPECT_LT(cmp("A/Z", "A!"), 0);     // '/' sorts below every name character
    EXPECT_LT(cmp("A/Z", "A-B"), 0);
    // Equality despite the trailing slash is what lets a file "A" and a directory "A/" be reported
    // as the same name twice.
    EXPECT_EQ(cmp("A", "A/"), 0);       // a file and a directory of one name
    EXPECT_EQ(cmp("B.TXT", "B.TXT"), 0);
    EXPECT_GT(cmp("B", "A/C"), 0);
}

TEST(ExtractProgress, PerCentOfTheArchiveRoundedDownUpTo4GiB) {
    struct Row { Progress progress; uint32_t offset; uint16_t percent; };
    const Row rows[] = {
        {{1000, 1000}, 999, 0},          {{1000, 1000}, 1000, 0},         {{1000, 1000}, 1009, 0},
        {{1000, 1000}, 1010, 1},         {{1000, 1000}, 1999, 99},        {{1000, 1000}, 2000, 100},
        {{1000, 1000}, 0xFFFFFFFFu, 100}, {{1000, 0}, 1000, 100},         {{0, 3}, 2, 66},
        // Past 42,949,672 bytes done * 100 no longer fits in 32 bits.
        {{0, 0xFFFFFFF0u}, 0x7FFFFFF8u, 50}, {{0, 0xFFFFFFF0u}, 0xFFFFFFEFu, 99},
        {{16, 100000000}, 99000016, 99},   {{0, 100000000}, 42949673, 42},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.progress.start << " + " << row.progress.span << " at " << row.offset);
        EXPECT_EQ(percent_at(row.progress, row.offset), row.percent);
    }
}

// ---- ZIP archives built for the tests ------------------------------------

struct Entry {
    std::string name;
    Bytes data;
    uint16_t method = 8;          // deflated with zlib unless 0
    uint8_t attributes = 0x20;
    uint16_t date = (uint16_t)((2024 - 1980) << 9 | 5 << 5 | 17);
    uint16_t time = (uint16_t)(13 << 11 | 45 << 5 | 15);
    bool bad_crc = false;
    const Bytes* packed = nullptr;  // compressed bytes to store as they are
    int64_t declared_size = -1;     // the size to declare in place of data's
};

Bytes zlib_deflate(const Bytes& data, int level = 9) {
    z_stream z{};
    // Negative window bits ask zlib for a raw stream with a 32K window and no zlib header or
    // checksum, the form a ZIP entry holds.
    deflateInit2(&z, level, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    // deflateBound covers the worst case, so one call with Z_FINISH completes the stream and no
    // loop is needed.
    Bytes out(deflateBound(&z, data.size()) + 16);
    z.next_in = const_cast<uint8_t*>(data.data());
    z.avail_in = (uInt)data.size();
    z.next_out = out.data();
    z.avail_out = (uInt)out.size();
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

const uint32_t PROGRAM_BYTES = 1000;   // the fake program in front of the ZIP

// The program's bytes (an MZ header that says so), `record`, then a ZIP of
// `entries` whose offsets count from the program's first byte, as sfxpack
// writes the payload file.
Bytes program_with(const std::vector<Entry>& entries, const Bytes& record = {}) {
    Bytes out(PROGRAM_BYTES, 0x90);
    out[0] = 'M';
    out[1] = 'Z';
    mz_put_word(out.data(), MZ_LAST_PAGE_OFFSET, PROGRAM_BYTES % MZ_PAGE_SIZE);
    mz_put_word(out.data(), MZ_PAGES_OFFSET, PROGRAM_BYTES / MZ_PAGE_SIZE + 1);
    out.insert(out.end(), record.begin(), record.end());
    Bytes central;
    auto put16 = [](Bytes& b, uint32_t v) { b.push_back((uint8_t)v); b.push_back((uint8_t)(v >> 8)); };
    auto put32 = [&](Bytes& b, uint32_t v) { put16(b, v & 0xFFFF); put16(b, v >> 16); };
    for (const Entry& e : entries) {
        Bytes packed = e.packed ? *e.packed : e.method == 8 ? zlib_deflate(e.data) : e.data;
        uint32_t crc = reference_crc32(e.data) ^ (e.bad_crc ? 1u : 0u);
        uint32_t local = (uint32_t)out.size();
        Bytes common;
        put16(common, 20);
        put16(common, 0);
        put16(common, e.method);
        put16(common, e.time);
        put16(common, e.date);
        put32(common, crc);
        put32(common, (uint32_t)packed.size());
        put32(common, e.declared_size >= 0 ? (uint32_t)e.declared_size : (uint32_t)e.data.size());
        put16(common, (uint32_t)e.name.size());
        put32(out, 0x04034B50);
        out.insert(out.end(), common.begin(), common.end());
        put16(out, 0);
        out.insert(out.end(), e.name.begin(), e.name.end());
        out.insert(out.end(), packed.begin(), packed.end());
        put32(central, 0x02014B50);
        put16(central, 20);
        central.insert(central.end(), common.begin(), common.end());
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, e.attributes);
        put32(central, local);
        central.insert(central.end(), e.name.begin(), e.name.end());
    }
    uint32_t central_offset = (uint32_t)out.size();
    out.insert(out.end(), central.begin(), central.end());
    put32(out, 0x06054B50);
    put16(out, 0);
    put16(out, 0);
    put16(out, (uint32_t)entries.size());
    put16(out, (uint32_t)entries.size());
    put32(out, (uint32_t)central.size());
    put32(out, central_offset);
    put16(out, 0);
    return out;
}

// Deflate streams written a bit at a time, lowest bit first.
struct BitWriter {
    Bytes bytes;
    // Counts all bits written so far. Its value modulo 8 is the position in the last byte, and 0
    // there means that a new byte is due.
    uint32_t bit = 0;
    // Takes the value from its lowest bit up, as Deflate stores plain numbers: put(1, 1) followed
    // by put(3, 2) yields the single byte 07h.
    void put(uint32_t value, int count) {
        for (int i = 0; i < count; i++, bit++) {
            if (bit % 8 == 0) bytes.push_back(0);
            if ((value >> i) & 1) bytes.back() |= (uint8_t)(1 << (bit % 8));
        }
    }
    // A Huffman code goes out highest bit first.
    void code(uint32_t value, int length) {
        for (int i = length - 1; i >= 0; i--) put((value >> i) & 1, 1);
    }
};

Bytes pattern(size_t size, uint8_t seed) {
    Bytes data(size);
    // The i / 251 term keeps the data from repeating exactly every 256 bytes, so a block written
    // twice or in the wrong place would show.
    for (size_t i = 0; i < size; i++) data[i] = (uint8_t)(i * 13 + seed + i / 251);
    return data;
}

// Text that Deflate shrinks well, and long enough to wrap the window.
Bytes text_of(size_t size) {
    static const char* const words[] = {"install", "the ", "DOS ", "program", " files\r\n", "setup ", "disk "};
    Bytes out;
    for (uint32_t i = 0; out.size() < size; i++) {
        // Each word comes thirteen times before the next one takes over: i from 0 to 12 gives
        // "install", 13 to 25 gives "the ". That makes long matches for Deflate to find.
        const char* w = words[(i * 7 + i / 13) % 7];
        out.insert(out.end(), w, w + strlen(w));
    }
    // The loop overshoots by up to a word, and the cut to the exact size may fall inside one.
    out.resize(size);
    return out;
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

// The console with the per cent column every line starts with ("  7% ")
// taken off each line (ExtractRun.LinesShowProgressInAlignedColumns checks
// the column itself); a line without one is kept whole, so it shows.
std::string without_percent(const std::string& console) {
    std::string out;
    size_t at = 0;
    while (at < console.size()) {
        size_t end = console.find('\n', at);
        end = end == std::string::npos ? console.size() : end + 1;
        std::string line = console.substr(at, end - at);
        bool percent = line.size() >= 5 && line[3] == '%' && line[4] == ' ' && isdigit((unsigned char)line[2]);
        out += percent ? line.substr(5) : line;
        at = end;
    }
    return out;
}

// A file's line after its per cent: the path in 30 columns and a space, the
// size in 10 and a space, the result (a longer path: a row of its own).
std::string row(const std::string& path, uint32_t size, const std::string& result) {
    char size_column[16];
    snprintf(size_column, sizeof size_column, "%10u ", size);
    std::string start = path.size() > 30 ? path + "\n" + std::string(5 + 31, ' ') : path + std::string(31 - path.size(), ' ');
    return start + size_column + result + "\n";
}

// The extractor as the installer runs it: C:\DEST\EXTRACT.EXE, started in C:\DEST.
class ExtractRun : public testing::Test {
protected:
    void SetUp() override { fresh(); }
    // SetUp runs once per test, so tests that loop over rows call this themselves. Otherwise files
    // left by one row would show up in the listing of the next.
    void fresh() {
        sim_reset();
        fs::create_directory(sim_host_dir('C') + "/DEST");
    }
    std::string dest() { return sim_host_dir('C') + "/DEST"; }

    void install_program(const Bytes& program) {
        // The stream is a temporary, closed at the end of this statement, so the program is
        // complete on disk before the extractor opens it.
        std::ofstream(dest() + "/EXTRACT.EXE", std::ios::binary)
            .write((const char*)program.data(), (std::streamsize)program.size());
    }
    int run(const char* own_path = "C:\\DEST\\EXTRACT.EXE") {
        // Stays -1 if the simulated run ends before extract_archive returns, so an aborted run
        // does not pass for a status.
        int result = -1;
        sim_run([&] {
            // Archive names are relative, so the current directory decides where the files go. The
            // extractor's own path is passed separately, to find the archive.
            EXPECT_EQ(dos_chdir("\\DEST"), 0);
            result = extract_archive(own_path);
        });
        // Checked after each run, so the failing paths must close their files as well.
        EXPECT_EQ(sim_open_handles(), 0);
        return result;
    }
    // Every path below C:\DEST other than the program, '/' between names.
    std::vector<std::string> written() {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dest())) {
            std::string name = fs::relative(entry.path(), dest()).string();
            if (name != "EXTRACT.EXE") names.push_back(name + (entry.is_directory() ? "/" : ""));
        }
        // Directory iteration has no defined order, so the names are sorted before they are
        // compared with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    Bytes contents(const std::string& name) {
        // A file that cannot be opened reads as empty, so for an entry without data it is the
        // check of written() that proves the file exists.
        std::ifstream in(dest() + "/" + name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Date and time as DOS reports them (5700h).
    std::pair<uint16_t, uint16_t> stamp(const char* dos_path) {
        uint16_t date = 0, time = 0;
        sim_run([&] {
            int16_t h = dos_open(dos_path, OPEN_READ);
            EXPECT_GE(h, 0) << dos_path;
            EXPECT_EQ(dos_get_file_time(h, &date, &time), 0);
            dos_close(h);
        });
        return {date, time};
    }
    int attributes(const char* dos_path) {
        int value = -1;
        sim_run([&] { value = dos_get_attr(dos_path); });
        return value;
    }
};

TEST_F(ExtractRun, FilesAndDirectoriesWithTheirBytesDatesAndAttributes) {
    Bytes big = text_of(100000);   // three windows and more
    std::vector<Entry> entries = {
        {"BIG.TXT", big},
        {"DOCS/", {}, 0, 0x10},
        {"DOCS/README.TXT", bytes_of("Read me first.\r\n"), 0},
        {"DOCS/SUB/", {}, 0, 0x10},
        {"DOCS/SUB/DEEP.BIN", pattern(5000, 1), 0},
        {"EMPTY", {}, 0},
        {"HIDDEN.SYS", bytes_of("system"), 0, 0x26},
        {"RO.TXT", text_of(3000), 8, 0x21},
    };
    entries[4].date = (uint16_t)((1980 - 1980) << 9 | 1 << 5 | 1);
    entries[4].time = 0;
    entries[7].date = (uint16_t)((2107 - 1980) << 9 | 12 << 5 | 31);
    entries[7].time = (uint16_t)(23 << 11 | 59 << 5 | 29);
    install_program(program_with(entries));

    EXPECT_EQ(run(), EXTRACT_OK);
    EXPECT_EQ(without_percent(sim_console()), crlf(row("BIG.TXT", 100000, "ok") + row("DOCS\\README.TXT", 16, "ok") +
                                                       row("DOCS\\SUB\\DEEP.BIN", 5000, "ok") + row("EMPTY", 0, "ok") +
                                                       row("HIDDEN.SYS", 6, "ok") + row("RO.TXT", 3000, "ok") +
                                                       "6 files, 0 replaced\n"));
    EXPECT_EQ(written(), (std::vector<std::string>{"BIG.TXT", "DOCS/", "DOCS/README.TXT", "DOCS/SUB/",
                                                   "DOCS/SUB/DEEP.BIN", "EMPTY", "HIDDEN.SYS", "RO.TXT"}));
    for (const Entry& e : entries) {
        if (e.name.back() == '/') continue;
        SCOPED_TRACE(e.name);
        EXPECT_EQ(contents(e.name), e.data);
        std::string dos = "C:\\DEST\\" + e.name;
        std::replace(dos.begin(), dos.end(), '/', '\\');
        EXPECT_EQ(stamp(dos.c_str()), std::make_pair(e.date, e.time));
        EXPECT_EQ(attributes(dos.c_str()), e.attributes);
    }
}

TEST_F(ExtractRun, ExistingFilesAreReplacedEvenReadOnlyOnesAndCounted) {
    install_program(program_with({{"A.TXT", bytes_of("new a"), 0}, {"B.TXT", bytes_of("new b")},
                                  {"SUB/", {}, 0, 0x10}, {"SUB/C.TXT", bytes_of("c"), 0}}));
    std::ofstream(dest() + "/A.TXT") << "old";
    std::ofstream(dest() + "/B.TXT") << "old";
    fs::create_directory(dest() + "/SUB");
    sim_set_read_only("C:\\DEST\\B.TXT", true);
    EXPECT_EQ(run(), EXTRACT_OK);
    EXPECT_EQ(without_percent(sim_console()), crlf(row("A.TXT", 5, "replaced") + row("B.TXT", 5, "replaced") +
                                                       row("SUB\\C.TXT", 1, "ok") + "3 files, 2 replaced\n"));
    EXPECT_EQ(contents("B.TXT"), bytes_of("new b"));
    EXPECT_EQ(attributes("C:\\DEST\\B.TXT"), 0x20);
}

// A folder that cannot be made (a file has its name) fails, and so does
// every file in it; the totals count the folder with the files.
TEST_F(ExtractRun, FolderThatCannotBeMadeCountsAmongTheFailed) {
    struct Row { std::vector<Entry> entries; std::string output; };
    const Row rows[] = {
        {{{"SUB/", {}, 0, 0x10}}, row("SUB\\", 0, "cannot be created") + "1 of 1 files failed\n"},
        {{{"A.TXT", bytes_of("a")}, {"SUB/", {}, 0, 0x10}, {"SUB/C.TXT", bytes_of("c")}},
         row("A.TXT", 1, "ok") + row("SUB\\", 0, "cannot be created") + row("SUB\\C.TXT", 1, "cannot be created") +
             "2 of 3 files failed\n"},
    };
    for (const Row& r : rows) {
        fresh();
        install_program(program_with(r.entries));
        std::ofstream(dest() + "/SUB") << "a file";
        EXPECT_EQ(run(), EXTRACT_FILES_FAILED);
        EXPECT_EQ(without_percent(sim_console()), crlf(r.output));
    }
}

// Every line starts with how far through the archive's bytes (its local
// records, up to the central directory) the extraction is as the line's
// entry starts, the totals with 100; the size and result columns stay where they are for
// every path, a path over 30 characters taking a row of its own. Stored
// entries sized so that the records take 100, 43, 56, 201, 100, 69, 80 and
// 351 of the archive's 1000 bytes.
TEST_F(ExtractRun, LinesShowProgressInAlignedColumns) {
    const std::string d1 = "DIRECTOR.Y12/", d2 = d1 + "SUBDIREC.TOR/", d3 = d2 + "THIRDDIR.ECT/",
                      d4 = d3 + "FOURTH.DIR/";
    install_program(program_with({{"A.TXT", pattern(65, 1), 0},
                                  {d1, {}, 0, 0x10},
                                  {d2, {}, 0, 0x10},
                                  {d2 + "FILE", pattern(141, 2), 0},      // 30 characters
                                  {d2 + "FILEX", pattern(39, 3), 0},      // 31
                                  {d3, {}, 0, 0x10},
                                  {d4, {}, 0, 0x10},
                                  {d4 + "LAST.TXT", pattern(263, 4), 0}}));  // 58: the most below C:\DEST
    fs::create_directories(dest() + "/" + d2);
    std::ofstream(dest() + "/" + d2 + "FILEX") << "old";
    EXPECT_EQ(run(), EXTRACT_OK);
    EXPECT_EQ(sim_console(), crlf("  0% A.TXT                                  65 ok\n"
                                  " 19% DIRECTOR.Y12\\SUBDIREC.TOR\\FILE        141 ok\n"
                                  " 40% DIRECTOR.Y12\\SUBDIREC.TOR\\FILEX\n"
                                  "                                            39 replaced\n"
                                  " 64% DIRECTOR.Y12\\SUBDIREC.TOR\\THIRDDIR.ECT\\FOURTH.DIR\\LAST.TXT\n"
                                  "                                           263 ok\n"
                                  "100% 4 files, 1 replaced\n"));
}

// UTF-8 text as the extractor writes it, in code page 437 (msgpack's conversion).
std::string cp437_of(const std::string& utf8) {
    std::vector<std::string> problems;
    return utf8_to_cp437(utf8, &problems);
}

// The lines come in the package's language: the one sfxpack recorded
// behind the program's load image, or, for "automatic" or no record (an
// older package), the one of the DOS country, as the installer chooses.
TEST_F(ExtractRun, LinesInThePackagesLanguage) {
    auto record = [](uint16_t language) {
        Bytes r(LANGUAGE_RECORD_BYTES);
        language_record(language, r.data());
        return r;
    };
    struct Row { const char* what; Bytes record; uint16_t country; const char* ok; const char* totals; };
    const Row rows[] = {
        {"no record, France", {}, 33, "ok", "1 fichier, 0 remplacés"},
        {"automatic, Germany", record(0xFFFF), 49, "ok", "1 Datei, 0 ersetzt"},
        {"7, Italy", record(7), 39, "ok", "1 file, 0 sostituiti"},
        {"French, USA", record(LANG_FRENCH), 1, "ok", "1 fichier, 0 remplacés"},
        {"Spanish, Germany", record(LANG_SPANISH), 49, "ok", "1 archivo, 0 reemplazados"},
        {"English, Spain", record(LANG_ENGLISH), 34, "ok", "1 file, 0 replaced"},
        {"none", record(LANG_NONE), 1, "", ""},
        {"not a record, Spain", bytes_of("LANX\2\0"), 34, "ok", "1 archivo, 0 reemplazados"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fresh();
        sim_set_country(row.country);
        install_program(program_with({{"A.TXT", bytes_of("a"), 0}}, row.record));
        EXPECT_EQ(run(), EXTRACT_OK);
        EXPECT_EQ(sim_console(), crlf("  0% " + ::row("A.TXT", 1, row.ok) + "100% " + cp437_of(row.totals) + "\n"));
    }
    // Before the program's own file is open there is no record: the country's.
    fresh();
    sim_set_country(2);
    EXPECT_EQ(run("C:\\DEST\\GONE.EXE"), EXTRACT_NO_ARCHIVE);
    EXPECT_EQ(sim_console(), crlf("  0% ouverture impossible : C:\\DEST\\GONE.EXE\n"));
}

// Every text as the list has it, in UTF-8, by language from English on.
const char* const LISTED_TEXTS[][LANGUAGE_COUNT - 1] = {
#define MSG(id, en, fr, de, it, es) {en, fr, de, it, es},
#include "payloads/extract/message_texts.h"
#undef MSG
};

// The texts unpacked are the list's, byte for byte in code page 437, and
// each fits where it goes in every language: a result in the last 24
// columns of a file's line, any other line in the 66 after the per cent
// (a number as 5 digits: counts are 16-bit; a path not counted). A '%' is
// always a placeholder's: say_line takes the byte after it for 's' or 'u'.
TEST(ExtractTexts, EveryTextFitsItsColumnInEveryLanguage) {
    static Input in;
    static Window out;
    unpack_texts(&in, &out);
    for (uint16_t language = LANG_ENGLISH; language < LANGUAGE_COUNT; language++) {
        use_language((Language)language);
        for (uint16_t id = 0; id < EXTRACT_TEXT_COUNT; id++) {
            std::string t = text((ExtractText)id);
            SCOPED_TRACE(testing::Message() << "language " << language << ", text " << id << ": " << t);
            EXPECT_EQ(t, cp437_of(LISTED_TEXTS[id][language - LANG_ENGLISH]));
            EXPECT_FALSE(t.empty());
            size_t width = t.size();
            for (size_t at = t.find("%u"); at != std::string::npos; at = t.find("%u", at + 1)) width += 3;
            for (size_t at = t.find("%s"); at != std::string::npos; at = t.find("%s", at + 1)) width -= 2;
            for (size_t at = t.find('%'); at != std::string::npos; at = t.find('%', at + 1))
                EXPECT_TRUE(t[at + 1] == 's' || t[at + 1] == 'u') << "a '%' at " << at;
            EXPECT_LE(width, is_result_text((ExtractText)id) ? 24u : 66u);
        }
    }
    use_language(LANG_NONE);
    EXPECT_STREQ(text(EXT_OK), "");
}

// The bases and extra bits of length and distance symbols that inflate()
// computes are RFC 1951's tables.
TEST(ExtractInflate, LengthAndDistanceTablesAreTheFormats) {
    static Input in;
    static Window out;
    unpack_texts(&in, &out);   // inflates
    const uint16_t length_base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    const uint8_t length_extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    const uint16_t dist_base[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,    25,
                                    33,   49,   65,   97,   129,  193,   257,   385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145,  8193,  12289, 16385, 24577};
    const uint8_t dist_extra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    for (int i = 0; i < 29; i++) {
        EXPECT_EQ(LENGTH_BASE[i], length_base[i]) << "length symbol " << 257 + i;
        EXPECT_EQ(LENGTH_EXTRA[i], length_extra[i]) << "length symbol " << 257 + i;
    }
    for (int i = 0; i < 30; i++) {
        EXPECT_EQ(DIST_BASE[i], dist_base[i]) << "distance symbol " << i;
        EXPECT_EQ(DIST_EXTRA[i], dist_extra[i]) << "distance symbol " << i;
    }
}

// The ZIP's offsets may count from anywhere before or in the file: from
// the start of the package the payload was copied out of (bytes no longer
// in front), or from the ZIP's own start (bytes in front it does not
// count). The central directory's place tells how far.
TEST_F(ExtractRun, OffsetsCountingFromElsewhere) {
    Bytes program = program_with({{"A.TXT", text_of(2000)}, {"B.TXT", bytes_of("b"), 0}});
    Bytes more_in_front = program, fewer_in_front = program;
    more_in_front.insert(more_in_front.begin(), 777, 0xEE);
    fewer_in_front.erase(fewer_in_front.begin() + 2, fewer_in_front.begin() + 700);   // "MZ" kept
    for (const Bytes* variant : {&more_in_front, &fewer_in_front}) {
        fresh();
        install_program(*variant);
        EXPECT_EQ(run(), EXTRACT_OK) << sim_console();
        EXPECT_EQ(contents("A.TXT"), text_of(2000));
        EXPECT_EQ(contents("B.TXT"), bytes_of("b"));
    }
}

// Deflate streams with one fault each.
Bytes bad_block_type() {
    BitWriter w;
    w.put(1, 1);
    w.put(3, 2);
    return w.bytes;
}
// The literal is the one byte of output so far, so 1 is the largest distance allowed and 2 is the
// smallest that goes wrong.
Bytes distance_before_start() {
    BitWriter w;
    w.put(1, 1);
    w.put(1, 2);              // fixed codes
    // Fixed codes for literals 0 to 143 are 8 bits long and start at 30h, so 'A' is 30h + 41h =
    // 71h.
    w.code(0x30 + 'A', 8);    // one literal
    w.code(1, 7);             // length 3 (symbol 257)
    w.code(1, 5);             // distance 2: one byte before the file's start
    w.code(0, 7);             // end of block
    return w.bytes;
}
Bytes oversubscribed_code() {
    BitWriter w;
    w.put(1, 1);
    w.put(2, 2);              // dynamic codes
    // The two zero counts mean 257 length codes and 1 distance code, the smallest a dynamic block
    // can announce, so they are valid and the fault is left to the code lengths.
    w.put(0, 5);
    w.put(0, 5);
    w.put(15, 4);             // all 19 code length codes...
    // One-bit codes leave room for two symbols, and nineteen claim it.
    for (int i = 0; i < 19; i++) w.put(1, 3);   // ...one bit long: too many
    // Padding, so that the decoder meets the bad code and not the end of the data, which would be
    // reported with another message.
    w.put(0, 32);
    return w.bytes;
}
Bytes length_code_286() {
    BitWriter w;
    w.put(1, 1);
    w.put(1, 2);
    w.code(0x30 + 'A', 8);
    // Fixed codes for symbols 280 to 287 run from C0h to C7h, so 286 is C0h + 6.
    w.code(0xC6, 8);          // 286: a fixed code that stands for no length
    w.put(0, 32);
    return w.bytes;
}
// The first half is still a valid stream, so the fault shows up as missing input and not as bad
// data.
Bytes stream_cut(const Bytes& data) {
    Bytes packed = zlib_deflate(data);
    packed.resize(packed.size() / 2);
    return packed;
}
Bytes stored_length_check_wrong() {
    BitWriter w;
    w.put(1, 1);
    w.put(0, 2);
    // Fills the byte after the three header bits, since a stored block's length starts on a byte
    // boundary.
    w.put(0, 5);
    w.put(4, 16);
    // The second word must be the first inverted, FFFBh for a length of 4. The four data bytes
    // that follow are there, so the mismatch is the one fault.
    w.put(4, 16);             // not the complement
    w.put(0x41414141, 32);
    return w.bytes;
}

// Damaged data fails the file it belongs to: it is deleted, the others are
// written, the exit code says so.
TEST_F(ExtractRun, DamagedDataFailsItsFileAndDeletesIt) {
    Bytes data = text_of(60000);
    Bytes a = bytes_of("A");
    Bytes bad_type = bad_block_type(), before = distance_before_start(), over = oversubscribed_code(),
          unused = length_code_286(), cut = stream_cut(data), stored = stored_length_check_wrong();
    struct Row { const char* what; Entry entry; const char* result; };
    const Row rows[] = {
        {"wrong CRC", {"X.DAT", data, 8, 0x20, 0, 0, true}, "DAMAGED (CRC mismatch)"},
        {"wrong CRC, stored", {"X.DAT", data, 0, 0x20, 0, 0, true}, "DAMAGED (CRC mismatch)"},
        {"block type 3", {"X.DAT", data, 8, 0x20, 0, 0, false, &bad_type}, "DAMAGED (bad data)"},
        {"distance before the start", {"X.DAT", data, 8, 0x20, 0, 0, false, &before}, "DAMAGED (bad data)"},
        {"over-subscribed code", {"X.DAT", data, 8, 0x20, 0, 0, false, &over}, "DAMAGED (bad data)"},
        {"length code 286", {"X.DAT", data, 8, 0x20, 0, 0, false, &unused}, "DAMAGED (bad data)"},
        {"stream cut short", {"X.DAT", data, 8, 0x20, 0, 0, false, &cut}, "DAMAGED (ends early)"},
        {"stored length check", {"X.DAT", data, 8, 0x20, 0, 0, false, &stored}, "DAMAGED (bad data)"},
        {"more data than its size", {"X.DAT", Bytes(data.begin(), data.begin() + 100), 8, 0x20, 0, 0, false, nullptr},
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fresh();
        Entry entry = row.entry;
        Bytes longer;
        if (row.result == nullptr) {   // a stream that makes 60000 bytes for a size of 100
            longer = zlib_deflate(data);
            entry.packed = &longer;
        }
        install_program(program_with({{"A.TXT", a, 0}, entry, {"Z.TXT", a, 0}}));
        EXPECT_EQ(run(), EXTRACT_FILES_FAILED);
        EXPECT_EQ(without_percent(sim_console()),
                  crlf(::row("A.TXT", 1, "ok") +
                       ::row("X.DAT", (uint32_t)entry.data.size(), row.result ? row.result : "DAMAGED (too long)") +
                       ::row("Z.TXT", 1, "ok") + "1 of 3 files failed\n"));
        EXPECT_EQ(written(), (std::vector<std::string>{"A.TXT", "Z.TXT"}));
    }
}

Bytes from_hex(const char* hex) {
    Bytes out;
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2) out.push_back((uint8_t)std::stoi(std::string(hex + i, 2), nullptr, 16));
    return out;
}

// zlib's raw inflate as the judge: the whole stream's output, or false
// for a stream it refuses or that ends before its last block.
bool zlib_inflates(const Bytes& packed, Bytes& out) {
    z_stream z{};
    inflateInit2(&z, -15);
    out.assign(1000, 0);
    z.next_in = const_cast<uint8_t*>(packed.data());
    z.avail_in = (uInt)packed.size();
    z.next_out = out.data();
    z.avail_out = (uInt)out.size();
    int status = inflate(&z, Z_FINISH);
    out.resize(z.total_out);
    inflateEnd(&z);
    return status == Z_STREAM_END;
}

// One dynamic block each, 12 to 14 bytes, of 'A's: a code that leaves part
// of its code space unused is refused, as zlib refuses it, except for the
// single one-bit codes it allows and a block with no distance code.
TEST_F(ExtractRun, IncompleteCodesAreRefusedAsZlibRefusesThem) {
    struct Row { const char* what; const char* stream; bool zlib_accepts; };
    const Row rows[] = {
        {"literal/length code: two codes of two bits", "05c081000000008020b6fda50e01", false},
        {"distance code: one of one bit, one of two", "0dc181000000008020b6fca5be2d", false},
        {"code length code: two codes of two bits", "05c0010100000000206df8370502", false},
        {"distance code: a single code of one bit", "0dc081000000008020b6fca53e0b", true},
        {"literal/length code: end of block alone, one bit", "05c081000000000090ff6b00", true},
        {"no distance code at all", "05c081080000000020b6fda58e", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fresh();
        Bytes packed = from_hex(row.stream), judged;
        ASSERT_EQ(zlib_inflates(packed, judged), row.zlib_accepts);
        // A refused stream declares the 'A' its codes would otherwise give.
        Bytes data = row.zlib_accepts ? judged : bytes_of("A");
        install_program(program_with({{"X.DAT", data, 8, 0x20, 0, 0, false, &packed}}));
        EXPECT_EQ(run(), row.zlib_accepts ? EXTRACT_OK : EXTRACT_FILES_FAILED);
        EXPECT_EQ(without_percent(sim_console()),
                  crlf(row.zlib_accepts ? ::row("X.DAT", (uint32_t)data.size(), "ok") + "1 file, 0 replaced\n"
                                        : ::row("X.DAT", 1, "DAMAGED (bad data)") + "1 of 1 files failed\n"));
        if (row.zlib_accepts) EXPECT_EQ(contents("X.DAT"), judged);
        else EXPECT_TRUE(written().empty());
    }
}

// A block whose all-zero code is the literal 'A', cut before its end: past
// its last bit the next symbol would be 'A' again and again. It stops there
// although the entry declares 4 GiB.
TEST_F(ExtractRun, DataThatEndsEarlyStopsAtTheFirstMissingBit) {
    Bytes packed = from_hex("05c081080000000020b6fda50e"), judged;
    ASSERT_FALSE(zlib_inflates(packed, judged));
    install_program(program_with({{"A.TXT", bytes_of("a"), 0},
                                  {"X.DAT", judged, 8, 0x20, 0, 0, false, &packed, 0xFFFFFFFF},
                                  {"Z.TXT", bytes_of("z"), 0}}));
    EXPECT_EQ(run(), EXTRACT_FILES_FAILED);
    EXPECT_EQ(without_percent(sim_console()), crlf(row("A.TXT", 1, "ok") +
                                                       row("X.DAT", 4294967295u, "DAMAGED (ends early)") +
                                                       row("Z.TXT", 1, "ok") + "1 of 3 files failed\n"));
    EXPECT_EQ(written(), (std::vector<std::string>{"A.TXT", "Z.TXT"}));
}

// The disk fills up during the second 32 KiB block: nothing more is
// written after that short write, and the file is deleted.
TEST_F(ExtractRun, DiskFullStopsAtTheFirstShortWriteAndDeletesTheFile) {
    Bytes zeros(1 << 20, 0);
    Bytes packed = zlib_deflate(zeros);
    struct Row { const char* what; Entry entry; uint32_t size; };
    const Row rows[] = {
        {"stored", {"BIG.DAT", pattern(90000, 7), 0}, 90000},
        {"deflated, 4 GiB declared", {"BIG.DAT", zeros, 8, 0x20, 0, 0, false, &packed, 0xFFFFFFFF}, 4294967295u},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fresh();
        install_program(program_with({{"A.TXT", bytes_of("s")}, row.entry}));
        sim_set_write_room('C', 50000);
        EXPECT_EQ(run(), EXTRACT_FILES_FAILED);
        EXPECT_EQ(without_percent(sim_console()),
                  crlf(::row("A.TXT", 1, "ok") + ::row("BIG.DAT", row.size, "NOT WRITTEN (disk full)") +
                       "1 of 2 files failed\n"));
        EXPECT_EQ(sim_short_writes('C'), 1u);
        EXPECT_EQ(written(), std::vector<std::string>{"A.TXT"});
    }
}

// A name that cannot be written anywhere refuses the whole archive before
// anything is written; every such name is listed.
TEST_F(ExtractRun, RefusedNamesWriteNothing) {
    Bytes d = bytes_of("data");
    struct Row { std::vector<Entry> entries; std::string output; };
    const Row rows[] = {
        {{{"../EVIL.TXT", d}, {"GOOD.TXT", d}}, row("..\\EVIL.TXT", 4, "refused: not 8.3 names")},
        {{{"A/../../EVIL.TXT", d}}, row("A\\..\\..\\EVIL.TXT", 4, "refused: not 8.3 names")},
        {{{"/ROOT.TXT", d}}, row("\\ROOT.TXT", 4, "refused: not 8.3 names")},
        {{{"C:/X.TXT", d}}, row("C:\\X.TXT", 4, "refused: not 8.3 names")},
        {{{"A\\B.TXT", d}}, row("A\\B.TXT", 4, "refused: not 8.3 names")},
        {{{"SUB/", {}, 0, 0x10}, {"SUB/CON.TXT", d}}, row("SUB\\CON.TXT", 4, "refused: not 8.3 names")},
        {{{"AUX", d}}, row("AUX", 4, "refused: not 8.3 names")},
        {{{"lower.txt", d}}, row("lower.txt", 4, "refused: not 8.3 names")},
        {{{"A.TXT", d}, {"A.TXT", d}}, row("A.TXT", 4, "refused: in it twice")},
        {{{"A", d}, {"A/", {}, 0, 0x10}}, row("A", 0, "refused: in it twice")},
        {{{"A", d}, {"A/B.TXT", d}}, row("A\\B.TXT", 4, "refused: under a file")},
        {{{"B.TXT", d}, {"A.TXT", d}}, row("A.TXT", 4, "refused: out of order")},
        {{{"A/B.TXT", d}}, row("A\\B.TXT", 4, "refused: folder missing")},
        {{{"A/", {}, 0, 0x10}, {"A/B/C.TXT", d}}, row("A\\B\\C.TXT", 4, "refused: folder missing")},
        {{{"EXTRACT.EXE", d}}, row("EXTRACT.EXE", 4, "refused: own name")},
        {{{"EXTRACT.EXE/", {}, 0, 0x10}}, row("EXTRACT.EXE", 0, "refused: own name")},
        {{{"X.TXT", d, 12}}, row("X.TXT", 4, "refused: not Deflate")},
        {{{"DIR/", d, 0, 0x10}}, row("DIR", 4, "refused: folder has data")},
        {{{std::string(64, 'A'), d}}, ""},
        {{{"ONE/../", {}, 0, 0x10}, {"..", d}, {"NUL", d}},
         row("ONE\\..", 0, "refused: not 8.3 names") + row("..", 4, "refused: not 8.3 names") +
             row("NUL", 4, "refused: not 8.3 names")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entries.back().name);
        fresh();
        install_program(program_with(row.entries));
        EXPECT_EQ(run(), EXTRACT_REFUSED);
        if (!row.output.empty())
            EXPECT_EQ(without_percent(sim_console()), crlf(row.output + "nothing extracted\n"));
        else
            EXPECT_NE(sim_console().find("refused: name too long"), std::string::npos) << sim_console();
        EXPECT_TRUE(written().empty());
        EXPECT_EQ(fs::directory_iterator(sim_host_dir('C'))->path().filename(), "DEST");
    }
}

// Encryption is refused like a bad name: a flag in the central header.
TEST_F(ExtractRun, EncryptedEntryIsRefused) {
    Bytes program = program_with({{"A.TXT", bytes_of("a")}});
    size_t central = program.size() - 22 - (46 + 5);
    program[central + 8] = 1;
    install_program(program);
    EXPECT_EQ(run(), EXTRACT_REFUSED);
    EXPECT_EQ(without_percent(sim_console()), crlf(row("A.TXT", 1, "refused: encrypted") + "nothing extracted\n"));
}

TEST_F(ExtractRun, DamagedOrEmptyArchives) {
    Bytes good = program_with({{"A.TXT", bytes_of("hello"), 0}, {"B.TXT", text_of(500)}});
    size_t end = good.size() - 22;
    auto with = [&](size_t at, uint8_t value) { Bytes b = good; b[at] = value; return b; };
    Bytes cut_in_central(good.begin(), good.begin() + (long)end - 10);
    Bytes local_gone = with(PROGRAM_BYTES, 'X');
    Bytes central_size_big = with(end + 12, (uint8_t)(good[end + 12] + 60));
    Bytes central_size_small = with(end + 12, (uint8_t)(good[end + 12] - 1));
    Bytes count_high = with(end + 10, 3);
    count_high[end + 8] = 3;
    Bytes comment = good;
    comment[end + 20] = 3;
    comment.insert(comment.end(), {'a', 'b', 'c'});
    Bytes disks = with(end + 4, 1);
    Bytes central_sig = with(end - 51 - 46 - 5, 'Q');
    struct Row { const char* what; Bytes program; int16_t status; std::string output; };
    const Row rows[] = {
        {"cut inside the central directory", cut_in_central, EXTRACT_NO_ARCHIVE,
         "no archive found in C:\\DEST\\EXTRACT.EXE\n"},
        {"end record after a comment", comment, EXTRACT_NO_ARCHIVE, "no archive found in C:\\DEST\\EXTRACT.EXE\n"},
        {"central directory larger than the file", with(end + 15, 0x7F), EXTRACT_NO_ARCHIVE,
         "archive damaged: its end record is wrong\n"},
        {"a second disk", disks, EXTRACT_NO_ARCHIVE, "archive damaged: its end record is wrong\n"},
        {"central directory size too large: it would start inside the data", central_size_big, EXTRACT_NO_ARCHIVE,
         "archive damaged: central directory entry 1 of 2\n"},
        {"central directory size too small", central_size_small, EXTRACT_NO_ARCHIVE,
         "archive damaged: central directory entry 1 of 2\n"},
        {"more entries than there are", count_high, EXTRACT_NO_ARCHIVE,
         "archive damaged: its end record is wrong\n"},
        {"central header signature", central_sig, EXTRACT_NO_ARCHIVE,
         "archive damaged: central directory entry 1 of 2\n"},
        {"empty", program_with({}), EXTRACT_NO_ARCHIVE, "the archive is empty\n"},
        {"local header gone", local_gone, EXTRACT_FILES_FAILED,
         row("A.TXT", 5, "DAMAGED (local header)") + row("B.TXT", 500, "ok") + "1 of 2 files failed\n"},
        {"no ZIP at all", Bytes(3000, 0x90), EXTRACT_NO_ARCHIVE, "no archive found in C:\\DEST\\EXTRACT.EXE\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fresh();
        install_program(row.program);
        EXPECT_EQ(run(), row.status);
        EXPECT_EQ(without_percent(sim_console()), crlf(row.output));
        if (row.status == EXTRACT_NO_ARCHIVE) {
            EXPECT_TRUE(written().empty());
        }
    }
}

TEST_F(ExtractRun, OwnFileMissing) {
    EXPECT_EQ(run("C:\\DEST\\GONE.EXE"), EXTRACT_NO_ARCHIVE);
    EXPECT_EQ(without_percent(sim_console()), crlf("cannot open C:\\DEST\\GONE.EXE\n"));
}
}  // namespace
