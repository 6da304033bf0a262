/*
 * Drives cmcTask, a repeating timer callback, and cmcTick, a countdown, on a virtual clock. Each
 * test installs a ManualTimeSource, so Advance fires due timers synchronously and ActiveTimers
 * counts live timers. The tests check that Run takes an interval in milliseconds, with 0 acting as
 * 1 ms and a negative value stopping the task. They check that a busy callback is not re-entered
 * from a nested loop and that a task disposed or released during its callback outlives that call.
 * They also check that the tick arithmetic survives the 32-bit tick-count wrap.
 */
#include <gtest/gtest.h>

#include "common/cmcTask.h"
#include "common/cmcTick.h"

namespace {

// The members are built in order, so scope can refer to the clock, and scope is destroyed before
// the clock it names.
struct VirtualTime : ::testing::Test {
    plat::ManualTimeSource clock{0};
    plat::ScopedTimeSource scope{clock};
};

// Travels through SetProc's user pointer. Proc casts it back, counts the call, and then runs the
// optional body so a test can act from inside the callback.
struct Counter {
    int calls = 0;
    std::function<void(cmcTask*)> body;
    static void Proc(void* user, cmcTask* task)
    {
        auto* self = static_cast<Counter*>(user);
        ++self->calls;
        if (self->body) self->body(task);
    }
};

} // namespace

using cmcTaskTest = VirtualTime;
using cmcTickTest = VirtualTime;

// Run(0) gives one call per millisecond: ten calls in 10 ms. Run(-5) on that running task returns
// 1 and stops it, so the next 10 ms add nothing.
TEST_F(cmcTaskTest, RunZeroMeansOneMillisecondAndNegativeStops)
{
    auto* task = new cmcTask;
    Counter c;
    task->SetProc(&Counter::Proc, &c);
    EXPECT_EQ(task->Run(0), 0);
    clock.Advance(10);
    EXPECT_EQ(c.calls, 10);
    EXPECT_EQ(task->Run(-5), 1);
    clock.Advance(10);
    EXPECT_EQ(c.calls, 10);
    cmcTask::Dispose(task);
    EXPECT_EQ(clock.ActiveTimers(), 0);
}

TEST_F(cmcTaskTest, CallbackIsNotReenteredFromANestedLoop)
{
    auto* task = new cmcTask;
    Counter c;
    // Starts at -1 so the check below also proves that the nested branch ran.
    int nestedCalls = -1;
    c.body = [&](cmcTask*) {
        if (c.calls == 1) {
            // A modal box runs the event loop while the callback waits.
            clock.Advance(100);
            nestedCalls = c.calls;
        }
    };
    task->SetProc(&Counter::Proc, &c);
    task->Run(10);
    clock.Advance(10);
    // While the first call is busy, 100 ms of nested advancing produce no second call.
    EXPECT_EQ(nestedCalls, 1);
    clock.Advance(10);
    EXPECT_EQ(c.calls, 2);
    cmcTask::Dispose(task);
    clock.Advance(10); // the released task deletes itself
}

TEST_F(cmcTaskTest, ReleaseInsideTheCallbackDeletesAfterItReturns)
{
    auto* task = new cmcTask;
    Counter c;
    int timersDuringCallback = -1;
    c.body = [&](cmcTask* self) {
        self->Release();
        timersDuringCallback = clock.ActiveTimers();
    };
    task->SetProc(&Counter::Proc, &c);
    task->Run(50);
    clock.Advance(50);
    // One timer is still counted inside the callback after Release, and still after it returns at
    // 50 ms; only the next millisecond removes it.
    EXPECT_EQ(timersDuringCallback, 1);
    EXPECT_EQ(clock.ActiveTimers(), 1);
    clock.Advance(1);
    EXPECT_EQ(clock.ActiveTimers(), 0);
    EXPECT_EQ(c.calls, 1);
}

TEST_F(cmcTaskTest, DisposeOfARunningTaskDefersTheDelete)
{
    auto* task = new cmcTask;
    Counter c;
    task->SetProc(&Counter::Proc, &c);
    task->Run(10);
    // Dispose takes the pointer by reference and clears it, so the task was disposed before its
    // first 10 ms elapsed.
    cmcTask::Dispose(task);
    EXPECT_EQ(task, nullptr);
    clock.Advance(20);
    EXPECT_EQ(c.calls, 0);
    EXPECT_EQ(clock.ActiveTimers(), 0);
}

