/*
 * Runs the adjust utility for this radio model. Repeated task calls step a state machine through
 * connecting, reading the image and the first A/D lines, and then a cycle: send changed items,
 * reload readouts on request, start and run Enter procedures, with a side state for the parameter
 * display. A state either finishes or waits while a link operation or a pause runs. The console
 * calls back here for its channel, sweep and voltage lines, for the channel send and for Enter.
 * The RSSI, band-pass and LVA procedures step through their own numbers in procNo_.
 */
#include "adjust/app/clsIndOp_RigR71N.h"

#include "adjust/app/AdjListBox.h"
#include "adjust/app/clsAdjCommand.h"
#include "adjust/app/clsAdjustView.h"
#include "adjust/app/clsReadoutFormat.h"
#include "adjust/link/clsCmcQdx3Drv.h"
#include "adjust/link/clsCmcQdx3Sequence.h"
#include "adjust/link/clsCmcRadio.h"

#include <cmath>
#include <cstdlib>

namespace
{

// One console item: title, maximum (255 keeps the default), bar and wrap, image address and direct
// command (-1 for none), owner events for display, send and Enter, and the pause after sending.
struct ItemDef {
    const char* title;
    int16_t max;
    bool bar;
    bool wrap;
    int32_t adr;
    int16_t command;
    int16_t dispEvent;
    int16_t sendEvent;
    int16_t enterEvent;
    int32_t wait;
};

// The model's adjustable items, in console order.
const ItemDef kItems[] = {
    {"    CH No.", 0, false, true, -1, 0, 0, 0, -1, 200},
    {" Power(Hi)", 255, true, false, 130, 9, -1, -1, -1, 200},
    {" Power(L2)", 255, true, false, 129, 10, -1, -1, -1, 200},
    {" Power(L1)", 255, true, false, 128, 11, -1, -1, -1, 200},
    {"       BAL", 255, true, false, 67, 16, -1, -1, -1, 200},
    {"     MOD W", 255, true, false, 66, 12, -1, -1, -1, 200},
    {" MOD Ratio", 255, true, false, -1, -1, -1, -1, -1, 200},
    {" CTCS/DTCS", 255, true, false, 51, 15, -1, -1, -1, 200},
    {"       SQL", 255, true, false, 275, 8, -1, -1, -1, 200},
    {"       REF", 255, true, false, 135, 5, -1, -1, -1, 200},
    {"   BPF ALL", 255, false, false, -1, -1, 2, -1, 7, 200},
    {"    BPF T1", 255, true, false, 52, 19, 3, -1, 3, 200},
    {"    BPF T2", 255, true, false, 53, 20, 3, -1, 4, 200},
    {"    RX LVA", 255, true, false, 60, 6, 6, -1, 8, 500},
    {"    TX LVA", 255, true, false, 61, 7, 6, -1, 9, 500},
    {"LV(RX LVA)", 255, true, false, -1, -1, 7, -1, -1, 200},
    {"LV(TX LVA)", 255, true, false, -1, -1, 7, -1, -1, 200},
    {"      RSSI", 255, false, false, -1, -1, 4, -1, 1, 200},
};

constexpr int kProgressWidth = 32;

// Image bytes the task and procedures use besides the items' own.
constexpr int32_t kModNarrowAdr = 73;
constexpr int32_t kBalMidAdr = 81;
constexpr int32_t kBalNarrowAdr = 74;
constexpr int32_t kModWMidAdr = 80;
constexpr int32_t kLvRxAdr = 136;
constexpr int32_t kLvTxAdr = 137;
constexpr int32_t kRssiS1Adr = 131;
constexpr int32_t kRssiS3Adr = 132;

// Frequency in Hz shown as MHz with six decimals.
std::string mhz6(int32_t hz)
{
    return clsReadoutFormat::Fixed(hz / 1e6, 6);
}

} // namespace

clsIndOp_RigR71N::clsIndOp_RigR71N(clsCmcQdx3Sequence& seq, clsCmcQdx3Drv& drv, clsCmcRadio& radio,
                                   clsAdjustView& view)
    : seq_(seq), drv_(drv), radio_(radio), view_(view), eep_(radio.eepImage())
{
    // The port starts at 1; ResetAll then resets the link on it and builds the console.
    portNo_ = 1;
    RigOpFunc_ResetAll();
    // lvaFailed_ is cleared only here; ResetAll keeps earlier failure marks.
    lvaFailed_ = {false, false};
}

// ---- tables, properties, buttons -------------------------------------------------

