#include "adjust/link/clsCmcTick.h"

#include "platform/TimeSource.h"

namespace
{

constexpr int64_t kQuarter = int64_t{1} << 30;

} // namespace

int32_t clsCmcTick::Now()
{
    return static_cast<int32_t>(plat::TickCount());
}

void clsCmcTick::counter(int32_t ct)
{
    start_ = Now();
    interval_ = ct;
    running_ = true;
}

int32_t clsCmcTick::counter()
{
    if (!running_) return 0;
    const int64_t now = Now();
    const int64_t start = start_;
    bool over = false;
    int64_t elapsed = 0;
    if (start <= now) {
        // Halves keep the distance test inside the signed range.
        if ((now >> 1) - (start >> 1) < kQuarter)
            elapsed = now - start;
        else
            over = true;
    } else if (start >= kQuarter && now <= -kQuarter) {
        // The tick went past the largest positive value: the true distance.
        elapsed = (now - start) + (int64_t{1} << 32);
    } else {
        over = true;
    }
    if (!over && interval_ > elapsed) return static_cast<int32_t>(interval_ - elapsed);
    running_ = false;
    return 0;
}
