#include "adjust/link/clsCmcTick.h"

#include "platform/TimeSource.h"

#include <gtest/gtest.h>

TEST(clsCmcTickTest, CountsDownAndStaysOver)
{
    plat::ManualTimeSource clock(5000);
    plat::ScopedTimeSource use(clock);
    clsCmcTick t;
    EXPECT_EQ(t.counter(), 0);
    t.counter(0);
    EXPECT_EQ(t.counter(), 0);
    t.counter(1000);
    clock.Advance(400);
    EXPECT_EQ(t.counter(), 600);
    clock.Advance(1000);
    EXPECT_EQ(t.counter(), 0);
    EXPECT_EQ(t.counter(), 0);
}

TEST(clsCmcTickTest, SettingAgainRestarts)
{
    plat::ManualTimeSource clock;
    plat::ScopedTimeSource use(clock);
    clsCmcTick t;
    t.counter(100);
    clock.Advance(90);
    t.counter(100);
    clock.Advance(90);
    EXPECT_EQ(t.counter(), 10);
}

TEST(clsCmcTickTest, WrapVectors)
{
    struct Case {
        int32_t start;
        int32_t at;
        int32_t interval;
        int32_t left; // interval - elapsed, or 0 when over
    } cases[] = {
        {2147483000, -2147483296, 2000, 1000},    // across the sign change: 1000 ms elapsed
        {-5, 10, 100, 85},                        // unsigned wrap to 0 is an ordinary step
        {100, -2147483600, 100000, 0},            // behind by some other distance: over
        {-2000000000, 2000000000, 2147483647, 0}, // too far apart for a signed distance
        {0, 2147483646, 2147483647, 1},
    };
    for (const auto& c : cases) {
        plat::ManualTimeSource clock(static_cast<uint32_t>(c.start));
        plat::ScopedTimeSource use(clock);
        clsCmcTick t;
        t.counter(c.interval);
        clock.Advance(static_cast<uint32_t>(c.at) - static_cast<uint32_t>(c.start));
        EXPECT_EQ(clsCmcTick::Now(), c.at);
        EXPECT_EQ(t.counter(), c.left) << c.start << " -> " << c.at;
    }
}