void clsIndOp_RigR71N::RigOpFunc_FormResource()
{
    view_.ButtonCaption(0, "Connect");
    view_.ButtonCaption(1, "Reload(F5)");
    view_.ButtonCaption(2, "Disp para");
    AdjListBox& ad = view_.ReadoutList(0);
    ad.Clear();
    // Each readout list starts with its header and a placeholder. readLine writes line k at row k
    // + 1, so the first reading replaces the placeholder.
    ad.AddItem("[A/D]");
    ad.AddItem("----");
    AdjListBox& da = view_.ReadoutList(1);
    da.Clear();
    da.AddItem("[D/A]");
    da.AddItem("----");
    view_.ProgressCaption(std::string(kProgressWidth, ' '));
}

void clsIndOp_RigR71N::RigOpFunc_FormLayout()
{
    // The window is sized and placed only once; later calls only re-place the controls for the
    // current inner size.
    if (!windowSized_) {
        windowSized_ = true;
        double w = 0;
        double h = 0;
        view_.ScreenSize(w, h);
        view_.SizeWindow(clsAdjustLayout::WindowBounds(w, h));
    }
    view_.ApplyLayout(clsAdjustLayout::Place(view_.LayoutMeasures()));
}

// Only the first two characters are compared: "0105" passes and "0200" fails.
bool clsIndOp_RigR71N::RigOpFunc_CheckSubNameLegal(const std::string& nameS)
{
    // Sub-codes up to 01xx are this model's.
    return nameS.substr(0, 2).compare(std::string("0100").substr(0, 2)) <= 0;
}

void clsIndOp_RigR71N::RigOpFunc_SetComPortNo(int16_t portNo)
{
    // Choosing the port already in use keeps the session; any other port resets everything.
    if (portNo == portNo_) return;
    portNo_ = portNo;
    RigOpFunc_ResetAll();
}

void clsIndOp_RigR71N::RigOpFunc_ClickCmd00(int16_t index)
{
    // Every button first ends a running procedure.
    StopProcedure();
    switch (index) {
    case 0:
        RigOpFunc_ResetAll();
        // Connect restarts from state 1, whose step finishes at once and leads to the clone read
        // of state 2.
        opState_ = 1;
        flgStateEntry_ = true;
        break;
    case 1:
        if (RigR71NProp_EditEnabled()) flgReloadReq_ = true;
        break;
    case 2:
        // While editing, button 2 asks for the parameter display. While the display property
        // holds, it clears the request, so state 29 returns to the cycle.
        if (RigR71NProp_EditEnabled())
            flgDispParaReq_ = true;
        else if (RigR71NProp_DispPara())
            flgDispParaReq_ = false;
        break;
    default:
        break;
    }
}

void clsIndOp_RigR71N::StopProcedure()
{
    setProcNo(0);
    // The sweeps lower these pauses to 0, so ending any procedure restores 200 ms for both BPF
    // items and 500 ms for both LVA items. This relies on T2 and TX LVA directly following T1 and
    // RX LVA in kItems.
    console_.WaitAfterE8(idxBpfT1, 200);
    console_.WaitAfterE8(idxBpfT1 + 1, 200);
    console_.WaitAfterE8(idxRxLva, 500);
    console_.WaitAfterE8(idxRxLva + 1, 500);
    // Clearing every Enter mark and redrawing every line removes status words such as "Sweeping".
    for (int16_t i = 0; i < console_.ListCount(); ++i) {
        console_.flgEnterOn(i, false);
        console_.Disp(i);
    }
}

// ---- items -------------------------------------------------------------------------

void clsIndOp_RigR71N::RigOpFunc_ResetAll()
{
    // Resets the link on the current port and returns to idle state 0, which does not advance
    // until Connect.
    seq_.easyReset(portNo_);
    opState_ = 0;
    flgStateEntry_ = true;
    flgDispParaReq_ = false;
    flgLinkError_ = false;
    // Readouts restart at -1, so an answer that differs from it rewrites the line.
    for (int k = 0; k < clsReadoutFormat::kAdLines; ++k)
        adValue_[k] = -1;
    for (int k = 0; k < clsReadoutFormat::kDaLines; ++k)
        daValue_[k] = -1;
    RigOpFunc_FormResource();

    // The console writes to the view's console list, calls back here for owner events, sends
    // through the sequence and keeps its bytes in the radio's image.
    console_.lboList = &view_.ConsoleList();
    console_.objOwner = this;
    console_.objSequence = &seq_;
    console_.objEeprom = &radio_.eepImage();
    console_.Clear();
    for (const ItemDef& d : kItems) {
        console_.AddItem();
        const auto i = static_cast<int16_t>(console_.ListCount() - 1);
        console_.Title(i, d.title);
        // 255 is the console's default maximum, so only CH No. sets one: 0 here, raised once the
        // channels are known.
        if (d.max != 255) console_.Max(i, d.max);
        console_.BarExist(i, d.bar);
        console_.LoopVal(i, d.wrap);
        console_.EeAdr(i, d.adr);
        console_.E8Command(i, d.command);
        console_.Event_SendE8(i, d.sendEvent);
        console_.Event_Enter(i, d.enterEvent);
        console_.WaitAfterE8(i, d.wait);
        const std::string title = d.title;
        // The remembered indexes depend on these titles matching kItems exactly, spaces included;
        // procedures and display events reach items through them.
        if (title == "    CH No.") idxChNo = i;
        if (title == "       BAL") idxBal = i;
        if (title == "     MOD W") idxModW = i;
        if (title == " MOD Ratio") idxModRatio = i;
        if (title == "   BPF ALL") idxBpfEnter = i;
        if (title == "    BPF T1") idxBpfT1 = i;
        if (title == "    RX LVA") idxRxLva = i;
        if (title == "LV(RX LVA)") idxLvRxLva = i;
        if (title == "LV(TX LVA)") idxLvTxLva = i;
        if (title == "      RSSI") idxRssi = i;
        // The owner draws the line once the item knows its other fields.
        console_.Event_Disp(i, d.dispEvent);
    }
    // StopProcedure leaves procedure 0 and draws each line once more with all its fields set.
    StopProcedure();
}

