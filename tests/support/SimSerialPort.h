#pragma once
#include <cstdint>
#include <deque>
#include <functional>

#include "platform/SerialPort.h"
#include "tests/support/SimRadio.h"

namespace sim
{

// A serial port wired to a SimRadio in the same process. Time is read from a
// clock function (milliseconds), so tests run it on a virtual clock. Bytes
// written sit in the transmit queue until the line takes them: at once, or at
// Config::slowDrainBytesPerSecond while Fault::SlowDrain is on (0: never, a
// pulled cable). The radio's answers are in the receive queue as soon as the
// radio had the bytes.
class SimSerialPort : public plat::SerialPort
{
public:
    using Clock = std::function<uint32_t()>;

    SimSerialPort(SimRadio& radio, Clock clock, const plat::SerialSettings& settings);

    int read(uint8_t* dst, int n) override;
    int write(const uint8_t* src, int n) override;
    int inQueue() override;
    int outQueue() override;
    void purge() override;
    std::string deviceName() const override { return "simulated radio"; }

    const plat::SerialSettings& settings() const { return settings_; }

    // A factory that opens a SimSerialPort on `radio` for every port number,
    // for plat::setSerialPortFactory. It honours Fault::PortUnavailable and
    // reports each opening's settings to `opened` when given.
    static plat::SerialPortFactory
    factory(SimRadio& radio, Clock clock,
            std::function<void(int port, const plat::SerialSettings&)> opened = nullptr);

private:
    void pump();

    SimRadio& radio_;
    Clock clock_;
    plat::SerialSettings settings_;
    std::deque<uint8_t> tx_;
    std::deque<uint8_t> rx_;
    uint32_t last_;
    double credit_ = 0;
};

} // namespace sim
