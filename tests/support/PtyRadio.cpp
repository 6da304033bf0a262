#include "tests/support/PtyRadio.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>

namespace sim
{

PtyRadio::PtyRadio(SimRadio& radio) : radio_(radio) {}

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
    ssize_t n = ::read(pty_.master(), buf, sizeof buf);
    if (n > 0) radio_.receive(buf, static_cast<size_t>(n), pty_.slaveBaud());
    if (radio_.hasOutput()) {
        auto out = radio_.takeOutput();
        pending_.insert(pending_.end(), out.begin(), out.end());
    }
    if (!pending_.empty()) {
        ssize_t w = ::write(pty_.master(), pending_.data(), pending_.size());
        if (w > 0) pending_.erase(pending_.begin(), pending_.begin() + w);
    }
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