// ---- the adjust task ---------------------------------------------------------------

void clsIndOp_RigR71N::progressRow(int n)
{
    // Example: 16 gives 16 'o' followed by 16 '.'.
    if (n < 0) n = 0;
    if (n > kProgressWidth) n = kProgressWidth;
    view_.ProgressCaption(std::string(n, 'o') + std::string(kProgressWidth - n, '.'));
}

void clsIndOp_RigR71N::task()
{
    if (seq_.OpRunning()) {
        if (opState_ == 2) {
            // During the clone read the row follows the last image address against the end
            // address, so halfway gives 16 of 32. An end address of zero is treated as 1.
            const int end = drv_.EndAddress() > 0 ? drv_.EndAddress() : 1;
            progressRow(static_cast<int>(std::floor(double(drv_.lastEeAdr()) / end * 33)));
        }
        // Nothing else advances while a link operation runs.
        return;
    }
    if (opState_ >= 3 && opState_ <= 9)
        progressRow(static_cast<int>(std::floor((opState_ - 2) / 7.0 * 32)));
    if (waitMs_ > 0) {
        // A pause asked for during the last call starts the tick counter here, and the machine
        // then waits until it runs out.
        objTick_.counter(waitMs_);
        waitMs_ = 0;
    }
    if (objTick_.counter() > 0) return;

    for (;;) {
        // By default the next state is one more, wrapping at 30; a step may set next to branch
        // elsewhere.
        auto next = static_cast<int16_t>((opState_ + 1) % 30);
        const bool done = runStep(next);
        if (done) {
            opState_ = next;
            flgStateEntry_ = true;
        } else {
            // A step that did not finish is called again with flgStateEntry_ false, which marks
            // the call as a continuation rather than an entry.
            flgStateEntry_ = false;
        }
        // A bad answer in any step shows the clone error and resets the whole session.
        if (flgLinkError_) {
            view_.MsgBoxCloneErr(seq_);
            RigOpFunc_ResetAll();
            break;
        }
        // Steps run back to back until one starts a link operation, does not finish, or reaches
        // 28, so one call covers at most one pass of the cycle.
        if (seq_.OpRunning() || opState_ == 28 || !done) break;
    }
    UpdateControls();
}

bool clsIndOp_RigR71N::runStep(int16_t& next)
{
    const int16_t s = opState_;
    // State 0 is idle and never finishes, so the machine stays there until Connect sets state 1.
    if (s == 0) return false;
    if (s == 1) return true;
    if (s == 2) {
        if (flgStateEntry_) {
            // The entry call starts the clone read. The next call, once the read has ended, loads
            // the items from the image.
            seq_.easyCloneRead();
            return false;
        }
        loadItems();
        return true;
    }
    if (s >= 3 && s <= 7) return ReadAdValues(s - 3, flgStateEntry_);
    if (s == 8) {
        sendNoAnswer(2, 1);
        return true;
    }
    // Both scans send the items marked changed; 25 runs in every cycle and 9 only once after
    // connecting.
    if (s == 9 || s == 25) return changedItemScan();
    if (s == 10) {
        // The reload request is latched for one cycle, so a press during states 11..24 waits for
        // the next cycle.
        flgReloadNow_ = flgReloadReq_;
        flgReloadReq_ = false;
        return true;
    }
    if (s >= 11 && s <= 15) return !flgReloadNow_ || ReadAdValues(s - 11, flgStateEntry_);
    if (s >= 16 && s <= 24) return !flgReloadNow_ || ReadDaValues(s - 16, flgStateEntry_);
    if (s == 26) {
        enterScan();
        return true;
    }
    if (s == 27) return RunProcedure();
    // State 28 either enters the parameter display, stopping any procedure, or jumps back to 10 to
    // start the next cycle.
    if (s == 28) {
        if (flgDispParaReq_) {
            StopProcedure();
            next = 29;
        } else {
            next = 10;
        }
        return true;
    }
    // 29: the parameter display
    if (flgStateEntry_) view_.DispParaText(eep_.RigR71NEep_DispPara());
    // The text is drawn on entry and stays until the request is cleared. Focus then returns to
    // button 2 and the machine goes back to 28.
    if (flgDispParaReq_) return false;
    view_.FocusButton(2);
    next = 28;
    return true;
}

