/*
 * Implements SerialPort on a POSIX tty descriptor. open first turns the settings into termios
 * attributes without touching the device. It then opens the device non-blocking, takes an flock
 * and TIOCEXCL, applies the attributes, sets the modem lines and flushes both queues. Any failure
 * gives null and one sentence in the caller's error string. read and write turn would-block and
 * interrupted calls into 0, so callers can poll, and keep -1 for other failures.
 */
#include "platform/TermiosSerialPort.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plat
{

namespace
{

// Only the listed speeds are accepted. Any other value, for example 14400, answers false and
// leaves out untouched, so makeAttributes reports it as unsupported.
bool baudConstant(int baud, speed_t& out)
{
    static const struct {
        int baud;
        speed_t code;
    } table[] = {{300, B300},     {600, B600},       {1200, B1200},    {2400, B2400},
                 {4800, B4800},   {9600, B9600},     {19200, B19200},  {38400, B38400},
                 {57600, B57600}, {115200, B115200}, {230400, B230400}};
    for (const auto& e : table) {
        if (e.baud == baud) {
            out = e.code;
            return true;
        }
    }
    return false;
}

// Termios cannot do 4 data bits; every other size of the settings text maps.
bool sizeFlag(int bits, tcflag_t& out)
{
    switch (bits) {
    case 5:
        out = CS5;
        return true;
    case 6:
        out = CS6;
        return true;
    case 7:
        out = CS7;
        return true;
    case 8:
        out = CS8;
        return true;
    default:
        return false;
    }
}

// Names the group that owns the device node, for the permission hint. It falls back to the numeric
// gid when there is no group entry. It answers empty when stat fails, and the caller then drops
// the hint.
std::string groupOf(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return "";
    if (const struct group* g = getgrgid(st.st_gid)) return g->gr_name;
    return std::to_string(st.st_gid);
}

} // namespace

std::string TermiosSerialPort::openErrorText(const std::string& path, int err)
{
    const std::string head = "Cannot open serial device " + path + ": ";
    // Several codes map to one sentence: the three absence codes all mean the node or the hardware
    // behind it is missing, and both busy codes read as another holder.
    switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return head + "the device does not exist (is the cable plugged in?).";
    case EACCES:
    case EPERM: {
        std::string g = groupOf(path);
        if (g.empty()) return head + "permission denied.";
        return head + "permission denied; membership in the group \"" + g +
               "\" gives access to it.";
    }
    case EBUSY:
    case EWOULDBLOCK:
        return head + "the device is in use by another program.";
    default:
        return head + std::strerror(err) + ".";
    }
}

bool TermiosSerialPort::makeAttributes(const SerialSettings& s, struct termios& t, std::string& why)
{
    speed_t speed;
    if (!baudConstant(s.baud, speed)) {
        why = "the speed " + std::to_string(s.baud) + " is not supported.";
        return false;
    }
    tcflag_t size;
    if (!sizeFlag(s.dataBits, size)) {
        why = std::to_string(s.dataBits) + " data bits are not supported.";
        return false;
    }
    // Raw mode comes first. The masks below then clear flow-control and parity bits that the
    // device's current attributes may still carry.
    cfmakeraw(&t);
    t.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | PARMRK | IGNPAR);
    // INPCK may be set while PARENB stays clear, because the settings keep checking apart from the
    // scheme.
    if (s.parityCheck) t.c_iflag |= INPCK;
    // HUPCL is cleared so that closing the port does not drop the modem lines.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | HUPCL);
#ifdef CMSPAR
    t.c_cflag &= ~CMSPAR;
#endif
    // CLOCAL ignores the modem status lines. CREAD enables the receiver; without it, no bytes
    // arrive.
    t.c_cflag |= CLOCAL | CREAD | size;
    // Mark and Space need CMSPAR. Where CMSPAR is absent, the default branch leaves those two
    // without parity.
    switch (s.parity) {
    case SerialSettings::Parity::None:
        break;
    case SerialSettings::Parity::Even:
        t.c_cflag |= PARENB;
        break;
    case SerialSettings::Parity::Odd:
        t.c_cflag |= PARENB | PARODD;
        break;
#ifdef CMSPAR
    case SerialSettings::Parity::Mark:
        t.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
    case SerialSettings::Parity::Space:
        t.c_cflag |= PARENB | CMSPAR;
        break;
#else
    default:
        break;
#endif
    }
    // A UART sends one and a half stop bits for CSTOPB with 5 data bits.
    if (s.stopBits != SerialSettings::StopBits::One) t.c_cflag |= CSTOPB;
    // With VMIN and VTIME both 0, read returns at once with whatever is buffered, which matches
    // the non-blocking contract.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    return true;
}

