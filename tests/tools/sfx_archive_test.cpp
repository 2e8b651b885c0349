// The extractor's archive as sfxpack writes it: a ZIP read back by our
// reader, by Debian's unzip and by Python's zipfile; packing a folder tree
// and a ZIP file, with every refusal; timestamps; reproducible output; and
// what verify finds in a damaged archive.
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <utime.h>

#include "tools/sfxpack/analysis.h"
#include "tools/sfxpack/archive.h"
#include "tools/sfxpack/archive_check.h"
#include "tools/sfxpack/crc32.h"
#include "tools/sfxpack/dos_time.h"
#include "tools/sfxpack/pack_dir.h"
#include "tests/tools/sfx_fixture.h"
#include "tools/sfxpack/zip_read.h"

using namespace sfxtest;

namespace {

// Creates the parent folders of each file first. An empty Bytes gives an empty file; a folder
// without files has to be made by the caller.
void write_tree(const TempDir& dir, const std::vector<std::pair<std::string, Bytes>>& files) {
    for (const auto& f : files) {
        std::filesystem::path p = dir / f.first;
        std::filesystem::create_directories(p.parent_path());
        write_bytes(p.string(), f.second);
    }
}

// Sets the access time too, as utime takes both. A failed assertion leaves this helper but not the
// test that called it.
void set_mtime(const std::string& path, std::time_t when) {
    struct utimbuf times = {when, when};
    ASSERT_EQ(utime(path.c_str(), &times), 0) << path;
}

// s must not contain a single quote, which would end the quoting.
std::string shell_quote(const std::string& s) { return "'" + s + "'"; }

// The shell's own lookup answers by its exit status; its output is thrown away so that it does not
// mix with the test's.
bool on_path(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A package made by create from `dir` with a fake extractor and stub.
struct Made {
    // The package path is filled in even when create failed, so look at the status before reading
    // the file.
    RunResult result;
    std::string package;
};

// The extractor and the stub are written once per work folder, so repeated calls pack the same
// bytes. The output name is fixed and -f overwrites it: read one package before making the next.
Made create_from(const TempDir& work, const std::vector<std::string>& extra) {
    if (!path_exists(work / "EXTRACT.EXE")) write_bytes(work / "EXTRACT.EXE", fake_mz(900, 3));
    if (!path_exists(work / "STUB.EXE")) write_bytes(work / "STUB.EXE", fake_mz(600, 9));
    Args args = {"create", "-f", "-o", work / "SETUP.EXE", "--stub", work / "STUB.EXE",
                 "--extractor", work / "EXTRACT.EXE", "--no-setup"};
    // The test's own options go last, behind the common ones.
    args.insert(args.end(), extra.begin(), extra.end());
    return {run(args), work / "SETUP.EXE"};
}

}  // namespace

TEST(SfxArchive, RecordsOffsetsAndMethodsReadBack) {
    std::vector<ArchiveFile> files = {
        {"A.TXT", 0x21, 0x3000, 0x21, compressible(5000)},
        {"DIR/", 0x21, 0x3000, 0x10, {}},
        {"DIR/EMPTY", 0x21, 0x3000, 0x20, {}},
        {"DIR/NOISE.BIN", 0x5A21, 0x7BBD, 0x20, noise(3000)},
    };
    Bytes extractor = fake_mz(900);
    // The archive is told how many bytes stand in front of it, so that its recorded offsets fit
    // the joined payload; this is what makes archive_start 0 below.
    Bytes payload = cat(extractor, encode_archive(files, static_cast<uint32_t>(extractor.size())));
    ZipListing zip = read_zip(payload, 0, false);
    ASSERT_TRUE(zip.found);
    EXPECT_EQ(zip.damage, "");
    EXPECT_EQ(zip.archive_start, 0) << "offsets count from the payload file's start";
    ASSERT_EQ(zip.records.size(), files.size());
    const uint16_t methods[] = {8, 0, 0, 0};   // noise does not shrink; empty entries are stored
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        const ZipRecord& r = zip.records[i];
        EXPECT_EQ(r.name, files[i].name);
        EXPECT_EQ(r.method, methods[i]);
        EXPECT_EQ(r.made_by, 20);   // MS-DOS, 2.0
        EXPECT_EQ(r.dos_date, files[i].dos_date);
        EXPECT_EQ(r.dos_time, files[i].dos_time);
        EXPECT_EQ(r.external_attributes, files[i].attributes);
        Bytes data;
        std::string error;
        EXPECT_TRUE(zip_record_data(payload, r, data, error)) << error;
        EXPECT_EQ(data, files[i].data);
    }
    // The repetitive 5,000 bytes must shrink to under a fifth, which shows that deflating really
    // happened and not just that method 8 was recorded.
    EXPECT_LT(zip.records[0].packed_size, 1000u);
    EXPECT_EQ(get_le32(payload, extractor.size()), 0x04034B50u) << "the first local header follows the extractor";
    EXPECT_TRUE(archive_problems(payload, zip).empty());
}

