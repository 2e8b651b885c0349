// sfxpack list, test and extract on a package, a payload file and a ZIP:
// their output, their refusals, archives damaged in many ways (judged by the
// extractor's own code on the simulated PC too), and an extract that never
// writes outside its folder.
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tools/sfxpack/archive.h"
#include "tools/sfxpack/crc32.h"
#include "tools/sfxpack/host_tree.h"
#include "tools/sfxpack/preview/extractor_child.h"
#include "tests/tools/sfx_fixture.h"
#include "platform/sim/sim.h"
#include "tools/sfxpack/zip_read.h"

using namespace sfxtest;

namespace {

// DOS packs a date into 16 bits as years since 1980, month and day: 19, 12 and 31 here, so 1999.
constexpr uint16_t DATE = (19 << 9) | (12 << 5) | 31;   // 1999-12-31
// The low five bits of a DOS time count steps of two seconds, so 29 means 58 seconds. An odd
// second has no encoding, and expected times in these tests have to be even.
constexpr uint16_t TIME = (23 << 11) | (59 << 5) | 29;  // 23:59:58
const Bytes EXTRACTOR = fake_mz(900, 5);
const Bytes STUB = fake_mz(700, 3);

// The tests index these entries by position: records[1] is DATA/NOISE.BIN and records[2] is
// README.TXT. A directory stands before its files and the names are in order, as the extractor
// demands. The noise stays stored at 700 bytes while the compressible text is deflated, so both
// methods are covered. Attribute 0x21 is archive (0x20) plus read-only (0x01), and 0x10 marks a
// directory. The last date is a leap day.
std::vector<ArchiveFile> product() {
    return {
        {"DATA/", DATE, TIME, 0x10, {}},
        {"DATA/NOISE.BIN", DATE, TIME, 0x20, noise(700)},
        {"README.TXT", (20 << 9) | (2 << 5) | 29, (12 << 11) | (30 << 5), 0x21, compressible(4000)},
    };
}

// The second argument of encode_archive is what the ZIP's offsets count from. With the extractor's
// size they count from the payload's first byte, so they can be used as indexes into the payload.
Bytes payload_of(const std::vector<ArchiveFile>& files) {
    return cat(EXTRACTOR, encode_archive(files, static_cast<uint32_t>(EXTRACTOR.size())));
}

// The payload's ZIP offsets are left as they were, so inside the package they are short by the
// stub and the package header in front.
Bytes package_of(const Bytes& payload) { return package(STUB, "SFX.EXE", "NOINST", payload); }

// The payload with `change` made to it, given where the records are. Its
// central headers are 46 bytes and the name: DATA/ at +0, DATA/NOISE.BIN at
// +51, README.TXT at +111.
Bytes changed(const std::function<void(Bytes&, const ZipListing&)>& change) {
    // The listing is taken before the change and is not refreshed. Its offsets hold while bytes
    // are altered in place. A change that erases or inserts bytes must work out its positions
    // first.
    Bytes p = payload_of(product());
    ZipListing zip = read_zip(p, 0, false);
    change(p, zip);
    return p;
}

// The extractor's own code run on the simulated PC against `payload` as
// C:\SFX.EXE: its exit code (0 when every file was written).
int extractor_exit_code(const Bytes& payload) {
    // The reset comes first so that files from an earlier run do not mix with this one. What the
    // extractor writes stays in sim_host_dir('C') after the return, where the extract test reads
    // it.
    sim_reset();
    write_bytes(sim_host_dir('C') + "/SFX.EXE", payload);
    // The value -1 stays if the simulated run ends before the extractor's code returns, so that
    // case cannot pass for exit code 0.
    int code = -1;
    sim_run([&] { code = run_extractor_code("C:\\SFX.EXE"); });
    return code;
}

// Picks out whole lines by their prefix, so that a check on the "bad:" lines cannot be met by text
// elsewhere in the output. The result is empty when no line matches. A match gets a newline back
// even if the text ended without one.
std::string lines_starting(const std::string& text, const std::string& start) {
    std::string found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0) found += line + "\n";
    // Searching backwards from position 0 can match at the start of the line and nowhere else,
    // which makes rfind a prefix test.
    return found;
}

}  // namespace

