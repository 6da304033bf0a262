#pragma once
#include <string>

namespace sim
{

// A pseudo-terminal pair. The master side plays the cable's far end; the slave
// path is what a serial port opens. The pair keeps its own slave descriptor
// open in raw mode, so the master never reads a hang-up between two opens of
// the port and the port's line settings can be read from here.
class Pty
{
public:
    Pty();
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool ok() const { return master_ >= 0 && slave_ >= 0; }
    int master() const { return master_; }
    const std::string& slavePath() const { return path_; }
    // Line speed the port side set last (bit/s), 0 when unknown.
    int slaveBaud() const;

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

} // namespace sim
