#include "common/cmcTask.h"

#include <set>

namespace
{
// Released tasks whose deleting event has not come yet; freed at exit when
// the event loop that would have fired it is gone.
std::set<cmcTask*>& Released()
{
    static std::set<cmcTask*> tasks;
    return tasks;
}
} // namespace

cmcTask::cmcTask() : timer_(plat::Time().CreateTimer())
{
    timer_->SetHandler([this] { DoTimer(); });
    Run(-1);
}

cmcTask::~cmcTask()
{
    Released().erase(this);
}

void cmcTask::SetProc(cmcTaskProc proc, void* user)
{
    proc_ = std::move(proc);
    user_ = user;
}

int cmcTask::Run(int ms)
{
    interval_ = ms;
    if (ms < 0) {
        timer_->Stop();
        stopped_ = true;
    } else {
        timer_->Start(ms == 0 ? 1 : ms);
        stopped_ = false;
    }
    return stopped_ ? 1 : 0;
}

int cmcTask::Cancel()
{
    proc_ = nullptr;
    user_ = nullptr;
    return Run(-1);
}

int cmcTask::Release()
{
    deletePending_ = true;
    Released().insert(this);
    return Run(1);
}

void cmcTask::DoTimer()
{
    if (deletePending_) {
        // Not while its own callback still runs (a modal loop inside it).
        if (!busy_) delete this;
        return;
    }
    if (busy_ || !proc_) return;
    busy_ = true;
    // A copy, so that the callback may replace or cancel it.
    auto proc = proc_;
    proc(user_, this);
    busy_ = false;
}

void cmcTask::Dispose(cmcTask*& task)
{
    if (!task) return;
    // A busy task is inside its own callback, stopped or not.
    if (!task->Stopped() || task->Busy()) {
        task->Cancel();
        task->Release();
    } else {
        delete task;
    }
    task = nullptr;
}

void cmcTask::FreeReleased()
{
    std::set<cmcTask*> pending;
    pending.swap(Released());
    for (cmcTask* task : pending) {
        if (task->busy_) Released().insert(task);
        else delete task;
    }
}
