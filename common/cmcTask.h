#pragma once
#include <functional>
#include <memory>

#include "platform/TimeSource.h"

class cmcTask;
using cmcTaskProc = std::function<void(void* user, cmcTask* task)>;

// Periodic timer task on the user-interface thread. Its callback is never
// re-entered (a modal box opened by the callback does not get it called again),
// and a task may end its own life from inside its callback through Release.
class cmcTask {
public:
    cmcTask();
    ~cmcTask();
    cmcTask(const cmcTask&) = delete;
    cmcTask& operator=(const cmcTask&) = delete;

    void SetProc(cmcTaskProc proc, void* user);
    // ms < 0 stops; 0 counts as 1. Answers 1 when the task is now stopped.
    int Run(int ms);
    int Cancel();  // drops callback and user, stops
    int Release(); // deletes itself at its next timer event
    void DoTimer();

    bool Stopped() const { return stopped_; }
    int Interval() const { return interval_; }
    bool Busy() const { return busy_; }

    // How owners let go of their task, even from inside its own callback: a
    // running task deletes itself at its next event, a stopped one goes now.
    static void Dispose(cmcTask*& task);
    // Deletes the released tasks that are still waiting for their event; the
    // programs call it once their event loop has ended.
    static void FreeReleased();

private:
    std::unique_ptr<plat::Timer> timer_;
    cmcTaskProc proc_;
    void* user_ = nullptr;
    int interval_ = -1;
    bool busy_ = false;
    bool deletePending_ = false;
    bool stopped_ = true;
};
