// The host tests' main. Every test starts from a fresh simulated PC and
// modules that have never run, so that all tests can share one process
// (host_tests with no filter) as well as run one per process (CTest).
#include <gtest/gtest.h>
#include "tests/host/fresh_pc.h"

namespace {
class FreshStart : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { fresh_pc(); }
};
}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);
    return RUN_ALL_TESTS();
}