void clsIndOp_RigR71N::loadItems()
{
    clsCmcEeprom& image = radio_.eepImage();
    // The rig code used to check answers is the hex text of the radio's main and sub names, turned
    // into bytes.
    varRigCode_ = HexTextToBytes(radio_.radioNameM() + radio_.radionameS());
    flgMid_ = eep_.RigR71NEep_GetMid();
    // In the mid-band variant BAL and MOD W use other image bytes and commands.
    if (flgMid_) {
        console_.EeAdr(idxBal, kBalMidAdr);
        console_.E8Command(idxBal, 18);
        console_.EeAdr(idxModW, kModWMidAdr);
        console_.E8Command(idxModW, 14);
    }
    for (int16_t i = 0; i < console_.ListCount(); ++i) {
        console_.ReadFromEe(i);
        // MOD Ratio has no byte of its own: it is the narrow MOD byte as a share of the MOD W
        // byte, so 64 of 128 gives 128.
        if (i == idxModRatio)
            console_.Value(i, clsAdjCommand::ScaleTo255(image.ReadByte(kModNarrowAdr),
                                                        image.ReadByte(console_.EeAdr(idxModW))));
        // The LV items have no image address, so ReadFromEe leaves them alone and their bytes are
        // read here.
        if (i == idxLvRxLva)
            console_.Value(i, image.ReadByte(kLvRxAdr));
        else if (i == idxLvTxLva)
            console_.Value(i, image.ReadByte(kLvTxAdr));
        // Marking every item makes the next scan send the whole set.
        console_.flgChanged(i, true);
    }
    // The first cycle then reads every readout.
    flgReloadReq_ = true;

    chCount_ = 0;
    // chList_ maps console positions to the channels present in the image. With none present,
    // channel 0 stands alone, so the list is never empty.
    for (int16_t ch = 0; ch < kChannels; ++ch) {
        if (eep_.RigR71NEep_GetChAppear(clsIndEep_RigR71N::kChannelStart, ch))
            chList_[chCount_++] = ch;
    }
    if (chCount_ == 0) {
        chList_[0] = 0;
        chCount_ = 1;
    }
    // Positions run from 0 to count - 1, and the item starts at the first.
    console_.Max(idxChNo, static_cast<int16_t>(chCount_ - 1));
    console_.Value(idxChNo, console_.Min(idxChNo));
    console_.flgChanged(idxChNo, true);
}

void clsIndOp_RigR71N::sendNoAnswer(int16_t command, int16_t value)
{
    seq_.easySendE8NoAnswer(clsAdjCommand::Payload(command, value));
}

bool clsIndOp_RigR71N::changedItemScan()
{
    clsCmcEeprom& image = radio_.eepImage();
    for (int16_t i = 0; i < console_.ListCount(); ++i) {
        if (!console_.flgChanged(i)) continue;
        // The flag is cleared before sending, so a re-mark made during this pass is picked up by
        // the next scan.
        console_.flgChanged(i, false);
        console_.SendE8(i);
        if (i == idxModW) {
            // A new MOD W value changes the narrow MOD byte as well, so the ratio is sent again.
            console_.flgChanged(idxModRatio, true);
        } else if (i == idxModRatio) {
            // The narrow byte is the ratio's share of MOD W: W 200 and ratio 128 give 25600 / 255
            // = 100.4, so 100.
            const int16_t v =
                clsAdjCommand::ScaleFrom255(console_.Value(idxModW), console_.Value(idxModRatio));
            sendNoAnswer(13, v);
            image.WriteByte(kModNarrowAdr, static_cast<uint8_t>(v));
        }
        if (i == idxBal) {
            // One change reaches the wide, mid and narrow balance bytes, one per scan.
            const int16_t b = console_.Value(i);
            // Each pass re-marks BAL while a byte still differs, so the item's own command is also
            // sent again each time.
            if (image.ReadByte(kBalMidAdr) != b) {
                console_.flgChanged(idxBal, true);
                sendNoAnswer(18, b);
                image.WriteByte(kBalMidAdr, static_cast<uint8_t>(b));
            } else if (image.ReadByte(kBalNarrowAdr) != b) {
                console_.flgChanged(idxBal, true);
                sendNoAnswer(17, b);
                image.WriteByte(kBalNarrowAdr, static_cast<uint8_t>(b));
            }
        }
        // A send that started a link operation ends the scan; the marks of items not yet reached
        // remain for the next call.
        if (seq_.OpRunning()) return false;
    }
    return true;
}

