/*
 * Opens a pseudo-terminal pair and keeps both ends open until destruction: the master for the far
 * end, and a raw-mode slave descriptor whose settings slaveBaud reads. Any failing step in the
 * constructor leaves the remaining descriptors at -1, so ok() reports false.
 */
#include "tests/support/Pty.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace sim
{

Pty::Pty()
{
    // Non-blocking, with no controlling terminal, so reads on the master never wait.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0) return;
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    char name[256];
    if (ptsname_r(master_, name, sizeof name) != 0) return;
    path_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave_ < 0) return;
    struct termios t;
    if (tcgetattr(slave_, &t) == 0) {
        // Raw mode on the slave, so bytes pass unmapped until a port sets its own attributes.
        cfmakeraw(&t);
        tcsetattr(slave_, TCSANOW, &t);
    }
}

Pty::~Pty()
{
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
}

int Pty::slaveBaud() const
{
    struct termios t;
    if (slave_ < 0 || tcgetattr(slave_, &t) != 0) return 0;
    // Maps the output speed constant to bit/s; any speed outside this list reads as 0.
    switch (cfgetospeed(&t)) {
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    default:
        return 0;
    }
}

} // namespace sim
