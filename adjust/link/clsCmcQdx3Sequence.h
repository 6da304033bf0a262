#pragma once
// Turns the frame driver's single exchanges into the utility's operations: a clone read
// preceded by an identification with its checks, and an adjust command with or without
// answer. Steps once per task call, only while the driver is idle; releases the port
// after a set idle time.

#include "adjust/link/Common.h"
#include "adjust/link/clsCmcTick.h"

#include <cstdint>
#include <string>

class clsCmcComLink;
class clsCmcMainWindowLink;
class clsCmcQdx3Drv;
class clsCmcRadio;
class clsCmcRigCheck;

class clsCmcQdx3Sequence
{
public:
    enum Op : int16_t {
        OpNone = 0,
        OpIdentify = 1,
        OpCloneRead = 2,
        OpCloneWrite = 3,
        OpAdjust = 4
    };

    enum Error : int16_t {
        ErrNone = 0,
        ErrModel = 1,    // model code differs from radioNameM
        ErrSubCode = 2,  // the model refuses the sub-code
        ErrRevision = 3, // revision byte not acceptable
        ErrDriver = 4,   // the driver ended an exchange with an error (see its lastError)
    };

    // Resets the link (the port is closed).
    clsCmcQdx3Sequence(clsCmcQdx3Drv& drv, clsCmcComLink& com, clsCmcRadio& radio);

    // The main window receives error reports; the model checks sub-codes. Without a
    // model every sub-code is accepted.
    void mainWindow(clsCmcMainWindowLink* win) { win_ = win; }
    void rigCheck(clsCmcRigCheck* rig) { rig_ = rig; }

    void Reset();
    void Standby();
    void easyReset(int16_t portNo);
    void easyCloneRead();
    void easyCloneWrite();
    bool easySendE8NoAnswer(const std::string& spE8);
    bool easySendE8ReqAnswer(const std::string& spE8);

    void Operation(int16_t c);
    int16_t Operation() const { return operation_; }
    void e8HexStrToSend(const std::string& s) { e8HexStrToSend_ = s; }
    const std::string& e8HexStrToSend() const { return e8HexStrToSend_; }
    void e8AnsRequired(bool bo) { e8AnsRequired_ = bo; }
    bool e8AnsRequired() const { return e8AnsRequired_; }
    int16_t ComPortNo() const { return comPortNo_; }
    void ComPortNo(int16_t n) { comPortNo_ = n; }
    void comHoldReload(int32_t t);
    int32_t comHoldReload() const { return comHoldReload_; }

    void start();
    bool OpRunning() const { return step_ != 0; }
    int16_t error() const { return error_; }
    const Bytes& ansInfo() const;
    std::string ansNameM() const;
    std::string ansNameS() const;

    void task();

private:
    enum Action : int16_t {
        ActNone = 0,
        ActIdentify = 1,
        ActCloneRead = 2,
        ActCloneWrite = 3,
        ActAdjust = 4,
        ActFinish = 6,
    };

    Action chooseAction();
    bool identificationFails(bool forWrite);
    Action errorReport();
    Action finishOrReport();
    void perform(Action action);
    void prepareLink();
    void send(const std::string& hexText);

    clsCmcQdx3Drv& drv_;
    clsCmcComLink& com_;
    clsCmcRadio& radio_;
    clsCmcMainWindowLink* win_ = nullptr;
    clsCmcRigCheck* rig_ = nullptr;

    int16_t comPortNo_ = 1;
    int16_t operation_ = OpNone;
    int16_t step_ = 0;
    std::string e8HexStrToSend_;
    bool e8AnsRequired_ = false;
    int32_t comHoldReload_ = 0;
    clsCmcTick releaseCounter_;
    int16_t error_ = ErrNone;
};