void clsIndOp_RigR71N::enterScan()
{
    for (int16_t i = 0; i < console_.ListCount(); ++i) {
        // Only the first marked item that has an Enter event runs per cycle, and its mark is
        // cleared first.
        if (console_.flgEnterOn(i) && console_.Event_Enter(i) >= 0) {
            console_.flgEnterOn(i, false);
            console_.EnterExec(i);
            return;
        }
    }
}

void clsIndOp_RigR71N::UpdateControls()
{
    // Panel visibility and button states are set from the three properties on every task call.
    const bool edit = RigR71NProp_EditEnabled();
    const bool para = RigR71NProp_DispPara();
    const bool shielding = RigR71NProp_Shielding();
    view_.PanelVisible(0, shielding);
    const bool wasVisible = view_.PanelVisible(1);
    view_.PanelVisible(1, edit);
    // Focus moves to the console only when its panel newly appears.
    if (edit && !wasVisible) view_.FocusConsole();
    view_.PanelVisible(3, para);
    view_.ButtonEnabled(0, !para);
    view_.ButtonEnabled(1, edit);
    view_.ButtonEnabled(2, !shielding);
    // While the parameters are shown, Enter and Escape press button 2, which leaves the display.
    view_.ButtonDefaultCancel(2, para);
}

// ---- readouts ----------------------------------------------------------------------

bool clsIndOp_RigR71N::ReadAdValues(int k, bool firstCall)
{
    return readLine(false, k, firstCall);
}

bool clsIndOp_RigR71N::ReadDaValues(int k, bool firstCall)
{
    return readLine(true, k, firstCall);
}

bool clsIndOp_RigR71N::readLine(bool da, int k, bool firstCall)
{
    // The first call sends the read request for the line's channel; later calls wait for the
    // answer.
    if (firstCall) {
        seq_.easySendE8ReqAnswer(clsAdjCommand::Payload(3, da ? daChannel_[k] : adChannel_[k]));
        return false;
    }
    if (seq_.OpRunning()) return false;
    const Bytes& answer = drv_.varLastE8Answer();
    // A malformed answer sets the link error and finishes the step, so task shows the error and
    // resets.
    if (!clsAdjCommand::CheckE8Answer(answer, varRigCode_)) {
        flgLinkError_ = true;
        return true;
    }
    const int16_t v = clsAdjCommand::E8AnswerValue(answer);
    int16_t& stored = da ? daValue_[k] : adValue_[k];
    // Only a changed reading rewrites its line.
    if (v != stored) {
        stored = v;
        AdjListBox& list = view_.ReadoutList(da ? 1 : 0);
        // The list holds its header and a placeholder until the lines arrive.
        while (list.ListCount() <= k + 1)
            list.AddItem("");
        list.SetLine(k + 1, da ? clsReadoutFormat::DaLine(k, v) : clsReadoutFormat::AdLine(k, v));
    }
    return true;
}

// ---- owner events ------------------------------------------------------------------

