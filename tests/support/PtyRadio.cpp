#include "tests/support/PtyRadio.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace sim
{

namespace
{

// A switch frame of the link script with its preamble.
constexpr int kSwitchFrameBytes = 32;

} // namespace

PtyRadio::PtyRadio(SimRadio& radio) : radio_(radio), lineBaud_(pty_.slaveBaud()) {}

PtyRadio::~PtyRadio()
{
    stop();
}

void PtyRadio::pass(int waitMs)
{
    struct pollfd p {
        pty_.master(), short(POLLIN | (pending_.empty() ? 0 : POLLOUT)), 0
    };
    poll(&p, 1, waitMs);
    uint8_t buf[4096];
    const ssize_t n = ::read(pty_.master(), buf, sizeof buf);
    // The speed is taken after the read, so no byte read was sent after a
    // change this pass has not seen. Bytes sent before a change may still
    // come in after it is seen: a client without an echo to wait for changes
    // its speed the moment its last switch frame is written.
    const int baud = pty_.slaveBaud();
    const auto now = std::chrono::steady_clock::now();
    if (baud != lineBaud_) {
        earlierBaud_ = lineBaud_;
        lineBaud_ = baud;
        changedAt_ = now;
    }
    int orBaud = 0;
    const int slower = std::min(baud, earlierBaud_);
    if (slower > 0 &&
        now - changedAt_ < std::chrono::microseconds(kSwitchFrameBytes * 10 * 1000000LL / slower))
        orBaud = earlierBaud_;
    for (ssize_t i = 0; i < n; ++i)
        in_.push_back({buf[i], baud, orBaud});
    inCount_ = static_cast<int>(in_.size());
    deliver();
    if (!pending_.empty()) {
        ssize_t w = ::write(pty_.master(), pending_.data(), pending_.size());
        if (w > 0) pending_.erase(pending_.begin(), pending_.begin() + w);
    }
}

void PtyRadio::deliver()
{
    const auto now = std::chrono::steady_clock::now();
    const int baud = std::max(radio_.baud(), 1);
    if (pacing_) {
        const double elapsed = std::chrono::duration<double>(now - lastPass_).count();
        // An idle line saves nothing up for later.
        const bool busy = !in_.empty() || !answer_.empty();
        lineCredit_ = busy ? std::min(lineCredit_ + elapsed * baud / 10.0, 64.0) : 0;
    }
    lastPass_ = now;
    size_t heard = 0;
    while (heard < in_.size() && (!pacing_ || (answer_.empty() && lineCredit_ >= 1))) {
        const bool echo = radio_.config().echo && !radio_.hasFault(Fault::NoEcho);
        radio_.receive(&in_[heard].byte, 1, in_[heard].baud, 8, in_[heard].orBaud);
        ++heard;
        ++fromPc_;
        if (pacing_) {
            lineCredit_ -= 1;
            // The echo is the byte itself, back at once.
            auto out = radio_.takeOutput();
            size_t skip = 0;
            if (echo && !out.empty()) {
                pending_.push_back(out[0]);
                skip = 1;
            }
            answer_.insert(answer_.end(), out.begin() + static_cast<long>(skip), out.end());
        }
    }
    in_.erase(in_.begin(), in_.begin() + static_cast<long>(heard));
    inCount_ = static_cast<int>(in_.size());
    if (!pacing_) {
        auto out = radio_.takeOutput();
        pending_.insert(pending_.end(), out.begin(), out.end());
        return;
    }
    while (!answer_.empty() && lineCredit_ >= 1) {
        pending_.push_back(answer_.front());
        answer_.erase(answer_.begin());
        ++fromRadio_;
        lineCredit_ -= 1;
    }
}

int PtyRadio::unheard() const
{
    int inTerminal = 0;
    if (ioctl(pty_.master(), FIONREAD, &inTerminal) != 0) inTerminal = 0;
    return inTerminal + inCount_;
}

void PtyRadio::serve(int ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        pass(1);
    } while (std::chrono::steady_clock::now() < end);
}

void PtyRadio::start()
{
    if (running_) return;
    running_ = true;
    thread_ = std::thread([this] {
        while (running_)
            pass(1);
    });
}

void PtyRadio::stop()
{
    running_ = false;
    if (thread_.joinable()) thread_.join();
}

} // namespace sim
