/*
 * Moves an operation forward by one action each time task finds the driver idle. chooseAction
 * picks the action from operation_ and step_, step_ is then advanced, and perform sets up the
 * driver and sends the request, or finishes. A clone read identifies the radio, checks the
 * answer's model, revision and sub-code, lets two steps pass, reads, and then finishes or reports
 * an error; clone write and adjust take fewer steps. An error report closes the port and goes to
 * the main window. With no operation set, the link is reset once releaseCounter_ runs out.
 */
#include "adjust/link/clsCmcQdx3Sequence.h"

#include "adjust/link/clsCmcComLink.h"
#include "adjust/link/clsCmcMainWindowLink.h"
#include "adjust/link/clsCmcQdx3Drv.h"
#include "adjust/link/clsCmcRadio.h"
#include "adjust/link/clsCmcRigCheck.h"

namespace
{

// Position (from 1) of the revision byte in the identification answer.
constexpr size_t kRevisionPos = 43;

// Gives an empty string when b is too short, as before any identification answer.
std::string hexOfRange(const Bytes& b, size_t first, size_t count)
{
    if (b.size() < first + count) return {};
    return BytesToHexText(
        Bytes(b.begin() + static_cast<long>(first), b.begin() + static_cast<long>(first + count)));
}

} // namespace

clsCmcQdx3Sequence::clsCmcQdx3Sequence(clsCmcQdx3Drv& drv, clsCmcComLink& com, clsCmcRadio& radio)
    : drv_(drv), com_(com), radio_(radio)
{
    Reset();
}

void clsCmcQdx3Sequence::Reset()
{
    drv_.Reset();
    com_.Reset();
    Standby();
}

void clsCmcQdx3Sequence::Standby()
{
    operation_ = OpNone;
    step_ = 0;
    e8HexStrToSend_.clear();
}

void clsCmcQdx3Sequence::easyReset(int16_t portNo)
{
    // The reset comes first, so the next prepareLink uses the new port number.
    Reset();
    comPortNo_ = portNo;
}

void clsCmcQdx3Sequence::easyCloneRead()
{
    Operation(OpCloneRead);
    start();
}

void clsCmcQdx3Sequence::easyCloneWrite()
{
    Operation(OpCloneWrite);
    start();
}

bool clsCmcQdx3Sequence::easySendE8NoAnswer(const std::string& spE8)
{
    // The call returns false at once; the exchange runs through task, and OpRunning and error tell
    // its outcome.
    Operation(OpAdjust);
    e8HexStrToSend_ = spE8;
    start();
    return false;
}

bool clsCmcQdx3Sequence::easySendE8ReqAnswer(const std::string& spE8)
{
    Operation(OpAdjust);
    e8HexStrToSend_ = spE8;
    // This must come after Operation, which clears it.
    e8AnsRequired_ = true;
    start();
    return false;
}

void clsCmcQdx3Sequence::Operation(int16_t c)
{
    operation_ = c;
    e8AnsRequired_ = false;
}

void clsCmcQdx3Sequence::comHoldReload(int32_t t)
{
    // task reloads the counter with this value on every call while an operation is set; with zero
    // the idle release never happens.
    comHoldReload_ = t;
    releaseCounter_.counter(t);
}

void clsCmcQdx3Sequence::start()
{
    // With step_ at 0, the first task call performs the operation's first action at once.
    step_ = 0;
    task();
}

const Bytes& clsCmcQdx3Sequence::ansInfo() const
{
    return drv_.ansInfo();
}

std::string clsCmcQdx3Sequence::ansNameM() const
{
    // The model code is the two bytes after the command byte, as hex text.
    return hexOfRange(drv_.ansInfo(), 3, 2);
}

std::string clsCmcQdx3Sequence::ansNameS() const
{
    return hexOfRange(drv_.ansInfo(), 5, 2);
}

void clsCmcQdx3Sequence::task()
{
    const bool opSet = operation_ != OpNone;
    if (!drv_.Running() && opSet) {
        const Action action = chooseAction();
        // step_ advances before perform, so ActFinish, which zeroes it, leaves 0, and any other
        // action leaves it counting the actions taken.
        ++step_;
        perform(action);
    }
    if (opSet) {
        releaseCounter_.counter(comHoldReload_);
    } else if (comHoldReload_ > 0 && releaseCounter_.counter() == 0 && com_.comOpen()) {
        Reset();
    }
}

