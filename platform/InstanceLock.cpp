/*
 * Decides the first instance with a non-blocking exclusive flock on a lock file. The constructor
 * ends in one of three outcomes: it holds the descriptor, it sets heldElsewhere, or it records an
 * error text.
 */
#include "platform/InstanceLock.h"

#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::string InstanceLock::DefaultFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    return dir.toStdString();
}

InstanceLock::InstanceLock(const std::string& name, const std::string& folder)
{
    std::string dir = folder.empty() ? DefaultFolder() : folder;
    // The trailing slash lets the name join as a path; an empty folder leaves a relative path.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    path = dir + name + ".lock";
    int f = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (f < 0) {
        error = "Cannot create the lock file " + path + ": " + std::strerror(errno) + ".";
        return;
    }
    if (::flock(f, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved before close can overwrite it.
        const int err = errno;
        ::close(f);
        if (err == EWOULDBLOCK)
            heldElsewhere = true;
        else
            error = "Cannot lock the file " + path + ": " + std::strerror(err) + ".";
        return;
    }
    fd = f;
}

InstanceLock::~InstanceLock()
{
    // The file stays; removing it could let a third process lock a fresh
    // file while a second still waits on the old one.
    if (fd >= 0) ::close(fd);
}