std::string clsIndOp_RigR71N::ConsEv_Disp(clsConsole& console, int16_t& Index, int16_t event,
                                          int16_t value)
{
    std::string text = "???";
    switch (event) {
    case 0: {
        // value is a position in chList_; a value out of range falls back to 0.
        const int pos = value >= 0 && value < static_cast<int>(chList_.size()) ? value : 0;
        const int16_t ch = chList_[pos];
        std::string name = eep_.RigR71NEep_GetChName(ch);
        // Channel numbers below 10 get a leading zero, so channel 4 shows "05".
        if (ch + 1 < 10) name = "0" + name;
        text = console.Title(Index) + ": " + name;
        const int32_t flagsAdr =
            clsIndEep_RigR71N::kChannelStart + clsIndEep_RigR71N::kRecordSize * ch + 12;
        // Bit 7 of the record's flags byte inhibits receive and bit 6 inhibits transmit.
        const bool rxInh = eep_.Check_Inh(flagsAdr, 7);
        const bool txInh = eep_.Check_Inh(flagsAdr, 6);
        // Frequencies are read only where they are not inhibited.
        const int32_t rx =
            rxInh ? 0 : eep_.RigR71NEep_GetChFreqRxReal(clsIndEep_RigR71N::kChannelStart, ch);
        const int32_t tx =
            txInh ? 0 : eep_.RigR71NEep_GetChFreqTxReal(clsIndEep_RigR71N::kTxStart, ch);
        text += " RX = ";
        text += rxInh ? "Inhibit   " : mhz6(rx);
        text += ", TX = ";
        // A TX equal to RX shows an arrow pointing back to RX. When RX is inhibited, the TX
        // frequency is written out instead.
        if (txInh)
            text += "Inhibit   ";
        else if (rxInh)
            text += mhz6(tx);
        else if (tx == rx)
            text += "  <-      ";
        else
            text += mhz6(tx);
        static const char* const kPower[] = {"High", "Low2", "Low1"};
        text += "  RF Power: ";
        text += kPower[eep_.RigR71NEep_GetChRFPower(clsIndEep_RigR71N::kChannelStart, ch)];
        text += "  Mode:";
        text +=
            eep_.RigR71NEep_GetChMode(clsIndEep_RigR71N::kChannelStart, ch) ? " Narrow" : " Wide";
        break;
    }
    case 2:
        // Only the line whose Enter started the sweep shows "Sweeping".
        text = console.Title(Index) +
               (procRange(12, 16) && Index == idxBpfEnter ? ": Sweeping" : ": [Enter] to Sweep");
        break;
    case 3:
        text = console.DefaultString(Index);
        // During the sweep only the selected items show "Sweeping"; otherwise each line offers
        // Enter.
        if (procRange(12, 16)) {
            const int k = Index - idxBpfT1;
            if (k >= 0 && k < 2 && bpfSel_[k]) text += " Sweeping";
        } else {
            text += " [Enter] to Sweep";
        }
        break;
    case 4:
        text = console.Title(Index);
        // While the RSSI procedure runs, the line names the level that Enter will store.
        if (procRange(6, 8))
            text += flgRssiS1_ ? ": RSSI S1 Level " : ": RSSI S3 Level ";
        else
            text += ": [Enter] to Start";
        break;
    case 6: {
        text = console.DefaultString(Index);
        const int k = Index - idxRxLva;
        const bool known = k >= 0 && k < 2;
        // A failed automatic search stays shown next to the Enter hint until a later search
        // succeeds.
        if (procRange(17, 26)) {
            if (known && lvaSel_[k]) text += " Sweeping";
        } else {
            text += " [Enter] to Sweep";
            if (known && lvaFailed_[k]) text += " (Auto Adjust Failed)";
        }
        break;
    }
    case 7:
        // The value is scaled from 0..255 to 0..5 V, so 128 gives 2.51V.
        text = console.DefaultString(Index) + " [" +
               clsReadoutFormat::Fixed(console.Value(Index) * 5.0 / 255.0, 2) + "V]";
        break;
    default:
        break;
    }
    return text;
}

void clsIndOp_RigR71N::ConsEv_SendE8(clsConsole& console, int16_t& Index, int16_t event,
                                     int16_t value)
{
    // Only event 0, used by CH No., sends. Its value is a position and the radio gets the
    // one-based channel, so position 2 holding channel 7 sends 8.
    if (event != 0) return;
    const int pos = value >= 0 && value < chCount_ ? value : 0;
    sendNoAnswer(console.E8Command(Index), static_cast<int16_t>(chList_[pos] + 1));
}

void clsIndOp_RigR71N::ConsEv_Enter(clsConsole&, int16_t& Index, int16_t event, int16_t)
{
    switch (event) {
    case 1:
        // The first Enter starts the procedure at S3; an Enter while it runs stores the current
        // reading.
        if (!procRange(6, 8)) {
            StopProcedure();
            flgRssiS1_ = false;
            setProcNo(6);
        } else {
            flgRssiEnter_ = true;
        }
        break;
    case 3:
    case 4:
    case 7:
        // Enter is ignored while a sweep runs. Event 7 sweeps both items, and events 3 and 4 sweep
        // one each.
        if (procRange(12, 16)) break;
        bpfSel_ = {false, false};
        flgBpfBoth_ = false;
        if (event == 7) {
            flgBpfBoth_ = true;
            bpfSel_ = {true, true};
        } else {
            bpfSel_[event - 3] = true;
        }
        // The item that started the sweep is remembered for its "Sweeping" line.
        idxBpfEnter = Index;
        StopProcedure();
        setProcNo(12);
        break;
    case 8:
    case 9:
        // Events 8 and 9 pick RX or TX LVA for the search; Enter is ignored while a search runs.
        if (procRange(17, 26)) break;
        lvaSel_ = {false, false};
        lvaSel_[event - 8] = true;
        StopProcedure();
        setProcNo(17);
        break;
    default:
        break;
    }
}

// ---- procedures --------------------------------------------------------------------

