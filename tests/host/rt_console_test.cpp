// Standard output as DOS receives it from console_write.
#include <gtest/gtest.h>
#include <string>
#include "platform/console.h"
#include "platform/sim/sim.h"

namespace {

std::string write_through_console(const std::string& text) {
    sim_reset();
    console_write(text.data(), (uint16_t)text.size());
    return sim_console();
}

std::string with_cr(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '\n') out += '\r';
        out += ch;
    }
    return out;
}

}  // namespace

TEST(RtConsole, EveryLineFeedGetsACarriageReturn) {
    struct Case { std::string text; std::string expected; };
    const Case cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"\n", "\r\n"},
        {"a\nb\n\n", "a\r\nb\r\n\r\n"},
        {"line\r\n", "line\r\r\n"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"\r\x82\xff", "\r\x82\xff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(write_through_console(c.text), c.expected);
    }
}

// The bytes go out through a small buffer: a line feed at any position
// around its edges, and texts many times its size, arrive whole.
TEST(RtConsole, LongTextsArriveWhole) {
    for (size_t before = 0; before < 200; before++) {
        std::string text = std::string(before, 'x') + "\n" + std::string(before % 7, 'y') + "\n";
        SCOPED_TRACE("line feed after " + std::to_string(before));
        ASSERT_EQ(write_through_console(text), with_cr(text));
    }
    std::string many(65535, '\n');
    EXPECT_EQ(write_through_console(many), with_cr(many));
}

TEST(RtConsole, WritesOnlyTheGivenLength) {
    sim_reset();
    console_write("ab\ncd", 3);
    EXPECT_EQ(sim_console(), "ab\r\n");
    console_write("zz", 0);
    EXPECT_EQ(sim_console(), "ab\r\n");
}
