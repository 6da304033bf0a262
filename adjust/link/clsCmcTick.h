#pragma once
// Millisecond count-down on the system tick, a signed 32-bit count that wraps.

#include <cstdint>
#include <functional>

class clsCmcTick {
public:
    using Clock = std::function<int32_t()>;

    // Replaces the system tick (tests run on a virtual clock); an empty clock restores it.
    static void SetClock(Clock clock);
    static int32_t Now();

    // Starts the count-down of ct ms from now.
    void counter(int32_t ct);
    // Milliseconds left; 0 once over, and the count-down then stays over until set again.
    int32_t counter();

private:
    int32_t start_ = 0;
    int32_t interval_ = 0;
    bool running_ = false;
};
