#include "adjust/link/frmCom.h"

#include "adjust/link/clsCmcMainWindowLink.h"
#include "adjust/link/clsCmcQdx3Sequence.h"

#include <QSocketNotifier>

#include <algorithm>
#include <vector>

frmCom::frmCom()
{
    profMain.SetCurrentPath();
    // The program folder may be read-only: settings are written to the user's folder.
    profMain.SetUserConfigPath();
    profMain.Name("PR52QXADJ.rs");
    profMain.Section(kAdjProductTitle);
    qdx3D.myObjCom = this;
    timer_ = plat::Time().CreateTimer();
    timer_->SetHandler([this] { timSolid_Timer(); });
    Reset();
}

frmCom::~frmCom()
{
    timer_->Stop();
    closePort();
}

void frmCom::Reset()
{
    comOpen(false);
    comPortNum_ = 1;
    comBaud_ = 9600;
    errCannotOpen_ = false;
    errOverflow_ = false;
}

void frmCom::comPortNum(int16_t pnum)
{
    if (pnum >= imdMinComPortNum && pnum <= imdmaxComPortNum) comPortNum_ = pnum;
}

void frmCom::comOpen(bool bo)
{
    outBuffer_.clear();
    if (bo && !comOpen()) {
        plat::SerialSettings settings; // N,8,1
        settings.baud = comBaud_;
        settings.dtr = true;
        settings.rts = true;
        openError_.clear();
        port_ = plat::openSerialPort(comPortNum_, settings, openError_);
        if (port_ == nullptr) {
            errCannotOpen_ = true;
        } else {
            // Line errors count from here on.
            lineErrors_ = port_->lineErrors();
            if (port_->descriptor() >= 0) {
                notifier_ =
                    std::make_unique<QSocketNotifier>(port_->descriptor(), QSocketNotifier::Read);
                connect(notifier_.get(), &QSocketNotifier::activated, this,
                        [this] { readReady(); });
                notifier_->setEnabled(!inTick_);
            }
        }
    } else if (!bo) {
        closePort();
    }
    qdx3D.Reset();
}

void frmCom::closePort()
{
    if (notifier_) {
        // The port may close inside the notifier's own signal.
        notifier_->setEnabled(false);
        notifier_.release()->deleteLater();
    }
    port_.reset();
    // A failure of the closed port is reported already or no longer matters.
    writeFailed_ = false;
}

int32_t frmCom::comOutFree() const
{
    int32_t waiting = static_cast<int32_t>(outBuffer_.size());
    if (port_ != nullptr) waiting += std::max(port_->outQueue(), 0);
    return std::max(kOutBufferSize - waiting, 0);
}

void frmCom::comOutput(const Bytes& frame)
{
    if (!comOpen()) return;
    outBuffer_.insert(outBuffer_.end(), frame.begin(), frame.end());
    pumpOutput();
}

void frmCom::pumpOutput()
{
    if (port_ == nullptr || outBuffer_.empty()) return;
    const std::vector<uint8_t> chunk(outBuffer_.begin(), outBuffer_.end());
    const int n = port_->write(chunk.data(), static_cast<int>(chunk.size()));
    if (n < 0) {
        // The device failed (an adapter pulled out): the bytes are lost. The operation
        // ends with the link error at the tick body, outside the driver's send.
        outBuffer_.clear();
        writeFailed_ = true;
    } else {
        outBuffer_.erase(outBuffer_.begin(), outBuffer_.begin() + n);
    }
}

int32_t frmCom::InBufferCount() const
{
    return port_ != nullptr ? std::max(port_->inQueue(), 0) : 0;
}

void frmCom::endFailedWrite()
{
    if (!writeFailed_) return;
    // As a refused send: nothing went out, so the exchange failed.
    comOpen(false);
    qdx3D.nowError(clsCmcQdx3Drv::ErrWriteRefused);
}

void frmCom::raiseLineErrors()
{
    if (port_ == nullptr) return;
    const std::optional<plat::LineErrorCounts> now = port_->lineErrors();
    const std::optional<plat::LineErrorCounts> before = lineErrors_;
    lineErrors_ = now;
    if (!now || !before) return;
    if (now->brk != before->brk) MsCom_OnComm(comEventBreak);
    if (now->frame != before->frame) MsCom_OnComm(comEventFrame);
    if (now->overrun != before->overrun) MsCom_OnComm(comEventOverrun);
    if (now->parity != before->parity) MsCom_OnComm(comEventRxParity);
}

bool frmCom::totalError() const
{
    return qdx3D.nowError() != 0 || errOverflow_ || errCannotOpen_;
}

void frmCom::AllOver()
{
    comOpen(false);
    saveData(profMain);
}

void frmCom::saveData(clsCmcProfileIO& objProf)
{
    if (win_ != nullptr) win_->saveData(objProf);
}

void frmCom::loadData(clsCmcProfileIO& objProf)
{
    if (win_ != nullptr) win_->loadData(objProf);
}

void frmCom::timSolid(bool enabled)
{
    if (enabled)
        timer_->Start(kTickMs);
    else
        timer_->Stop();
}

void frmCom::timSolid_Timer()
{
    if (inTick_) return;
    inTick_ = true;
    // While the tick runs (a message box may run its own event loop), the receive
    // event stays quiet; the bytes wait for the next tick.
    if (notifier_) notifier_->setEnabled(false);

    pumpOutput();
    const int32_t waiting = InBufferCount();
    if (waiting > kInBufferSize) {
        MsCom_OnComm(comEventRxOver);
    } else if (waiting > 0) {
        std::vector<uint8_t> input(static_cast<size_t>(waiting));
        const int n = port_->read(input.data(), waiting);
        if (n > 0) qdx3D.read(Bytes(input.begin(), input.begin() + n));
    }
    // Bytes of a frame that met a line error are dropped with it.
    raiseLineErrors();
    qdx3D.task();
    if (win_ != nullptr) win_->task();
    endFailedWrite();
    if (totalError() && win_ != nullptr && seq_ != nullptr) win_->MsgBoxCloneErr(*seq_);
    if (totalError() && comOpen()) comOpen(false);
    pumpOutput();

    inTick_ = false;
    if (notifier_) notifier_->setEnabled(true);
}

void frmCom::MsCom_OnComm(int16_t commEvent)
{
    switch (commEvent) {
    case comEvReceive:
        if (InBufferCount() > 0) timSolid_Timer();
        break;
    case comEventRxOver:
        errOverflow_ = true;
        comOpen(false);
        break;
    case comEventBreak:
    case comEventCTSTO:
    case comEventDSRTO:
    case comEventFrame:
    case comEventOverrun:
    case comEventCDTO:
    case comEventRxParity:
    case comEventTxFull:
    case comEventDCB:
        qdx3D.ClearRxBuffer();
        break;
    default:
        break;
    }
}

void frmCom::readReady()
{
    if (inTick_ || InBufferCount() <= 0) {
        // Inside a tick the bytes wait for its end; readable without data is a hung-up
        // device. Either way the notifier rests until the end of the next tick body.
        if (notifier_) notifier_->setEnabled(false);
        return;
    }
    MsCom_OnComm(comEvReceive);
}
