#pragma once
#include <string>

// Stand-in for a named mutex that decides which process is the first
// instance: an exclusive lock on a file named after the mutex text in the
// user's runtime folder. The lock is held until the object is destroyed or
// the process ends (the kernel drops it even after a crash, so no stale
// lock survives). Each object opens the file itself, so a second lock in the
// same process is refused like one in another process.
class InstanceLock
{
public:
    // folder "" means the user's runtime folder (XDG_RUNTIME_DIR, else the
    // temporary folder).
    explicit InstanceLock(const std::string& name, const std::string& folder = "");
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this object holds the lock: no other holder existed.
    bool IsOwner() const { return fd >= 0; }
    // True when another holder has the lock: another copy runs.
    bool HeldElsewhere() const { return heldElsewhere; }
    // Why the lock could not be made when neither of the above holds; else "".
    const std::string& Error() const { return error; }
    const std::string& FilePath() const { return path; }

    static std::string DefaultFolder();

private:
    std::string path;
    std::string error;
    int fd = -1;
    bool heldElsewhere = false;
};