TEST(SfxList, TextAndJsonOfAPackageAPayloadAndAZip) {
    TempDir work;
    Bytes payload = payload_of(product());
    write_bytes(work / "SETUP.EXE", package_of(payload));
    write_bytes(work / "SFX.EXE", payload);
    // A plain ZIP begins at the file's first byte, hence base 0 instead of the extractor's size.
    write_bytes(work / "PRODUCT.ZIP", encode_archive(product(), 0));
    // Holds the heading and the first two rows. README.TXT's row is left out because its packed
    // size depends on the compressor; its attributes, its time and the total are looked for one by
    // one below. The noise's CRC-32 is computed here, and the lambda returns a std::string so that
    // the text outlives its local buffer.
    const std::string table =
        "      Size     Packed  Method    Date       Time      Attr   CRC-32    Path\n"
        "         0          0  stored    1999-12-31 23:59:58  ---D-  00000000  DATA\\\n"
        "       700        700  stored    1999-12-31 23:59:58  ----A  " +
        [] { char t[12]; Bytes n = noise(700); std::snprintf(t, sizeof t, "%08X", crc32_of(n.data(), n.size())); return std::string(t); }() +
        "  DATA\\NOISE.BIN\n";
    // The holder word is what differs between the three files. The entries, the sizes and the
    // totals must come out the same.
    struct Row { const char* file; const char* holder; };
    for (const Row& row : {Row{"SETUP.EXE", "package"}, Row{"SFX.EXE", "payload"}, Row{"PRODUCT.ZIP", "zip"}}) {
        SCOPED_TRACE(row.file);
        RunResult r = run({"list", work / row.file});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(contains(r.out, work / row.file + ": " + row.holder + ", archive of 3 entries\n" + table)) << r.out;
        EXPECT_TRUE(contains(r.out, "R---A"));
        EXPECT_TRUE(contains(r.out, "2000-02-29 12:30:00"));
        // The total is 0 + 700 + 4000 = 4700. The newline and six spaces pin it to the ten-wide
        // Size column at the start of a line.
        EXPECT_TRUE(contains(r.out, "\n      4700 ")) << r.out;
        EXPECT_TRUE(contains(r.out, "  total: 3 entries, 2 files, 1 directory\n")) << r.out;

        RunResult j = run({"list", work / row.file, "--json"});
        // This has to stop the test on failure: the parse below would throw on output that is not
        // JSON.
        ASSERT_EQ(j.status, 0) << j.err;
        nlohmann::json doc = nlohmann::json::parse(j.out);
        EXPECT_EQ(doc["holder"], row.holder);
        // Also fatal, because the lines below index entries 0 to 2.
        ASSERT_EQ(doc["entries"].size(), 3u);
        const nlohmann::json& readme = doc["entries"][2];
        EXPECT_EQ(readme["name"], "README.TXT");
        // Method 8 is deflate in the ZIP format; stored is 0.
        EXPECT_EQ(readme["method"], 8);
        EXPECT_EQ(readme["size"], 4000);
        EXPECT_EQ(readme["attributes"], 0x21);
        EXPECT_EQ(readme["date"], "2000-02-29");
        // "path" is the DOS form with a backslash, while "name" keeps the name as the ZIP holds
        // it, with a slash.
        EXPECT_EQ(doc["entries"][1]["path"], "DATA\\NOISE.BIN");
        EXPECT_EQ(doc["entries"][0]["directory"], true);
        EXPECT_EQ(doc["total"]["files"], 2);
        EXPECT_EQ(doc["total"]["size"], 4700);
        EXPECT_EQ(doc["damage"], nullptr);
    }
}

// Python's zipfile reads the same figures from the package and the payload.
TEST(SfxList, FiguresAgreeWithPythonsZipfile) {
    // Without an interpreter the test is skipped, not failed, so a pass elsewhere does not show
    // that this comparison ran.
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    TempDir work;
    std::vector<ArchiveFile> files = product();
    // Adds an empty file with other bit patterns: 45, 7, 4 is 2025-07-04, and 1, 2, 3 is 01:02:06.
    // Attribute 0x27 is read-only, hidden, system and archive together. The name begins with Z so
    // that it sorts after README.TXT and the archive stays in order.
    files.push_back({"ZEMPTY", (45 << 9) | (7 << 5) | 4, (1 << 11) | (2 << 5) | 3, 0x27, {}});
    Bytes payload = payload_of(files);
    write_bytes(work / "SETUP.EXE", package_of(payload));
    write_bytes(work / "SFX.EXE", payload);
    // The script takes the archive and then the JSON listing. The first failing assert ends Python
    // with a nonzero status, which is what the C++ side checks. The DOS attributes are the low
    // byte of external_attr, hence the mask. In the package zipfile allows for the bytes in front
    // of the archive by itself.
    const std::string script =
        "import json, sys, zipfile\n"
        "listing = json.load(open(sys.argv[2]))\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "infos = z.infolist()\n"
        "assert len(infos) == len(listing['entries']) == listing['total']['entries']\n"
        "for i, e in zip(infos, listing['entries']):\n"
        "    d = i.date_time\n"
        "    assert (i.filename, i.file_size, i.compress_size, i.compress_type, '%08X' % i.CRC,\n"
        "            '%04d-%02d-%02d' % d[:3], '%02d:%02d:%02d' % d[3:], i.external_attr & 0xFF, i.is_dir()) == \\\n"
        "           (e['name'], e['size'], e['packed_size'], e['method'], e['crc32'], e['date'], e['time'],\n"
        "            e['attributes'], e['directory']), (i, e)\n"
        "assert sum(i.file_size for i in infos) == listing['total']['size']\n"
        "assert sum(i.compress_size for i in infos) == listing['total']['packed_size']\n";
    write_bytes(work / "check.py", text(script));
    for (const char* name : {"SETUP.EXE", "SFX.EXE"}) {
        SCOPED_TRACE(name);
        RunResult r = run({"list", "--json", work / name});
        ASSERT_EQ(r.status, 0) << r.err;
        write_bytes(work / "list.json", text(r.out));
        EXPECT_EQ(std::system(("python3 " + work / "check.py" + " " + work / name + " " + work / "list.json").c_str()), 0);
    }
}

