// sfxpack create: the bytes it writes, its defaults and every refusal.
#include <functional>
#include <map>
#include <unistd.h>

#include "tools/sfxpack/language.h"
#include "tests/tools/sfx_fixture.h"

using namespace sfxtest;

namespace {

// GoogleTest builds a new object of this class for each TEST_F, so every test starts with its own
// folder holding just the stub and the payload, and can overwrite both without touching another
// test.
class SfxCreate : public ::testing::Test {
protected:
    // Its destructor deletes the folder when the test's object goes, also after a failed
    // assertion.
    TempDir dir;
    // Stub and payload have different lengths and seeds, so their bytes differ and a package that
    // mixes them up cannot compare equal.
    Bytes stub = fake_mz(1000, 3);
    Bytes payload = fake_mz(600, 9);

    // Runs before the test body. A test that needs another stub or payload writes over these files
    // afterwards.
    void SetUp() override {
        write_bytes(dir / "STUB.EXE", stub);
        write_bytes(dir / "PAYLOAD.EXE", payload);
    }

    // "create -o OUT.EXE --payload PAYLOAD.EXE --stub STUB.EXE" and `more`.
    Args create_args(const Args& more = {}) const {
        Args args = {"create",        "-o", dir / "OUT.EXE", "--payload", dir / "PAYLOAD.EXE", "--stub",
                     dir / "STUB.EXE"};
        // The extra options go after the complete base command. They can add to it but not replace
        // one of its options, since an option given twice is refused.
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    // The caller gives the length of the stub that is really in the package, because the header
    // has no fixed place in the file. With another length the fields would be read from the wrong
    // bytes.
    PackageHeader header_of(const std::string& path, size_t stub_length) const {
        return decode_header(read_bytes(path), stub_length);
    }
};

// Every file under `d` by its path there, with its size and, up to 1 MiB, its bytes.
std::map<std::string, std::pair<uintmax_t, Bytes>> contents(const TempDir& d) {
    std::map<std::string, std::pair<uintmax_t, Bytes>> found;
    // Goes into subfolders too, unlike TempDir::names(), so a change to a file inside a packed
    // folder is noticed.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(d.path)) {
        // Folders are left out because they have no bytes to compare.
        if (!entry.is_regular_file()) continue;
        uintmax_t size = entry.file_size();
        // The size is kept for every file, but the bytes only up to 1,048,576. The refusal of a 2
        // GiB payload stretches a file to that size, and reading it into memory twice would be far
        // too costly. For such a file just the size is compared.
        found[entry.path().lexically_relative(d.path).string()] = {
            size, size <= (1u << 20) ? read_bytes(entry.path().string()) : Bytes()};
    }
    return found;
}

}  // namespace

// Builds the expected file by hand from the same three parts and compares every byte. The stub
// lengths cover a part-filled last page, an exact number of pages, and a last page of a single
// byte (513 = 512 + 1).
TEST_F(SfxCreate, WritesStubThenHeaderThenPayload) {
    // 31104 bytes = 61 pages with 384 in the last; 1024 = 2 full pages.
    for (uint32_t stub_length : {31104u, 1024u, 513u}) {
        SCOPED_TRACE(stub_length);
        // Takes the place of the fixture's stub on disk, so the expected bytes must be built from
        // this one and not from the member.
        Bytes this_stub = fake_mz(stub_length, 5);
        write_bytes(dir / "STUB.EXE", this_stub);
        // -f is needed from the second round on, when OUT.EXE is already there from the round
        // before.
        RunResult r = run(create_args({"--setup", "INSTALL.BAT", "--language", "fr", "-f"}));
        ASSERT_EQ(r.status, 0) << r.err;
        // The header must carry the payload's 600 bytes as its size and 2, the value of "fr". For
        // the 1024-byte stub the whole file is 1024 + 34 + 600 = 1658 bytes, the total the summary
        // line has to show.
        Bytes expected =
            cat(cat(this_stub, encode_header(make_header("PAYLOAD.EXE", "INSTALL.BAT", 600, 2))), payload);
        EXPECT_EQ(read_bytes(dir / "OUT.EXE"), expected);
        EXPECT_TRUE(contains(r.out, "= " + std::to_string(expected.size()) + " bytes"));
    }
}