std::unique_ptr<TermiosSerialPort>
TermiosSerialPort::open(const std::string& path, const SerialSettings& s, std::string& error)
{
    const std::string head = "Cannot open serial device " + path + ": ";
    struct termios t {
    };
    std::string why;
    if (!makeAttributes(s, t, why)) { // checked before the device is touched
        error = head + why;
        return nullptr;
    }

    // O_NONBLOCK keeps open from waiting and makes later reads and writes non-blocking. O_NOCTTY
    // stops the device from becoming the controlling terminal.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = openErrorText(path, errno);
        return nullptr;
    }
    // Used only before the port object exists, so it closes the descriptor itself; after that, the
    // destructor closes it.
    auto fail = [&](const std::string& what) {
        error = head + what;
        ::close(fd);
        return nullptr;
    };
    // Refused when another program holds the device; the lock is ours until close.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) return fail("the device is in use by another program.");
    // A descriptor that is not a tty would fail the termios calls below, so it is turned away here
    // with a clear sentence.
    if (!isatty(fd)) return fail("this is not a serial device.");
    if (ioctl(fd, TIOCEXCL) != 0) return fail(std::string(std::strerror(errno)) + ".");
    // From here the object owns the descriptor. Returning null destroys it, and the destructor
    // unlocks and closes the device.
    std::unique_ptr<TermiosSerialPort> port(new TermiosSerialPort(fd, path));

    // The attributes are rebuilt on the device's current ones, so fields that makeAttributes
    // leaves alone keep their values. The earlier call on a zeroed struct only validated the
    // settings.
    if (tcgetattr(fd, &t) != 0 || !makeAttributes(s, t, why) || tcsetattr(fd, TCSANOW, &t) != 0) {
        error = head + "the line settings were refused (" + std::strerror(errno) + ").";
        return nullptr;
    }

    // A pseudo-terminal has no modem lines; only a real port answers these.
    int dtr = TIOCM_DTR, rts = TIOCM_RTS;
    // The results are not checked, so a device without modem lines still opens.
    ioctl(fd, s.dtr ? TIOCMBIS : TIOCMBIC, &dtr);
    ioctl(fd, s.rts ? TIOCMBIS : TIOCMBIC, &rts);

    // Drops anything received or queued before the new settings took effect.
    tcflush(fd, TCIOFLUSH);
    return port;
}

TermiosSerialPort::~TermiosSerialPort()
{
    // Unsent bytes are dropped: closing a line that never drains (a pulled
    // cable) would otherwise wait for them.
    tcflush(fd_, TCOFLUSH);
    // A pseudo-terminal keeps the exclusive flag after close; clear it first.
    ioctl(fd_, TIOCNXCL);
    flock(fd_, LOCK_UN);
    ::close(fd_);
}

int TermiosSerialPort::read(uint8_t* dst, int n)
{
    // A non-positive count answers 0 without a system call.
    if (n <= 0) return 0;
    ssize_t r = ::read(fd_, dst, static_cast<size_t>(n));
    if (r >= 0) return static_cast<int>(r);
    // EIO: the other side of a pseudo-terminal is closed; nothing arrives.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == EIO) return 0;
    // Any other errno counts as a device failure.
    return -1;
}

int TermiosSerialPort::write(const uint8_t* src, int n)
{
    if (n <= 0) return 0;
    ssize_t r = ::write(fd_, src, static_cast<size_t>(n));
    if (r >= 0) return static_cast<int>(r);
    // Unlike read, EIO is not in this list, so it is reported as -1.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    return -1;
}

int TermiosSerialPort::inQueue()
{
    int n = 0;
    // A failed ioctl counts as an empty queue rather than as an error.
    if (ioctl(fd_, TIOCINQ, &n) != 0) return 0;
    return n;
}

int TermiosSerialPort::outQueue()
{
    int n = 0;
    if (ioctl(fd_, TIOCOUTQ, &n) != 0) return 0;
    return n;
}

std::optional<LineErrorCounts> TermiosSerialPort::lineErrors()
{
    struct serial_icounter_struct ic {
    };
    // Devices without counters fail this ioctl and answer nullopt. The driver's int counters are
    // cast to uint32_t.
    if (ioctl(fd_, TIOCGICOUNT, &ic) != 0) return std::nullopt;
    LineErrorCounts c;
    c.frame = static_cast<uint32_t>(ic.frame);
    c.parity = static_cast<uint32_t>(ic.parity);
    c.overrun = static_cast<uint32_t>(ic.overrun);
    c.brk = static_cast<uint32_t>(ic.brk);
    return c;
}

// Drops both directions; the destructor drops only output.
void TermiosSerialPort::purge()
{
    tcflush(fd_, TCIOFLUSH);
}

} // namespace plat