TEST(SfxListTestExtract, Refusals) {
    TempDir work;
    write_bytes(work / "TEXT.TXT", text("just some text\n"));
    // A package that is sound but whose program is a COM file, so the refusal has to say what the
    // payload is.
    write_bytes(work / "COM.EXE", package(STUB, "HELLO.COM", "NOINST", com_program()));
    // The extractor alone, with no ZIP behind it: the payload is an MZ program and still holds no
    // archive.
    write_bytes(work / "BARE.EXE", package(STUB, "SFX.EXE", "NOINST", EXTRACTOR));
    write_bytes(work / "GOOD.EXE", package_of(payload_of(product())));
    struct Row { Args args; const char* expected; };
    // The expected text is a part of the message, since several messages carry the temporary
    // folder's path. The rows go from wrong argument counts, through files without an archive, to
    // repeated and unknown options.
    const Row rows[] = {
        {{"list"}, "list takes one file"},
        {{"test", "a", "b"}, "test takes one file"},
        {{"extract", work / "GOOD.EXE"}, "extract takes a file and a folder"},
        {{"list", work / "MISSING.EXE"}, "MISSING.EXE"},
        {{"list", work / "TEXT.TXT"}, "holds no ZIP archive: it is neither a package, nor a payload file, nor a ZIP"},
        {{"test", work / "COM.EXE"}, "is a package whose payload holds no archive: it is a COM program"},
        {{"extract", work / "BARE.EXE", work / "OUT"}, "is a package whose payload holds no ZIP archive"},
        {{"list", "--json", "--json", work / "GOOD.EXE"}, "option --json is given twice"},
        {{"extract", "--frobnicate", work / "GOOD.EXE", work / "OUT"}, "unknown option --frobnicate"},
    };
    for (const Row& row : rows) {
        // The first row has a single word, so args[1] may be read only after the size check.
        SCOPED_TRACE(row.args[0] + " " + (row.args.size() > 1 ? row.args[1] : ""));
        RunResult r = run(row.args);
        EXPECT_EQ(r.status, 1);
        // A refusal goes to stderr alone, so a script that reads stdout gets no half listing.
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(contains(r.err, row.expected)) << r.err;
    }
    // Two rows name OUT as the folder to extract into. Both must be refused before the folder is
    // created.
    EXPECT_FALSE(path_exists(work / "OUT"));
    for (const char* command : {"list", "test", "extract"}) {
        RunResult help = run({command, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(contains(help.out, std::string("usage: sfxpack ") + command)) << help.out;
        EXPECT_TRUE(contains(run({"--help"}).out, std::string("  ") + command + " ")) << command;
    }
}

// Each damaged archive: test says bad, exit 1, with a line that names the
// entry, and foretells the extractor's exit code: its own code, run on the
// simulated PC, ends with that code (and with 0 on the good archive).
TEST(SfxTest, DamagedArchivesAsTheExtractorFindsThem) {
    // A local header has 30 fixed bytes and then the name, so this turns the D of DATA/NOISE.BIN
    // into X. The central directory keeps the right name, and the two disagree.
    auto local_name_byte = [](Bytes& p, const ZipListing& z) { p[z.records[1].local_offset + 30] = 'X'; };
    struct Row {
        const char* what;
        Bytes payload;
        const char* bad_line;   // the start of one "bad:" line
    };
    // Offsets added to a central header's start pick its field: 8 is the flags (bit 0 means
    // encrypted), 10 the method, 16 the CRC-32 and 20 the packed size. Rows built with payload_of
    // are well-formed ZIPs whose names the extractor refuses. The comment row sets the comment's
    // length to 1 and appends one byte, so the archive stays consistent and the comment itself is
    // the problem.
    const Row rows[] = {
        {"wrong CRC-32", changed([](Bytes& p, const ZipListing& z) { p[z.central_start + 51 + 16] ^= 1; }),
         "bad: DATA\\NOISE.BIN is damaged: its CRC-32 is "},
        {"bad deflate data",
         changed([](Bytes& p, const ZipListing& z) { p[z.records[2].data_offset] = 0xFF; }),
         "bad: README.TXT is damaged: its compressed data is damaged"},
        {"deflate data cut short",
         changed([](Bytes& p, const ZipListing& z) {
             // 51 + 60 = 111 is where README.TXT's central header starts, and its packed size lies
             // 20 bytes further on, at +131.
             uint64_t at = z.central_start + 51 + 60 + 20;   // README.TXT's packed size
             // Half of the 159 packed bytes is 79, so the stream stops before its end mark. The
             // data bytes themselves are left alone.
             put_le32(p, at, get_le32(p, at) / 2);
         }),
         "bad: README.TXT is damaged: its compressed data ends early"},
        {"truncated central directory",
         changed([](Bytes& p, const ZipListing& z) {
             // The last central header cut out, the end record left as it was.
             size_t last = z.central_start + 51 + 60;
             // The end record is the last 22 bytes and must survive the cut. It still counts three
             // entries and gives the old directory size, while two headers are left.
             p.erase(p.begin() + static_cast<std::ptrdiff_t>(last), p.end() - 22);
         }),
         "bad: the archive is damaged: central directory entry "},
        {"end record counts one entry more",
         changed([](Bytes& p, const ZipListing&) {
             // The end record holds the entry count twice, at +8 and +10. Both become 4 so that
             // they agree with each other. Four headers need at least 4 x 46 = 184 bytes, but the
             // directory has 51 + 60 + 56 = 167.
             put_le16(p, p.size() - 22 + 8, 4);
             put_le16(p, p.size() - 22 + 10, 4);
         }),
         "bad: the archive is damaged: the end record gives a central directory that does not fit"},
        {"a .. name",
         payload_of({{"../X.TXT", DATE, TIME, 0x20, text("x")}, {"README.TXT", DATE, TIME, 0x20, text("r")}}),
         "bad: ..\\X.TXT has \"..\", which has more than one dot"},
        {"an absolute name", payload_of({{"/ABS.TXT", DATE, TIME, 0x20, text("x")}}),
         "bad: \\ABS.TXT has an empty name in its path"},
        {"lower case", payload_of({{"readme.txt", DATE, TIME, 0x20, text("x")}}),
         "bad: readme.txt has \"readme.txt\", which is not upper case"},
        {"the extractor's own name", payload_of({{"SFX.EXE", DATE, TIME, 0x20, text("x")}}),
         "bad: SFX.EXE has the name the extractor runs under"},
        {"no directory entry", payload_of({{"DATA/A.TXT", DATE, TIME, 0x20, text("x")}}),
         "bad: DATA\\A.TXT is in a directory that has no entry"},
        {"out of order", payload_of({{"B.TXT", DATE, TIME, 0x20, text("b")}, {"A.TXT", DATE, TIME, 0x20, text("a")}}),
         "bad: A.TXT is out of order"},
        {"encrypted", changed([](Bytes& p, const ZipListing& z) { p[z.central_start + 8] = 1; }),
         "bad: DATA\\ is encrypted"},
        {"method 12", changed([](Bytes& p, const ZipListing& z) { p[z.central_start + 51 + 10] = 12; }),
         "bad: DATA\\NOISE.BIN is compressed by method 12"},
        {"local header name", changed(local_name_byte),
         "bad: DATA\\NOISE.BIN is damaged: its local header does not match the central directory"},
        {"a comment", changed([](Bytes& p, const ZipListing&) { p[p.size() - 2] = 1; p.push_back('!'); }),
         "bad: the archive has a comment"},
    };
    TempDir work;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // sfxpack test sees the whole package while the simulated extractor gets the bare payload,
        // and the two must still come to the same verdict.
        write_bytes(work / "SETUP.EXE", package_of(row.payload));
        RunResult r = run({"test", "-q", work / "SETUP.EXE"});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(contains(lines_starting(r.out, "bad: "), row.bad_line)) << r.out;
        // Several rows still hold sound entries, so an empty result shows that -q really drops
        // their lines. The bad lines and the verdict stay.
        EXPECT_EQ(lines_starting(r.out, "ok: "), "") << "-q leaves out the good entries";
        EXPECT_TRUE(contains(r.out, "verdict: bad (")) << r.out;
        RunResult j = run({"test", "--json", work / "SETUP.EXE"});
        EXPECT_EQ(j.status, 1);
        nlohmann::json doc = nlohmann::json::parse(j.out);
        EXPECT_EQ(doc["good"], false);
        // The expected code is not written down in the rows: it comes from running the extractor
        // on the same bytes. A change on one side alone shows up here.
        EXPECT_EQ(doc["extractor_exit_code"], extractor_exit_code(row.payload)) << sim_console();
    }
    Bytes good = payload_of(product());
    write_bytes(work / "SETUP.EXE", package_of(good));
    RunResult r = run({"test", work / "SETUP.EXE"});
    EXPECT_EQ(r.status, 0) << r.out;
    // The whole output is compared, so a further line or another order fails. The directory gets
    // its own "ok:" line and counts among the three entries.
    EXPECT_EQ(r.out, "testing " + work / "SETUP.EXE" +
                         ": package, archive of 3 entries\nok: DATA\\\nok: DATA\\NOISE.BIN\nok: README.TXT\n"
                         "verdict: good (3 entries checked)\n");
    EXPECT_EQ(extractor_exit_code(good), 0);
    // Every problem of a run, one line each.
    Bytes two = changed([&](Bytes& p, const ZipListing& z) {
        p[z.central_start + 51 + 16] ^= 1;
        // The low three bits of 0xFF announce a last block of type 3, which deflate reserves, so
        // inflating fails at the first byte.
        p[z.records[2].data_offset] = 0xFF;
    });
    write_bytes(work / "SETUP.EXE", package_of(two));
    r = run({"test", work / "SETUP.EXE"});
    EXPECT_EQ(lines_starting(r.out, "bad: ").size() > 0, true);
    // The two lines must follow one another, which shows that entries are reported in archive
    // order and that the sound one before the damage is still checked.
    EXPECT_TRUE(contains(r.out, "ok: DATA\\\nbad: DATA\\NOISE.BIN is damaged")) << r.out;
    EXPECT_TRUE(contains(r.out, "bad: README.TXT is damaged")) << r.out;
    // Two damaged files still give exit code 1, not 2: the code tells the kind of outcome and does
    // not count problems.
    EXPECT_TRUE(contains(r.out, "verdict: bad (2 problems): the extractor writes every other file (exit code 1)\n")) << r.out;
}

// sfxpack test foretells the extractor's exit code wherever the archive's
// offsets count from and wherever it lies: the extractor's own code runs on
// the simulated PC on the payload, sfxpack test on the package around it.
TEST(SfxTest, ForetellsTheExitCodeWhereverTheArchiveLies) {
    // The number of bytes that lie before the payload once it is packed.
    const uint32_t in_front = static_cast<uint32_t>(STUB.size() + PACKAGE_HEADER_SIZE);
    // Moves the central directory's offset and the entries' offsets by the same amount. With
    // before = 0 it gives the same bytes as payload_of(product()).
    auto counted_from = [](uint32_t before) {
        return cat(EXTRACTOR, encode_archive(product(), static_cast<uint32_t>(EXTRACTOR.size()) + before));
    };
    Bytes inside_image = payload_of(product());   // the extractor's MZ pages cover its archive too
    // An MZ header gives its image size as a number of 512-byte pages and the bytes used in the
    // last one. For a file of 1500 bytes that is 1500 % 512 = 476 and (1500 + 511) / 512 = 3
    // pages: two full ones and 476 bytes. A remainder of 0 means that the last page is full.
    put_le16(inside_image, MZ_LAST_PAGE_OFFSET, static_cast<uint16_t>(inside_image.size() % MZ_PAGE_SIZE));
    put_le16(inside_image, MZ_PAGES_OFFSET, static_cast<uint16_t>((inside_image.size() + MZ_PAGE_SIZE - 1) / MZ_PAGE_SIZE));
    Bytes central_offset_off = payload_of(product());
    // The end record keeps the central directory's offset at +16. This value moves by one while
    // the entries' offsets stay, so no single shift suits both. That is why this row expects 1
    // where the evenly shifted rows expect 0.
    put_le32(central_offset_off, central_offset_off.size() - 22 + 16, get_le32(central_offset_off, central_offset_off.size() - 22 + 16) + 1);
    struct Row { const char* what; Bytes payload; int code; };
    // The codes are written out here, so the extractor and sfxpack are both held to a fixed number
    // and cannot drift together. The rows with code 3 use the name the extractor runs under,
    // SFX.EXE, once as a folder and once in lower case.
    const Row rows[] = {
        {"offsets from the package's start", counted_from(in_front), 0},
        {"offsets from the payload's start", counted_from(0), 0},
        {"offsets from 5000 bytes before the package", counted_from(in_front + 5000), 0},
        {"offsets from inside the extractor", cat(EXTRACTOR, encode_archive(product(), 100)), 0},
        {"the central directory's offset one more than the entries'", central_offset_off, 1},
        {"the archive inside the extractor's load image", inside_image, 0},
        {"a folder of the extractor's name",
         payload_of({{"SFX.EXE/", DATE, TIME, 0x10, {}}, {"SFX.EXE/A.TXT", DATE, TIME, 0x20, text("a")}}), 3},
        {"a file of the extractor's name in another case", payload_of({{"sfx.exe", DATE, TIME, 0x20, text("a")}}), 3},
    };
    TempDir work;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(extractor_exit_code(row.payload), row.code) << sim_console();
        write_bytes(work / "SETUP.EXE", package_of(row.payload));
        RunResult r = run({"test", "--json", work / "SETUP.EXE"});
        // sfxpack's own status is 0 or 1. An extractor code of 3 appears in the JSON and gives
        // status 1.
        EXPECT_EQ(r.status, row.code == 0 ? 0 : 1) << r.out;
        EXPECT_EQ(nlohmann::json::parse(r.out)["extractor_exit_code"], row.code) << r.out;
    }
}