void clsIndOp_RigR71N::setProcNo(int16_t p)
{
    // Sub-step state resets only when the number changes, so repeated calls under one number keep
    // their progress. Moving between numbers makes each reading start with a fresh request.
    if (p != procNo_) {
        rssiBusy_ = false;
        bpfSub_ = 0;
        lvaBusy_ = false;
    }
    procNo_ = p;
}

bool clsIndOp_RigR71N::RunProcedure()
{
    const int16_t p = procNo_;
    bool done = true;
    if (p >= 6 && p <= 8)
        done = ProcRssiLevels();
    else if (p >= 12 && p <= 16)
        done = ProcBpfSweep();
    else if (p >= 17 && p <= 26)
        done = ProcLvaAdjust();
    // When a procedure reaches 0 during this call, StopProcedure restores the pauses and redraws
    // the lines.
    if (p != 0 && procNo_ == 0) StopProcedure();
    return done;
}

bool clsIndOp_RigR71N::ProcRssiLevels()
{
    if (seq_.OpRunning()) return false;
    switch (procNo_) {
    case 6:
        // State 6 starts a round for the current level and clears any earlier Enter.
        flgRssiEnter_ = false;
        rssiEnterSeen_ = false;
        setProcNo(7);
        return true;
    case 7: {
        const bool first = !rssiBusy_;
        rssiBusy_ = true;
        if (!ReadAdValues(3, first)) return false;
        if (flgRssiEnter_) {
            const int16_t r = adValue_[3];
            const int32_t adr = flgRssiS1_ ? kRssiS1Adr : kRssiS3Adr;
            // An Enter during the reading stores it, with command 22 and the S3 byte in the first
            // round, then 21 and S1.
            sendNoAnswer(flgRssiS1_ ? 21 : 22, r);
            radio_.eepImage().WriteByte(adr, static_cast<uint8_t>(r));
        }
        rssiEnterSeen_ = flgRssiEnter_;
        setProcNo(8);
        return true;
    }
    default: // 8
        // Without Enter the reading repeats. After S3 is stored the round restarts for S1, and
        // after S1 the procedure beeps and ends.
        if (!rssiEnterSeen_) {
            setProcNo(7);
        } else if (flgRssiS1_) {
            flgRssiEnter_ = false;
            flgRssiS1_ = false;
            view_.Beep();
            setProcNo(0);
        } else {
            flgRssiS1_ = true;
            console_.Disp(idxRssi);
            setProcNo(6);
        }
        return true;
    }
}

bool clsIndOp_RigR71N::ProcBpfSweep()
{
    if (seq_.OpRunning()) return false;
    switch (procNo_) {
    case 12:
        setProcNo(13);
        return true;
    case 13:
        for (int k = 0; k < 2; ++k) {
            if (!bpfSel_[k]) continue;
            const auto item = static_cast<int16_t>(idxBpfT1 + k);
            // Both items start at 64 for a joint sweep, and at 0 otherwise.
            console_.Value(item, flgBpfBoth_ ? 64 : 0);
            console_.Disp(item);
        }
        setProcNo(14);
        return true;
    case 14: {
        // Selected items are swept one at a time, T1 first; when none is left the sweep ends.
        const int k = bpfSel_[0] ? 0 : (bpfSel_[1] ? 1 : -1);
        if (k < 0) {
            setProcNo(16);
            return true;
        }
        bpfK_ = k;
        const auto item = static_cast<int16_t>(idxBpfT1 + k);
        console_.Value(item, console_.Min(item));
        bpfBest_ = -1;
        bpfFirst_ = bpfLast_ = console_.Min(item);
        setProcNo(15);
        return true;
    }
    case 15: {
        const auto item = static_cast<int16_t>(idxBpfT1 + bpfK_);
        for (;;) {
            if (bpfSub_ == 0) {
                console_.SendE8(item);
                bpfSub_ = 1;
                return false;
            }
            if (!ReadAdValues(3, bpfSub_ == 1)) {
                ++bpfSub_;
                return false;
            }
            // Later settings of this sweep need no pause before the reading.
            console_.WaitAfterE8(item, 0);
            const int cur = console_.Value(item);
            const int r = adValue_[3];
            // A reading equal to the best extends the plateau; a higher one starts a new plateau
            // at this value.
            if (bpfBest_ <= r) {
                if (bpfBest_ < r) bpfFirst_ = cur;
                bpfLast_ = cur;
                bpfBest_ = r;
            }
            // The value steps by 1, or by 2 up to 127 when both items are swept, until the maximum
            // is reached.
            if (cur < console_.Max(item) && (!flgBpfBoth_ || cur < 127)) {
                console_.Value(item, static_cast<int16_t>(cur + (flgBpfBoth_ ? 2 : 1)));
                bpfSub_ = 0;
                continue;
            }
            // The middle of the plateau of highest readings.
            console_.Value(item, static_cast<int16_t>((bpfFirst_ + bpfLast_) / 2));
            // Example: best readings at 10..12 leave 11. The item is then deselected and state 14
            // picks the next one.
            bpfSel_[bpfK_] = false;
            setProcNo(14);
            return true;
        }
    }
    default: // 16
        // The beep marks the end of the sweep.
        view_.Beep();
        setProcNo(0);
        return true;
    }
}

