// The simulated PC tells a watcher when the program waits: at each pause,
// and at a key read that finds no key (a key pushed then is the one read).
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/bios.h"
#include "platform/sim/sim.h"
#include "platform/timer.h"

TEST(SimWait, PausesAndKeyReadsThatWouldWait) {
    sim_reset();
    std::vector<std::string> seen;
    sim_on_wait([&](SimWait what, uint16_t ms) {
        seen.push_back(what == SIM_WAIT_PAUSE ? "pause " + std::to_string(ms) : "key");
        // The clock has not moved yet for the pause it is told of.
        seen.back() += " at " + std::to_string(sim_clock_ms());
        if (what == SIM_WAIT_KEY && seen.size() <= 4) sim_push_key(0x1C0D);
    });
    sim_push_key(0x011B);
    std::vector<uint16_t> keys;
    int status = sim_run([&] {
        keys.push_back(bios_read_key());  // queued: no wait
        delay_ms(500);
        keys.push_back(bios_read_key());  // empty: the watcher pushes Enter
        delay_ms(20);
        keys.push_back(bios_read_key());
        keys.push_back(bios_read_key());  // the watcher pushes nothing more: out of keys
    });
    EXPECT_EQ(status, SIM_OUT_OF_KEYS);
    EXPECT_EQ(keys, (std::vector<uint16_t>{0x011B, 0x1C0D, 0x1C0D}));
    EXPECT_EQ(seen, (std::vector<std::string>{"pause 500 at 0", "key at 500", "pause 20 at 500", "key at 520",
                                              "key at 520"}));
    sim_reset();
    seen.clear();
    sim_run([] { delay_ms(5); });
    EXPECT_TRUE(seen.empty()) << "sim_reset removes the watcher";
}
