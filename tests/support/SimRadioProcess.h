#pragma once
#include <string>
#include <vector>

namespace sim
{

// Runs the simradio program (beside the test executable) as a child process
// and reads the device path it prints. The child is ended on destruction.
class SimRadioProcess
{
public:
    explicit SimRadioProcess(const std::vector<std::string>& args,
                             const std::string& program = "./simradio");
    ~SimRadioProcess();
    SimRadioProcess(const SimRadioProcess&) = delete;
    SimRadioProcess& operator=(const SimRadioProcess&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // Ends the child (SIGTERM) and answers its exit status.
    int stop();

private:
    int pid_ = -1;
    std::string path_;
};

} // namespace sim
