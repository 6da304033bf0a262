#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace plat
{

// Line settings of a serial device. Parity checking and the parity scheme are
// separate: the programming programs may ask for checking without a scheme.
struct SerialSettings {
    enum class Parity { None, Odd, Even, Mark, Space };
    enum class StopBits { One, OneAndHalf, Two };

    int baud = 9600;
    int dataBits = 8;
    Parity parity = Parity::None;
    bool parityCheck = false;
    StopBits stopBits = StopBits::One;
    bool dtr = false; // modem control lines while the port is open
    bool rts = true;
};

// Line errors the serial driver has counted since the device was set up. Only growth
// means something: the counters do not start at 0 when the port opens.
struct LineErrorCounts {
    uint32_t frame = 0;
    uint32_t parity = 0;
    uint32_t overrun = 0;
    uint32_t brk = 0; // break conditions
};

// An open serial device. Nothing blocks: reads return what has arrived, writes
// take what the device accepts now. Closing is destruction.
class SerialPort
{
public:
    virtual ~SerialPort() = default;

    // Bytes read (0 when none wait), or -1 when the device failed.
    virtual int read(uint8_t* dst, int n) = 0;
    // Bytes accepted (0 when the device takes none now), or -1 when it failed.
    virtual int write(const uint8_t* src, int n) = 0;
    // Bytes received and not yet read.
    virtual int inQueue() = 0;
    // Bytes accepted by write() and not yet sent on the line.
    virtual int outQueue() = 0;
    // Drops everything waiting in both directions.
    virtual void purge() = 0;
    // Descriptor that turns readable when bytes arrive (for a QSocketNotifier);
    // -1 for ports without one.
    virtual int descriptor() const { return -1; }
    // The device this port was opened on, for messages.
    virtual std::string deviceName() const = 0;
    // The driver's line error counters; nothing when the device keeps none.
    virtual std::optional<LineErrorCounts> lineErrors() { return std::nullopt; }
};

// Opens port number `port` (1-based) with `settings`. On failure answers null
// and puts a sentence naming the device and the cause into `error`.
using SerialPortFactory = std::function<std::unique_ptr<SerialPort>(
    int port, const SerialSettings& settings, std::string& error)>;

std::unique_ptr<SerialPort> openSerialPort(int port, const SerialSettings& settings,
                                           std::string& error);

// Tests put a simulated device behind every port number; an empty factory
// brings back the real devices.
void setSerialPortFactory(SerialPortFactory factory);

// Device of port number N: the environment variable PRQX_COM<N> when set and
// not empty, else /dev/ttyUSB<N-1>.
std::string serialDevicePath(int port);

} // namespace plat