// Gives just the three options create cannot do without here, so all other header fields show
// their defaults.
TEST_F(SfxCreate, DefaultsAreNoSetupAutomaticLanguageAndThePayloadsName) {
    write_bytes(dir / "HELLO.COM", com_program());
    RunResult r =
        run({"create", "-o", dir / "OUT.EXE", "--payload", dir / "HELLO.COM", "--stub", dir / "STUB.EXE"});
    ASSERT_EQ(r.status, 0) << r.err;
    // In C++ "/" binds tighter than "+", so the path is put together first and then joined to the
    // text. The comparison is with all of standard error, so this note must be the only thing
    // written there.
    EXPECT_EQ(r.err, "sfxpack: note: " + dir / "OUT.EXE" +
                         ": no setup program will run after the files are in place: --setup NAME names one of the "
                         "package's files to run, --no-setup says there is none\n");
    // The default setup name is NOINST, which is how a package says it has no setup program. The
    // size must be the 5 bytes of the COM program.
    PackageHeader h = header_of(dir / "OUT.EXE", stub.size());
    EXPECT_EQ(name_field_text(h.payload_name), "HELLO.COM");
    EXPECT_EQ(name_field_text(h.setup_name), "NOINST");
    EXPECT_EQ(h.language, LANGUAGE_AUTO);
    EXPECT_EQ(h.payload_size, 5);
}

// Fixes the numbers that go into the header. They are part of the file format, so changing one
// would give packages already made another meaning.
TEST_F(SfxCreate, LanguageWordsGiveTheirValues) {
    struct Row {
        const char* word;
        uint16_t value;
    } rows[] = {{"auto", 0xFFFF}, {"none", 0}, {"en", 1}, {"fr", 2}, {"de", 3}, {"it", 4}, {"es", 5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.word);
        // Each round writes to the same OUT.EXE, hence -f. ASSERT stops the test here, since after
        // a failed run the header read next would be that of the round before.
        ASSERT_EQ(run(create_args({"--language", row.word, "-f"})).status, 0);
        EXPECT_EQ(header_of(dir / "OUT.EXE", stub.size()).language, row.value);
    }
}