// While alive, the process may map at most `more` bytes beyond what it has
// mapped now: an allocation past that fails (std::bad_alloc).
class AddressSpaceCap {
public:
    // The kernel limits total address space, not growth, so the constructor reads what is mapped
    // now and adds the allowance. The first number in statm is that total, in pages. If it cannot
    // be read no cap is set, and the code under test runs unlimited.
    explicit AddressSpaceCap(uint64_t more) {
        getrlimit(RLIMIT_AS, &saved_);
        unsigned long pages = 0;
        FILE* statm = std::fopen("/proc/self/statm", "r");
        if (statm && std::fscanf(statm, "%lu", &pages) == 1) {
            rlimit cap = saved_;
            // With 20000 pages of 4096 bytes mapped and 256 MiB more allowed, the limit is
            // 81920000 + 268435456 = 350355456 bytes. It may not pass the hard limit, or setrlimit
            // would refuse it. Only the soft limit changes, so the destructor can raise it again
            // without privileges.
            cap.rlim_cur = std::min<rlim_t>(saved_.rlim_max, pages * sysconf(_SC_PAGESIZE) + more);
            setrlimit(RLIMIT_AS, &cap);
        }
        if (statm) std::fclose(statm);
    }
    ~AddressSpaceCap() { setrlimit(RLIMIT_AS, &saved_); }

private:
    rlimit saved_{};
};