TEST(SfxArchive, NamesAndTheirOrder) {
    struct Row { const char* name; bool ok; };
    const Row rows[] = {
        {"A.TXT", true}, {"DIR/", true}, {"DIR/SUB/X.Y", true}, {"a.txt", false}, {"/A", false},
        {"A//B", false}, {"../A", false}, {"A/CON", false}, {"ABCDEFGHI", false}, {"", false},
    };
    // An empty string means the name is fine. The bad rows are lower case, a leading slash, an
    // empty part, a parent folder, a device name, nine characters without a dot, and no name.
    for (const Row& row : rows) EXPECT_EQ(archive_name_problem(row.name).empty(), row.ok) << row.name;
    EXPECT_EQ(fixed_archive_name("dir/sub/x.y"), "DIR/SUB/X.Y");
    EXPECT_EQ(fixed_archive_name("dir/"), "DIR/");
    // Upper-casing cannot mend a space, so the result is empty, which callers have to take as a
    // refusal.
    EXPECT_EQ(fixed_archive_name("a b/c"), "");
    std::vector<ArchiveFile> files;
    // Plain byte order would put "A!" and "A-B" before "A/", as '!' (21h) and '-' (2Dh) are below
    // '/' (2Fh). The expected order keeps a folder's contents right behind it.
    for (const char* name : {"A-B", "A/Z", "A/", "B", "A!", "A/B/", "A/B/C"}) {
        files.emplace_back();
        files.back().name = name;
    }
    sort_archive_files(files);
    std::vector<std::string> names;
    for (const ArchiveFile& f : files) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"A/", "A/B/", "A/B/C", "A/Z", "A!", "A-B", "B"}));
}

