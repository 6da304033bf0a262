#pragma once
// Millisecond count-down on the system tick, a signed 32-bit count that wraps.

#include <cstdint>

class clsCmcTick
{
public:
    // The system millisecond tick read as a signed value; tests replace the platform's
    // time source.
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