// Both ways a name comes in are covered: the payload's is taken from its file name and the setup
// program's from the option. Each must be put in upper case and reported.
TEST_F(SfxCreate, LowerCaseNamesAreFixedWithANotice) {
    write_bytes(dir / "hello.com", com_program());
    RunResult r = run({"create", "-o", dir / "OUT.EXE", "--payload", dir / "hello.com", "--setup",
                       "install.bat", "--stub", dir / "STUB.EXE"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Looks for each notice by itself, so their order and any other text on standard error do not
    // matter here.
    EXPECT_TRUE(contains(r.err, "\"hello.com\" is written as HELLO.COM")) << r.err;
    EXPECT_TRUE(contains(r.err, "\"install.bat\" is written as INSTALL.BAT")) << r.err;
    PackageHeader h = header_of(dir / "OUT.EXE", stub.size());
    EXPECT_EQ(name_field_text(h.payload_name), "HELLO.COM");
    EXPECT_EQ(name_field_text(h.setup_name), "INSTALL.BAT");
}

// The same input must give the same bytes on every run, and the output's own name must not find
// its way into them.
TEST_F(SfxCreate, OutputIsReproducibleAndForceReplacesIt) {
    Args more = {"--payload-name", "SFX.EXE", "--setup", "SETUP.EXE", "--language", "de"};
    ASSERT_EQ(run(create_args(more)).status, 0);
    Bytes first = read_bytes(dir / "OUT.EXE");
    Args again = {"create",        "-o", dir / "AGAIN.EXE", "--payload", dir / "PAYLOAD.EXE", "--stub",
                  dir / "STUB.EXE"};
    again.insert(again.end(), more.begin(), more.end());
    ASSERT_EQ(run(again).status, 0);
    EXPECT_EQ(read_bytes(dir / "AGAIN.EXE"), first);

    // Ten bytes that are no package stand in the way. The result must equal the first package in
    // full, 1000 + 34 + 600 = 1634 bytes, so nothing of the old file may remain.
    write_bytes(dir / "OUT.EXE", Bytes(10, 0xEE));
    // Added only now: the two runs before wrote to names that were still free and had to work
    // without it.
    more.push_back("-f");
    ASSERT_EQ(run(create_args(more)).status, 0);
    EXPECT_EQ(read_bytes(dir / "OUT.EXE"), first);
}

// Every row must end with status 1, a message on standard error, nothing on standard output, and a
// folder that is the same as before the run.
TEST_F(SfxCreate, Refusals) {
    struct Row {
        const char* what;
        // Runs after the usual stub and payload are written, so it can replace or damage them as
        // well as add files.
        std::function<void(const TempDir&)> prepare;  // may be empty
        Args args;                                    // "@" stands for the scratch folder
        const char* message;
    };
    // The inner function captures by value because it is called much later, in the loop, when the
    // parameters of this call are gone.
    auto file = [](const char* name, Bytes data) {
        return [=](const TempDir& d) { write_bytes(d / name, data); };
    };
    // The page fields still say 1000 bytes while the file has 1001, one byte after the image.
    Bytes stub_with_tail = fake_mz(1000, 3);
    stub_with_tail.push_back(0);
    Bytes short_stub = fake_mz(1000, 3);
    // The opposite case: the fields say 1000 bytes and the file ends at 999.
    short_stub.resize(999);
    Bytes not_mz = fake_mz(1000, 3);
    // Spoils just the signature and leaves the page fields right, so the refusal must come from
    // the missing "MZ".
    not_mz[0] = 'X';
    Bytes broken_payload = fake_mz(600, 9);
    // Half of the 600 bytes its page fields promise.
    broken_payload.resize(300);
    // An extractor, and a folder to pack with a file OLD.EXE for an output to name.
    auto extractor_and_folder = [](const TempDir& d) {
        write_bytes(d / "EXTRACT.EXE", fake_mz(800, 5));
        std::filesystem::create_directory(d / "PROD");
        write_bytes(d / "PROD/A.TXT", {'a'});
        write_bytes(d / "PROD/OLD.EXE", {'o', 'l', 'd'});
    };
    // A command that would succeed with the usual files, so in a row that uses it the failure
    // comes from what the row prepares or adds. The "@" is replaced in the loop, as the folder
    // does not exist yet.
    const Args base = {"create", "-o", "@/OUT.EXE", "--payload", "@/PAYLOAD.EXE", "--stub", "@/STUB.EXE"};
    // Copies the base and appends to the copy, so the rows do not affect each other.
    auto with = [&](Args more) {
        Args args = base;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    // The messages are parts of the expected text, long enough to tell one refusal from another.
    // Rows in which the output is also an input, or a file of the packed folder, pass -f: without
    // it the refusal of an existing file could hide the one being tested.
    const Row rows[] = {
        {"stub without MZ", file("STUB.EXE", not_mz), base, "does not start with \"MZ\""},
        {"stub longer than its pages", file("STUB.EXE", stub_with_tail), base,
         "nothing may follow the image"},
        {"stub shorter than its pages", file("STUB.EXE", short_stub), base, "but the file has 999 bytes"},
        {"stub too short for MZ", file("STUB.EXE", Bytes{'M', 'Z', 10, 0, 1, 0}), base,
         "too short for an MZ header"},
        {"stub missing",
         nullptr,
         {"create", "-o", "@/OUT.EXE", "--payload", "@/PAYLOAD.EXE", "--stub", "@/NONE.EXE"},
         "cannot read @/NONE.EXE"},
        {"payload missing",
         nullptr,
         {"create", "-o", "@/OUT.EXE", "--payload", "@/NONE.EXE", "--stub", "@/STUB.EXE"},
         "cannot read @/NONE.EXE"},
        {"payload empty", file("PAYLOAD.EXE", {}), base, "PAYLOAD.EXE is empty"},
        {"payload neither MZ nor COM", file("PAYLOAD.EXE", Bytes(65281, 0x90)), base,
         "PAYLOAD.EXE: not a DOS program"},
        {"payload MZ truncated", file("PAYLOAD.EXE", broken_payload), base, "broken MZ program"},
        {"payload of 2 GiB",
         [](const TempDir& d) { ASSERT_EQ(truncate((d / "PAYLOAD.EXE").c_str(), 0x80000000LL), 0); }, base,
         "2147483648 bytes; a package payload must be smaller than 2 GiB"},
        {"payload name too long", nullptr, with({"--payload-name", "TOOLONGNAME.EXE"}),
         "1 to 8 characters before the dot"},
        {"payload name with a path", nullptr, with({"--payload-name", "A\\B.EXE"}),
         "payload name \"A\\B.EXE\" is in a folder: folders are not allowed in it"},
        {"setup name with a path", nullptr, with({"--setup", "DOCS/MANUAL.TXT"}),
         "setup name \"DOCS/MANUAL.TXT\" is in a folder: folders are not allowed in it (the stub starts the setup "
         "program from the top folder of the destination, so it must be there)"},
        {"setup name too long", nullptr, with({"--setup", "INSTALLER.BAT"}),
         "setup name \"INSTALLER.BAT\" needs 1 to 8 characters before the dot: give an upper-case 8.3 name such as "
         "INSTALLE.BAT\n"},
        {"payload name with a drive", nullptr, with({"--payload-name", "C:B.EXE"}), "does not allow"},
        {"payload file name not 8.3",
         file("MY PAYLOAD.EXE", com_program()),
         {"create", "-o", "@/OUT.EXE", "--payload", "@/MY PAYLOAD.EXE", "--stub", "@/STUB.EXE"},
         "payload name \"MY PAYLOAD.EXE\" needs 1 to 8 characters before the dot: give an upper-case 8.3 name such "
         "as MYPAYLOA.EXE with --payload-name"},
        {"a file of the folder that is not 8.3",
         [](const TempDir& d) {
             // The folder holds a single file, whose four-character extension breaks the 8.3 rule,
             // so the refusal can be about no other name.
             std::filesystem::create_directory(d / "PROD");
             write_bytes(d / "PROD/README.TEXT", {'r'});
         },
         {"create", "-o", "@/OUT.EXE", "--from-dir", "@/PROD", "--stub", "@/STUB.EXE"},
         "README.TEXT\": the name needs 1 to 3 characters after the dot (names must be DOS 8.3 names: rename it "
         "README.TEX, for example)"},
        {"payload named as a batch file", nullptr, with({"--payload-name", "RUN.BAT"}),
         "payload name RUN.BAT is not a .EXE or .COM name"},
        {"payload named as a data file", nullptr, with({"--payload-name", "DATA.BIN"}),
         "payload name DATA.BIN is not a .EXE or .COM name"},
        {"setup name with a space", nullptr, with({"--setup", "SET UP.EXE"}), "setup name \"SET UP.EXE\""},
        {"setup name is a device", nullptr, with({"--setup", "CON"}), "name of a DOS device"},
        {"setup name is the payload's", nullptr, with({"--setup", "PAYLOAD.EXE"}), "are both PAYLOAD.EXE"},
        {"setup and no setup", nullptr, with({"--setup", "A.EXE", "--no-setup"}), "not both"},
        {"unknown language", nullptr, with({"--language", "german"}), "unknown language \"german\""},
        {"output exists", file("OUT.EXE", {1, 2, 3}), base, "exists; give -f"},
        {"payload named as the package",
         nullptr,
         {"create", "-o", "@/setup.exe", "--payload", "@/PAYLOAD.EXE", "--payload-name", "SETUP.EXE",
          "--stub", "@/STUB.EXE"},
         "the payload name SETUP.EXE is the package's own file name"},
        {"payload file named as the package",
         file("OUT.EXE", {1}),
         {"create", "-f", "-o", "@/SUB/OUT.EXE", "--payload", "@/OUT.EXE", "--stub", "@/STUB.EXE"},
         "the payload name OUT.EXE is the package's own file name"},
        {"no output",
         nullptr,
         {"create", "--payload", "@/PAYLOAD.EXE", "--stub", "@/STUB.EXE"},
         "no output file"},
        {"no payload", nullptr, {"create", "-o", "@/OUT.EXE", "--stub", "@/STUB.EXE"}, "exactly one of"},
        {"payload and folder", nullptr, with({"--from-dir", "@"}), "exactly one of"},
        {"extractor without folder", nullptr, with({"--extractor", "@/STUB.EXE"}), "goes with --from-dir"},
        {"unknown option", nullptr, with({"--bogus"}), "unknown option --bogus"},
        {"option twice", nullptr, with({"--stub", "@/STUB.EXE"}), "--stub is given twice"},
        {"option without value", nullptr, with({"--setup"}), "--setup needs a value"},
        {"flag with a value", nullptr, with({"--force=yes"}), "--force takes no value"},
        {"stray argument", nullptr, with({"EXTRA"}), "unexpected argument \"EXTRA\""},
        {"output is the payload",
         nullptr,
         {"create", "-f", "-o", "@/PAYLOAD.EXE", "--payload", "@/PAYLOAD.EXE", "--stub", "@/STUB.EXE"},
         "is the payload @/PAYLOAD.EXE itself; give another output file"},
        {"output is the stub, spelt another way",
         nullptr,
         {"create", "-f", "-o", "@/./STUB.EXE", "--payload", "@/PAYLOAD.EXE", "--stub", "@/STUB.EXE"},
         "is the stub @/STUB.EXE itself"},
        {"output is the extractor",
         extractor_and_folder,
         {"create", "-f", "-o", "@/EXTRACT.EXE", "--from-dir", "@/PROD", "--extractor", "@/EXTRACT.EXE",
          "--stub", "@/STUB.EXE"},
         "is the extractor @/EXTRACT.EXE itself"},
        {"output is a file of the folder packed",
         extractor_and_folder,
         {"create", "-f", "-o", "@/PROD/OLD.EXE", "--from-dir", "@/PROD", "--extractor", "@/EXTRACT.EXE",
          "--stub", "@/STUB.EXE"},
         "is one of the files of @/PROD being packed"},
        {"output folder missing",
         nullptr,
         {"create", "-o", "@/NODIR/OUT.EXE", "--payload", "@/PAYLOAD.EXE", "--stub", "@/STUB.EXE"},
         "cannot write"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A folder for each row, apart from the fixture's own, so that files damaged by one row
        // cannot decide the result of the next.
        TempDir d;
        write_bytes(d / "STUB.EXE", stub);
        write_bytes(d / "PAYLOAD.EXE", payload);
        // A row with nullptr has an empty std::function, which tests false here. Calling it would
        // throw.
        if (row.prepare) row.prepare(d);
        // Both snapshots are taken after the preparation and before the run, so what they are
        // compared with later differs only by what the run did.
        std::vector<std::string> before = d.names();
        auto contents_before = contents(d);
        Args args = row.args;
        // Just an "@" at the start of an argument is replaced. "@/OUT.EXE" keeps its slash and
        // becomes a path in the folder, and "@" alone becomes the folder itself.
        for (std::string& arg : args)
            if (arg[0] == '@') arg = d.path + arg.substr(1);
        RunResult r = run(args);
        std::string message = row.message;
        // One replacement is enough, as no message in the table names more than one path.
        size_t at = message.find("@/");
        if (at != std::string::npos) message.replace(at, 1, d.path);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(contains(r.err, "sfxpack: ")) << r.err;
        EXPECT_TRUE(contains(r.err, message)) << r.err;
        EXPECT_EQ(r.out, "");
        // Catches a new file or folder at the top level, such as a half-written output or a
        // temporary file.
        EXPECT_EQ(d.names(), before) << "the failure left a file behind";
        // Catches what the names cannot show: an input that was overwritten, or a change below the
        // top level. It matters most in the rows that name an input as output and pass -f.
        EXPECT_EQ(contents(d), contents_before) << "the failure changed a file";
    }
}

// Makes the last step fail, after the input has been accepted, to see that the clean-up is done on
// that path too.
TEST_F(SfxCreate, AFailedWriteLeavesNoTemporaryFile) {
    std::filesystem::create_directory(dir / "OUT.EXE");  // rename over a folder fails
    // With -f the existing name is not refused at the start, so the run gets as far as writing.
    RunResult r = run(create_args({"-f"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "cannot write")) << r.err;
    // names() is sorted, so the list can be compared directly. A temporary file left next to the
    // output would be a fourth name.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"OUT.EXE", "PAYLOAD.EXE", "STUB.EXE"}));
    // The folder in the output's place must survive and have nothing put into it.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "OUT.EXE"));
}

// Help that was asked for goes to standard output with status 0. The same usage text after an
// empty command line is an error: standard error and status 1.
TEST(SfxCommandLine, HelpAndUnknownCommands) {
    struct Row {
        Args args;
        int status;
        const char* out;  // expected in standard output ("" for none)
        const char* err;  // expected in standard error ("" for none)
    } rows[] = {
        {{"--help"}, 0, "usage: sfxpack COMMAND", ""},
        {{}, 1, "", "usage: sfxpack COMMAND"},
        {{"create", "--help"}, 0, "usage: sfxpack create", ""},
        {{"info", "-h"}, 0, "usage: sfxpack info", ""},
        {{"split", "--help"}, 0, "usage: sfxpack split", ""},
        {{"verify", "--help"}, 0, "usage: sfxpack verify", ""},
        {{"pack"}, 1, "", "unknown command \"pack\""},
        {{"info"}, 1, "", "info takes one package file"},
        {{"split", "A.EXE"}, 1, "", "split takes a package file and a folder"},
        {{"verify", "A.EXE", "B.EXE"}, 1, "", "verify takes one package file"},
    };
    for (const Row& row : rows) {
        // Joins the arguments just to name the row in a failure report.
        std::string line;
        for (const std::string& a : row.args) line += a + " ";
        SCOPED_TRACE("sfxpack " + line);
        RunResult r = run(row.args);
        EXPECT_EQ(r.status, row.status);
        EXPECT_TRUE(contains(r.out, row.out)) << r.out;
        EXPECT_TRUE(contains(r.err, row.err)) << r.err;
        // An empty text is found in any text, so the check above says nothing for these rows. Here
        // standard output is required to be really empty.
        if (*row.out == 0) {
            EXPECT_EQ(r.out, "");
        }
    }
}