// README.TXT declares FFFFFFFFh bytes: every command that reads the data
// inflates it in pieces (or keeps what it really gives), in 256 MiB more
// address space at most, and finds it damaged.
TEST(SfxTest, NoCommandAllocatesTheSizeAnEntryDeclares) {
    Bytes payload = changed([](Bytes& p, const ZipListing& z) {
        // The size is at +24 in the central header and at +22 in the local one. Both get the same
        // value, so the headers agree and the lie comes out when the data is inflated: it still
        // gives 4000 bytes.
        put_le32(p, z.central_start + 111 + 24, 0xFFFFFFFFu);
        put_le32(p, z.records[2].local_offset + 22, 0xFFFFFFFFu);
    });
    TempDir work;
    write_bytes(work / "SETUP.EXE", package_of(payload));
    struct Row { Args args; int status; const char* says; };
    // info and list report what the headers declare and end with 0, so list prints FFFFFFFFh as
    // 4294967295. test, verify and extract read the data and must fail on it.
    const Row rows[] = {
        {{"test", work / "SETUP.EXE"}, 1, "bad: README.TXT is damaged: its data is shorter than its size"},
        {{"verify", work / "SETUP.EXE"}, 1, "README.TXT\" is damaged: its data is shorter than its size"},
        {{"info", work / "SETUP.EXE"}, 0, " problem(s): run sfxpack verify for the list"},
        {{"list", work / "SETUP.EXE"}, 0, "4294967295"},
        {{"extract", work / "SETUP.EXE", work / "OUT"}, 1, "damaged, not written: its data is shorter than its size"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0]);
        RunResult r;
        {
            // The inner block ends the cap as soon as the command returns, so the checks and their
            // messages are free to allocate.
            AddressSpaceCap cap(256u << 20);
            r = run(row.args);
        }
        EXPECT_EQ(r.status, row.status) << r.out << r.err;
        EXPECT_TRUE(contains(r.out + r.err, row.says)) << r.out << r.err;
    }
    // One damaged entry does not stop the others: the extract row still wrote the sound file under
    // the cap.
    EXPECT_EQ(read_bytes(work / "OUT/DATA/NOISE.BIN"), noise(700));
}

