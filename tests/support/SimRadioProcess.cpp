/*
 * Starts the simradio program as a child with its stdout on a pipe, takes the first line it prints
 * as the device path, and then closes the pipe. stop() and the destructor end the child; a failed
 * pipe, fork or read leaves path_ empty, so ok() is false.
 */
#include "tests/support/SimRadioProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sim
{

SimRadioProcess::SimRadioProcess(const std::vector<std::string>& args, const std::string& program)
{
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        // The child's stdout becomes the pipe's write end, so the parent reads what it prints.
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails.
        _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return;
    }
    // The first line is the device path; give the child five seconds for it.
    std::string line;
    struct pollfd p {
        fds[0], POLLIN, 0
    };
    while (line.find('\n') == std::string::npos && poll(&p, 1, 5000) > 0) {
        char c[128];
        ssize_t n = read(fds[0], c, sizeof c);
        if (n <= 0) break;
        line.append(c, static_cast<size_t>(n));
    }
    close(fds[0]);
    auto nl = line.find('\n');
    // Without a newline, path_ stays empty.
    if (nl != std::string::npos) path_ = line.substr(0, nl);
}

int SimRadioProcess::stop()
{
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // Returns the raw waitpid status; pid_ = -1 makes later calls, including the destructor's,
    // return -1.
    return status;
}

SimRadioProcess::~SimRadioProcess()
{
    stop();
}

} // namespace sim
