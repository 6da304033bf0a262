#include "common/cmcTask.h"

cmcTask::cmcTask() : timer_(plat::Time().CreateTimer())
{
    timer_->SetHandler([this] { DoTimer(); });
    Run(-1);
}

cmcTask::~cmcTask() = default;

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
    return Run(1);
}

void cmcTask::DoTimer()
{
    if (deletePending_) {
        delete this;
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
    if (!task->Stopped()) {
        task->Cancel();
        task->Release();
    } else {
        delete task;
    }
    task = nullptr;
}