TEST(SfxArchive, DosTimesFromDatesAndClamps) {
    // std::tm counts years from 1900 and months from 0; the rows are written with the usual
    // numbers.
    auto tm_of = [](int y, int mo, int d, int h, int mi, int s) {
        std::tm t{};
        t.tm_year = y - 1900;
        t.tm_mon = mo - 1;
        t.tm_mday = d;
        t.tm_hour = h;
        t.tm_min = mi;
        t.tm_sec = s;
        return t;
    };
    struct Row { std::tm when; uint16_t date, time; };
    // A DOS date is the years since 1980 << 9, the month << 5 and the day; a DOS time is the hour
    // << 11, the minute << 5 and half the seconds. 1995 gives 15 and 31 seconds give 15. Moments
    // before 1980 become its first one, and those after 2107 its last.
    const Row rows[] = {
        {tm_of(1995, 6, 15, 10, 20, 31), (15 << 9) | (6 << 5) | 15, (10 << 11) | (20 << 5) | 15},
        {tm_of(1980, 1, 1, 0, 0, 0), (1 << 5) | 1, 0},
        {tm_of(1979, 12, 31, 23, 59, 59), (1 << 5) | 1, 0},
        {tm_of(1970, 1, 1, 0, 0, 0), (1 << 5) | 1, 0},
        {tm_of(2107, 12, 31, 23, 59, 59), (127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29},
        {tm_of(2108, 1, 1, 0, 0, 0), (127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29},
        {tm_of(2024, 2, 29, 12, 0, 1), (44 << 9) | (2 << 5) | 29, (12 << 11)},
    };
    for (const Row& row : rows) {
        DosTime t = dos_time_of(row.when);
        EXPECT_EQ(t.date, row.date) << row.when.tm_year + 1900;
        EXPECT_EQ(t.time, row.time) << row.when.tm_year + 1900;
    }
    DosTime t;
    EXPECT_TRUE(parse_date_option("1995-06-15 10:20:30", t));
    EXPECT_EQ(t.date, (15 << 9) | (6 << 5) | 15);
    EXPECT_EQ(t.time, (10 << 11) | (20 << 5) | 15);
    // A T may stand between date and time, and the seconds may be left out. 2000 was a leap year,
    // so its February 29 is valid; that of 2001 is refused below.
    EXPECT_TRUE(parse_date_option("2000-02-29T23:59", t));
    for (const char* bad : {"1979-12-31 00:00", "2108-01-01 00:00", "2001-02-29 00:00", "1995-13-01 00:00",
                            "1995-06-15", "1995-06-15 24:00", "yesterday", "1995-06-15 10:20:30x"})
        EXPECT_FALSE(parse_date_option(bad, t)) << bad;
}

TEST(SfxArchive, FolderTreeWithDatesAttributesAndTimestampRules) {
    TempDir work;
    TempDir& dir = work;
    write_tree(dir, {{"P/readme.txt", text("read me")}, {"P/SUB/DEEP/X.BIN", noise(100)}, {"P/EMPTY", {}}});
    // write_tree makes files, so the folder that stays empty is created by hand. It must still get
    // an entry of its own.
    std::filesystem::create_directories(dir / "P/NOTHING");
    set_mtime(dir / "P/readme.txt", 800000000);   // 1995-05-09 in UTC
    // Without write permission the file gets the read-only attribute: 01h on top of the archive
    // bit 20h gives the 21h expected below.
    chmod((dir / "P/readme.txt").c_str(), 0444);
    std::ostringstream notices;
    std::vector<ArchiveFile> files;
    std::string error;
    // The expected dates are those of UTC; fixing the zone before the folder is collected keeps
    // them the same on every host.
    setenv("TZ", "UTC", 1);
    tzset();
    TimestampRule own;
    ASSERT_TRUE(collect_folder(dir / "P", own, files, notices, error)) << error;
    std::vector<std::string> names;
    for (const ArchiveFile& f : files) names.push_back(f.name);
    // The order matters to the checks that follow, which pick entries by index: 0 is EMPTY, 1 is
    // NOTHING/ and 2 is README.TXT.
    EXPECT_EQ(names, (std::vector<std::string>{"EMPTY", "NOTHING/", "README.TXT", "SUB/", "SUB/DEEP/",
                                               "SUB/DEEP/X.BIN"}));
    EXPECT_TRUE(contains(notices.str(), "readme.txt is packed as README.TXT")) << notices.str();
    // Refers into files, so it must not be used once the vector is filled again further down.
    const ArchiveFile& readme = files[2];
    EXPECT_EQ(readme.attributes, 0x21);
    EXPECT_EQ(readme.dos_date, (15 << 9) | (5 << 5) | 9);
    EXPECT_EQ(files[0].attributes, 0x20);
    EXPECT_EQ(files[1].attributes, 0x10);

    TimestampRule clamp;
    ASSERT_TRUE(parse_source_date_epoch("315532800", clamp));   // 1980-01-01 00:00 UTC
    // The same vector is passed again, and collect_folder has to replace its contents: if it
    // appended, the 1995 date of the first pass would fail the loop below.
    ASSERT_TRUE(collect_folder(dir / "P", clamp, files, notices, error)) << error;
    for (const ArchiveFile& f : files) EXPECT_EQ(f.dos_date, (1 << 5) | 1) << f.name;
    ASSERT_TRUE(parse_source_date_epoch("900000000", clamp));   // 1998: the read-me is older and keeps its date
    ASSERT_TRUE(collect_folder(dir / "P", clamp, files, notices, error)) << error;
    EXPECT_EQ(files[2].dos_date, (15 << 9) | (5 << 5) | 9);
    // EMPTY was written just now, later than the limit, so it gets the limit's own date: 900000000
    // is 1998-07-09 in UTC, and 1998 - 1980 = 18.
    EXPECT_EQ(files[0].dos_date, (18 << 9) | (7 << 5) | 9);
    EXPECT_FALSE(parse_source_date_epoch("soon", clamp));
    // The zone is process-wide; without this, tests that run later would work in UTC as well.
    unsetenv("TZ");
    tzset();
}

// Every bad name of the tree in one run, with the problems that need the
// whole list.
TEST(SfxArchive, FolderRefusals) {
    struct Row { const char* what; std::vector<std::pair<std::string, Bytes>> files; std::vector<std::string> expected; };
    // Each expected part must occur in the one error text, so the first row proves that the search
    // goes on past its first problem. The long path has seven folders of 8 letters with their
    // slashes, 63 characters, and "H.TXT", 68 in all.
    const Row rows[] = {
        {"bad names everywhere",
         {{"GOOD.TXT", {}}, {"bad name.txt", {}}, {"SUB/TOOLONGNAME.TXT", {}}, {"SUB/OK/A.B.C", {}}, {"CON", {}}},
         {"4 problems", "CON\": the name is the name of a DOS device", "bad name.txt\": the name has a character", "TOOLONGNAME.TXT\": the name needs 1 to 8",
          "A.B.C\": the name has more than one dot"}},
        {"device", {{"SUB/NUL.TXT", {}}}, {"NUL.TXT\": the name is the name of a DOS device"}},
        {"the same name in upper case", {{"a.txt", {}}, {"A.TXT", {}}}, {"have the DOS name A.TXT"}},
        {"a folder and a file of one name", {{"x", {}}, {"X/Y", {}}}, {"have the DOS name X"}},
        {"path too long",
         {{"AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGGGGG/H.TXT", {}}},
         {"is longer than 63 characters"}},
        {"only empty folders", {}, {"has no files to pack"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        // EMPTYDIR is present in every row; in the last one it is all there is, so the folder
        // exists but has no file.
        std::filesystem::create_directories(dir / "P/EMPTYDIR");
        write_tree(dir, {});
        // The rows with a.txt beside A.TXT and x beside X need a file system that tells case
        // apart; elsewhere the two names would meet on disk before the collector sees them.
        for (const auto& f : row.files) {
            std::filesystem::path p = std::filesystem::path(dir / "P") / f.first;
            std::filesystem::create_directories(p.parent_path());
            write_bytes(p.string(), f.second);
        }
        std::ostringstream notices;
        std::vector<ArchiveFile> files;
        std::string error;
        EXPECT_FALSE(collect_folder(dir / "P", TimestampRule{}, files, notices, error));
        for (const std::string& part : row.expected) EXPECT_TRUE(contains(error, part)) << error;
    }
    TempDir dir;
    std::filesystem::create_directories(dir / "P");
    // Opening a pipe that has no writer blocks, so the refusal must come from the file's type, not
    // from trying to read it.
    ASSERT_EQ(mkfifo((dir / "P/PIPE").c_str(), 0644), 0);
    std::ostringstream notices;
    std::vector<ArchiveFile> files;
    std::string error;
    EXPECT_FALSE(collect_folder(dir / "P", TimestampRule{}, files, notices, error));
    EXPECT_TRUE(contains(error, "is not a regular file or folder")) << error;
}

TEST(SfxArchive, CreateIsReproducibleWithAFixedDate) {
    TempDir work;
    write_tree(work, {{"P/A.TXT", compressible(20000)}, {"P/SUB/B.BIN", noise(500)}});
    Made first = create_from(work, {"--from-dir", work / "P", "--date", "2001-02-03 04:05:06"});
    ASSERT_EQ(first.result.status, 0) << first.result.err;
    // Read before the second create, which writes to the same path.
    Bytes a = read_bytes(first.package);
    // A new file time must make no difference, since --date replaces the times of the entries.
    set_mtime(work / "P/A.TXT", 1000000000);
    Made second = create_from(work, {"--from-dir", work / "P", "--date", "2001-02-03 04:05:06"});
    ASSERT_EQ(second.result.status, 0) << second.result.err;
    EXPECT_EQ(read_bytes(second.package), a);
    PackageAnalysis analysis = analyze_package(a);
    // Two files and the entry for SUB/.
    ASSERT_EQ(analysis.archive.records.size(), 3u);
    for (const ZipRecord& r : analysis.archive.records) {
        EXPECT_EQ(r.dos_date, (21 << 9) | (2 << 5) | 3);
        // The 6 seconds are stored as 3, as DOS times count in steps of two.
        EXPECT_EQ(r.dos_time, (4 << 11) | (5 << 5) | 3);
    }
    // The text behind << is evaluated only when the check fails, so problems[0] is not touched
    // while the list is empty. The other checks of this form rely on the same.
    EXPECT_TRUE(analysis.problems.empty()) << analysis.problems[0].text;

    Made bad = create_from(work, {"--from-dir", work / "P", "--date", "1979-01-01 00:00"});
    EXPECT_EQ(bad.result.status, 1);
    EXPECT_TRUE(contains(bad.result.err, "is not a date and time from 1980 to 2107")) << bad.result.err;
}

// A file or a folder of the payload's name at the top would meet the
// running extractor: create refuses both.
TEST(SfxArchive, NothingOfThePayloadsNameAtTheTop) {
    TempDir work;
    // F has the payload's name as a file, D as a folder with a file inside.
    write_tree(work, {{"F/DOCS.EXE", text("x")}, {"D/DOCS.EXE/A.TXT", text("a")}});
    for (const char* dir : {"F", "D"}) {
        SCOPED_TRACE(dir);
        Made made = create_from(work, {"--from-dir", work / dir, "--payload-name", "DOCS.EXE"});
        EXPECT_EQ(made.result.status, 1);
        EXPECT_TRUE(contains(made.result.err, "holds a file or folder named DOCS.EXE")) << made.result.err;
    }
}

// The output of a command and its exit status.
struct Shell {
    // The command's exit status, or -1 when it could not be started or did not exit normally, for
    // instance on a signal.
    int status;
    std::string output;
};

// Error output is joined to the normal output, so a warning shows up in comparisons of the text.
Shell shell(const std::string& command) {
    Shell result{-1, ""};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    // Reads until the command closes its end. Closing the pipe earlier could stop a command that
    // is still writing and change its status.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The package is a clean ZIP: its offsets count from its first byte, so
// Debian's unzip, 7-Zip, libarchive's bsdtar and Python's zipfile read it
// as it is, without a warning. The payload alone as split writes it (the
// package's bytes, offsets and all) is read by sfxpack as the extractor
// reads it.
TEST(SfxArchive, IndependentReadersAcceptTheArchive) {
    // One missing reader skips the whole test, as GTEST_SKIP returns from it.
    for (const char* judge : {"unzip", "python3", "7z", "bsdtar"})
        if (!on_path(judge)) GTEST_SKIP() << judge << " is not installed";
    TempDir work;
    write_tree(work, {{"P/README.TXT", compressible(3000)}, {"P/DATA/NOISE.BIN", noise(2000)},
                      {"P/DATA/MAPS/EMPTY", {}}});
    chmod((work / "P/README.TXT").c_str(), 0444);
    // The seconds are even on purpose: DOS times hold steps of two, so 58 comes back as 58 in the
    // script below, where 59 could not.
    Made made = create_from(work, {"--from-dir", work / "P", "--date", "1999-12-31 23:59:58"});
    ASSERT_EQ(made.result.status, 0) << made.result.err;
    std::string package = shell_quote(made.package);
    // 7-Zip is told the type: it would first try the MZ program as a Windows one, and say so.
    for (const char* command : {"unzip -t ", "unzip -l ", "7z t -tzip ", "bsdtar -tvf "}) {
        SCOPED_TRACE(command);
        // A reader can complain and still exit with 0, so its output is searched for warnings as
        // well.
        Shell judged = shell(command + package);
        EXPECT_EQ(judged.status, 0) << judged.output;
        for (const char* word : {"warning", "Warning", "WARNING", "extra bytes", "ERROR"})
            EXPECT_FALSE(contains(judged.output, word)) << judged.output;
    }
    Shell listed = shell("bsdtar -tf " + package);
    // Also fixes the order of the entries: each folder comes before what it holds, and the names
    // are sorted.
    EXPECT_EQ(listed.output, "DATA/\nDATA/MAPS/\nDATA/MAPS/EMPTY\nDATA/NOISE.BIN\nREADME.TXT\n");
    Shell read_back = shell("bsdtar -xOf " + package + " README.TXT");
    EXPECT_EQ(text(read_back.output), compressible(3000));
    ASSERT_EQ(run({"split", made.package, work / "PARTS"}).status, 0);
    std::string payload = work / "PARTS/EXTRACT.EXE";
    for (const char* command : {"list", "test"}) EXPECT_EQ(run({command, payload}).status, 0) << command;
    // Unpacks the payload without the stub and package header in front, so the offsets recorded
    // for the whole package must be handled here too.
    EXPECT_EQ(run({"extract", payload, work / "OUT"}).status, 0);
    EXPECT_EQ(read_bytes(work / "OUT/README.TXT"), compressible(3000));
    // Compares name, time, attributes and method of each entry. Attribute 10h is a folder, 20h a
    // file and 21h a read-only file; method 0 is stored, as for the noise, and 8 is Deflate.
    std::string script =
        "import sys, zipfile\n"
        "for path in sys.argv[1:]:\n"
        "    z = zipfile.ZipFile(path)\n"
        "    assert z.testzip() is None\n"
        "    got = [(i.filename, i.date_time, i.external_attr, i.compress_type) for i in z.infolist()]\n"
        "    want = [('DATA/', (1999, 12, 31, 23, 59, 58), 0x10, 0),\n"
        "            ('DATA/MAPS/', (1999, 12, 31, 23, 59, 58), 0x10, 0),\n"
        "            ('DATA/MAPS/EMPTY', (1999, 12, 31, 23, 59, 58), 0x20, 0),\n"
        "            ('DATA/NOISE.BIN', (1999, 12, 31, 23, 59, 58), 0x20, 0),\n"
        "            ('README.TXT', (1999, 12, 31, 23, 59, 58), 0x21, 8)]\n"
        "    assert got == want, got\n";
    // The script contains single quotes, which shell_quote cannot carry on a command line, so it
    // goes through a file.
    write_bytes(work / "check.py", text(script));
    // A failed assert makes Python exit with a status other than 0.
    EXPECT_EQ(std::system(("python3 " + shell_quote(work / "check.py") + " " + package).c_str()), 0);
}

// A ZIP made by Info-ZIP from a Unix folder: names upper-cased with a
// notice, folders added, the read-only bit from the Unix mode.
TEST(SfxArchive, FromZipTakesAnotherToolsArchive) {
    if (!on_path("zip")) GTEST_SKIP() << "zip is not installed";
    TempDir work;
    write_tree(work, {{"Z/docs/readme.txt", compressible(4000)}, {"Z/RO.TXT", text("read only")}});
    chmod((work / "Z/RO.TXT").c_str(), 0444);
    // -D leaves folder entries out of the ZIP, so the DOCS/ found below must have been added by
    // create. Running inside Z keeps the names relative to it.
    ASSERT_EQ(std::system(("cd " + shell_quote(work / "Z") + " && zip -qr -D ../in.zip docs/readme.txt RO.TXT").c_str()), 0);
    Made made = create_from(work, {"--from-zip", work / "in.zip"});
    ASSERT_EQ(made.result.status, 0) << made.result.err;
    EXPECT_TRUE(contains(made.result.err, "is packed as DOCS/README.TXT")) << made.result.err;
    PackageAnalysis analysis = analyze_package(read_bytes(made.package));
    std::vector<std::pair<std::string, uint32_t>> got;
    // Name and attributes are compared together, in archive order.
    for (const ZipRecord& r : analysis.archive.records) got.push_back({r.name, r.external_attributes});
    EXPECT_EQ(got, (std::vector<std::pair<std::string, uint32_t>>{{"DOCS/", 0x10}, {"DOCS/README.TXT", 0x20},
                                                                   {"RO.TXT", 0x21}}));
    EXPECT_TRUE(analysis.problems.empty()) << analysis.problems[0].text;
}

TEST(SfxArchive, FromZipRefusals) {
    TempDir work;
    // Nothing stands in front of these archives, so their offsets start at 0.
    auto zip_of = [&](const std::vector<ArchiveFile>& files) { return encode_archive(files, 0); };
    Bytes good = zip_of({{"A.TXT", 0x21, 0, 0x20, compressible(2000)}, {"B.TXT", 0x21, 0, 0x20, text("b")}});
    ZipListing listing = read_zip(good, 0, false);
    ASSERT_EQ(listing.records.size(), 2u);
    // The central directory begins with the entry of A.TXT. In such an entry the flags are at
    // offset 8, the method at 10 and the CRC-32 at 16, which are the fields changed below.
    uint64_t central = listing.central_start;
    auto patched = [&](uint64_t at, uint8_t value) { Bytes b = good; b[at] = value; return b; };
    Bytes bad_crc = patched(central + 16, static_cast<uint8_t>(good[central + 16] ^ 1));
    // Bit 0 of the flags marks an encrypted entry; the data itself stays as it was.
    Bytes encrypted = patched(central + 8, 1);
    Bytes method = patched(central + 10, 12);
    // A ZIP ends with the length of its comment, two bytes with the low one first. Setting that to
    // 2 and adding two letters gives a valid archive with a comment.
    Bytes comment = good;
    comment[comment.size() - 2] = 2;
    comment.push_back('h');
    comment.push_back('i');
    struct Row { const char* what; Bytes zip; const char* expected; };
    // An @ in the expected text stands for the path of the ZIP, known only at run time. The cut
    // row loses 30 bytes, more than the 22 of the end record, so nothing is left to recognise a
    // ZIP by.
    const Row rows[] = {
        {"CRC", bad_crc, "\"A.TXT\" in @ is damaged: its CRC-32 is"},
        {"encrypted", encrypted, "\"A.TXT\" in @ is encrypted"},
        {"method", method, "is compressed by method 12"},
        {"names", zip_of({{"bad name", 0, 0, 0x20, {}}, {"../UP.TXT", 0, 0, 0x20, {}}}), "2 problems"},
        {"duplicates", zip_of({{"a.txt", 0, 0, 0x20, text("1")}, {"A.TXT", 0, 0, 0x20, text("2")}}),
         "have the DOS name A.TXT"},
        {"not a ZIP", text("just text"), "is not a ZIP file"},
        {"cut", Bytes(good.begin(), good.end() - 30), "is not a ZIP file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        write_bytes(work / "in.zip", row.zip);
        Made made = create_from(work, {"--from-zip", work / "in.zip"});
        EXPECT_EQ(made.result.status, 1);
        std::string expected = row.expected;
        // Rows without an @ are searched for as they stand.
        size_t at = expected.find('@');
        if (at != std::string::npos) expected.replace(at, 1, work / "in.zip");
        EXPECT_TRUE(contains(made.result.err, expected)) << made.result.err;
    }
    write_bytes(work / "in.zip", comment);   // a comment is dropped: the written archive has none
    Made made = create_from(work, {"--from-zip", work / "in.zip"});
    EXPECT_EQ(made.result.status, 0) << made.result.err;
}

TEST(SfxArchive, VerifyFindsWhatTheExtractorWouldRefuse) {
    Bytes extractor = fake_mz(900);
    // encode_archive writes the entries as given, without sorting or refusing them, which lets the
    // rows below build archives that create would not.
    auto payload_of = [&](const std::vector<ArchiveFile>& files) {
        return cat(extractor, encode_archive(files, static_cast<uint32_t>(extractor.size())));
    };
    Bytes good = payload_of({{"A.TXT", 0x21, 0, 0x20, compressible(3000)}, {"B.TXT", 0x21, 0, 0x20, text("b")}});
    ZipListing listing = read_zip(good, 0, false);
    uint64_t central = listing.central_start;
    Bytes data_damaged = good;
    // Changes a byte inside the packed data and leaves the headers whole, so the fault can be
    // found only by unpacking the entry.
    data_damaged[listing.records[0].data_offset + 10] ^= 0x55;
    // Five more bytes in front make each recorded offset five too small.
    Bytes shifted = cat(Bytes(5, 0), good);
    struct Row { const char* what; Bytes payload; const char* expected; };
    // The two header rows overwrite the first byte of a signature: offset 900 is where the first
    // local header starts, right behind the 900-byte extractor, and central is the first entry of
    // the central directory.
    const Row rows[] = {
        {"data", data_damaged, "archive entry \"A.TXT\" is damaged"},
        {"out of order", payload_of({{"B.TXT", 0, 0, 0x20, text("b")}, {"A.TXT", 0, 0, 0x20, text("a")}}),
         "\"A.TXT\" is out of order"},
        {"twice", payload_of({{"A", 0, 0, 0x20, text("a")}, {"A/", 0, 0, 0x10, {}}}), "\"A/\" appears twice"},
        {"inside a file", payload_of({{"A", 0, 0, 0x20, text("a")}, {"A/B", 0, 0, 0x20, text("b")}}),
         "is inside \"A\", which is a file"},
        {"bad name", payload_of({{"a.txt", 0, 0, 0x20, text("a")}}), "\"a.txt\" has \"a.txt\", which is not upper case"},
        {"empty", payload_of({}), "the archive is empty"},
        {"no directory entry", payload_of({{"A/B", 0, 0, 0x20, text("b")}}), "\"A/B\" is in a directory that has no entry"},
        {"local header", [&] { Bytes b = good; b[900] = 'X'; return b; }(), "its local header is missing"},
        {"central header", [&] { Bytes b = good; b[central] = 'X'; return b; }(), "central directory entry 1 of 2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ZipListing zip = read_zip(row.payload, 0, false);
        std::vector<std::string> problems = archive_problems(row.payload, zip);
        // One fault may lead to several problems, so they are joined and the expected one may be
        // anywhere among them.
        std::string all;
        for (const std::string& p : problems) all += p + "\n";
        EXPECT_TRUE(contains(all, row.expected)) << all;
    }
    ZipListing zip = read_zip(shifted, 0, false);
    std::vector<std::string> problems = archive_problems(shifted, zip);
    // The entries are still found in spite of the shift, so it is reported once and not again for
    // each entry.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(contains(problems[0], "offsets count from file offset 5")) << problems[0];
}

// --best: every entry at most as large as by default, the same files when
// read back by our reader and by unzip; a --payload package has no archive.
TEST(SfxArchive, BestIsNeverLargerAndReadsBackTheSame) {
    TempDir work;
    Bytes source = compressible(30000);
    // Text that packs well, noise that hardly can, and a file too short to gain much.
    write_tree(work, {{"P/A.TXT", source}, {"P/B.BIN", noise(700)}, {"P/C.TXT", text("short one")}});
    Made standard = create_from(work, {"--from-dir", work / "P", "--date", "2001-02-03 04:05:06"});
    ASSERT_EQ(standard.result.status, 0) << standard.result.err;
    // Has to be in memory before the next create replaces the file.
    Bytes standard_package = read_bytes(standard.package);
    Made best = create_from(work, {"--from-dir", work / "P", "--date", "2001-02-03 04:05:06", "--best"});
    ASSERT_EQ(best.result.status, 0) << best.result.err;
    Bytes best_package = read_bytes(best.package);
    PackageAnalysis a = analyze_package(standard_package), b = analyze_package(best_package);
    ASSERT_EQ(b.archive.records.size(), 3u);
    EXPECT_TRUE(b.problems.empty()) << b.problems[0].text;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(b.archive.records[i].name);
        // Equal sizes are allowed, since --best may have nothing to gain on noise or on a very
        // short file.
        EXPECT_LE(b.archive.records[i].packed_size, a.archive.records[i].packed_size);
        Bytes from_a, from_b;
        std::string error;
        ASSERT_TRUE(zip_record_data(standard_package, a.archive.records[i], from_a, error)) << error;
        ASSERT_TRUE(zip_record_data(best_package, b.archive.records[i], from_b, error)) << error;
        EXPECT_EQ(from_b, from_a);
    }
    // The long text must come out strictly smaller; otherwise an option without effect would pass
    // the checks above.
    EXPECT_LT(b.archive.records[0].packed_size, a.archive.records[0].packed_size) << "zopfli wins on text";
    // The rest of the test does not depend on unzip, so a host without it leaves out this part
    // alone.
    if (on_path("unzip")) {
        ASSERT_EQ(run({"split", best.package, work / "PARTS"}).status, 0);
        EXPECT_EQ(std::system(("unzip -tq " + shell_quote(best.package) + " >/dev/null").c_str()), 0);
        EXPECT_EQ(run({"test", work / "PARTS/EXTRACT.EXE"}).status, 0);
    }

    write_bytes(work / "PAY.EXE", fake_mz(300));
    // A ready payload is given instead of files, so there are no entries to pack better, and
    // create must refuse the option instead of ignoring it. The stub is the one create_from left
    // in the folder.
    RunResult refused = run({"create", "-f", "-o", work / "X.EXE", "--stub", work / "STUB.EXE", "--payload",
                             work / "PAY.EXE", "--best"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(contains(refused.err, "--best goes with --from-dir or --from-zip")) << refused.err;
}

// The extractor cannot see the package header: create records the header's
// language right behind the extractor, in front of the archive's first
// local header, where the extractor reads it.
TEST(SfxArchive, CreateRecordsTheLanguageBehindTheExtractor) {
    TempDir work;
    write_tree(work, {{"P/A.TXT", text("a file")}});
    struct Row { std::vector<std::string> options; uint16_t language; };
    // Without --language the record holds FFFFh, which differs from the 0 of "none". The code is
    // accepted in upper case too.
    const Row rows[] = {{{}, 0xFFFF}, {{"--language", "fr"}, 2}, {{"--language", "none"}, 0}, {{"--language", "ES"}, 5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        std::vector<std::string> options = {"--from-dir", work / "P"};
        options.insert(options.end(), row.options.begin(), row.options.end());
        Made made = create_from(work, options);
        ASSERT_EQ(made.result.status, 0) << made.result.err;
        Bytes package = read_bytes(made.package);
        PackageAnalysis analysis = analyze_package(package);
        // The record's place follows from the payload's offset in the package and the length of
        // the extractor that was packed.
        size_t behind = analysis.payload_offset + read_bytes(work / "EXTRACT.EXE").size();
        // Six bytes: the letters LANG and the number with its low byte first, so French is 02h
        // 00h.
        EXPECT_EQ(Bytes(package.begin() + behind, package.begin() + behind + 6),
                  (Bytes{'L', 'A', 'N', 'G', (uint8_t)row.language, (uint8_t)(row.language >> 8)}));
        // The record must not disturb the archive: the local header signature follows at once, and
        // the analysis finds no problem.
        EXPECT_EQ(get_le32(package, behind + 6), 0x04034B50u) << "the first local header follows the record";
        EXPECT_TRUE(analysis.problems.empty()) << analysis.problems[0].text;
        EXPECT_TRUE(analysis.language_record);
        EXPECT_EQ(analysis.extractor_language, row.language);
    }
    // info says what the extractor will read.
    Made french = create_from(work, {"--from-dir", work / "P", "--language", "fr"});
    // The offset depends on the sizes of the fake stub and extractor: 1534 less the extractor's
    // 900 bytes puts the payload at 634. Changing either size in create_from changes this text.
    RunResult info = run({"info", french.package});
    EXPECT_TRUE(contains(info.out, "the extractor's language record at offset 1534: 0002h, French (forced)\n"))
        << info.out;
}
