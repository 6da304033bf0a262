/*
 * Connects the driver's serial port calls to a SimRadio in the same process. Each public call
 * first runs pump(), which moves the bytes the line may carry from tx_ to the radio and moves the
 * radio's output into rx_. Time comes only from the injected clock, so a test controls how fast
 * SlowDrain empties the queue.
 */
#include "tests/support/SimSerialPort.h"

#include <algorithm>
#include <vector>

namespace sim
{

SimSerialPort::SimSerialPort(SimRadio& radio, Clock clock, const plat::SerialSettings& settings)
    : radio_(radio), clock_(std::move(clock)), settings_(settings), last_(clock_())
{
}

plat::SerialPortFactory
SimSerialPort::factory(SimRadio& radio, Clock clock,
                       std::function<void(int, const plat::SerialSettings&)> opened)
{
    // The radio is captured by reference, so it must outlive the factory; the clock and callback
    // are copied.
    return [&radio, clock, opened](int port, const plat::SerialSettings& s,
                                   std::string& error) -> std::unique_ptr<plat::SerialPort> {
        if (radio.hasFault(Fault::PortUnavailable)) {
            error = "Cannot open serial device simulated radio: the device does not exist.";
            return nullptr;
        }
        if (opened) opened(port, s);
        return std::make_unique<SimSerialPort>(radio, clock, s);
    };
}

void SimSerialPort::pump()
{
    const uint32_t now = clock_();
    // Unsigned subtraction keeps elapsed correct when the millisecond clock wraps.
    const uint32_t elapsed = now - last_;
    last_ = now;
    size_t n = tx_.size();
    if (radio_.hasFault(Fault::SlowDrain)) {
        // Credit grows only while SlowDrain is on. Example: 50 ms at 200 bytes per second adds 10
        // bytes, so at most 10 queued bytes are passed on now and any fraction carries over.
        credit_ += elapsed * radio_.config().slowDrainBytesPerSecond / 1000.0;
        n = std::min(n, static_cast<size_t>(credit_));
        credit_ -= static_cast<double>(n);
        if (tx_.size() == n) credit_ = 0; // an idle line saves up nothing
    }
    if (n > 0) {
        std::vector<uint8_t> chunk(tx_.begin(), tx_.begin() + static_cast<long>(n));
        tx_.erase(tx_.begin(), tx_.begin() + static_cast<long>(n));
        radio_.receive(chunk.data(), chunk.size(), settings_.baud, settings_.dataBits);
    }
    if (radio_.hasOutput()) {
        auto back = radio_.takeOutput();
        rx_.insert(rx_.end(), back.begin(), back.end());
    }
}

int SimSerialPort::read(uint8_t* dst, int n)
{
    pump();
    int k = std::min<int>(n, static_cast<int>(rx_.size()));
    std::copy(rx_.begin(), rx_.begin() + k, dst);
    rx_.erase(rx_.begin(), rx_.begin() + k);
    return k;
}

int SimSerialPort::write(const uint8_t* src, int n)
{
    if (radio_.hasFault(Fault::WriteFails)) return -1;
    // Pumping before queuing lets time already passed drain the older bytes; pumping after means
    // that, without SlowDrain, the radio hears the new bytes at once and its answer is already in
    // rx_.
    pump();
    tx_.insert(tx_.end(), src, src + n);
    pump();
    return n;
}

int SimSerialPort::inQueue()
{
    pump();
    return static_cast<int>(rx_.size());
}

int SimSerialPort::outQueue()
{
    pump();
    return static_cast<int>(tx_.size());
}

void SimSerialPort::purge()
{
    pump();
    // Bytes the radio took in pump() stay heard; only the queues are emptied.
    tx_.clear();
    rx_.clear();
}

} // namespace sim
