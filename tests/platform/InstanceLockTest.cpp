/*
 * Checks that InstanceLock lets only one holder have a given name in a given folder, both between
 * objects in one process and between separate processes. TryInChild forks a child that builds a
 * lock and reports through its exit status whether it became owner. This lets the parent see what
 * another process gets while the parent's own locks are alive. The tests also cover release when
 * the holder leaves scope, release when a process exits without running destructors, an unusable
 * folder, and telling a lock held by someone else apart from a real failure.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/InstanceLock.h"

namespace
{
// Two different lock names. The tests only need them to differ, so that one can be held while the
// other stays free.
const char* kFirst = "Velk PR-52QX APP Exclusive Mutex";
const char* kSecond = "Velk PR-5200QX APP Exclusive Mutex";

// Exit code of a child process that tries the lock: 0 owner, 1 refused.
int TryInChild(const std::string& name, const std::string& folder)
{
    pid_t pid = fork();
    if (pid == 0) {
        InstanceLock lock(name, folder);
        // _exit ends the child without running destructors or the exit handlers it inherited from
        // the parent. Any release of the lock then comes only from the process ending.
        _exit(lock.IsOwner() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that crashed or was killed gives -1, which fails every expectation of 0 or 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

TEST(InstanceLock, SecondHolderOfTheSameNameIsRefusedWhileTheFirstLives)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    {
        InstanceLock first(kFirst, folder);
        ASSERT_TRUE(first.IsOwner());
        // The lock file sits in the given folder and is named after the lock with a .lock suffix.
        EXPECT_EQ(first.FilePath(), folder + "/" + kFirst + ".lock");
        // A second object in the same process is refused as well, not only another process.
        InstanceLock again(kFirst, folder);
        EXPECT_FALSE(again.IsOwner());
        EXPECT_EQ(TryInChild(kFirst, folder), 1);
        // The other series runs side by side.
        EXPECT_EQ(TryInChild(kSecond, folder), 0);
        InstanceLock other(kSecond, folder);
        EXPECT_TRUE(other.IsOwner());
    }
    // Released with its holder; the leftover file does not block.
    EXPECT_EQ(TryInChild(kFirst, folder), 0);
    InstanceLock later(kFirst, folder);
    EXPECT_TRUE(later.IsOwner());
}

TEST(InstanceLock, ProcessEndReleasesTheLockEvenWithoutCleanUp)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    pid_t pid = fork();
    if (pid == 0) {
        InstanceLock lock(kFirst, folder);
        _exit(lock.IsOwner() ? 3 : 1); // the fatal-error path: no destructor runs
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Exit status 3 shows the child really owned the lock before it died, so the parent getting
    // the lock afterwards proves the process end released it.
    ASSERT_EQ(WEXITSTATUS(status), 3);
    InstanceLock lock(kFirst, folder);
    EXPECT_TRUE(lock.IsOwner());
}

TEST(InstanceLock, AnUnusableFolderMeansNotFirst)
{
    // The folder does not exist, so no lock file can be made, and this counts as not owning.
    InstanceLock lock(kFirst, "/nonexistent-folder-for-lock-test");
    EXPECT_FALSE(lock.IsOwner());
}

// Only a lock that another holder has means another copy runs; any other failure
// says why, naming the file.
TEST(InstanceLock, TellsAnotherHolderFromAFailure)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    InstanceLock first(kFirst, folder);
    ASSERT_TRUE(first.IsOwner());
    struct Case {
        const char* what;
        std::string folder;
        bool heldElsewhere;
        bool failed;
    } cases[] = {
        {"held by another", folder, true, false},
        {"missing folder", folder + "/missing", false, true},
        {"free name", folder, false, false},
    };
    for (const Case& c : cases) {
        // The held and failing cases use the name this test already holds. The free case uses the
        // other name.
        InstanceLock lock(c.heldElsewhere || c.failed ? kFirst : kSecond, c.folder);
        EXPECT_EQ(lock.IsOwner(), !c.heldElsewhere && !c.failed) << c.what;
        EXPECT_EQ(lock.HeldElsewhere(), c.heldElsewhere) << c.what;
        EXPECT_EQ(lock.Error().empty(), !c.failed) << c.what;
        if (c.failed) {
            // A failure's error text must contain the path of the lock file.
            EXPECT_NE(lock.Error().find(lock.FilePath()), std::string::npos);
        }
    }
}
