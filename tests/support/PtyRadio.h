#pragma once
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Pty.h"
#include "tests/support/SimRadio.h"

namespace sim
{

// A SimRadio at the far end of a pseudo-terminal: a serial port opened on
// path() talks to it through the real termios layer. The radio hears the bytes
// at the speed the port side had set on the terminal when they were sent. The
// terminal does not tell which bytes came before a change of speed, so for a
// switch frame's time after a change the radio hears them at either speed (a
// speed held for less than a pass, about a millisecond, may go unseen).
//
// With pacing on, the line is as slow as a real one: each byte, whichever way
// it goes, takes 10 bit times of the line speed, and the echo comes back as
// the radio hears the byte.
//
// serve() moves bytes for a while on the caller's thread; start() does the
// same on a thread of its own until stop() (or destruction). While the thread
// runs, leave the radio alone; look at it after stop().
class PtyRadio
{
public:
    explicit PtyRadio(SimRadio& radio);
    ~PtyRadio();

    bool ok() const { return pty_.ok(); }
    const std::string& path() const { return pty_.slavePath(); }

    void setPacing(bool on) { pacing_ = on; }
    // Bytes carried each way (the echo not counted): what a paced line takes
    // 10 bit times for each.
    long bytesFromPc() const { return fromPc_; }
    long bytesFromRadio() const { return fromRadio_; }
    // Bytes the PC has sent that the radio has not heard yet: on a paced line,
    // what a real adapter would still hold in its output queue.
    int unheard() const;

    // Serves for about `ms` milliseconds (at least one pass).
    void serve(int ms);
    void start();
    void stop();

private:
    // A byte from the PC with the speed it was sent at, or also orBaud.
    struct Sent {
        uint8_t byte;
        int baud;
        int orBaud;
    };

    void pass(int waitMs);
    void deliver();

    SimRadio& radio_;
    Pty pty_;
    int lineBaud_ = 0;                         // the port side's speed at the last pass
    int earlierBaud_ = 0;                      // its speed before the last change
    std::chrono::steady_clock::time_point changedAt_{};
    std::vector<uint8_t> pending_;             // to the PC, not yet taken by the terminal
    std::vector<Sent> in_;                     // from the PC, not yet heard
    std::vector<uint8_t> answer_;              // the radio's own bytes not yet on a paced line
    bool pacing_ = false;
    double lineCredit_ = 0;                    // byte times the paced line may still use
    std::chrono::steady_clock::time_point lastPass_{};
    std::atomic<long> fromPc_{0};
    std::atomic<long> fromRadio_{0};
    std::atomic<int> inCount_{0};              // in_.size(), for other threads
    std::thread thread_;
    std::atomic<bool> running_{false};
};

} // namespace sim
