#pragma once
#include <cstdint>

// One-shot millisecond time-out on the system tick count; correct across the
// 32-bit wrap of the tick.
class cmcTick {
public:
    cmcTick() { Clear(); }
    void Clear();
    void Start(uint32_t ms);
    // Milliseconds left; 0 once expired (the tick then turns inactive) or when
    // never started.
    uint32_t Remain();
    bool IsActive() const { return active_; }

private:
    uint32_t interval_ = 0;
    uint32_t start_ = 0;
    bool active_ = false;
};
