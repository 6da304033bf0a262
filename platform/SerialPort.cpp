/*
 * Opens numbered serial ports. An installed factory takes every port number; without one, the
 * number maps to a device path and a termios port is opened there.
 */
#include "platform/SerialPort.h"

#include "platform/TermiosSerialPort.h"

#include <cstdlib>

namespace plat
{

namespace
{
SerialPortFactory& factory()
{
    // A function-local static exists before its first use, whatever the order of static
    // initialisation.
    static SerialPortFactory f;
    return f;
}
} // namespace

std::string serialDevicePath(int port)
{
    const std::string var = "PRQX_COM" + std::to_string(port);
    // Example: port 3 with PRQX_COM3 unset or empty gives /dev/ttyUSB2.
    if (const char* v = std::getenv(var.c_str()); v && *v) return v;
    return "/dev/ttyUSB" + std::to_string(port - 1);
}

std::unique_ptr<SerialPort> openSerialPort(int port, const SerialSettings& settings,
                                           std::string& error)
{
    error.clear();
    // An installed factory sees every port number, including those below 1, before the range
    // check.
    if (factory()) return factory()(port, settings, error);
    if (port < 1) {
        error = "Cannot open serial port " + std::to_string(port) + ": no such port number.";
        return nullptr;
    }
    return TermiosSerialPort::open(serialDevicePath(port), settings, error);
}

void setSerialPortFactory(SerialPortFactory f)
{
    factory() = std::move(f);
}

} // namespace plat
