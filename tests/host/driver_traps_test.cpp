// Ctrl-Break and critical-error handlers: their answers, installation, and
// what a DOS call on a drive without its medium does once they are in.
#include <gtest/gtest.h>
#include "driver/traps.h"
#include "platform/files.h"
#include "platform/drives.h"
#include "platform/process.h"
#include "platform/sim/sim.h"

namespace {
bool same(FarPtr a, FarPtr b) { return a.seg == b.seg && a.off == b.off; }
}  // namespace

TEST(DrvTraps, CriticalErrorAnswerByVersionAndAllowedActions) {
    const uint16_t FAIL_ALLOWED = 0x0800;
    // AH: bit 4 Retry, bit 5 Ignore, bit 0 writing; AL the drive.
    const uint16_t flag_sets[] = {0x0000, 0x1000, 0x3102, FAIL_ALLOWED, 0x1800, 0x3F02};
    struct Version { uint8_t major, minor; bool fails_always, fails_if_allowed; };
    const Version versions[] = {
        {2, 11, false, false},
        {3, 0, false, false},    // no Fail answer at all
        {3, 1, true, true},
        {3, 30, true, true},
        {4, 0, false, true},
        {6, 22, false, true},
    };
    for (const Version& v : versions) {
        for (uint16_t flags : flag_sets) {
            SCOPED_TRACE(testing::Message() << "DOS " << (int)v.major << "." << (int)v.minor
                                            << ", flags " << std::hex << flags);
            sim_reset();
            sim_set_dos_version(v.major, v.minor);
            g_crit_error = 0;
            bool allowed = (flags & FAIL_ALLOWED) != 0;
            int16_t expected = v.fails_always || (v.fails_if_allowed && allowed) ? CRIT_FAIL
                                                                                : CRIT_RETURN;
            EXPECT_EQ(critical_error_handler(0x02, flags, 0x0070, 0x0100), expected);
            EXPECT_EQ(g_crit_error, 1);
        }
    }
}

TEST(DrvTraps, CriticalErrorLooksOnlyAtTheFlags) {
    sim_reset();
    EXPECT_EQ(g_crit_error, 0);
    for (uint16_t code : {0x00, 0x02, 0x0C, 0xFF}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(critical_error_handler(code, 0x1800, 0xFFFF, code), CRIT_FAIL);
        EXPECT_EQ(critical_error_handler(code, 0x1000, 0, 0), CRIT_RETURN);
    }
    EXPECT_EQ(g_crit_error, 1);
}

TEST(DrvTraps, BreakHandlerSaysContinue) {
    sim_reset();
    EXPECT_EQ(break_handler(), 1);
}

TEST(DrvTraps, InstallSwitchesBreakOffAndHooksBothVectors) {
    sim_reset();
    FarPtr capture_before = sim_vector(0x29);
    ASSERT_EQ(sim_ctrl_c_check(), 1);
    ASSERT_FALSE(same(sim_vector(0x23), entry_routine(ENTRY_BREAK)));
    ASSERT_FALSE(same(sim_vector(0x24), entry_routine(ENTRY_CRITICAL)));

    install_traps();
    EXPECT_EQ(sim_ctrl_c_check(), 0);
    EXPECT_TRUE(same(sim_vector(0x23), entry_routine(ENTRY_BREAK)));
    EXPECT_TRUE(same(sim_vector(0x24), entry_routine(ENTRY_CRITICAL)));
    EXPECT_TRUE(same(sim_vector(0x29), capture_before));
}

TEST(DrvTraps, CtrlBreakNoLongerEndsTheProgram) {
    sim_reset();
    EXPECT_EQ(sim_run([] { sim_ctrl_break(); }), SIM_ENDED_BY_BREAK);
    EXPECT_EQ(sim_run([] { install_traps(); sim_ctrl_break(); sim_ctrl_break(); }), -1);
}

// Through the simulated DOS: the call fails, no prompt appears and the
// flag is up, whichever answer the handler picked. Without our handler
// DOS would have prompted.
TEST(DrvTraps, NotReadyDriveFailsQuietly) {
    struct Case { uint8_t major, minor; int action_bits; bool installed; };
    const Case cases[] = {
        {3, 0, -1, true},        // direct return to the program
        {3, 30, -1, true},       // Fail
        {6, 22, -1, true},       // Fail, allowed
        {6, 22, 0x10, true},     // Fail not allowed: direct return
        {6, 22, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "DOS " << (int)c.major << "." << (int)c.minor
                                        << ", action bits " << c.action_bits
                                        << (c.installed ? "" : ", not installed"));
        sim_reset();
        sim_set_dos_version(c.major, c.minor);
        sim_set_crit_action_bits(c.action_bits);
        sim_set_drive_state('A', SIM_DRIVE_NOT_READY);
        g_crit_error = 0;   // the rows share one process
        if (c.installed) install_traps();

        EXPECT_EQ(dos_open("A:\\SETUP.EXE", OPEN_READ), -1);
        EXPECT_EQ(dos_chdir("A:\\GAMES"), -1);
        EXPECT_EQ(dos_create("A:\\NEW.DAT"), -1);
        EXPECT_EQ(sim_crit_errors(), 3u);
        EXPECT_EQ(sim_crit_prompts(), c.installed ? 0u : 3u);
        EXPECT_EQ(g_crit_error, c.installed ? 1 : 0);
    }
}
