/*
 * Tests the hand-driven time source and the system source whose timers run in Qt's event loop.
 * ManualTimeSource starts its tick count at the given value, and Advance moves the count forward,
 * firing each due timer; a started timer fires again every period until it is stopped or
 * destroyed.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <string>

#include "platform/TimeSource.h"

using plat::ManualTimeSource;

TEST(ManualTimeSource, FiresDueTimersInTimeThenStartOrder)
{
    // Ticks start at 100, so after Advance(20) the count reads 120.
    ManualTimeSource src(100);
    std::string log;
    auto a = src.CreateTimer();
    auto b = src.CreateTimer();
    a->SetHandler([&] { log += 'a'; });
    b->SetHandler([&] { log += 'b'; });
    a->Start(10);
    b->Start(5);
    src.Advance(20);
    // b at 5, 10; a at 10 (started before b's re-arm at 5); b at 15; a, b at 20
    EXPECT_EQ(log, "babbab");
    EXPECT_EQ(src.TickCount(), 120u);
}

TEST(ManualTimeSource, HandlerMayDestroyItsOwnTimer)
{
    ManualTimeSource src;
    int calls = 0;
    auto t = src.CreateTimer();
    t->SetHandler([&] {
        ++calls;
        // The handler destroys its own timer mid-callback; the source must survive this, fire no
        // more, and count no active timer.
        t.reset();
    });
    t->Start(1);
    src.Advance(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(src.ActiveTimers(), 0);
}

TEST(ManualTimeSource, AdvanceUntilStopsAtTheConditionOrTheLimit)
{
    ManualTimeSource src;
    int ticks = 0;
    auto t = src.CreateTimer();
    t->SetHandler([&] { ++ticks; });
    t->Start(10);
    // Stops as soon as the condition holds: the third firing comes at tick 30.
    EXPECT_TRUE(src.AdvanceUntil([&] { return ticks == 3; }, 1000));
    EXPECT_EQ(src.TickCount(), 30u);
    // With a condition that never holds it runs the whole limit and returns false: 30 + 95 = 125.
    EXPECT_FALSE(src.AdvanceUntil([] { return false; }, 95));
    EXPECT_EQ(src.TickCount(), 125u);
}

TEST(SystemTimeSource, QtTimerRunsInTheEventLoop)
{
    // nullptr selects the system source, so Time() hands out Qt-driven timers.
    plat::SetTimeSource(nullptr);
    auto t = plat::Time().CreateTimer();
    int calls = 0;
    t->SetHandler([&] { ++calls; });
    t->Start(1);
    QElapsedTimer clock;
    clock.start();
    while (calls < 3 && clock.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_GE(calls, 3);
    t->Stop();
    EXPECT_FALSE(t->IsActive());
}
