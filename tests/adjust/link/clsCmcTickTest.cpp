#include "adjust/link/clsCmcTick.h"

#include <gtest/gtest.h>

namespace {

class clsCmcTickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clsCmcTick::SetClock([this] { return now; });
    }
    void TearDown() override { clsCmcTick::SetClock(nullptr); }

    int32_t now = 0;
};

} // namespace

TEST_F(clsCmcTickTest, CountsDownAndStaysOver)
{
    clsCmcTick t;
    EXPECT_EQ(t.counter(), 0);
    t.counter(0);
    EXPECT_EQ(t.counter(), 0);
    now = 5000;
    t.counter(1000);
    now += 400;
    EXPECT_EQ(t.counter(), 600);
    now += 1000;
    EXPECT_EQ(t.counter(), 0);
    now -= 1000; // even a tick that looks earlier again does not revive it
    EXPECT_EQ(t.counter(), 0);
}

TEST_F(clsCmcTickTest, SettingAgainRestarts)
{
    clsCmcTick t;
    t.counter(100);
    now += 90;
    t.counter(100);
    now += 90;
    EXPECT_EQ(t.counter(), 10);
}

TEST_F(clsCmcTickTest, WrapVectors)
{
    struct Case {
        int32_t start;
        int32_t at;
        int32_t interval;
        int32_t left; // interval - elapsed, or 0 when over
    } cases[] = {
        {2147483000, -2147483296, 2000, 1000}, // across the sign change: 1000 ms elapsed
        {-5, 10, 100, 85},                     // unsigned wrap to 0 is an ordinary step
        {100, -2147483600, 100000, 0},         // behind by some other distance: over
        {-2000000000, 2000000000, 2147483647, 0}, // too far apart for a signed distance
        {0, 1073741823 * 2, 2147483647, 2147483647 - 2147483646},
    };
    for (const auto& c : cases) {
        clsCmcTick t;
        now = c.start;
        t.counter(c.interval);
        now = c.at;
        EXPECT_EQ(t.counter(), c.left) << c.start << " -> " << c.at;
    }
}
