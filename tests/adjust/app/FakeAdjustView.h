/*
 * Test doubles for the adjust window: a list box kept in a vector, and a view that stores each
 * control change in public fields and logs for assertions. The view's task hook hands control to
 * onTask, which the test sets to drive the sequencer and the operations. A clone error is recorded
 * with the sequencer's and the driver's error codes, and then resets the operations through ops
 * when ops has been set.
 */
#pragma once
// A main window stand-in for the adjust operations: lists in memory, control states as
// fields, and error reports recorded (and the operations reset, as the window does).

#include "adjust/app/AdjListBox.h"
#include "adjust/app/clsAdjustView.h"
#include "adjust/app/clsIndOp_RigR71N.h"
#include "adjust/link/clsCmcQdx3Drv.h"
#include "adjust/link/clsCmcQdx3Sequence.h"

#include <functional>
#include <string>
#include <vector>

namespace adjtest
{

class MemListBox : public AdjListBox
{
public:
    void Clear() override { lines.clear(); }
    void AddItem(const std::string& text) override { lines.push_back(text); }
    int ListCount() const override { return static_cast<int>(lines.size()); }
    // writes counts every call, including calls with an out-of-range index, which leave lines
    // unchanged.
    void SetLine(int index, const std::string& text) override
    {
        ++writes;
        if (index >= 0 && index < ListCount()) lines[index] = text;
    }
    std::vector<std::string> lines;
    int writes = 0;
};

// One clone-error report: the sequencer's error code and the driver's last error at the time of
// the report.
struct LinkReport {
    int16_t sequencerError;
    int16_t driverError;
};

class FakeAdjustView : public clsAdjustView
{
public:
    explicit FakeAdjustView(clsCmcQdx3Drv& drv) : drv_(drv) {}

    // With no onTask set, task does nothing, so the view can be built before anything wires it.
    void task() override
    {
        if (onTask) onTask();
    }
    void MsgBoxCloneErr(clsCmcQdx3Sequence& seq) override
    {
        // Both codes are read at report time, before the reset below runs.
        reports.push_back({seq.error(), drv_.lastError()});
        // While ops is null, only the report is kept.
        if (ops != nullptr) ops->RigOpFunc_ResetAll();
    }
    void saveData(clsCmcProfileIO&) override {}
    void loadData(clsCmcProfileIO&) override {}

    AdjListBox& ConsoleList() override { return console; }
    // Index 0 selects ad; every other index gives da.
    AdjListBox& ReadoutList(int index) override { return index == 0 ? ad : da; }
    void ProgressCaption(const std::string& text) override
    {
        progress = text;
        progressLog.push_back(text);
    }
    // The index must be 0 to 2, because captions and enabledButtons have three entries each.
    void ButtonCaption(int index, const std::string& text) override { captions[index] = text; }
    void ButtonEnabled(int index, bool enabled) override { enabledButtons[index] = enabled; }
    void ButtonDefaultCancel(int index, bool on) override
    {
        // Only button 2's state is tracked; calls for other indices are ignored.
        if (index == 2) dispParaDefault = on;
    }
    void FocusButton(int index) override
    {
        // Example: FocusButton(1) records "cmd00(1)". focusLog keeps the whole sequence, while
        // focus keeps only the latest.
        focus = "cmd00(" + std::to_string(index) + ")";
        focusLog.push_back(focus);
    }
    // The index must be 0 to 3. All four panels start visible.
    bool PanelVisible(int index) const override { return panels[index]; }
    void PanelVisible(int index, bool visible) override { panels[index] = visible; }
    void FocusConsole() override
    {
        focus = "lboConsole";
        focusLog.push_back(focus);
    }
    void DispParaText(const std::string& text) override
    {
        dispPara = text;
        ++dispParaWrites;
    }
    void Beep() override { ++beeps; }
    void ScreenSize(double& width, double& height) const override
    {
        width = screenWidth;
        height = screenHeight;
    }
    // Each call is appended, so the whole resize sequence stays in order.
    void SizeWindow(const AdjRect& bounds) override { windowBounds.push_back(bounds); }
    // Answers whatever is stored in measures, which is default-constructed unless set.
    AdjLayoutInput LayoutMeasures() const override { return measures; }
    void ApplyLayout(const AdjLayout& l) override { layouts.push_back(l); }

    clsIndOp_RigR71N* ops = nullptr;
    std::function<void()> onTask;
    std::vector<LinkReport> reports;
    MemListBox console, ad, da;
    std::string progress;
    std::vector<std::string> progressLog;
    std::string captions[3];
    // All three buttons start enabled.
    bool enabledButtons[3] = {true, true, true};
    bool dispParaDefault = false;
    std::string focus;
    std::vector<std::string> focusLog;
    bool panels[4] = {true, true, true, true};
    std::string dispPara;
    int dispParaWrites = 0;
    int beeps = 0;
    // Values that ScreenSize reports; they can be changed before a layout is computed.
    double screenWidth = 19200, screenHeight = 14400;
    std::vector<AdjRect> windowBounds;
    AdjLayoutInput measures;
    std::vector<AdjLayout> layouts;

private:
    clsCmcQdx3Drv& drv_;
};

} // namespace adjtest
