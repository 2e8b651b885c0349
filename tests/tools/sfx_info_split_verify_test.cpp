// sfxpack info, split and verify on good, truncated and tampered packages.
#include <cstring>
#include <functional>
#include <random>

#include <nlohmann/json.hpp>

#include "tools/sfxpack/analysis.h"
#include "tools/sfxpack/archive.h"
#include "tools/sfxpack/describe.h"
#include "tests/tools/sfx_fixture.h"
#include "tools/sfxpack/zip_read.h"

using namespace sfxtest;

namespace {

// The stub is 700 bytes long: one full page of 512 plus the 188 bytes of the last. The package
// header is looked for at the length these two MZ words give, so STUB, HEADER_AT and the numbers
// expected further down must change together.
const Bytes STUB = fake_mz(700, 3);  // 2 pages, 188 bytes in the last
const Bytes PAYLOAD = fake_mz(600, 9);
// Where the package header starts: right after the stub's 700 bytes. Its fields lie at +0 magic,
// +2 payload_name (13 bytes), +15 setup_name (13 bytes), +28 payload_size (4 bytes) and +32
// language, 34 bytes in all. The tests below patch them by these offsets.
constexpr size_t HEADER_AT = 700;
// HEADER_AT plus the 34 header bytes. From this length on the header is complete, which is the
// border between a file that is no package and a package with a bad payload.
constexpr size_t PAYLOAD_AT = 734;

// The baseline that the damaged cases start from: 700 stub bytes, 34 header bytes and 600 payload
// bytes, 1334 in all. No language is passed, and the header then holds FFFFh, the automatic
// choice.
Bytes good_package() { return package(STUB, "SFX.EXE", "INSTALL.BAT", PAYLOAD); }

// The good package with `change` applied.
std::function<Bytes()> changed(std::function<void(Bytes&)> change) {
    // The change is captured by value because the returned function outlives this call. Each call
    // builds a fresh package, so two tests can make the same case without seeing each other's
    // damage.
    return [change] {
        Bytes p = good_package();
        change(p);
        return p;
    };
}

// Keeps the first `length` bytes. The length has to stay at or below 1334, because resize would
// pad a longer one with zero bytes instead of cutting.
std::function<Bytes()> cut_at(size_t length) {
    return changed([length](Bytes& p) { p.resize(length); });
}

// Puts names and a language into an otherwise good package, without judging them. That is how
// names the stub refuses get into a file.
std::function<Bytes()> with_header(const char* payload_name, const char* setup_name,
                                   uint16_t language = 0xFFFF) {
    // The capture copies the two pointers, not the text behind them, so the names must live as
    // long as the returned function. String literals do.
    return [=] { return package(STUB, payload_name, setup_name, PAYLOAD, language); };
}

// Overwrites bytes in place and adds no NUL, so a 13-character name fills its field to the end.
// The caller keeps offset + count within the package and gives at least `count` readable bytes.
void set_field(Bytes& p, size_t offset, const char* bytes, size_t count) {
    std::memcpy(&p[offset], bytes, count);
}

// One package and what each command should make of it. A row whose info_status is not 0 needs at
// least one entry in `problems`, since the command test looks for the first one in info's error
// output.
struct Case {
    const char* what;
    std::function<Bytes()> make;
    int info_status;                    // info and split succeed where the header is found
    // Each string is matched as a part of a problem's sentence, so a row may give just the words
    // that matter. An empty list means that verify calls the package good.
    std::vector<std::string> problems;  // verify lists these, in any order
    // When true, the number of problems must match too, which catches an extra sentence that
    // substring matching alone would let through. The commands test does not look at it.
    bool only_these = true;             // and nothing else
    // Read only for rows with info_status 0. Where no header is found, info prints no stub actions
    // to compare with, so those rows leave it false.
    bool refused = false;               // the stub reports it as corrupted
};

// The table that both of the next tests walk. info_status follows from whether a header is found,
// not from whether the package is good. A stub without "MZ" still gives 0, because its page words
// lead to the header. With a page count of 3 the image becomes 2 * 512 + 188 = 1212 bytes, the
// header is read from the middle of the payload, and the magic there is wrong.
std::vector<Case> cases() {
    return {
        {"good", good_package, 0, {}},
        {"COM payload, no setup, language none",
         [] { return package(STUB, "HELLO.COM", "NOINST", com_program(), 0); },
         0,
         {}},
        {"setup NOINST in lower case", with_header("SFX.EXE", "noinst"), 0, {}},
        {"empty file", cut_at(0), 1, {"0 bytes: too short for the MZ header words"}},
        {"five bytes", cut_at(5), 1, {"5 bytes: too short for the MZ header words"}},
        {"stub only", cut_at(HEADER_AT), 1, {"header is incomplete: 0 of 34 bytes"}},
        {"cut inside the header", cut_at(HEADER_AT + 20), 1, {"header is incomplete: 20 of 34 bytes"}},
        {"nothing after the header",
         cut_at(PAYLOAD_AT),
         0,
         {"payload_size is 600 but the payload has 0 bytes", "there is no payload"}},
        {"cut inside the payload",
         cut_at(PAYLOAD_AT + 100),
         0,
         {"payload_size is 600 but the payload has 100 bytes",
          "broken MZ program (its header gives an image of 600"}},
        {"cut inside the payload's MZ header",
         cut_at(PAYLOAD_AT + 10),
         0,
         {"payload_size is 600 but the payload has 10 bytes", "its header needs 28 bytes, it has 10"}},
        {"bytes appended",
         changed([](Bytes& p) { p.resize(p.size() + 10, 0x1A); }),
         0,
         {"payload_size is 600 but the payload has 610 bytes"}},
        {"wrong magic", changed([](Bytes& p) { p[HEADER_AT] = 'X'; }), 1, {"magic is 5A58h, not 5A56h"}},
        {"magic bytes swapped",
         changed([](Bytes& p) { set_field(p, HEADER_AT, "ZV", 2); }),
         1,
         {"magic is 565Ah"}},
        {"stub page count one too many", changed([](Bytes& p) { p[4] = 3; }), 1, {"magic is"}, false},
        {"stub page count far too big",
         changed([](Bytes& p) { put_le16(p, 4, 0xFFFF); }),
         1,
         {"image of " + std::to_string(65534u * 512 + 188) +
          " bytes but the file has 1334: there is no package header"}},
        {"stub without MZ", changed([](Bytes& p) { p[0] = 'X'; }), 0, {"does not start with \"MZ\""}},
        {"payload_size too large",
         changed([](Bytes& p) { put_le32(p, HEADER_AT + 28, 1000); }),
         0,
         {"payload_size is 1000 but the payload has 600 bytes"}},
        {"payload_size negative",
         changed([](Bytes& p) { put_le32(p, HEADER_AT + 28, 0x80000000u); }),
         0,
         {"payload_size -2147483648 is negative"}},
        {"payload_name without NUL",
         changed([](Bytes& p) { set_field(p, HEADER_AT + 2, "ABCDEFGHIJKLM", 13); }),
         0,
         {"payload_name has no NUL", "payload_name \"ABCDEFGHIJKLM\" needs 1 to 8 characters"}, true, true},
        {"garbage after the NUL",
         changed([](Bytes& p) { p[HEADER_AT + 2 + 11] = 'Q'; }),
         0,
         {"payload_name \"SFX.EXE\" is followed by bytes that are not NUL"}, true, true},
        {"empty payload_name",
         changed([](Bytes& p) { std::memset(&p[HEADER_AT + 2], 0, 13); }),
         0,
         {"payload_name \"\" is empty"}, true, true},
        {"control byte in payload_name",
         with_header("A\x07.EXE", "NOINST"),
         0,
         {"payload_name \"A\\x07.EXE\" has a character DOS does not allow"}, true, true},
        {"NOINST followed by bytes that are not NUL",
         changed([](Bytes& p) {
             // Six letters, five NULs, the X and a last NUL make the 13 bytes of the field. The X
             // sits at index 11, behind the NUL that ends the name, so the name still reads NOINST
             // and the stray byte is the sole fault.
             set_field(p, HEADER_AT + 15, "NOINST\0\0\0\0\0X\0", 13);
         }),
         0,
         {"setup_name \"NOINST\" is followed by bytes that are not NUL: the stub reports the package as "
          "corrupted"}, true, true},
        {"payload_name outside the destination",
         with_header("..\\EVIL.EXE", "NOINST"),
         0,
         {"payload_name \"..\\EVIL.EXE\" has more than one dot (an upper-case 8.3 name is needed): the stub "
          "reports the package as corrupted"}, true, true},
        {"setup_name is a device",
         with_header("SFX.EXE", "CON.BAT"),
         0,
         {"setup_name \"CON.BAT\" is the name of a DOS device"}, true, true},
        {"lower-case setup_name",
         with_header("SFX.EXE", "install.bat"),
         0,
         {"setup_name \"install.bat\" is not upper case"}},
        {"setup_name with a path",
         with_header("SFX.EXE", "A\\B.BAT"),
         0,
         {"setup_name \"A\\B.BAT\" has a character DOS does not allow"}, true, true},
        {"setup_name is the payload's",
         with_header("SFX.EXE", "SFX.EXE"),
         0,
         {"setup_name is the payload's name"}},
        {"payload_name is a batch file",
         with_header("RUN.BAT", "NOINST"),
         0,
         {"payload_name \"RUN.BAT\" is not a .EXE or .COM name: the stub runs the payload directly, which "
          "DOS can do only with a program: the stub reports the package as corrupted"}, true, true},
        {"payload_name without an extension",
         with_header("PAYLOAD", "NOINST"),
         0,
         {"payload_name \"PAYLOAD\" is not a .EXE or .COM name"}, true, true},
        {"language 9", with_header("SFX.EXE", "NOINST", 9), 0, {"language 9 is neither 0-5 nor FFFFh"}},
        {"payload too big for COM",
         [] { return package(STUB, "BIG.COM", "NOINST", Bytes(65281, 0x90)); },
         0,
         {"DOS cannot run the payload: not a DOS program"}},
    };
}

}  // namespace

