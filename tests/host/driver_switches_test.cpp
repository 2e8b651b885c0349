// The command tail's switches as the parser reads them: every switch, in
// either case and with either prefix, combined, glued together, repeated,
// and each way a tail can be bad (which leaves no switch at all).
#include <gtest/gtest.h>
#include <string>
#include "driver/messages.h"
#include "driver/switches.h"
#include "tests/host/fresh_pc.h"
#include "platform/process.h"

namespace {

const uint8_t S = SWITCH_UNATTENDED, Y = SWITCH_OVERWRITE, N = SWITCH_NO_SETUP, HELP = SWITCH_USAGE;
const uint16_t NO_LANGUAGE = LANG_NONE;

struct Case {
    std::string tail;
    bool good;
    uint8_t flags;
    uint16_t language;
    const char* destination;
};

void expect_parsed(const Case& c) {
    SCOPED_TRACE("tail \"" + c.tail + "\"");
    Switches parsed;
    parsed.flags = 0xFF;   // whatever was there before is replaced
    EXPECT_EQ(parse_switches(c.tail.c_str(), &parsed), c.good);
    EXPECT_EQ(parsed.flags, c.flags);
    EXPECT_EQ(parsed.language, c.language);
    EXPECT_STREQ(parsed.destination, c.destination);
}

const std::string PATH_64 = "C:\\" + std::string(8, 'A') + "\\" + std::string(52, 'B');

TEST(DrvSwitches, GoodTails) {
    const Case cases[] = {
        {"", true, 0, NO_LANGUAGE, ""},
        {"   \t ", true, 0, NO_LANGUAGE, ""},
        {"/S", true, S, NO_LANGUAGE, ""},
        {"-s", true, S, NO_LANGUAGE, ""},
        {" /Y", true, Y, NO_LANGUAGE, ""},
        {"/n ", true, N, NO_LANGUAGE, ""},
        {"/?", true, HELP, NO_LANGUAGE, ""},
        {"/D:C:\\APP", true, 0, NO_LANGUAGE, "C:\\APP"},
        {"-d:c:\\my-app\\sub", true, 0, NO_LANGUAGE, "C:\\MY-APP\\SUB"},   // upper case, '-' inside
        {"/D:..\\UP", true, 0, NO_LANGUAGE, "..\\UP"},
        {"/D:C:/APP/S", true, 0, NO_LANGUAGE, "C:/APP/S"},   // a path runs to a space
        {"/L:en", true, 0, LANG_ENGLISH, ""},
        {"/L:FR", true, 0, LANG_FRENCH, ""},
        {"/l:De", true, 0, LANG_GERMAN, ""},
        {"/L:it", true, 0, LANG_ITALIAN, ""},
        {"-L:es", true, 0, LANG_SPANISH, ""},
        {"/S /D:C:\\AUTO", true, S, NO_LANGUAGE, "C:\\AUTO"},
        {"/S /Y /N /L:de /D:D:\\X /?", true, S | Y | N | HELP, LANG_GERMAN, "D:\\X"},
        {"/S/Y", true, S | Y, NO_LANGUAGE, ""},                 // glued
        {"/s-y/N", true, S | Y | N, NO_LANGUAGE, ""},
        {"/L:de/S", true, S, LANG_GERMAN, ""},
        {"/?/S", true, S | HELP, NO_LANGUAGE, ""},
        {"\t/S\t/D:C:\\T\t", true, S, NO_LANGUAGE, "C:\\T"},
        {"/S /S -s", true, S, NO_LANGUAGE, ""},                 // repeated: once
        {"/D:C:\\ONE /D:C:\\TWO", true, 0, NO_LANGUAGE, "C:\\TWO"},   // the last value
        {"/L:fr /L:it", true, 0, LANG_ITALIAN, ""},
        {"/D:" + PATH_64, true, 0, NO_LANGUAGE, PATH_64.c_str()},   // the field's 64
    };
    for (const Case& c : cases) expect_parsed(c);
}

TEST(DrvSwitches, BadTails) {
    const char* bad[] = {
        "S",              // a word, not a switch
        "SETUP /S",
        "/S SETUP",
        "/X",             // an unknown letter
        "/",              // no letter
        "/S /",
        "-",
        "//S",
        "/SY",            // letters run together
        "/Sx",
        "/S:",            // a value for a switch that takes none
        "/?:x",
        "/D",             // a value missing
        "/D:",            // or empty
        "/D: C:\\APP",
        "/DC:\\APP",
        "/D=C:\\APP",
        "/D:\"C:\\APP\"",   // quoted
        "/D:C:\\MY\"APP",
        "/L",
        "/L:",
        "/L:e",
        "/L:xx",
        "/L:ger",
        "/L:none",
        "/S /L:de /X",     // good ones before a bad one count for nothing
    };
    for (const char* tail : bad) expect_parsed({tail, false, 0, NO_LANGUAGE, ""});
    expect_parsed({"/D:" + PATH_64 + "C", false, 0, NO_LANGUAGE, ""});   // 65 characters
}

// The tail reaches the parser through the platform: a tail of the 126
// characters DOS can carry, its last switch at the very end.
TEST(DrvSwitches, ReadFromTheCommandTail) {
    fresh_pc();
    std::string tail = "/D:" + PATH_64 + std::string(126 - 3 - 64 - 3 - 2, ' ') + "/S /Y";
    ASSERT_EQ(tail.size(), 126u);
    sim_set_command_tail(tail.c_str());
    EXPECT_TRUE(read_switches());
    EXPECT_EQ(g_switches.flags, S | Y);
    EXPECT_STREQ(g_switches.destination, PATH_64.c_str());
    char copy[130];
    EXPECT_EQ(dos_command_tail(copy, sizeof copy), 126);
    EXPECT_EQ(std::string(copy), tail);
    EXPECT_EQ(dos_command_tail(copy, 4), 3);   // cut to fit, NUL included
    EXPECT_STREQ(copy, "/D:");
}

// exit_status: the code itself with /S, and for a bad switch; else 0.
TEST(DrvSwitches, ExitStatus) {
    fresh_pc();
    EXPECT_EQ(exit_status(EXIT_NO_ROOM), 0);
    EXPECT_EQ(exit_status(EXIT_BAD_SWITCH), 2);
    g_switches.flags = SWITCH_UNATTENDED;
    EXPECT_EQ(exit_status(EXIT_NO_ROOM), 4);
    EXPECT_EQ(exit_status(EXIT_INSTALLED), 0);
    EXPECT_EQ(exit_status(EXIT_OUT_OF_MEMORY), 7);
}

}  // namespace