// info lists the archive's paths as DOS writes them, in columns; a file that
// is not a DOS program is said to be one.
TEST(SfxInfo, ListsTheArchiveAsDosShowsItAndSaysWhatIsNotAProgram) {
    TempDir work;
    write_bytes(work / "SETUP.EXE", package_of(payload_of(product())));
    RunResult r = run({"info", work / "SETUP.EXE"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Offset 1634 counts from the package's first byte, so the stub, the package header and the
    // extractor lie in front. The packed size 159 and the CRC-32 values are fixed text: a change
    // to the sample data or to the compressor's output changes them.
    EXPECT_TRUE(contains(r.out,
                         "ZIP archive at offset 1634: 3 entries\n"
                         "  DATA\\                    0 bytes,          0 stored    CRC-32 00000000h\n"
                         "  DATA\\NOISE.BIN         700 bytes,        700 stored    CRC-32 78254528h\n"
                         "  README.TXT            4000 bytes,        159 deflated  CRC-32 69D9E091h\n"))
        << r.out;
    // The text is long enough for the header's length fields to be read, so the refusal is about
    // the first two bytes and not about a short file.
    write_bytes(work / "NOTES.TXT", text("just some text, long enough for the MZ length fields\n"));
    r = run({"info", work / "NOTES.TXT"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "sfxpack: " + work / "NOTES.TXT" +
                         " is not a package: the file does not start with \"MZ\": DOS does not load it as an MZ "
                         "program\n");
}

TEST(SfxExtract, WritesTheTreeWithTimesAndReadOnlyAsTheExtractorDoes) {
    // DOS times carry no time zone. Fixing the zone to UTC gives the file times below one right
    // value on any machine, and tzset makes the C library take up the change.
    setenv("TZ", "UTC", 1);
    tzset();
    TempDir work;
    write_bytes(work / "SETUP.EXE", package_of(payload_of(product())));
    // Neither OUT nor NEW exists yet, so extract has to create both levels.
    RunResult r = run({"extract", work / "SETUP.EXE", work / "OUT/NEW"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "extracting " + work / "SETUP.EXE" + " into " + work / "OUT/NEW" +
                         "\n"
                         "  DATA\\NOISE.BIN         700 bytes\n"
                         "  README.TXT            4000 bytes\n"
                         "2 files, 0 replaced\n");
    struct stat st;
    ASSERT_EQ(stat((work / "OUT/NEW/README.TXT").c_str(), &st), 0);
    // Attribute 0x21 includes read-only, so the write bit is off for owner, group and others.
    // NOISE.BIN, with 0x20, keeps its owner's write permission.
    EXPECT_EQ(st.st_mode & 0222, 0u) << "read-only: no write permission";
    EXPECT_EQ(st.st_mtime, 951827400) << "2000-02-29 12:30:00 UTC";
    ASSERT_EQ(stat((work / "OUT/NEW/DATA/NOISE.BIN").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & 0200, 0u);
    EXPECT_EQ(st.st_mtime, 946684798) << "1999-12-31 23:59:58 UTC";
    ASSERT_EQ(stat((work / "OUT/NEW/DATA").c_str(), &st), 0);
    // Creating NOISE.BIN inside DATA changes the folder's own time, so the entry's time can hold
    // only if it is set after the files are written.
    EXPECT_EQ(st.st_mtime, 946684798);
    EXPECT_EQ(read_bytes(work / "OUT/NEW/README.TXT"), compressible(4000));
    EXPECT_EQ(read_bytes(work / "OUT/NEW/DATA/NOISE.BIN"), noise(700));

    // The extractor's own code writes the same files with the same bytes.
    extractor_exit_code(payload_of(product()));
    EXPECT_EQ(read_bytes(sim_host_dir('C') + "/README.TXT"), read_bytes(work / "OUT/NEW/README.TXT"));
    EXPECT_EQ(read_bytes(sim_host_dir('C') + "/DATA/NOISE.BIN"), read_bytes(work / "OUT/NEW/DATA/NOISE.BIN"));

    // Existing files: refused, every one named, nothing written; -f replaces
    // them, the read-only one too; -q says nothing.
    write_bytes(work / "OUT/NEW/DATA/NOISE.BIN", text("old"));
    r = run({"extract", work / "SETUP.EXE", work / "OUT/NEW"});
    EXPECT_EQ(r.status, 1);
    // Both files are named before anything is written, so the user learns of every clash in one
    // run and the folder stays as it was.
    EXPECT_EQ(r.err, "sfxpack: " + work / "OUT/NEW" + "/DATA/NOISE.BIN: exists (-f replaces it)\nsfxpack: " +
                         work / "OUT/NEW" + "/README.TXT: exists (-f replaces it)\nsfxpack: nothing extracted\n");
    EXPECT_EQ(read_bytes(work / "OUT/NEW/DATA/NOISE.BIN"), text("old"));
    // README.TXT is still read-only from the first extract, so replacing it must work without
    // write permission on the old file.
    r = run({"extract", "-f", "-q", work / "SETUP.EXE", work / "OUT/NEW"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(read_bytes(work / "OUT/NEW/DATA/NOISE.BIN"), noise(700));
    r = run({"extract", "-f", work / "SETUP.EXE", work / "OUT/NEW"});
    EXPECT_TRUE(contains(r.out, "README.TXT            4000 bytes  replaced\n2 files, 2 replaced\n")) << r.out;

    // A damaged file is not written; the others are; exit 1.
    Bytes damaged = changed([](Bytes& p, const ZipListing& z) { p[z.records[2].data_offset] = 0xFF; });
    write_bytes(work / "BAD.EXE", package_of(damaged));
    r = run({"extract", work / "BAD.EXE", work / "OUT2"});
    EXPECT_EQ(r.status, 1);
    // Damage is found per file, so the sound entry is written and the bad one leaves nothing
    // behind under its name, while the status still reports the failure.
    EXPECT_TRUE(contains(r.err, "/OUT2/README.TXT: damaged, not written: its compressed data is damaged\n")) << r.err;
    EXPECT_TRUE(contains(r.err, "1 of 3 entries failed")) << r.err;
    EXPECT_TRUE(path_exists(work / "OUT2/DATA/NOISE.BIN"));
    EXPECT_FALSE(path_exists(work / "OUT2/README.TXT"));
    unsetenv("TZ");
    tzset();
}

// Crafted archives and planted links: nothing lands outside DIR, and an
// archive the extractor refuses writes nothing at all.
TEST(SfxExtract, NeverWritesOutsideItsFolder) {
    struct Row {
        const char* what;
        std::vector<ArchiveFile> files;
        std::function<void(const TempDir&)> plant;   // what is in DIR (and around it) before
        Args options;
        const char* expected;
    };
    // Makes a step that plants DIR/<at> as a link to <target>. DIR/DATA is created first as the
    // parent for a link inside it. When the link is DATA itself, remove takes that empty folder
    // away again. The target need not exist, which is how the dangling link is made.
    auto link = [](const char* target, const char* at) {
        return [=](const TempDir& w) {
            std::filesystem::create_directories(w / "DIR/DATA");
            std::filesystem::remove(w / ("DIR/" + std::string(at)));
            ASSERT_EQ(symlink((w / target).c_str(), (w / ("DIR/" + std::string(at))).c_str()), 0);
        };
    };
    auto nothing = [](const TempDir&) {};
    // The first four rows fail on their names, and the last three on what already lies in DIR.
    // Those three pass -f, so the refusal comes from the link and not from the rule about existing
    // files.
    const Row rows[] = {
        {"../X", {{"../X.TXT", DATE, TIME, 0x20, text("x")}}, nothing, {}, "\"../X.TXT\" has \"..\""},
        {"a/../../X", {{"A/", DATE, TIME, 0x10, {}}, {"A/../../X.TXT", DATE, TIME, 0x20, text("x")}}, nothing, {},
         "\"A/../../X.TXT\" has \"..\""},
        {"an absolute name", {{"/TMP/X.TXT", DATE, TIME, 0x20, text("x")}}, nothing, {}, "has an empty name"},
        {"a backslash", {{"A\\X.TXT", DATE, TIME, 0x20, text("x")}}, nothing, {}, "has a character DOS does not allow"},
        {"a link as a folder", product(), link("OUTSIDE", "DATA"), {"-f"}, "/DIR/DATA: is a symbolic link, not a folder"},
        {"a link inside a folder", product(), link("OUTSIDE/NOISE.BIN", "DATA/NOISE.BIN"), {"-f"},
         "/DIR/DATA/NOISE.BIN: is a symbolic link: it is not followed or replaced"},
        {"a dangling link as a file", product(), link("OUTSIDE/NEW.TXT", "README.TXT"), {"-f"},
         "/DIR/README.TXT: is a symbolic link"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new folder for each row, so that a file one row let out could not hide behind
        // another's.
        TempDir work;
        std::filesystem::create_directories(work / "OUTSIDE");
        write_bytes(work / "OUTSIDE/NOISE.BIN", text("outside"));
        std::filesystem::create_directories(work / "DIR");
        row.plant(work);
        write_bytes(work / "SETUP.EXE", package_of(payload_of(row.files)));
        Args args = {"extract", work / "SETUP.EXE", work / "DIR"};
        args.insert(args.end(), row.options.begin(), row.options.end());
        RunResult r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(contains(r.err, row.expected)) << r.err;
        EXPECT_TRUE(contains(r.err, "nothing extracted")) << r.err;
        // An exact list of the work folder: a file that climbed out of DIR would be an extra name
        // here.
        EXPECT_EQ(work.names(), (std::vector<std::string>{"DIR", "OUTSIDE", "SETUP.EXE"}));
        std::vector<std::string> outside;
        for (const auto& e : std::filesystem::recursive_directory_iterator(work / "OUTSIDE"))
            outside.push_back(e.path().filename().string());
        EXPECT_EQ(outside, (std::vector<std::string>{"NOISE.BIN"}));
        // The name alone is not enough: writing through the planted link would keep NOISE.BIN and
        // change its contents.
        EXPECT_EQ(read_bytes(work / "OUTSIDE/NOISE.BIN"), text("outside"));
        EXPECT_FALSE(path_exists(work / "X.TXT"));
        EXPECT_FALSE(path_exists("/TMP/X.TXT"));
    }
    // A link planted after the check, as a racing program would: the writes
    // themselves refuse it.
    TempDir work;
    std::filesystem::create_directories(work / "DIR");
    std::filesystem::create_directories(work / "OUTSIDE");
    // From here the file functions are called directly, without the command's check before them.
    // DATA links to an existing folder, and F to a file that does not exist, which a careless
    // create would make inside OUTSIDE.
    ASSERT_EQ(symlink((work / "OUTSIDE").c_str(), (work / "DIR/DATA").c_str()), 0);
    ASSERT_EQ(symlink((work / "OUTSIDE/F").c_str(), (work / "DIR/F").c_str()), 0);
    int root = open(work.path.c_str(), O_RDONLY | O_DIRECTORY);
    std::string error;
    // The path is walked from an open folder descriptor, and a negative result means refusal. The
    // error has to name the part that is a link.
    EXPECT_LT(open_tree_folder(root, {"DIR", "DATA"}, true, error), 0);
    EXPECT_TRUE(contains(error, "DIR/DATA is a symbolic link, not a folder")) << error;
    int dir = open_tree_folder(root, {"DIR"}, false, error);
    ASSERT_GE(dir, 0) << error;
    // Refused with and without replacing: permission to replace a file does not extend to a link,
    // whether it points at a folder or at nothing.
    for (bool replace : {false, true}) {
        EXPECT_FALSE(write_tree_file(dir, "F", text("x"), false, 0, replace, error));
        EXPECT_FALSE(write_tree_file(dir, "DATA", text("x"), false, 0, replace, error));
    }
    close(dir);
    close(root);
    // This is the real proof: neither the folder link nor the dangling file link let a byte
    // through.
    EXPECT_TRUE(std::filesystem::is_empty(work / "OUTSIDE"));
}
