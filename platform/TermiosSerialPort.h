#pragma once
#include "platform/SerialPort.h"

#include <termios.h>

namespace plat
{

// Serial device over POSIX termios: raw mode, non-blocking, exclusive while open
// (TIOCEXCL, and an flock so that even a privileged second opener is refused).
class TermiosSerialPort : public SerialPort
{
public:
    // Opens `path`; null and a message in `error` when that fails.
    static std::unique_ptr<TermiosSerialPort>
    open(const std::string& path, const SerialSettings& settings, std::string& error);
    ~TermiosSerialPort() override;

    int read(uint8_t* dst, int n) override;
    int write(const uint8_t* src, int n) override;
    int inQueue() override;
    int outQueue() override;
    void purge() override;
    int descriptor() const override { return fd_; }
    std::string deviceName() const override { return path_; }
    // TIOCGICOUNT; a pseudo-terminal and some USB adapters answer none.
    std::optional<LineErrorCounts> lineErrors() override;

    // The sentence an open failure gives, for the cause `err` (an errno value).
    static std::string openErrorText(const std::string& path, int err);
    // Raw-mode attributes for `settings` on top of `t`; false and the reason in
    // `why` when the device cannot do them. (A pseudo-terminal always reports
    // 8 data bits without parity, so this is where those are checked.)
    static bool makeAttributes(const SerialSettings& settings, struct termios& t, std::string& why);

private:
    TermiosSerialPort(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_;
    std::string path_;
};

} // namespace plat
