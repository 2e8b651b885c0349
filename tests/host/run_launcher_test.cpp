// The launcher on the simulated PC: the command tail DOS receives, and
// what run_program makes of DOS's answer.
#include <gtest/gtest.h>
#include <string>
#include "driver/launcher.h"
#include "platform/memory.h"
#include "platform/sim/sim.h"

namespace {

const char* const PROGRAM = "C:\\DEST\\CHILD.EXE";

void register_child(uint16_t exit_code) {
    sim_register_program(PROGRAM, [exit_code](const std::string&) { return exit_code; });
}

// The one exec the call made: its tail must be closed by a CR.
const SimExecRecord& only_exec() {
    const std::vector<SimExecRecord>& log = sim_exec_log();
    EXPECT_EQ(log.size(), 1u);
    static const SimExecRecord none = {};
    return log.empty() ? none : log[0];
}

// Up to three arguments; the rest of the row says what DOS must see.
struct TailCase {
    const char* name;
    int count;
    const char* args[3];
    std::string tail;
};

TEST(RunLauncher, CommandTails) {
    const std::string path19 = "C:\\DEST\\INSTALL.BAT";
    ASSERT_EQ(path19.size(), 19u);
    const TailCase cases[] = {
        {"no argument", 0, {}, ""},
        {"/c", 1, {"/c"}, "/c"},
        {"/c and a 19-character path", 2, {"/c", path19.c_str()}, "/c " + path19},
        {"one empty argument", 1, {""}, ""},
        {"two empty arguments", 2, {"", ""}, " "},
        {"empty between two", 3, {"a", "", "b"}, "a  b"},
    };
    for (const TailCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim_reset();
        register_child(0);
        int16_t result = c.count == 0   ? run_program(PROGRAM, nullptr)
                         : c.count == 1 ? run_program(PROGRAM, c.args[0], nullptr)
                         : c.count == 2 ? run_program(PROGRAM, c.args[0], c.args[1], nullptr)
                                        : run_program(PROGRAM, c.args[0], c.args[1], c.args[2],
                                                      nullptr);
        EXPECT_EQ(result, 0);
        const SimExecRecord& exec = only_exec();
        EXPECT_EQ(exec.program, PROGRAM);
        EXPECT_EQ(exec.tail, c.tail);   // the count byte gave exactly this length
        EXPECT_TRUE(exec.tail_ends_in_cr);
    }
}

// A DOS tail carries 126 characters: one more is refused before DOS is
// asked, however the length is made up.
TEST(RunLauncher, TailLengthLimit) {
    struct Case { size_t first, second; bool fits; };
    const Case cases[] = {
        {126, 0, true},       // one argument of 126
        {127, 0, false},
        {62, 63, true},       // 62 + space + 63
        {62, 64, false},
        {300, 0, false},      // far longer than the buffer itself
        {126, 1, false},      // the first fits, the second overruns
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " + " << c.second);
        sim_reset();
        register_child(0);
        std::string first(c.first, 'a'), second(c.second, 'b');
        int16_t result = c.second == 0 ? run_program(PROGRAM, first.c_str(), nullptr)
                                       : run_program(PROGRAM, first.c_str(), second.c_str(), nullptr);
        if (c.fits) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(only_exec().tail, c.second == 0 ? first : first + " " + second);
            EXPECT_TRUE(only_exec().tail_ends_in_cr);
        } else {
            EXPECT_EQ(result, 2);
            EXPECT_TRUE(sim_exec_log().empty());
        }
    }
}

// Only a refusal by DOS counts as a failure: the child's exit code does not.
TEST(RunLauncher, ResultFollowsDosNotTheChild) {
    struct Case { const char* name; bool registered; uint8_t exit_code; int16_t result; uint16_t exec; };
    const Case cases[] = {
        {"missing program", false, 0, 2, 0x8002},
        {"exit code 0", true, 0, 0, 0x0000},
        {"exit code 5", true, 5, 0, 0x0005},
        {"exit code 255", true, 255, 0, 0x00FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim_reset();
        if (c.registered) register_child(c.exit_code);
        EXPECT_EQ(run_program(PROGRAM, nullptr), c.result);
        EXPECT_EQ(only_exec().result, c.exec);
    }
}

// run_and_report gives the 4Dh word itself, with an empty tail; a child
// fails by a nonzero code, and Ctrl-C and a critical error end it each in
// a way of its own, whatever code the word carries.
TEST(RunLauncher, ReportsHowTheChildEnded) {
    struct Case { const char* name; bool registered; uint16_t ends; bool started; ProgramEnd end; };
    const Case cases[] = {
        {"missing program", false, 0, false, PROGRAM_NOT_STARTED},
        {"exit code 0", true, 0x0000, true, PROGRAM_SUCCEEDED},
        {"exit code 1", true, 0x0001, true, PROGRAM_FAILED},
        {"exit code 255", true, 0x00FF, true, PROGRAM_FAILED},
        {"ended by Ctrl-C", true, SIM_END_CTRL_C, true, PROGRAM_INTERRUPTED},
        {"ended by Ctrl-C with code 3", true, SIM_END_CTRL_C | 3, true, PROGRAM_INTERRUPTED},
        {"ended by a critical error", true, SIM_END_CRITICAL, true, PROGRAM_CRITICAL_ERROR},
        {"ended by a critical error with code 3", true, SIM_END_CRITICAL | 3, true, PROGRAM_CRITICAL_ERROR},
        {"stayed resident", true, 0x0300, true, PROGRAM_SUCCEEDED},
        {"stayed resident with code 2", true, 0x0302, true, PROGRAM_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim_reset();
        if (c.registered) register_child(c.ends);
        uint16_t ended = run_and_report(PROGRAM);
        EXPECT_EQ(ended, c.registered ? c.ends : 0x8002);
        EXPECT_EQ(program_not_started(ended), !c.started);
        EXPECT_EQ(program_end(ended), c.end);
        EXPECT_EQ(only_exec().tail, "");
        EXPECT_TRUE(only_exec().tail_ends_in_cr);
    }
}

// What a child could be given: the largest block DOS would grant, found
// without leaving a block behind.
TEST(RunLauncher, LargestFreeBlock) {
    sim_reset();
    sim_set_dos_memory(1000);
    EXPECT_EQ(dos_largest_free(), 1000);
    uint16_t low, high;
    ASSERT_EQ(dos_alloc(100, &low), 0);
    ASSERT_EQ(dos_alloc(300, &high), 0);
    ASSERT_EQ(dos_free(low), 0);   // a hole of 100 below, 598 free above
    EXPECT_EQ(dos_largest_free(), 598);
    EXPECT_EQ(sim_dos_blocks(), 1);
    sim_set_dos_memory(0);
    EXPECT_EQ(dos_largest_free(), 0);
}

}  // namespace