// The owner of a task may go from inside the task's own callback, whether it
// stopped the task first or a modal loop inside the callback fires it again.
TEST_F(cmcTaskTest, ATaskIsNeverDeletedInsideItsOwnCallback)
{
    struct Case {
        const char* what;
        bool stopFirst;
        bool nestedLoop;
    };
    for (const Case& k : {Case{"running", false, false}, Case{"stopped", true, false},
                          Case{"modal loop after disposing", false, true}}) {
        auto* task = new cmcTask;
        Counter c;
        int timersAfterDispose = -1;
        c.body = [&](cmcTask* self) {
            if (k.stopFirst) self->Run(-1);
            // Dispose clears the pointer it is given, so a copy is disposed and self stays usable
            // for the Busy check.
            cmcTask* owned = self;
            cmcTask::Dispose(owned);
            if (k.nestedLoop) clock.Advance(10);
            timersAfterDispose = clock.ActiveTimers();
            EXPECT_TRUE(self->Busy()) << k.what; // still alive
        };
        task->SetProc(&Counter::Proc, &c);
        task->Run(10);
        clock.Advance(10);
        // In all three cases one timer survives the dispose inside the callback, and one more
        // millisecond frees it.
        EXPECT_EQ(timersAfterDispose, 1) << k.what;
        clock.Advance(1);
        EXPECT_EQ(clock.ActiveTimers(), 0) << k.what;
        EXPECT_EQ(c.calls, 1) << k.what;
    }
}

TEST_F(cmcTaskTest, ReleasedTasksAreFreedWhenTheLoopHasEnded)
{
    auto* running = new cmcTask;
    running->Run(10);
    cmcTask::Dispose(running);
    auto* released = new cmcTask;
    released->Release();
    // One timer belongs to the disposed running task and one to the released idle task.
    EXPECT_EQ(clock.ActiveTimers(), 2);
    cmcTask::FreeReleased();
    EXPECT_EQ(clock.ActiveTimers(), 0);
    clock.Advance(20); // nothing left to fire
}

TEST_F(cmcTickTest, RemainCountsDownAndExpiresOnce)
{
    cmcTick tick;
    // A tick that was never started reports 0.
    EXPECT_EQ(tick.Remain(), 0u);
    tick.Start(1000);
    EXPECT_EQ(tick.Remain(), 1000u);
    clock.Advance(999);
    EXPECT_EQ(tick.Remain(), 1u);
    clock.Advance(1);
    EXPECT_EQ(tick.Remain(), 0u);
    EXPECT_FALSE(tick.IsActive());
}

TEST(cmcTickWrap, WorksAcrossTheTickCountWrap)
{
    // 0xFFFFFFFF - 4 plus 10 ms wraps to 5.
    plat::ManualTimeSource clock(0xFFFFFFFFu - 4); // 5 ms before the wrap
    plat::ScopedTimeSource scope(clock);
    cmcTick tick;
    tick.Start(20);
    clock.Advance(10);
    EXPECT_LT(clock.TickCount(), 10u);
    // Remain still gives 10 of the 20 ms, which matches a difference taken modulo 2^32: 5 -
    // 0xFFFFFFFB wraps to 10.
    EXPECT_EQ(tick.Remain(), 10u);
}

TEST(cmcTickWrap, TwoSecondTimeOutFiresAtTwoSecondsOfVirtualTime)
{
    plat::ManualTimeSource clock(12345);
    plat::ScopedTimeSource scope(clock);
    cmcTick tick;
    tick.Start(2000);
    cmcTask* poll = new cmcTask;
    uint32_t expiredAt = 0;
    poll->SetProc(
        [&](void*, cmcTask*) {
            if (!expiredAt && tick.Remain() == 0) expiredAt = clock.TickCount();
        },
        nullptr);
    // Polls at 12355, 12365 and so on. Because 2000 is a multiple of 10, the 200th poll lands
    // exactly at 14345, where Remain first reads 0.
    poll->Run(10);
    clock.Advance(3000);
    EXPECT_EQ(expiredAt, 12345u + 2000u);
    cmcTask::Dispose(poll);
    // The disposed poll task ends on the next millisecond, before the clock goes out of scope.
    clock.Advance(1);
}