bool clsIndOp_RigR71N::ProcLvaAdjust()
{
    if (seq_.OpRunning()) return false;
    // Calls fn for each selected LVA item with its offset: 0 for RX, 1 for TX.
    auto forSelected = [this](auto&& fn) {
        for (int k = 0; k < 2; ++k)
            if (lvaSel_[k]) fn(k, static_cast<int16_t>(idxRxLva + k));
    };
    auto setItems = [&](int v) {
        forSelected([&](int, int16_t item) {
            // Setting the values marks them changed; the cycle's changed-item scan sends them,
            // with their pause, before the procedure's next step reads LVIN.
            console_.Value(item, static_cast<int16_t>(v));
            console_.Disp(item);
        });
    };
    // A measuring step: answers whether the reading of LVIN is complete.
    auto measure = [this](int& into) {
        const bool first = !lvaBusy_;
        lvaBusy_ = true;
        if (!ReadAdValues(2, first)) return false;
        into = adValue_[2];
        return true;
    };
    switch (procNo_) {
    case 17:
        lvaLo_ = 0;
        lvaHi_ = 255;
        forSelected([this](int k, int16_t) {
            // The target is the value the matching LV item holds, and the item counts as failed
            // until the search succeeds.
            lvaTarget_ = console_.Value(static_cast<int16_t>(idxLvRxLva + k));
            lvaFailed_[k] = true;
        });
        setProcNo(18);
        return true;
    case 18:
        // The current values are saved so they can be restored if the target proves out of reach.
        forSelected([this](int k, int16_t item) { lvaSaved_[k] = console_.Value(item); });
        setItems(lvaLo_);
        setProcNo(19);
        return true;
    case 19:
        if (!measure(lvaRdLo_)) return false;
        setProcNo(20);
        return true;
    case 20:
        setItems(lvaHi_);
        setProcNo(21);
        return true;
    case 21:
        if (!measure(lvaRdHi_)) return false;
        setProcNo(22);
        return true;
    case 22:
        // The ends are swapped when the reading falls as the value rises, so lvaLo_ always carries
        // the lower reading.
        if (lvaRdLo_ > lvaRdHi_) {
            std::swap(lvaLo_, lvaHi_);
            std::swap(lvaRdLo_, lvaRdHi_);
        }
        // The target must lie strictly between the two readings. Otherwise the saved values return
        // and the search ends as failed.
        if (lvaTarget_ <= lvaRdLo_ || lvaRdHi_ <= lvaTarget_) {
            forSelected([this](int k, int16_t item) {
                console_.Value(item, lvaSaved_[k]);
                console_.Disp(item);
            });
            setProcNo(26);
        } else {
            setProcNo(23);
        }
        return true;
    case 23:
        // Rounded half up, so ends 0 and 255 give 128.
        lvaMid_ = static_cast<int>(std::floor((lvaLo_ + lvaHi_) / 2.0 + 0.5));
        setItems(lvaMid_);
        // The midpoint's send pauses 500 ms; after its reading the pause drops to 0.
        forSelected([this](int, int16_t item) { console_.WaitAfterE8(item, 500); });
        setProcNo(24);
        return true;
    case 24:
        if (!measure(lvaRdMid_)) return false;
        forSelected([this](int, int16_t item) { console_.WaitAfterE8(item, 0); });
        setProcNo(25);
        return true;
    case 25: {
        bool success = false;
        // The search succeeds when the ends are 2 or less apart or the reading hits the target.
        // Otherwise the end on the target's side is replaced by the midpoint and state 23 repeats.
        if (std::abs(lvaHi_ - lvaLo_) <= 2) {
            success = true;
        } else if (lvaTarget_ < lvaRdMid_) {
            lvaRdHi_ = lvaRdMid_;
            lvaHi_ = lvaMid_;
            setProcNo(23);
        } else if (lvaTarget_ > lvaRdMid_) {
            lvaRdLo_ = lvaRdMid_;
            lvaLo_ = lvaMid_;
            setProcNo(23);
        } else {
            success = true;
        }
        if (success) {
            forSelected([this](int k, int16_t) { lvaFailed_[k] = false; });
            setProcNo(26);
        }
        return true;
    }
    default: // 26
        view_.Beep();
        setProcNo(0);
        return true;
    }
}