clsCmcQdx3Sequence::Action clsCmcQdx3Sequence::chooseAction()
{
    switch (operation_) {
    case OpIdentify:
        return step_ == 0 ? ActIdentify : ActFinish;
    case OpCloneRead:
        switch (step_) {
        case 0:
            return ActIdentify;
        case 1:
            // Step 1 checks the identification; the ActNone steps let task calls pass until the
            // read starts at step 3.
            return identificationFails(false) ? errorReport() : ActNone;
        case 2:
        case 3:
            if (drv_.lastError() != 0) {
                error_ = ErrDriver;
                return errorReport();
            }
            return step_ == 3 ? ActCloneRead : ActNone;
        case 4:
            // A transfer error: the driver's code tells the cause.
            return drv_.lastError() != 0 ? errorReport() : ActNone;
        default:
            return finishOrReport();
        }
    case OpCloneWrite:
        if (step_ == 0) return ActIdentify;
        if (step_ == 1) return identificationFails(true) ? errorReport() : ActCloneWrite;
        return finishOrReport();
    case OpAdjust:
        return step_ == 0 ? ActAdjust : finishOrReport();
    default:
        return ActNone;
    }
}

bool clsCmcQdx3Sequence::identificationFails(bool forWrite)
{
    // A driver error leaves no answer worth checking. Otherwise every check runs, and the last one
    // that fails decides error_.
    if (drv_.lastError() != 0) {
        error_ = ErrDriver;
        return true;
    }
    if (ansNameM() != radio_.radioNameM()) error_ = ErrModel;
    const Bytes& info = drv_.ansInfo();
    // The revision byte sits at index 42. A read accepts up to 0x01, a write only exactly 0x01,
    // and an answer too short to hold the byte fails.
    if (info.size() < kRevisionPos) {
        error_ = ErrRevision;
    } else {
        const uint8_t rev = info[kRevisionPos - 1];
        if (forWrite ? rev != 0x01 : rev > 0x01) error_ = ErrRevision;
    }
    const std::string sub = ansNameS();
    // A refused sub-code is not stored; an accepted one becomes the radio's sub-code for the E2,
    // E3 and E8 requests.
    if (rig_ != nullptr && !rig_->RigOpFunc_CheckSubNameLegal(sub))
        error_ = ErrSubCode;
    else
        radio_.radionameS(sub);
    return error_ != ErrNone;
}

clsCmcQdx3Sequence::Action clsCmcQdx3Sequence::errorReport()
{
    // The port is closed before the main window reports, and the returned action ends the
    // operation.
    com_.comOpen(false);
    if (win_ != nullptr) win_->MsgBoxCloneErr(*this);
    return ActFinish;
}

clsCmcQdx3Sequence::Action clsCmcQdx3Sequence::finishOrReport()
{
    return drv_.lastError() == 0 ? ActFinish : errorReport();
}

void clsCmcQdx3Sequence::prepareLink()
{
    // Both error records are cleared, so the checks after this exchange see only its outcome.
    drv_.lastError(0);
    error_ = ErrNone;
    com_.comPortNum(comPortNo_);
    com_.comOpen(true);
}

void clsCmcQdx3Sequence::send(const std::string& hexText)
{
    // A frame that never went out is a failed exchange: going on would read
    // an image that never came or count a command as sent.
    if (drv_.Send(HexTextToBytes(hexText)) != 0) drv_.nowError(clsCmcQdx3Drv::ErrWriteRefused);
}

void clsCmcQdx3Sequence::perform(Action action)
{
    // Requests are hex text: the command, the model code, then the sub-code (identify sends 0000
    // in its place) and, for adjust, the command text.
    const std::string& m = radio_.radioNameM();
    const std::string& s = radio_.radionameS();
    switch (action) {
    case ActIdentify:
        prepareLink();
        drv_.workMode(clsCmcQdx3Drv::ModeIdentify);
        send("E0" + m + "0000");
        break;
    case ActCloneRead:
        prepareLink();
        drv_.workMode(clsCmcQdx3Drv::ModeCloneRead);
        drv_.myEep(&radio_.eepImage());
        send("E2" + m + s);
        break;
    case ActCloneWrite:
        prepareLink();
        drv_.workMode(clsCmcQdx3Drv::ModeCloneWrite);
        drv_.myEep(&radio_.eepImage());
        drv_.sizDataOfPacket(16);
        drv_.cloneWriteAdrList(radio_.cloneWriteAdrList());
        send("E3" + m + s);
        break;
    case ActAdjust:
        prepareLink();
        drv_.workMode(clsCmcQdx3Drv::ModeAdjust);
        // This is set after workMode, which sets the answer wait to false in adjust mode.
        drv_.waitAnswer(e8AnsRequired_);
        // Allows two resends of an adjust request after answer timeouts.
        drv_.retryCount(2);
        send("E8" + m + s + e8HexStrToSend_);
        break;
    case ActFinish:
        // Standby clears the operation, so OpRunning turns false until the next start.
        step_ = 0;
        Standby();
        break;
    default:
        break;
    }
}