// Checks the analysis directly, without the command line, so a failure here points at
// analyze_package rather than at argument handling or output.
TEST(SfxReadBack, ProblemsOfGoodTruncatedAndTamperedPackages) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        PackageAnalysis a = analyze_package(c.make());
        // The sentences are joined into one string so that the expected parts can be found in any
        // order, and so that a failure prints the whole list.
        std::string all;
        for (const PackageProblem& p : a.problems) all += "\n  " + p.text;
        if (c.only_these) {
            EXPECT_EQ(a.problems.size(), c.problems.size()) << all;
        }
        for (const std::string& expected : c.problems)
            EXPECT_TRUE(contains(all, expected)) << expected << all;
    }
}

// Runs verify, info, info --json and split on a real file for each row, and checks that their exit
// statuses and texts agree with one another about the same package.
TEST(SfxReadBack, CommandsOnGoodTruncatedAndTamperedPackages) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Bytes file = c.make();
        write_bytes(dir / "P.EXE", file);

        RunResult verify = run({"verify", dir / "P.EXE"});
        // verify fails on any problem, even one the stub tolerates. A payload_size of 1000 for 600
        // bytes gives status 1 here, while info and split still give 0.
        EXPECT_EQ(verify.status, c.problems.empty() ? 0 : 1);
        EXPECT_TRUE(contains(verify.out, c.problems.empty() ? "verdict: good" : "verdict: bad"))
            << verify.out;
        for (const std::string& expected : c.problems)
            EXPECT_TRUE(contains(verify.out, expected)) << verify.out;

        RunResult info = run({"info", dir / "P.EXE"});
        RunResult json = run({"info", "--json", dir / "P.EXE"});
        EXPECT_EQ(info.status, c.info_status) << info.err;
        EXPECT_EQ(json.status, c.info_status) << json.err;
        // Without a header there is nothing to describe: info gives the reason on its error output
        // and leaves standard output empty, so that a script never reads half a description.
        if (c.info_status != 0) {
            EXPECT_TRUE(contains(info.err, "is not a package: ")) << info.err;
            EXPECT_TRUE(contains(info.err, c.problems[0])) << info.err;
            EXPECT_EQ(info.out, "");
        }

        // What the stub refuses, info says so and lists nothing it would do.
        if (c.info_status == 0) {
            // A refused package has this one action in its list. The line that follows checks the
            // opposite side: the payload line must be there exactly when the stub does not refuse.
            EXPECT_EQ(contains(info.out, "the stub will:\n  report the package as corrupted and end\n"),
                      c.refused)
                << info.out;
            EXPECT_EQ(contains(info.out, "payload: copies"), !c.refused) << info.out;
            EXPECT_EQ(contains(verify.out, "the stub reports the package as corrupted"), c.refused)
                << verify.out;
        }

        // Split needs only a header it can find, so it succeeds on the same rows as info,
        // including those the stub refuses.
        RunResult split = run({"split", dir / "P.EXE", dir / "OUT"});
        EXPECT_EQ(split.status, c.info_status) << split.err;
        if (split.status == 0) {
            // The pieces joined in the order stub, header, payload must give back the file byte
            // for byte. This also shows that bytes appended after the payload go into the payload
            // piece and are not dropped.
            Bytes joined;
            for (const char* piece : {"STUB.EXE", "HEADER.BIN"})
                joined = cat(joined, read_bytes(dir / "OUT/" + piece));
            ASSERT_EQ(std::filesystem::exists(dir / "OUT/STUB.EXE"), true);
            EXPECT_EQ(joined.size(), HEADER_AT + 34);
            size_t payload_files = 0;
            // The payload's file name depends on payload_name, so it is found as the one file that
            // is neither of the fixed two. The directory order is unspecified, which is why the
            // stub and the header were joined by name first.
            for (const auto& entry : std::filesystem::directory_iterator(dir / "OUT")) {
                std::string name = entry.path().filename().string();
                if (name == "STUB.EXE" || name == "HEADER.BIN") continue;
                ++payload_files;
                joined = cat(joined, read_bytes(entry.path().string()));
            }
            // Exactly one, also for the package cut at 734 bytes: an empty payload is still
            // written as a file.
            EXPECT_EQ(payload_files, 1u);
            EXPECT_EQ(joined, file);
        } else {
            EXPECT_FALSE(std::filesystem::exists(dir / "OUT/STUB.EXE"));
        }
    }
}

