#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/cmcBuff.h"
#include "common/cmcComm.h"
#include "common/cmcTick.h"
#include "common/dst_AdrRange.h"
#include "common/dst_CDrv_Result.h"

class cmcEeprom;
class cmcTask;

// States of the clone driver.
enum CDrvState {
    CDrvState_Idle = 0,
    CDrvState_Start = 2,
    CDrvState_Script = 3,
    CDrvState_Port = 4,
    CDrvState_SendE0 = 5,
    CDrvState_AwaitE1 = 6,
    CDrvState_SendE2 = 7,
    CDrvState_Receive = 8,
    CDrvState_SendE3 = 9,
    CDrvState_AwaitGo = 10,
    CDrvState_SendData = 11,
    CDrvState_AwaitPace = 12,
    CDrvState_SendE5 = 13,
    CDrvState_AwaitE6 = 14,
    CDrvState_Drain = 15,
    CDrvState_Done = 16,
};

// Completion of a clone job: called once per started job with the job's
// record, which is freed when the callback returns (copy what you keep).
using cmcCloneDrvProc = std::function<void(void* user, dst_CDrv_Result* result)>;

// Runs one clone job at a time (identify, read, write) over the serial port, as
// a state machine stepped by a 10 ms task. Before the job proper it plays the
// link set-up script: speed-switch frames and port reopenings at other speeds.
class cmcCloneDrv
{
public:
    cmcCloneDrv();
    ~cmcCloneDrv();
    cmcCloneDrv(const cmcCloneDrv&) = delete;
    cmcCloneDrv& operator=(const cmcCloneDrv&) = delete;

    void SetPort(int port, const char* settings);
    void SetModel(int32_t modelCode, int32_t subCode);
    void SetImageSize(int32_t size);
    void SetCmdPreamble(int n);
    void SetDataPreamble(int n);
    void SetDataPreamble2(int later, int first);
    void SetScript(const char* script);
    void SetFrameCount(bool on);
    void SetEchoCheck(bool on);
    void SetStartWait(bool on);
    void SetPacing(int period, int phase); // a value <= 0 keeps the old one
    void SetTimeOut(int ms);               // a value <= 0 keeps the old one
    void SetStartTimeOut(int ms);

    // Waits, then drops whatever the port has received; false when closed.
    bool FlushInput();

    bool ReadInfo(cmcCloneDrvProc callback, void* user);
    bool Read(const dst_AdrRange* map, cmcCloneDrvProc callback, void* user);
    bool Write(const cmcEeprom& image, const dst_AdrRange* map, cmcCloneDrvProc callback,
               void* user);
    int IsBusy() const { return state_ != CDrvState_Idle ? 1 : 0; }

    int32_t MovedBytes() const { return movedBytes_; }
    int32_t FrameCount() const { return frameCount_; }
    int32_t DataBytes() const { return dataBytes_; }
    int State() const { return state_; }
    // Why the port could not be opened (device and cause), for the error message.
    const std::string& PortError() const { return port_.LastError(); }

    // How long FlushInput waits for stray bytes (100 ms); virtual-time tests
    // set 0 so that nothing blocks.
    void SetFlushWait(int ms) { flushWaitMs_ = ms; }

    // Fixed time-outs (ms).
    static constexpr int kScriptTimeOut = 1000;
    static constexpr int kFinalTimeOut = 2000;
    static constexpr int kIdentifyTimeOut = 1000;

private:
    static void TaskProc(void* user, cmcTask* task);
    void OnTask();
    bool Start(uint8_t mode, const dst_AdrRange* map, cmcCloneDrvProc callback, void* user);
    void Step();
    void Action(int& next, bool& activity);
    void ScriptStep(int& next, bool& activity);
    void SendPasses(int& next, bool& activity);
    void ReceiveData(int& next, bool& activity);
    int ReadPort();
    void DropOwnFrames(const uint8_t* bytes, int n);
    void Send(const cmcBuff& bytes);
    // Feeds one received byte into the frame buffer.
    enum { kByteTaken, kFrameComplete, kFrameTooLong };
    int CollectByte(int b);
    bool ReceiveFrame(cmcBuff& frame);
    int CheckFrame(const cmcBuff& frame);
    int StoreData(const uint8_t* body, int32_t chars);
    int CheckCoverage() const;
    uint32_t TimeOutFor(int state) const;
    bool Throttled();
    bool PacingStop() const;

    int32_t modelCode_ = 0;
    int32_t subCode_ = 0;
    int32_t imageSize_ = 1;
    int portNumber_ = 1;
    std::string settings_ = "9600,n,8,1";
    int cmdPreamble_ = 0;
    int dataPreamble_ = 0;
    int dataPreambleFirst_ = 0;
    int mode_ = 0;
    bool frameCountOn_ = true;
    bool echoCheck_ = false;
    bool startWait_ = false;
    int pacingPeriod_ = 0;
    int pacingPhase_ = 0;
    cmcComm port_;
    cmcBuff receive_;
    cmcBuff frame_;
    cmcBuff echo_;
    uint8_t readBlock_[256] = {};
    std::vector<uint8_t> held_; // read bytes that may still turn out to be our own frame
    std::string script_;
    int32_t movedBytes_ = 0;
    int32_t frameCount_ = 0;
    int32_t dataBytes_ = 0;
    const dst_AdrRange* map_ = nullptr;
    const dst_AdrRange* range_ = nullptr;
    int32_t nextAddress_ = 0;
    std::unique_ptr<dst_CDrv_Result> result_;
    cmcCloneDrvProc callback_;
    void* user_ = nullptr;
    int state_ = CDrvState_Idle;
    cmcTick tick_;
    int timeOut_ = 1000;
    int startTimeOut_ = 1000;
    cmcTask* task_ = nullptr;
    bool inTask_ = false;
    int flushWaitMs_ = 100;
};
