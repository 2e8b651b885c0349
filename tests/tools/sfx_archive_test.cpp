// The extractor's archive: its bytes, packing a folder, create --from-dir,
// and what verify finds in a damaged archive. Also where the build's files
// are looked for.
#include <cstring>
#include <functional>
#include <sys/stat.h>

#include "analysis.h"
#include "archive.h"
#include "crc32.h"
#include "pack_dir.h"
#include "sfx_fixture.h"

using namespace sfxtest;

namespace {

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

std::vector<ArchiveFile> sample_files() {
    Bytes big(1000);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 13);
    return {{"A.TXT", text("hello\r\n")},
            {"B.BIN", big},
            {"EMPTY.DAT", {}},
            {"INSTALL.BAT", text("@echo hi\r\n")}};
}

void write_folder(const std::string& dir, const std::vector<std::pair<std::string, Bytes>>& files) {
    std::filesystem::create_directories(dir);
    for (const auto& f : files) write_bytes(dir + "/" + f.first, f.second);
}

}  // namespace

TEST(SfxArchive, BytesOfHeaderAndIndex) {
    Bytes a = encode_archive({{"A.TXT", text("hi")}, {"ABCDEFGH.ABC", text("xyz")}});
    ASSERT_EQ(a.size(), 8u + 2 * 24 + 2 + 3);
    const uint8_t header[8] = {'X', 'A', 'R', '1', 1, 0, 2, 0};
    EXPECT_EQ(0, std::memcmp(a.data(), header, 8));
    const uint8_t first_name[16] = {'A', '.', 'T', 'X', 'T', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(&a[8], first_name, 16));
    EXPECT_EQ(get_le32(a, 8 + 16), 2u);
    EXPECT_EQ(get_le32(a, 8 + 20), crc32_of(reinterpret_cast<const uint8_t*>("hi"), 2));
    EXPECT_EQ(0, std::memcmp(&a[32], "ABCDEFGH.ABC\0\0\0\0", 16));
    EXPECT_EQ(get_le32(a, 32 + 16), 3u);
    EXPECT_EQ(0, std::memcmp(&a[56], "hixyz", 5));
}

TEST(SfxArchive, IndexReadsBackBehindAProgram) {
    std::vector<ArchiveFile> files = sample_files();
    files.push_back({"ZERO.DAT", {}});  // empty and last: its data starts at the end of the file
    Bytes extractor = fake_mz(800);
    Bytes payload = cat(extractor, encode_archive(files));
    ArchiveIndex index = read_archive(payload, extractor.size());
    ASSERT_TRUE(index.present);
    ASSERT_TRUE(index.index_complete);
    ASSERT_EQ(index.entries.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        const ArchiveEntry& e = index.entries[i];
        EXPECT_EQ(e.name, files[i].name);
        EXPECT_EQ(e.size, files[i].data.size());
        EXPECT_EQ(e.crc32, crc32_of(files[i].data.data(), files[i].data.size()));
        Bytes data(payload.begin() + static_cast<std::ptrdiff_t>(extractor.size() + e.data_offset),
                   payload.begin() + static_cast<std::ptrdiff_t>(extractor.size() + e.data_offset + e.size));
        EXPECT_EQ(data, files[i].data);
    }
    EXPECT_TRUE(archive_problems(payload, extractor.size(), index).empty());
    EXPECT_FALSE(read_archive(extractor, extractor.size()).present);
    EXPECT_FALSE(read_archive(payload, 0).present);
}

TEST(SfxArchive, PackingAFolder) {
    TempDir dir;
    write_folder(dir / "product", {{"readme.txt", text("read me")},
                                   {"INSTALL.BAT", text("@echo off")},
                                   {"Data.Bin", Bytes(300, 7)},
                                   {"A", {}}});
    std::vector<ArchiveFile> files;
    std::ostringstream notices;
    std::string error;
    ASSERT_TRUE(collect_folder(dir / "product", files, notices, error)) << error;
    std::vector<std::string> names;
    for (const ArchiveFile& f : files) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "DATA.BIN", "INSTALL.BAT", "README.TXT"}));
    EXPECT_EQ(files[1].data, Bytes(300, 7));
    EXPECT_EQ(files[3].data, text("read me"));
    EXPECT_EQ(notices.str(),
              "sfxpack: note: Data.Bin is packed as DATA.BIN\n"
              "sfxpack: note: readme.txt is packed as README.TXT\n");
}

