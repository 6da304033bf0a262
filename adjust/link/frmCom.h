#pragma once
// The port form: holds the serial port and the utility's only timer (50 ms), owns the
// frame driver and the settings file object, and runs the tick body that drives the
// whole utility. Never shown.

#include "adjust/link/clsCmcComLink.h"
#include "adjust/link/clsCmcProfileIO.h"
#include "adjust/link/clsCmcQdx3Drv.h"
#include "platform/SerialPort.h"
#include "platform/TimeSource.h"

#include <QObject>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

class QSocketNotifier;
class clsCmcMainWindowLink;
class clsCmcQdx3Sequence;

// A QObject so that the receive event's connection ends with the form.
class frmCom : public QObject, public clsCmcComLink
{
public:
    static constexpr int16_t imdMinComPortNum = 1;
    static constexpr int16_t imdmaxComPortNum = 10;
    static constexpr int kTickMs = 50;
    static constexpr int32_t kInBufferSize = 32760;
    static constexpr int32_t kOutBufferSize = 1024;

    // Serial events, by the value the receive event reports.
    enum CommEvent : int16_t {
        comEvReceive = 2,
        comEventBreak = 1001,
        comEventCTSTO = 1002,
        comEventDSRTO = 1003,
        comEventFrame = 1004,
        comEventOverrun = 1006,
        comEventCDTO = 1007,
        comEventRxOver = 1008,
        comEventRxParity = 1009,
        comEventTxFull = 1010,
        comEventDCB = 1011,
    };

    frmCom();
    ~frmCom() override;

    clsCmcQdx3Drv qdx3D;
    clsCmcProfileIO profMain;

    // The main window and the sequencer it reports errors with; set by the start-up.
    void mainWindow(clsCmcMainWindowLink* win) { win_ = win; }
    void sequence(clsCmcQdx3Sequence* seq) { seq_ = seq; }

    void Reset() override;
    bool comOpen() const override { return port_ != nullptr; }
    void comOpen(bool bo) override;
    // A port whose last write failed takes nothing more.
    bool comSendEnable() const override { return comOpen() && !writeFailed_; }
    int32_t comOutFree() const override;
    void comOutput(const Bytes& frame) override;
    int16_t comPortNum() const override { return comPortNum_; }
    // Ports 1 to 10; other numbers are ignored. Takes effect at the next opening.
    void comPortNum(int16_t pnum) override;
    int32_t comBaud() const { return comBaud_; }
    void comBaud(int32_t baud) { comBaud_ = baud; }

    bool errCannotOpen() const { return errCannotOpen_; }
    void errCannotOpen(bool bo) { errCannotOpen_ = bo; }
    bool errOverflow() const { return errOverflow_; }
    void errOverflow(bool bo) { errOverflow_ = bo; }
    bool totalError() const;
    // Why the last opening failed: the device and the cause.
    const std::string& comOpenError() const { return openError_; }

    // Closes the port and saves the settings through the main window.
    void AllOver();
    void saveData(clsCmcProfileIO& objProf);
    void loadData(clsCmcProfileIO& objProf);

    // The 50 ms timer.
    void timSolid(bool enabled);
    bool timSolid() const { return timer_->IsActive(); }
    // Tick body: read everything, step the driver, run the main window's task, report
    // errors. Never runs inside itself (a message box's event loop cannot re-enter it).
    void timSolid_Timer();
    void MsCom_OnComm(int16_t commEvent);
    // Bytes received and not yet read.
    int32_t InBufferCount() const;

private:
    void closePort();
    void pumpOutput();
    void endFailedWrite();
    void raiseLineErrors();
    void readReady();

    clsCmcMainWindowLink* win_ = nullptr;
    clsCmcQdx3Sequence* seq_ = nullptr;
    std::unique_ptr<plat::SerialPort> port_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<plat::Timer> timer_;
    std::deque<uint8_t> outBuffer_;
    std::string openError_;
    std::optional<plat::LineErrorCounts> lineErrors_;
    int16_t comPortNum_ = 1;
    int32_t comBaud_ = 9600;
    bool errCannotOpen_ = false;
    bool errOverflow_ = false;
    bool inTick_ = false;
    bool writeFailed_ = false;
};
