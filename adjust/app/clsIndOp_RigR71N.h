/*
 * Owns the console, the item set and a tick timer, and drives them from task(); the sequence,
 * driver, radio and view are held by reference, so they must outlive this object. The single
 * number opState_ decides what the window allows, through the three property getters below. Button
 * clicks, the port number and console events come in through the public methods, and the getters
 * hand the readouts, channel list and procedure number back to the window. The readout values are
 * indexed by k and the channel list by pos, and neither index is range-checked.
 */
#pragma once
// The adjust operations of the MZ-52QX: its adjustable items, the adjust task that
// connects, reads the radio, loads and sends the items and cycles the readouts, the
// procedures started with Enter, and the owner events of the console.

#include "adjust/app/clsConsole.h"
#include "adjust/app/clsConsoleOwner.h"
#include "adjust/app/clsIndEep_RigR71N.h"
#include "adjust/link/Common.h"
#include "adjust/link/clsCmcRigCheck.h"
#include "adjust/link/clsCmcTick.h"

#include <array>
#include <cstdint>
#include <string>

class clsAdjustView;
class clsCmcQdx3Drv;
class clsCmcQdx3Sequence;
class clsCmcRadio;

class clsIndOp_RigR71N : public clsConsoleOwner, public clsCmcRigCheck
{
public:
    static constexpr int kChannels = 32;

    // Runs the reset: the view must already hold its controls.
    clsIndOp_RigR71N(clsCmcQdx3Sequence& seq, clsCmcQdx3Drv& drv, clsCmcRadio& radio,
                     clsAdjustView& view);

    // States 10 through 28 inclusive allow editing. 29 lies outside that range, so this and the
    // next getter are never true together, and Shielding is true for every other state.
    bool RigR71NProp_EditEnabled() const { return opState_ >= 10 && opState_ <= 28; }
    bool RigR71NProp_DispPara() const { return opState_ == 29; }
    bool RigR71NProp_Shielding() const
    {
        return !RigR71NProp_EditEnabled() && !RigR71NProp_DispPara();
    }

    // Only stores the requested wait, in milliseconds, in waitMs_; nothing is timed here.
    void WaitE8Required(int32_t ms) override { waitMs_ = ms; }
    void RigOpFunc_FormResource();
    void RigOpFunc_FormLayout();
    bool RigOpFunc_CheckSubNameLegal(const std::string& nameS) override;
    void RigOpFunc_SetComPortNo(int16_t portNo);
    void RigOpFunc_ClickCmd00(int16_t index);
    void RigOpFunc_ResetAll();

    // One tick of the adjust task.
    void task();

    std::string ConsEv_Disp(clsConsole& console, int16_t& Index, int16_t event,
                            int16_t value) override;
    void ConsEv_SendE8(clsConsole& console, int16_t& Index, int16_t event, int16_t value) override;
    void ConsEv_Enter(clsConsole& console, int16_t& Index, int16_t event, int16_t value) override;

    clsConsole& console() { return console_; }
    clsIndEep_RigR71N& eep() { return eep_; }
    int16_t opState() const { return opState_; }
    int16_t procNo() const { return procNo_; }
    int16_t portNo() const { return portNo_; }
    // Plain std::array indexing without a check: k must stay below 6 for A/D values and below 10
    // for D/A values.
    int16_t adValue(int k) const { return adValue_[k]; }
    int16_t daValue(int k) const { return daValue_[k]; }
    bool lvaFailed(int k) const { return lvaFailed_[k]; }
    int chCount() const { return chCount_; }
    // pos is not checked against the 41 entries of chList_.
    int16_t chList(int pos) const { return chList_[pos]; }
    bool flgMid() const { return flgMid_; }

    // Console indexes of items that the task and the procedures work with.
    int16_t idxChNo = 0, idxRssi = 0, idxBpfT1 = 0, idxBpfEnter = 0, idxBal = 0, idxModW = 0,
            idxModRatio = 0, idxRxLva = 0, idxLvRxLva = 0, idxLvTxLva = 0;

private:
    void StopProcedure();
    void UpdateControls();
    // Runs the step of opState_; may replace next. Answers done.
    bool runStep(int16_t& next);
    void loadItems();
    bool changedItemScan();
    void enterScan();
    bool RunProcedure();
    bool ProcRssiLevels();
    bool ProcBpfSweep();
    bool ProcLvaAdjust();
    // One readout line; answers done.
    bool ReadAdValues(int k, bool firstCall);
    bool ReadDaValues(int k, bool firstCall);
    bool readLine(bool da, int k, bool firstCall);
    void sendNoAnswer(int16_t command, int16_t value);
    void setProcNo(int16_t p);
    void progressRow(int n);
    // Inclusive at both ends: procRange(3, 5) holds for procNo_ 3, 4 and 5.
    bool procRange(int lo, int hi) const { return procNo_ >= lo && procNo_ <= hi; }

    // The four references are not owned; the console, item set and tick below are owned by value.
    clsCmcQdx3Sequence& seq_;
    clsCmcQdx3Drv& drv_;
    clsCmcRadio& radio_;
    clsAdjustView& view_;
    clsConsole console_;
    clsIndEep_RigR71N eep_;
    clsCmcTick objTick_;

    int16_t portNo_ = 1;
    bool windowSized_ = false;
    int16_t opState_ = 0;
    bool flgStateEntry_ = true;
    bool flgLinkError_ = false;
    int16_t procNo_ = 0;
    bool flgReloadReq_ = false;
    bool flgReloadNow_ = false;
    bool flgDispParaReq_ = false;
    Bytes varRigCode_;
    int32_t waitMs_ = 0;
    // Holds 41 entries, while chCount_ starts at 1.
    std::array<int16_t, 41> chList_{};
    int chCount_ = 1;
    bool flgMid_ = false;

    // The channel tables are sized like the value arrays below (6 and 10), so one index k can
    // address both a channel and its reading.
    std::array<int16_t, 6> adChannel_{0, 3, 5, 4, 0, 0};
    std::array<int16_t, 10> daChannel_{16, 17, 18, 19, 12, 13, 14, 11, 15, 0};
    std::array<int16_t, 6> adValue_{};
    std::array<int16_t, 10> daValue_{};

    // Procedures.
    bool flgRssiEnter_ = false;
    bool flgRssiS1_ = false;
    bool rssiBusy_ = false;
    bool rssiEnterSeen_ = false;
    std::array<bool, 2> bpfSel_{};
    bool flgBpfBoth_ = false;
    int16_t bpfSub_ = 0;
    int bpfK_ = 0;
    // Starts at -1, below any valid array index.
    int bpfBest_ = -1;
    int bpfFirst_ = 0;
    int bpfLast_ = 0;
    std::array<bool, 2> lvaSel_{};
    std::array<bool, 2> lvaFailed_{};
    bool lvaBusy_ = false;
    std::array<int16_t, 3> lvaSaved_{};
    // The bounds start at 0 and 255, the full range of one byte; the mid and read-back values
    // start at zero.
    int lvaLo_ = 0, lvaHi_ = 255, lvaMid_ = 0;
    int lvaRdLo_ = 0, lvaRdHi_ = 0, lvaRdMid_ = 0;
    int lvaTarget_ = 0;
};