TEST(SfxArchive, FolderRefusals) {
    struct Row {
        const char* what;
        std::function<void(const std::string&)> make;  // fills the folder
        const char* message;
    } rows[] = {
        {"no folder", [](const std::string&) {}, "cannot read the folder"},
        {"empty folder", [](const std::string& d) { std::filesystem::create_directory(d); },
         "has no files to pack"},
        {"subfolder", [](const std::string& d) { std::filesystem::create_directories(d + "/SUB"); },
         "SUB is a folder"},
        {"name with a space",
         [](const std::string& d) {
             write_folder(d, {{"MY FILE.TXT", {}}});
         },
         "\"MY FILE.TXT\""},
        {"long name",
         [](const std::string& d) {
             write_folder(d, {{"installer.exe", {}}});
         },
         "1 to 8 characters before the dot"},
        {"dot file",
         [](const std::string& d) {
             write_folder(d, {{".hidden", {}}});
         },
         "\".hidden\""},
        {"device name",
         [](const std::string& d) {
             write_folder(d, {{"aux.txt", {}}});
         },
         "name of a DOS device"},
        {"same name twice",
         [](const std::string& d) {
             write_folder(d, {{"a.txt", {}}, {"A.TXT", {}}});
         },
         "two files in"},
        {"special file",
         [](const std::string& d) {
             std::filesystem::create_directory(d);
             ASSERT_EQ(mkfifo((d + "/PIPE").c_str(), 0600), 0);
         },
         "PIPE is not a regular file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        row.make(dir / "product");
        std::vector<ArchiveFile> files;
        std::ostringstream notices;
        std::string error;
        EXPECT_FALSE(collect_folder(dir / "product", files, notices, error));
        EXPECT_TRUE(contains(error, row.message)) << error;
    }
}

class SfxFromDir : public ::testing::Test {
protected:
    TempDir dir;
    Bytes stub = fake_mz(700, 3);
    Bytes extractor = fake_mz(800, 5);

    void SetUp() override {
        write_bytes(dir / "STUB.EXE", stub);
        write_bytes(dir / "EXTRACT.EXE", extractor);
        write_folder(dir / "product", {{"README.TXT", text("hello")}, {"INSTALL.BAT", text("@echo done")}});
    }

    Args create_args(const std::string& output, const Args& more = {}) const {
        Args args = {"create",
                     "-o",
                     output,
                     "--from-dir",
                     dir / "product",
                     "--extractor",
                     dir / "EXTRACT.EXE",
                     "--stub",
                     dir / "STUB.EXE"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
};

TEST_F(SfxFromDir, PackageCarriesTheExtractorAndTheArchive) {
    RunResult r = run(create_args(dir / "SETUP.EXE", {"--setup", "INSTALL.BAT"}));
    ASSERT_EQ(r.status, 0) << r.err;
    Bytes payload =
        cat(extractor, encode_archive({{"INSTALL.BAT", text("@echo done")}, {"README.TXT", text("hello")}}));
    EXPECT_EQ(read_bytes(dir / "SETUP.EXE"), package(stub, "EXTRACT.EXE", "INSTALL.BAT", payload));

    RunResult verify = run({"verify", dir / "SETUP.EXE"});
    EXPECT_EQ(verify.status, 0) << verify.out;
    RunResult info = run({"info", dir / "SETUP.EXE"});
    EXPECT_TRUE(contains(info.out,
                         "archive at offset 1534: 2 files\n"
                         "  INSTALL.BAT  10 bytes  CRC-32 "))
        << info.out;
    EXPECT_TRUE(contains(info.out, "  README.TXT  5 bytes  CRC-32 3610A686h\n")) << info.out;

    ASSERT_EQ(run(create_args(dir / "AGAIN.EXE", {"--setup", "INSTALL.BAT"})).status, 0);
    EXPECT_EQ(read_bytes(dir / "AGAIN.EXE"), read_bytes(dir / "SETUP.EXE"));
}

TEST_F(SfxFromDir, Refusals) {
    Bytes extractor_with_tail = cat(extractor, text("old archive"));
    struct Row {
        const char* what;
        std::function<void(const TempDir&)> prepare;
        Args more;
        const char* message;
    } rows[] = {
        {"extractor with bytes behind its image",
         [&](const TempDir& d) { write_bytes(d / "EXTRACT.EXE", extractor_with_tail); },
         {},
         "nothing may follow the image"},
        {"extractor not MZ",
         [](const TempDir& d) { write_bytes(d / "EXTRACT.EXE", com_program()); },
         {},
         "does not start with \"MZ\""},
        {"extractor missing",
         [](const TempDir& d) { std::filesystem::remove(d / "EXTRACT.EXE"); },
         {},
         "cannot read"},
        {"a product file has the payload's name",
         [](const TempDir& d) { write_bytes(d / "product/EXTRACT.EXE", {}); },
         {},
         "holds a file named EXTRACT.EXE like the payload"},
        {"the setup program is not in the folder",
         nullptr,
         {"--setup", "SETUP.EXE"},
         "the setup program SETUP.EXE is not among the files"},
        {"a bad name in the folder",
         [](const TempDir& d) { write_bytes(d / "product/bad name", {}); },
         {},
         "\"bad name\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir d;
        write_bytes(d / "STUB.EXE", stub);
        write_bytes(d / "EXTRACT.EXE", extractor);
        write_folder(d / "product", {{"README.TXT", text("hello")}, {"INSTALL.BAT", text("@echo done")}});
        if (row.prepare) row.prepare(d);
        Args args = {"create",          "-o",     d / "SETUP.EXE", "--from-dir", d / "product", "--extractor",
                     d / "EXTRACT.EXE", "--stub", d / "STUB.EXE"};
        args.insert(args.end(), row.more.begin(), row.more.end());
        RunResult r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(contains(r.err, row.message)) << r.err;
        EXPECT_FALSE(std::filesystem::exists(d / "SETUP.EXE"));
    }
}

TEST(SfxArchive, VerifyFindsDamage) {
    const Bytes stub = fake_mz(700, 3);
    const Bytes extractor = fake_mz(800, 5);
    const size_t at = 700 + 34 + 800;  // archive start in the package
    const size_t index = at + 8;
    const size_t data = index + 4 * 24;
    // payload_size always matches the damaged payload, so only the archive's problems show.
    auto build = [&](std::function<void(Bytes&)> damage, const char* setup = "INSTALL.BAT") {
        Bytes payload = cat(extractor, encode_archive(sample_files()));
        damage(payload);
        return package(stub, "EXTRACT.EXE", setup, payload);
    };
    auto none = [](Bytes&) {};
    auto in_payload = [&](size_t package_offset) { return package_offset - (700 + 34); };
    struct Row {
        const char* what;
        Bytes file;
        std::vector<std::string> problems;  // exactly these
    } rows[] = {
        {"good", build(none), {}},
        {"a data byte changed",
         build([&](Bytes& p) { p[in_payload(data + 3)] ^= 0x20; }),
         {"archive file \"A.TXT\" is damaged: CRC-32 is"}},
        {"a stored CRC changed",
         build([&](Bytes& p) { p[in_payload(index + 24 + 20)] ^= 1; }),
         {"archive file \"B.BIN\" is damaged"}},
        {"last file cut short",
         build([](Bytes& p) { p.resize(p.size() - 4); }),
         {"archive file \"INSTALL.BAT\" is truncated: 10 bytes listed, 6 there"}},
        {"cut inside the index",
         build([&](Bytes& p) { p.resize(in_payload(index + 30)); }),
         {"the archive index is incomplete: 1 of 4 entries",
          "archive file \"A.TXT\" is truncated: 7 bytes listed, 0 there"}},
        {"cut inside the archive header",
         build([&](Bytes& p) { p.resize(in_payload(at + 6)); }),
         {"the archive header is incomplete (6 of 8 bytes)"}},
        {"bytes behind the last file",
         build([](Bytes& p) { p.push_back(0); }),
         {"1 bytes follow the last archive"}},
        {"unknown version",
         build([&](Bytes& p) { p[in_payload(at + 4)] = 2; }),
         {"the archive has version 2"}},
        {"a name with a path",
         build([&](Bytes& p) { std::memcpy(&p[in_payload(index)], "X\\A.TX", 6); }),
         {"archive name \"X\\A.TX\" has a character DOS does not allow"}},
        {"a name with a drive",
         build([&](Bytes& p) { std::memcpy(&p[in_payload(index)], "C:A.T", 5); }),
         {"archive name \"C:A.T\" has a character"}},
        {"a name without NUL",
         build([&](Bytes& p) { std::memcpy(&p[in_payload(index)], "ABCDEFGHIJKLM", 13); }),
         {"archive name \"ABCDEFGHIJKLM\" has no NUL", "\"ABCDEFGHIJKLM\" needs 1 to 8"}},
        {"reserved bytes not zero",
         build([&](Bytes& p) { p[in_payload(index + 14)] = 1; }),
         {"archive name \"A.TXT\" is followed by bytes that are not NUL"}},
        {"a name twice",
         build([&](Bytes& p) { std::memcpy(&p[in_payload(index + 24)], "A.TXT\0", 6); }),
         {"archive name \"A.TXT\" appears twice"}},
        {"the archive holds the payload's name",
         build([&](Bytes& p) { std::memcpy(&p[in_payload(index + 24)], "EXTRACT.EXE", 12); }),
         {"holds a file named EXTRACT.EXE like the payload"}},
        {"setup program not archived", build(none, "SETUP.EXE"), {"setup program SETUP.EXE is not among"}},
        {"setup name empty", build(none, ""), {"setup_name \"\" is empty"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PackageAnalysis a = analyze_package(row.file);
        std::string all;
        for (const std::string& p : a.problems) all += "\n  " + p;
        EXPECT_EQ(a.problems.size(), row.problems.size()) << all;
        for (const std::string& expected : row.problems)
            EXPECT_TRUE(contains(all, expected)) << expected << all;
    }
}