// Looks for input that makes the analysis or the info writers fail: first every shorter length of
// the good package, then 3000 packages with random damage. The writers' output is not compared, as
// running to the end is the point.
TEST(SfxReadBack, EveryTruncationAndRandomDamageIsReportedWithoutACrash) {
    const Bytes good = good_package();
    // Stops one byte short of the full 1334, since the whole package has no problems and would
    // fail the check below.
    for (size_t length = 0; length < good.size(); ++length) {
        SCOPED_TRACE(length);
        PackageAnalysis a =
            analyze_package(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_FALSE(a.problems.empty());
        std::string why;
        // The stub accepts as soon as the header is complete. At 733 bytes it refuses, at 734 it
        // accepts although there is no payload yet. The missing payload bytes are still a problem,
        // as the check above demands.
        EXPECT_EQ(stub_accepts(a, why), length >= PAYLOAD_AT);
        std::ostringstream text;
        write_info_text(text, "P.EXE", a);
    }
    // A fixed seed keeps the damage the same from run to run, so the round number in a failure
    // message is enough to find the package again.
    std::mt19937 random(12345);
    // Odd rounds aim at offsets 0 to 38 or 700 to 738, around the MZ words and the package header;
    // even rounds hit any byte. Purely random offsets would rarely reach the few bytes that steer
    // the analysis.
    for (int round = 0; round < 3000; ++round) {
        Bytes damaged = good;
        for (int flips = 0; flips < 4; ++flips) {
            // Mostly the MZ words and the header, sometimes anywhere.
            size_t at = round % 2 ? random() % 6 + (random() % 2) * HEADER_AT + random() % 34
                                  : random() % damaged.size();
            // A byte may be replaced by its own value, so a round can leave the package as good as
            // it was. Nothing below expects damage in every round.
            damaged[at % damaged.size()] = static_cast<uint8_t>(random());
        }
        // About one round in four is also cut to a random length from 0 to 1333, which combines
        // wrong fields with missing bytes. The cut comes after the changes, so these always work
        // on the full length.
        damaged.resize(random() % 4 ? damaged.size() : random() % damaged.size());
        PackageAnalysis a = analyze_package(damaged);
        std::ostringstream text, json;
        write_info_text(text, "P.EXE", a);
        write_info_json(json, "P.EXE", a);
        std::string why;
        // This holds in one direction only: a refusal must come with a problem that explains it,
        // but a package with problems may well be accepted, for example one with a wrong
        // payload_size.
        if (!stub_accepts(a, why)) {
            EXPECT_FALSE(a.problems.empty()) << "round " << round;
        }
    }
}

namespace {
// The stub's exit codes with /S, as info lists them.
const char* const STUB_EXITS[] = {
    "installed (the setup program started, or none to start)",
    "not installed: an existing payload file, and no /Y",
    "bad switch (also without /S)",
    "bad destination: bad disk, not a directory, cannot be created",
    "no room, disk full, or the payload copy cannot be created",
    "the payload failed (could not be started, or ended with an error)",
    "the setup program could not be started",
    "out of memory",
};

// Builds the table that ends info's text output. The index in STUB_EXITS is the exit code, so the
// order of the strings matters, and the loop bound must follow if a code is added.
std::string exit_table_text() {
    std::string text = "the stub's exit status with /S (unattended; SETUP /? lists the switches):\n";
    for (int code = 0; code < 8; code++) text += "  " + std::to_string(code) + "  " + STUB_EXITS[code] + "\n";
    return text;
}

// The same table as a member of info's JSON object. The meanings go in unescaped, so a quote or
// backslash in STUB_EXITS would need escaping here first.
std::string exit_table_json() {
    std::string json = "  \"exit_codes_with_s\": [\n";
    // The comma follows every entry but the last, code 7. The array itself closes with a comma
    // because "problems" comes after it in the object.
    for (int code = 0; code < 8; code++)
        json += "    {\n      \"code\": " + std::to_string(code) + ",\n      \"meaning\": \"" + STUB_EXITS[code] +
                "\"\n    }" + (code < 7 ? ",\n" : "\n");
    return json + "  ],\n";
}
}  // namespace

// Pins the whole text output, so any change of wording, order or spacing has to be made here too.
// The path appears exactly as it was given on the command line.
TEST(SfxReadBack, InfoText) {
    TempDir dir;
    write_bytes(dir / "P.EXE", good_package());
    RunResult r = run({"info", dir / "P.EXE"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "file: " + (dir / "P.EXE") +
                  ", 1334 bytes\n"
                  "stub image: 700 bytes (MZ header: 2 pages, 188 bytes in the last)\n"
                  "header at offset 700:\n"
                  "  magic: 5A56h (\"VZ\")\n"
                  "  payload_name: SFX.EXE\n"
                  "  setup_name: INSTALL.BAT\n"
                  "  payload_size: 600\n"
                  "  language: FFFFh, automatic (from the DOS country code)\n"
                  "payload at offset 734: 600 bytes (matches payload_size), MZ program (image 600 bytes)\n"
                  "disk needed: the payload copy (600 bytes) and whatever the payload writes (not known here)\n"
              "free-space check: more than 600 bytes free on the destination drive\n"
              "the stub will:\n"
                  "  language: automatic (from the DOS country code)\n"
                  "  free space: needs more than 600 bytes on the destination drive\n"
                  "  payload: copies 600 bytes to SFX.EXE in the destination directory, runs it with an "
                  "empty command tail, deletes it\n"
                  "  setup program: INSTALL.BAT (run through COMSPEC)\n" +
                  exit_table_text());
}

// Pins the whole JSON output, on a package with one surplus byte so that numbers taken from the
// file and from the header can be told apart: payload_length and payload_copy_bytes say 601,
// payload_size and the free-space check say 600. The magic appears in decimal, 23126 being 5A56h.
TEST(SfxReadBack, InfoJson) {
    TempDir dir;
    Bytes p = good_package();
    p.push_back(0x1A);  // one byte more than payload_size
    write_bytes(dir / "P.EXE", p);
    // The option stands after the path here and before it in the commands test above, so both
    // orders are covered. Status 0 is right despite the listed problem, as info only needs the
    // header.
    RunResult r = run({"info", dir / "P.EXE", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "{\n"
              "  \"file\": \"" +
                  (dir / "P.EXE") +
                  "\",\n"
                  "  \"file_size\": 1335,\n"
                  "  \"stub_length\": 700,\n"
                  "  \"header_offset\": 700,\n"
                  "  \"magic\": 23126,\n"
                  "  \"payload_name\": \"SFX.EXE\",\n"
                  "  \"setup_name\": \"INSTALL.BAT\",\n"
                  "  \"payload_size\": 600,\n"
                  "  \"language\": 65535,\n"
                  "  \"language_name\": \"auto\",\n"
                  "  \"payload_offset\": 734,\n"
                  "  \"payload_length\": 601,\n"
                  "  \"payload_size_matches\": false,\n"
                  "  \"payload_kind\": \"mz\",\n"
                  "  \"setup_runs\": \"comspec\",\n"
                  "  \"archive\": null,\n"
                  "  \"payload_copy_bytes\": 601,\n"
                  "  \"extracted_bytes\": null,\n"
                  "  \"disk_needed_bytes\": null,\n"
                  "  \"free_space_check_more_than\": 600,\n"
                  "  \"stub_actions\": [\n"
                  "    \"language: automatic (from the DOS country code)\",\n"
                  "    \"free space: needs more than 600 bytes on the destination drive\",\n"
                  "    \"payload: copies 601 bytes to SFX.EXE in the destination directory, runs it with an "
                  "empty command tail, deletes it\",\n"
                  "    \"setup program: INSTALL.BAT (run through COMSPEC)\"\n"
                  "  ],\n" +
                  exit_table_json() +
                  "  \"problems\": [\n"
                  "    \"payload_size is 600 but the payload has 601 bytes\"\n"
                  "  ]\n"
                  "}\n");
}

// For a good package the two lists are printed as empty arrays rather than left out, so a reader
// of the JSON can rely on the keys being there.
TEST(SfxReadBack, VerifyJsonOfAGoodPackage) {
    TempDir dir;
    write_bytes(dir / "P.EXE", good_package());
    RunResult r = run({"verify", "--json", dir / "P.EXE"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "{\n"
              "  \"file\": \"" +
                  (dir / "P.EXE") +
                  "\",\n"
                  "  \"file_size\": 1334,\n"
                  "  \"good\": true,\n"
                  "  \"stub_accepts\": true,\n"
                  "  \"stub_actions\": [\n"
                  "    \"language: automatic (from the DOS country code)\",\n"
                  "    \"free space: needs more than 600 bytes on the destination drive\",\n"
                  "    \"payload: copies 600 bytes to SFX.EXE in the destination directory, runs it with an "
                  "empty command tail, deletes it\",\n"
                  "    \"setup program: INSTALL.BAT (run through COMSPEC)\"\n"
                  "  ],\n"
                  "  \"problems\": [],\n"
                  "  \"notes\": []\n"
                  "}\n");
}

namespace {

// Stands for the program part of a payload that carries an archive: the archive follows directly
// after these 900 bytes.
const Bytes EXTRACTOR = fake_mz(900, 5);

// An extractor payload whose archive holds `files`, its offsets counting from
// `base` bytes before the payload's start (by default the package's start,
// as sfxpack writes them).
Bytes archive_payload(const std::vector<ArchiveFile>& files, uint32_t base = PAYLOAD_AT) {
    // The second argument is where the archive starts, in the chosen way of counting. With the
    // default base that is 900 + 734 = 1634, its place in the package; with base 0 it is 900, its
    // place in the payload.
    return cat(EXTRACTOR, encode_archive(files, static_cast<uint32_t>(EXTRACTOR.size()) + base));
}

Bytes text_bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace

// Checks that each problem in verify's JSON says where it belongs and who minds it, the stub or
// the extractor, and that the text output carries the same sentences. Unlike the tables above, the
// rows here list all problems in the order they are printed.
TEST(SfxReadBack, VerifyJsonLocatesEveryProblem) {
    struct Problem {
        const char* part;
        const char* field;  // "" for null
        const char* entry;  // "" for null
        // Tells whether this one problem makes the stub refuse. For a payload_name without NUL
        // just the first of the two problems is marked, although both concern the same field.
        bool stub_refuses;
        const char* extractor;  // "" for null
        const char* text;       // a part of the text
    };
    struct Row {
        const char* what;
        std::function<Bytes()> make;
        // Whether the package as a whole passes the stub. It can be true with several problems
        // listed, when none of them has stub_refuses set.
        bool stub_accepts;
        std::vector<Problem> problems;  // all of them, in order
    };
    const std::vector<ArchiveFile> two = {{"A.TXT", 0x21, 0, 0x20, text_bytes("aaaa")},
                                          {"B.TXT", 0x21, 0, 0x20, text_bytes("bbbb")}};
    const Row rows[] = {
        {"too short for the MZ words", cut_at(5), false,
         {{"stub", "", "", true, "", "5 bytes: too short"}}},
        {"no MZ, payload_size and language wrong",
         [] {
             Bytes p = package(STUB, "SFX.EXE", "NOINST", PAYLOAD, 9);
             p[0] = 'X';
             put_le32(p, HEADER_AT + 28, 1000);
             return p;
         },
         true,
         {{"stub", "", "", false, "", "does not start with \"MZ\""},
          {"header", "payload_size", "", false, "", "payload_size is 1000 but the payload has 600"},
          {"header", "language", "", false, "", "language 9 is neither"}}},
        {"wrong magic", changed([](Bytes& p) { p[HEADER_AT] = 'X'; }), false,
         {{"header", "magic", "", true, "", "magic is 5A58h"}}},
        {"header cut short", cut_at(HEADER_AT + 20), false,
         {{"header", "", "", true, "", "header is incomplete: 20 of 34"}}},
        {"payload_name without NUL: the first of its problems is the refusal",
         changed([](Bytes& p) { set_field(p, HEADER_AT + 2, "ABCDEFGHIJKLM", 13); }), false,
         {{"header", "payload_name", "", true, "", "has no NUL within its 13 bytes: the stub reports"},
          {"header", "payload_name", "", false, "", "needs 1 to 8 characters"}}},
        {"no payload", cut_at(PAYLOAD_AT), true,
         {{"header", "payload_size", "", false, "", "payload has 0 bytes"},
          {"payload", "", "", false, "", "there is no payload"}}},
        {"setup program not in the archive",
         [two] { return package(STUB, "SFX.EXE", "SETUP.EXE", archive_payload(two)); }, true,
         {{"archive", "setup_name", "", false, "", "the setup program SETUP.EXE is not among"}}},
        {"entries refused and damaged",
         [] {
             Bytes payload = archive_payload({{"B.TXT", 0x21, 0, 0x20, text_bytes("bbbb")},
                                              {"a.txt", 0x21, 0, 0x20, text_bytes("aaaa")}});
             // The payload is read back only to learn where the data of the first entry, B.TXT,
             // begins. The offset is used as an index into `payload`, so the damage has to be done
             // before package() puts the stub and header in front.
             ZipListing zip = read_zip(payload, 0, false);
             // XOR with a value other than zero changes the byte whatever it was, so the stored
             // data no longer fits its entry. The length stays the same, and payload_size
             // therefore raises no problem of its own.
             payload[zip.records[0].data_offset] ^= 0x55;
             return package(STUB, "SFX.EXE", "NOINST", payload);
         },
         true,
         {{"archive", "", "B.TXT", false, "damaged", "archive entry \"B.TXT\" is damaged"},
          {"archive", "", "a.txt", false, "refused", "archive entry \"a.txt\" has \"a.txt\""}}},
        {"an empty archive", [] { return package(STUB, "SFX.EXE", "NOINST", archive_payload({})); }, true,
         {{"archive", "", "", false, "archive", "the archive is empty"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        write_bytes(dir / "P.EXE", row.make());
        RunResult r = run({"verify", dir / "P.EXE", "--json"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "");
        nlohmann::json j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["good"], false);
        EXPECT_EQ(j["stub_accepts"], row.stub_accepts);
        // An accepted package has four actions: language, free space, payload and setup program. A
        // refused one has just the line that reports it as corrupted.
        EXPECT_EQ(j["stub_actions"].size(), row.stub_accepts ? 4u : 1u);
        const nlohmann::json& problems = j["problems"];
        // Has to stop the test on a mismatch, since the loop below uses the same index for both
        // lists.
        ASSERT_EQ(problems.size(), row.problems.size()) << r.out;
        // The text output lists the same sentences in the same order.
        std::string text = run({"verify", dir / "P.EXE"}).out;
        std::string listed;
        for (size_t i = 0; i < problems.size(); ++i) {
            SCOPED_TRACE(i);
            const Problem& want = row.problems[i];
            const nlohmann::json& got = problems[i];
            // The tables write "" where the JSON must hold null, so an empty string in the output
            // would not pass for a missing value.
            auto or_null = [](const char* s) { return *s ? nlohmann::json(s) : nlohmann::json(nullptr); };
            // The five keys compared below and "text" make six, so a key added to the output fails
            // here until the test knows about it.
            EXPECT_EQ(got.size(), 6u) << got;
            EXPECT_EQ(got["part"], want.part);
            EXPECT_EQ(got["field"], or_null(want.field));
            EXPECT_EQ(got["entry"], or_null(want.entry));
            EXPECT_EQ(got["stub_refuses"], want.stub_refuses);
            EXPECT_EQ(got["extractor"], or_null(want.extractor));
            std::string sentence = got["text"];
            EXPECT_TRUE(contains(sentence, want.text)) << sentence;
            listed += "  - " + sentence + "\n";
        }
        // The rebuilt list must stand as one block between its heading and the verdict. That
        // proves the same sentences in the same order, with nothing in between.
        EXPECT_TRUE(contains(text, "problems:\n" + listed + "verdict: bad")) << text;
    }
}

// A package made before the archive's offsets counted from the package's
// start installs as it always did: verify calls it good and notes that other
// ZIP readers find its archive damaged.
TEST(SfxReadBack, VerifyNotesOffsetsFromThePayloadsStart) {
    const std::vector<ArchiveFile> two = {{"A.TXT", 0x21, 0, 0x20, text_bytes("aaaa")},
                                          {"B.TXT", 0x21, 0, 0x20, text_bytes("bbbb")}};
    TempDir dir;
    // Base 0 makes the archive's offsets count from the payload, so the archive is given as
    // starting at 900 instead of 1634.
    write_bytes(dir / "P.EXE", package(STUB, "SFX.EXE", "NOINST", archive_payload(two, 0)));
    RunResult r = run({"verify", dir / "P.EXE", "--json"});
    // A note does not count as a problem: the status stays 0 and the verdict good, and the remark
    // appears in the separate "notes" list.
    EXPECT_EQ(r.status, 0) << r.out;
    nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["good"], true);
    EXPECT_EQ(j["problems"].size(), 0u) << r.out;
    ASSERT_EQ(j["notes"].size(), 1u) << r.out;
    EXPECT_TRUE(contains(j["notes"][0], "offsets count from file offset 734, not from the package's start"));
    RunResult text = run({"verify", dir / "P.EXE"});
    EXPECT_EQ(text.status, 0);
    EXPECT_TRUE(contains(text.out, "note: the archive's offsets count from file offset 734")) << text.out;
    EXPECT_TRUE(contains(text.out, "problems: none\nverdict: good\n")) << text.out;
}

// Checks how single header values turn into the stub's action lines. Upper-case INSTALL.BAT goes
// through COMSPEC while install.bat is run directly, yet NOINST counts in any case. Languages 0 to
// 5 are forced, and 6 falls back to automatic.
TEST(SfxReadBack, WhatTheStubWillDo) {
    struct Row {
        const char* setup_name;
        uint16_t language;
        int32_t payload_size;
        const char* line;
    } rows[] = {
        {"INSTALL.BAT", 0xFFFF, 600, "setup program: INSTALL.BAT (run through COMSPEC)"},
        {"SETUP.EXE", 0xFFFF, 600, "setup program: SETUP.EXE (run directly)"},
        {"NOINST", 0xFFFF, 600, "setup program: none (NOINST)"},
        {"NoInst", 0xFFFF, 600, "setup program: none (NoInst)"},
        {"install.bat", 0xFFFF, 600, "setup program: install.bat (run directly)"},
        {"NOINST", 3, 600, "language: German (forced)"},
        {"NOINST", 0, 600, "language: none (forced: every text is empty)"},
        {"NOINST", 5, 600, "language: Spanish (forced)"},
        {"NOINST", 6, 600, "language: automatic (value 6 is not a language)"},
        {"NOINST", 0xFFFF, 100, "free space: needs more than 100 bytes"},
        {"NOINST", 0xFFFF, -5, "free space: any amount passes (payload_size is negative)"},
        {"NOINST", 0xFFFF, 600, "payload: copies 600 bytes to SFX.EXE"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // The header is made by hand because package() takes no payload_size. The real payload
        // stays at 600 bytes, so the rows with 100 and -5 show that the free-space line follows
        // the header, while the payload line gives the bytes to copy.
        PackageHeader h = make_header("SFX.EXE", row.setup_name, row.payload_size, row.language);
        PackageAnalysis a = analyze_package(cat(cat(STUB, encode_header(h)), PAYLOAD));
        std::string lines;
        for (const std::string& action : stub_actions(a)) lines += action + "\n";
        EXPECT_TRUE(contains(lines, row.line)) << lines;
    }
}

// The payload piece takes its name from the package, so the name may be unusable. It becomes
// PAYLOAD.BIN when it is empty, holds a path separator, or equals one of the other two pieces in
// any letter case, where it would overwrite that piece. A plain lower-case name is kept as it is.
TEST(SfxReadBack, SplitNamesThePayloadFileSafely) {
    struct Row {
        const char* payload_name;
        const char* file;
    } rows[] = {
        {"SFX.EXE", "SFX.EXE"},        {"sfx.exe", "sfx.exe"},       {"STUB.EXE", "PAYLOAD.BIN"},
        {"header.bin", "PAYLOAD.BIN"}, {"..\\X.EXE", "PAYLOAD.BIN"}, {"../X", "PAYLOAD.BIN"},
        {"/ETC", "PAYLOAD.BIN"},       {"", "PAYLOAD.BIN"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.payload_name);
        TempDir dir;
        write_bytes(dir / "P.EXE", package(STUB, row.payload_name, "NOINST", PAYLOAD));
        RunResult r = run({"split", dir / "P.EXE", dir / "OUT"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(read_bytes(dir / "OUT/" + row.file), PAYLOAD);
        // Nothing but the package and the output folder may be in the scratch folder, which shows
        // that a name such as ../X did not put a file beside OUT.
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"OUT", "P.EXE"}));
        EXPECT_EQ(std::filesystem::file_size(dir / "OUT/STUB.EXE"), 700u);
        // Only the file name is replaced. The header piece keeps the payload_name as it was, so
        // joining the pieces still gives the same package.
        EXPECT_EQ(read_bytes(dir / "OUT/HEADER.BIN"),
                  encode_header(make_header(row.payload_name, "NOINST", 600, 0xFFFF)));
    }
}

// One existing piece is enough to stop the split, and it leaves the folder as it was: STUB.EXE is
// not there either, although nothing stood in its way. With -f the old file is replaced.
TEST(SfxReadBack, SplitKeepsExistingFilesUnlessForced) {
    TempDir dir;
    write_bytes(dir / "P.EXE", good_package());
    std::filesystem::create_directory(dir / "OUT");
    write_bytes(dir / "OUT/SFX.EXE", {1, 2, 3});
    RunResult r = run({"split", dir / "P.EXE", dir / "OUT"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "OUT/SFX.EXE exists; give -f")) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "OUT/STUB.EXE"));
    EXPECT_EQ(read_bytes(dir / "OUT/SFX.EXE"), (Bytes{1, 2, 3}));

    ASSERT_EQ(run({"split", "-f", dir / "P.EXE", dir / "OUT"}).status, 0);
    EXPECT_EQ(read_bytes(dir / "OUT/SFX.EXE"), PAYLOAD);

    // A plain file where the output folder should be is a different refusal, with its own message.
    write_bytes(dir / "FILE", {0});
    r = run({"split", dir / "P.EXE", dir / "FILE"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "exists and is not a folder")) << r.err;
}

// In each row one of the pieces would land on the package file itself. Since -f is given, the
// refusal cannot come from the rule about existing files, and since the folder is spelt in
// different ways, comparing the paths as text would not find every case.
TEST(SfxReadBack, SplitNeverReplacesThePackageItself) {
    struct Row {
        const char* package_file;  // in the scratch folder
        const char* folder;        // where to split, "@" standing for the scratch folder
    } rows[] = {
        {"SFX.EXE", "@"},            // named as its payload_name
        {"STUB.EXE", "@/."},         // the same folder spelt another way
        {"HEADER.BIN", "@/LINK"},    // a link to the folder
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.package_file);
        TempDir dir;
        // The link points back to the folder that holds it. It is made for every row, so it is
        // also part of the names listed before and after.
        std::filesystem::create_directory_symlink(dir.path, dir / "LINK");
        write_bytes(dir / row.package_file, good_package());
        std::vector<std::string> before = dir.names();
        // Adding 1 to the pointer skips the "@", which leaves "", "/." or "/LINK" to put behind
        // the scratch folder's path.
        RunResult r = run({"split", "-f", dir / row.package_file, dir.path + (row.folder + 1)});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(contains(r.err, " is the package " + (dir / row.package_file) + " itself")) << r.err;
        EXPECT_EQ(r.out, "");
        // No new names means that the other two pieces were not written either: the refusal comes
        // without leaving part of a split behind.
        EXPECT_EQ(dir.names(), before);
        EXPECT_EQ(read_bytes(dir / row.package_file), good_package());
    }
}

TEST(SfxReadBack, UnreadableFiles) {
    TempDir dir;
    for (const char* command : {"info", "verify", "split"}) {
        SCOPED_TRACE(command);
        Args args = {command, dir / "MISSING.EXE"};
        // split also needs an output folder. With it in place, the error checked below is about
        // the missing package and not about the arguments.
        if (std::string(command) == "split") args.push_back(dir / "OUT");
        RunResult r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(contains(r.err, "cannot read " + (dir / "MISSING.EXE"))) << r.err;
        // A folder given instead of a package file must end with status 1 as well. Only the status
        // is checked here, not the wording.
        r = run({command, dir.path});
        EXPECT_EQ(r.status, 1);
    }
}
