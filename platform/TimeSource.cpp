/*
 * Provides the program-wide time source. By default it is a steady-clock tick with Qt timers and
 * socket notifiers; SetTimeSource can replace it. ManualTimeSource keeps its own timers, which
 * fire only when Advance or AdvanceUntil moves virtual time. The Qt wrappers survive handlers that
 * destroy their own wrapper: they copy the handler, count nested firings, and defer deleting the
 * Qt object while a firing is on the stack. A manual timer and its source point at each other, and
 * whichever is destroyed first unlinks itself.
 */
#include "platform/TimeSource.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace plat {

namespace {

class QtTimer : public Timer {
public:
    QtTimer() : timer_(new QTimer)
    {
        // PreciseTimer keeps Qt from coarsening millisecond intervals.
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_, &QTimer::timeout, [this] {
            if (!handler_) return;
            // The copied flag outlives the wrapper. If the handler destroyed this timer, *alive is
            // false and firing_ must not be touched.
            auto alive = alive_;
            ++firing_; // counted: a modal loop inside may fire it again
            auto handler = handler_; // the handler may destroy this timer
            handler();
            if (*alive) --firing_;
        });
    }
    // The handler may destroy this timer from inside its own timeout; that
    // QTimer goes only when control is back in the event loop. Any other goes
    // now, so that nothing is left over when the loop has ended.
    ~QtTimer() override
    {
        *alive_ = false;
        timer_->stop();
        timer_->disconnect();
        // While firing_ is above zero, the QTimer is still inside its timeout signal, so it is
        // deleted later from the event loop.
        if (firing_ > 0) timer_->deleteLater();
        else delete timer_;
    }
    void SetHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
    // Zero or negative intervals become 1 ms, so 0 never reaches QTimer.
    void Start(int intervalMs) override { timer_->start(std::max(intervalMs, 1)); }
    void Stop() override { timer_->stop(); }
    bool IsActive() const override { return timer_->isActive(); }

private:
    QTimer* timer_;
    std::function<void()> handler_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int firing_ = 0;
};

class QtReadWatch : public ReadWatch {
public:
    QtReadWatch(int fd, std::function<void()> handler)
        : notifier_(new QSocketNotifier(fd, QSocketNotifier::Read)), handler_(std::move(handler))
    {
        QObject::connect(notifier_, &QSocketNotifier::activated, [this] {
            auto alive = alive_;
            ++firing_;
            auto handler = handler_; // the handler may destroy this watch
            handler();
            if (*alive) --firing_;
        });
    }
    // Like a timer, the watch may go from inside its own handler.
    ~QtReadWatch() override
    {
        *alive_ = false;
        notifier_->setEnabled(false);
        notifier_->disconnect();
        // The same rule as the timer applies: a notifier still inside its activated signal is
        // deleted later.
        if (firing_ > 0) notifier_->deleteLater();
        else delete notifier_;
    }
    void SetEnabled(bool on) override { notifier_->setEnabled(on); }

private:
    QSocketNotifier* notifier_;
    std::function<void()> handler_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int firing_ = 0;
};

class SystemTimeSource : public TimeSource {
public:
    uint32_t TickCount() override
    {
        using namespace std::chrono;
        // Truncating to 32 bits gives the wrapping tick; the difference of two ticks stays correct
        // across the wrap in unsigned arithmetic.
        auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
        return static_cast<uint32_t>(ms);
    }
    std::unique_ptr<Timer> CreateTimer() override { return std::make_unique<QtTimer>(); }
    std::unique_ptr<ReadWatch> WatchReadable(int fd, std::function<void()> handler) override
    {
        // A negative descriptor gets no watch, which matches ports whose descriptor() answers -1.
        if (fd < 0) return nullptr;
        return std::make_unique<QtReadWatch>(fd, std::move(handler));
    }
};

SystemTimeSource gSystem;
TimeSource* gCurrent = &gSystem;

} // namespace

TimeSource& Time() { return *gCurrent; }
// Null restores the system source, so Time() always has a source to dereference.
void SetTimeSource(TimeSource* source) { gCurrent = source ? source : &gSystem; }

