/*
 * FakeMainWindow counts tasks, saves and loads, and runs the onTask hook the rig uses to step the
 * sequencer. It records each clone error as the sequencer's and driver's codes and then resets the
 * sequence on portNo. FakeRigCheck accepts a sub-name only if it equals legal, and logs every name
 * it is asked.
 */
#pragma once
// Main window and model stand-ins: record error reports and reset the link the way the
// adjust operations do.

#include "adjust/link/clsCmcMainWindowLink.h"
#include "adjust/link/clsCmcQdx3Drv.h"
#include "adjust/link/clsCmcQdx3Sequence.h"
#include "adjust/link/clsCmcRigCheck.h"

#include <functional>
#include <string>
#include <vector>

namespace adjtest
{

struct ErrorReport {
    int16_t sequencerError;
    int16_t driverError;
};

class FakeMainWindow : public clsCmcMainWindowLink
{
public:
    explicit FakeMainWindow(clsCmcQdx3Drv& drv) : drv_(drv) {}

    void task() override
    {
        ++tasks;
        if (onTask) onTask();
    }
    void MsgBoxCloneErr(clsCmcQdx3Sequence& seq) override
    {
        // The codes are recorded before easyReset runs, so the report holds the values of the
        // failure itself.
        reports.push_back({seq.error(), drv_.lastError()});
        if (onReport) onReport();
        seq.easyReset(portNo);
    }
    void saveData(clsCmcProfileIO&) override { ++saves; }
    void loadData(clsCmcProfileIO&) override { ++loads; }

    int16_t portNo = 1;
    int tasks = 0;
    int saves = 0;
    int loads = 0;
    std::function<void()> onTask;
    std::function<void()> onReport;
    std::vector<ErrorReport> reports;

private:
    clsCmcQdx3Drv& drv_;
};

class FakeRigCheck : public clsCmcRigCheck
{
public:
    bool RigOpFunc_CheckSubNameLegal(const std::string& subName) override
    {
        asked.push_back(subName);
        return subName == legal;
    }
    std::string legal = "0100";
    std::vector<std::string> asked;
};

} // namespace adjtest
