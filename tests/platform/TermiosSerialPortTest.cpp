/*
 * Tests the termios serial port against a pseudo-terminal from sim::Pty, whose master descriptor
 * plays the far end of the cable while the port opens the slave path. TermiosSerialPort::open
 * reports failure by returning an empty pointer and filling the error string, which most checks
 * compare word for word. The tests cover raw transfer both ways, queue counts and purge, the
 * termios attributes built by makeAttributes without any device, the speed seen on the terminal,
 * exclusive access, and error texts. The last group checks how plat maps port numbers to device
 * paths and how a factory can replace the devices.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/SerialPort.h"
#include "platform/TermiosSerialPort.h"
#include "tests/support/Pty.h"

using plat::SerialSettings;
using plat::TermiosSerialPort;

namespace
{

// Reads from a non-blocking descriptor until n bytes came or a second passed.
std::string readSome(int fd, size_t n)
{
    // Both descriptors are non-blocking, so an empty read returns at once and the loop sleeps 1 ms
    // instead of spinning; after one second it returns whatever arrived, so a short result shows
    // up in the comparison.
    std::string got;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (got.size() < n && std::chrono::steady_clock::now() < end) {
        char buf[256];
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r > 0)
            got.append(buf, static_cast<size_t>(r));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return got;
}

// Same polling loop through SerialPort::read, where 0 means nothing is waiting; bytes may come in
// several chunks, so they are gathered until n have arrived.
std::string readPort(plat::SerialPort& port, size_t n)
{
    std::string got;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (got.size() < n && std::chrono::steady_clock::now() < end) {
        uint8_t buf[256];
        int r = port.read(buf, sizeof buf);
        if (r > 0)
            got.append(reinterpret_cast<char*>(buf), static_cast<size_t>(r));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return got;
}

} // namespace

TEST(TermiosSerialPort, MovesBytesBothWaysWithoutBlocking)
{
    sim::Pty pty;
    ASSERT_TRUE(pty.ok());
    std::string error;
    // Default settings; the environment test further down shows they put the device at 9600.
    auto port = TermiosSerialPort::open(pty.slavePath(), SerialSettings{}, error);
    ASSERT_TRUE(port) << error;
    EXPECT_EQ(port->deviceName(), pty.slavePath());
    EXPECT_GE(port->descriptor(), 0);

    uint8_t buf[16];
    EXPECT_EQ(port->read(buf, sizeof buf), 0); // nothing waits: answers at once
    EXPECT_EQ(port->inQueue(), 0);

    // Every byte value passes unchanged (raw mode: no CR/LF mapping, no signals).
    std::string all;
    // All values 0 to 255 in order, including CR, LF and the XON/XOFF bytes that a cooked terminal
    // would map or swallow.
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<char>(i));
    // A single write of 256 bytes fits the terminal buffer, so all of them are expected to go in
    // at once.
    ASSERT_EQ(::write(pty.master(), all.data(), all.size()), 256);
    EXPECT_EQ(readPort(*port, 256), all);

    const uint8_t frame[] = {0xFE, 0xFE, 0xEE, 0xEF, 0xE0, 0x0D, 0x0A, 0x03, 0x11, 0xFD};
    // The other direction: bytes written through the port must reach the master unchanged and in
    // order.
    EXPECT_EQ(port->write(frame, sizeof frame), static_cast<int>(sizeof frame));
    EXPECT_EQ(readSome(pty.master(), sizeof frame),
              std::string(reinterpret_cast<const char*>(frame), sizeof frame));
}

TEST(TermiosSerialPort, InQueueCountsWaitingBytesAndPurgeDropsThem)
{
    sim::Pty pty;
    std::string error;
    auto port = TermiosSerialPort::open(pty.slavePath(), SerialSettings{}, error);
    ASSERT_TRUE(port) << error;
    ASSERT_EQ(::write(pty.master(), "0123456789", 10), 10);
    // Bytes written on the master need not appear on the slave at once, so this waits up to about
    // 200 ms (100 times 2 ms) for all 10 to be counted.
    for (int i = 0; i < 100 && port->inQueue() < 10; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(port->inQueue(), 10);
    EXPECT_EQ(port->outQueue(), 0);
    // purge discards the waiting input, so the queue reads 0 and a read finds nothing.
    port->purge();
    EXPECT_EQ(port->inQueue(), 0);
    uint8_t buf[16];
    EXPECT_EQ(port->read(buf, sizeof buf), 0);
}

// A pseudo-terminal has no line error counters, so it raises no line errors.
TEST(TermiosSerialPort, PseudoTerminalHasNoLineErrorCounters)
{
    sim::Pty pty;
    std::string error;
    auto port = TermiosSerialPort::open(pty.slavePath(), SerialSettings{}, error);
    ASSERT_TRUE(port) << error;
    EXPECT_FALSE(port->lineErrors().has_value());
}

TEST(TermiosSerialPort, BuildsRawAttributesForTheSettings)
{
    // Requested settings, followed by the termios speed and flags expected for them.
    struct Case {
        int baud, bits;
        SerialSettings::Parity parity;
        SerialSettings::StopBits stop;
        speed_t speed;
        tcflag_t size, parityFlags;
        bool twoStop;
    };
    using P = SerialSettings::Parity;
    using S = SerialSettings::StopBits;
    const Case cases[] = {
        {9600, 8, P::None, S::One, B9600, CS8, 0, false},
        {38400, 8, P::None, S::One, B38400, CS8, 0, false},
        {9600, 7, P::Even, S::Two, B9600, CS7, PARENB, true},
        {4800, 6, P::Odd, S::One, B4800, CS6, PARENB | PARODD, false},
        {9600, 5, P::None, S::OneAndHalf, B9600, CS5, 0, true},
    };
    for (const auto& c : cases) {
        SerialSettings s;
        s.baud = c.baud;
        s.dataBits = c.bits;
        s.parity = c.parity;
        s.stopBits = c.stop;
        struct termios t {
        };
        // The fields start with flags that a cooked terminal or a hardware-flow setup would have,
        // so the checks prove makeAttributes clears them rather than merely never setting them.
        t.c_lflag = ICANON | ECHO | ISIG;
        t.c_iflag = IXON | ICRNL;
        t.c_oflag = OPOST;
        t.c_cflag = CRTSCTS | PARENB | HUPCL;
        std::string why;
        ASSERT_TRUE(plat::TermiosSerialPort::makeAttributes(s, t, why)) << why;
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ(cfgetispeed(&t), c.speed);
        EXPECT_EQ(t.c_cflag & CSIZE, c.size);
        EXPECT_EQ(t.c_cflag & (PARENB | PARODD), c.parityFlags);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStop);
        EXPECT_EQ(t.c_cflag & (CRTSCTS | HUPCL), 0u); // no hardware flow, no hang-up
        // CLOCAL ignores the modem control lines and CREAD enables the receiver; both must be set.
        EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | INPCK), 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        // VMIN 0 with VTIME 0 makes read return at once with whatever is there, which is why the
        // first test reads 0 from an empty port.
        EXPECT_EQ(t.c_cc[VMIN], 0);
        EXPECT_EQ(t.c_cc[VTIME], 0);
    }
    // INPCK appears only when parityCheck is asked for; the table cases leave it off and expect it
    // cleared.
    SerialSettings check;
    check.parityCheck = true;
    struct termios t {
    };
    std::string why;
    ASSERT_TRUE(plat::TermiosSerialPort::makeAttributes(check, t, why));
    EXPECT_NE(t.c_iflag & INPCK, 0u);
}

TEST(TermiosSerialPort, SetsTheDeviceSpeed)
{
    // A fresh pty for each speed; slaveBaud reads through the pair's own slave descriptor, which
    // shares the terminal settings the port set.
    for (int baud : {9600, 38400}) {
        sim::Pty pty;
        SerialSettings s;
        s.baud = baud;
        std::string error;
        auto port = TermiosSerialPort::open(pty.slavePath(), s, error);
        ASSERT_TRUE(port) << error;
        EXPECT_EQ(pty.slaveBaud(), baud);
    }
}

TEST(TermiosSerialPort, RefusesSettingsTheDeviceCannotDo)
{
    sim::Pty pty;
    SerialSettings odd;
    // 12345 has no termios speed constant, so open refuses it and names the speed in the error
    // text.
    odd.baud = 12345;
    std::string error;
    EXPECT_FALSE(TermiosSerialPort::open(pty.slavePath(), odd, error));
    EXPECT_EQ(error, "Cannot open serial device " + pty.slavePath() +
                         ": the speed 12345 is not supported.");
    SerialSettings four;
    // termios sizes run only from CS5 to CS8, so 4 data bits are refused.
    four.dataBits = 4;
    EXPECT_FALSE(TermiosSerialPort::open(pty.slavePath(), four, error));
    EXPECT_NE(error.find("4 data bits are not supported"), std::string::npos);
    // A refused open leaves the device free.
    EXPECT_TRUE(TermiosSerialPort::open(pty.slavePath(), SerialSettings{}, error)) << error;
}

TEST(TermiosSerialPort, IsExclusiveWhileOpenAndFreeAfterClose)
{
    sim::Pty pty;
    std::string error;
    auto first = TermiosSerialPort::open(pty.slavePath(), SerialSettings{}, error);
    ASSERT_TRUE(first) << error;
    EXPECT_FALSE(TermiosSerialPort::open(pty.slavePath(), SerialSettings{}, error));
    EXPECT_EQ(error, "Cannot open serial device " + pty.slavePath() +
                         ": the device is in use by another program.");
    // Destroying the first port closes the device.
    first.reset();
    // The exclusive flag was cleared before close, so the next open succeeds.
    auto again = TermiosSerialPort::open(pty.slavePath(), SerialSettings{}, error);
    EXPECT_TRUE(again) << error;
}

TEST(TermiosSerialPort, OpenErrorsNameDeviceAndCause)
{
    std::string error;
    // A path that does not exist gives the text that suggests checking the cable.
    EXPECT_FALSE(TermiosSerialPort::open("/dev/prqx-no-such-device", SerialSettings{}, error));
    EXPECT_EQ(error, "Cannot open serial device /dev/prqx-no-such-device: the device does not "
                     "exist (is the cable plugged in?).");

    // Permission: the group is read from the device node itself.
    char dir[] = "/tmp/prqx-serialXXXXXX";
    // mkdtemp replaces the XXXXXX in dir itself, so dir afterwards holds the real directory name
    // used for cleanup.
    ASSERT_TRUE(mkdtemp(dir));
    const std::string node = std::string(dir) + "/ttyFake";
    int fd = ::open(node.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    struct stat st;
    ASSERT_EQ(stat(node.c_str(), &st), 0);
    const struct group* g = getgrgid(st.st_gid);
    ASSERT_TRUE(g);
    // openErrorText takes the errno directly, so the permission and busy texts are checked without
    // provoking a real failure; the expected group is looked up from the node's st_gid.
    EXPECT_EQ(TermiosSerialPort::openErrorText(node, EACCES),
              "Cannot open serial device " + node +
                  ": permission denied; membership in the group \"" + g->gr_name +
                  "\" gives access to it.");
    EXPECT_EQ(TermiosSerialPort::openErrorText(node, EBUSY),
              "Cannot open serial device " + node + ": the device is in use by another program.");

    // A plain file is no serial device.
    EXPECT_FALSE(TermiosSerialPort::open(node, SerialSettings{}, error));
    EXPECT_EQ(error, "Cannot open serial device " + node + ": this is not a serial device.");
    // Cleanup is skipped if an ASSERT above returned early.
    unlink(node.c_str());
    rmdir(dir);
}

TEST(SerialPort, PortNumberMapsToDevicePath)
{
    // Port n maps to /dev/ttyUSB(n-1), so 3 gives ttyUSB2, unless PRQX_COMn holds a path; an empty
    // value falls back to the default.
    unsetenv("PRQX_COM3");
    EXPECT_EQ(plat::serialDevicePath(1), "/dev/ttyUSB0");
    EXPECT_EQ(plat::serialDevicePath(3), "/dev/ttyUSB2");
    setenv("PRQX_COM3", "/dev/ttyACM0", 1);
    EXPECT_EQ(plat::serialDevicePath(3), "/dev/ttyACM0");
    setenv("PRQX_COM3", "", 1);
    EXPECT_EQ(plat::serialDevicePath(3), "/dev/ttyUSB2");
    unsetenv("PRQX_COM3");
}

TEST(SerialPort, OpensTheDeviceNamedByTheEnvironment)
{
    sim::Pty pty;
    // The variable points port 7 at the pty and is removed right after the open, before any ASSERT
    // could return early and leave it set.
    setenv("PRQX_COM7", pty.slavePath().c_str(), 1);
    std::string error;
    auto port = plat::openSerialPort(7, SerialSettings{}, error);
    unsetenv("PRQX_COM7");
    ASSERT_TRUE(port) << error;
    EXPECT_EQ(port->deviceName(), pty.slavePath());
    EXPECT_EQ(pty.slaveBaud(), 9600);
}

TEST(SerialPort, FactoryReplacesTheDevices)
{
    struct Fake : plat::SerialPort {
        int read(uint8_t*, int) override { return 0; }
        int write(const uint8_t*, int n) override { return n; }
        int inQueue() override { return 0; }
        int outQueue() override { return 0; }
        void purge() override {}
        std::string deviceName() const override { return "fake"; }
    };
    int askedPort = 0;
    // The factory receives the port number asked for; installing nullptr afterwards restores the
    // device lookup, which the last check shows by failing on a real path.
    plat::setSerialPortFactory([&](int port, const SerialSettings&, std::string&) {
        askedPort = port;
        return std::make_unique<Fake>();
    });
    std::string error;
    auto port = plat::openSerialPort(4, SerialSettings{}, error);
    // Reset before the ASSERTs so a failing check cannot leave the fake installed for other tests.
    plat::setSerialPortFactory(nullptr);
    ASSERT_TRUE(port);
    EXPECT_EQ(port->deviceName(), "fake");
    EXPECT_EQ(askedPort, 4);
    EXPECT_FALSE(plat::openSerialPort(4, SerialSettings{}, error)); // /dev/ttyUSB3 is absent
}