class ManualTimeSource::ManualTimer : public Timer {
public:
    // Registers with the owner so that FireNext can find it. The owner holds only raw pointers and
    // does not own the timer.
    explicit ManualTimer(ManualTimeSource* owner) : owner_(owner) { owner_->timers_.push_back(this); }
    ~ManualTimer() override
    {
        // owner_ is null once the source has been destroyed, and then there is no list to leave.
        if (!owner_) return;
        auto& v = owner_->timers_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    void SetHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
    void Start(int intervalMs) override
    {
        interval_ = static_cast<uint64_t>(std::max(intervalMs, 1));
        // due_ counts virtual milliseconds since the source was constructed, not tick values. A
        // timer that outlives its source keeps due 0, and no source fires it.
        due_ = owner_ ? owner_->now_ + interval_ : 0;
        // Each start takes a fresh sequence number, so among timers due at the same moment, the
        // one started earliest fires first.
        order_ = owner_ ? ++owner_->order_ : 0;
        active_ = true;
    }
    void Stop() override { active_ = false; }
    bool IsActive() const override { return active_; }

    ManualTimeSource* owner_;
    std::function<void()> handler_;
    uint64_t interval_ = 1;
    uint64_t due_ = 0;
    uint64_t order_ = 0;
    bool active_ = false;
};

ManualTimeSource::ManualTimeSource(uint32_t startTick) : base_(startTick) {}

ManualTimeSource::~ManualTimeSource()
{
    // Detaches the surviving timers so that their destructors and Start never reach this destroyed
    // source.
    for (auto* t : timers_) t->owner_ = nullptr;
}

// base_ lets the clock start at any tick. The cast wraps the sum the way the system tick wraps.
uint32_t ManualTimeSource::TickCount() { return static_cast<uint32_t>(base_ + now_); }

std::unique_ptr<Timer> ManualTimeSource::CreateTimer() { return std::make_unique<ManualTimer>(this); }

bool ManualTimeSource::FireNext(uint64_t limit)
{
    ManualTimer* next = nullptr;
    for (auto* t : timers_) {
        // Example with limit 150: A is due 100 with order 3, B is due 100 with order 2, and C is
        // due 200. C is skipped, and B wins the tie.
        if (!t->active_ || t->due_ > limit) continue;
        if (!next || t->due_ < next->due_ || (t->due_ == next->due_ && t->order_ < next->order_))
            next = t;
    }
    if (!next) return false;
    // The clock jumps to the due time before the handler runs, so TickCount inside the handler
    // reads that moment.
    now_ = next->due_;
    // The timer is rescheduled from its due time, and its fresh order puts it behind others due at
    // that same moment.
    next->due_ += next->interval_;
    next->order_ = ++order_;
    // A copy: the handler may delete its own timer.
    auto handler = next->handler_;
    if (handler) handler();
    return true;
}

void ManualTimeSource::Advance(uint32_t ms)
{
    // Example: with now at 1000, Advance(250) and a 100 ms timer due at 1100 fire at 1100 and
    // 1200, and the clock ends at 1250.
    const uint64_t target = now_ + ms;
    while (FireNext(target)) {
    }
    // A nested Advance (a modal loop inside a handler) may already be past target.
    now_ = std::max(now_, target);
}

bool ManualTimeSource::AdvanceUntil(const std::function<bool()>& done, uint32_t limitMs)
{
    const uint64_t target = now_ + limitMs;
    // done() is checked before any timer fires, so a condition that already holds returns at once
    // without moving the clock.
    while (!done()) {
        if (!FireNext(target)) {
            // When no timer is due within the limit, the clock ends at the limit and the answer is
            // done() at that moment.
            now_ = std::max(now_, target);
            return done();
        }
    }
    return true;
}

int ManualTimeSource::ActiveTimers() const
{
    return static_cast<int>(std::count_if(timers_.begin(), timers_.end(),
                                          [](const ManualTimer* t) { return t->active_; }));
}

} // namespace plat
