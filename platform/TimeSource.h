#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace plat {

// A periodic timer on the user-interface thread.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void SetHandler(std::function<void()> handler) = 0;
    virtual void Start(int intervalMs) = 0; // (re)starts; intervals below 1 count as 1
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

// Calls its handler on the user-interface thread while a descriptor has bytes
// to read, as long as it is enabled.
class ReadWatch {
public:
    virtual ~ReadWatch() = default;
    virtual void SetEnabled(bool on) = 0;
};

// The millisecond tick count (wrapping at 2^32, like the system tick) and the
// timers that run on it. Programs use the system source; tests install a
// manual one and move its clock themselves.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    virtual uint32_t TickCount() = 0;
    virtual std::unique_ptr<Timer> CreateTimer() = 0;
    // Null where bytes cannot be watched (virtual time): the timers must do.
    virtual std::unique_ptr<ReadWatch> WatchReadable(int /*fd*/, std::function<void()> /*handler*/)
    {
        return nullptr;
    }
};

TimeSource& Time();
// nullptr restores the system source (QTimer and a monotonic clock).
void SetTimeSource(TimeSource* source);
inline uint32_t TickCount() { return Time().TickCount(); }

// Virtual time for tests: nothing happens until Advance moves the clock; due
// timers then fire in time order (ties in the order they were started).
class ManualTimeSource : public TimeSource {
public:
    explicit ManualTimeSource(uint32_t startTick = 0);
    ~ManualTimeSource() override;

    uint32_t TickCount() override;
    std::unique_ptr<Timer> CreateTimer() override;

    void Advance(uint32_t ms);
    // Advances until done() holds (checked after every timer event) or limitMs
    // have passed; answers done().
    bool AdvanceUntil(const std::function<bool()>& done, uint32_t limitMs);
    int ActiveTimers() const;

private:
    class ManualTimer;
    bool FireNext(uint64_t limit);

    uint64_t now_ = 0;
    uint32_t base_;
    uint64_t order_ = 0;
    std::vector<ManualTimer*> timers_;
};

// Installs a source for the life of the object.
class ScopedTimeSource {
public:
    explicit ScopedTimeSource(TimeSource& source) { SetTimeSource(&source); }
    ~ScopedTimeSource() { SetTimeSource(nullptr); }
    ScopedTimeSource(const ScopedTimeSource&) = delete;
    ScopedTimeSource& operator=(const ScopedTimeSource&) = delete;
};

} // namespace plat
