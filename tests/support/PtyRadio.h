#pragma once
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Pty.h"
#include "tests/support/SimRadio.h"

namespace sim
{

// A SimRadio at the far end of a pseudo-terminal: a serial port opened on
// path() talks to it through the real termios layer. The radio hears the bytes
// at the speed the port side has set on the terminal.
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

    // Serves for about `ms` milliseconds (at least one pass).
    void serve(int ms);
    void start();
    void stop();

private:
    void pass(int waitMs);

    SimRadio& radio_;
    Pty pty_;
    std::vector<uint8_t> pending_;
    std::thread thread_;
    std::atomic<bool> running_{false};
};

} // namespace sim
