/*
 * Times a one-shot interval against the platform tick count; Remain turns the tick inactive the
 * first time it sees the interval expire.
 */
#include "common/cmcTick.h"

#include "platform/TimeSource.h"

void cmcTick::Clear()
{
    interval_ = 0;
    start_ = 0;
    active_ = false;
}

void cmcTick::Start(uint32_t ms)
{
    interval_ = ms;
    start_ = plat::TickCount();
    active_ = true;
}

uint32_t cmcTick::Remain()
{
    if (!active_) return 0;
    // Unsigned subtraction: a start of 0xFFFFFFF0 and a tick of 0x10 give 32.
    const uint32_t elapsed = plat::TickCount() - start_;
    if (elapsed < interval_) return interval_ - elapsed;
    active_ = false;
    return 0;
}
