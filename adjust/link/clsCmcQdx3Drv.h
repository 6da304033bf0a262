#pragma once
// Serial frame driver of the adjust utility: writes one request frame at a time, finds
// its echo, assembles and checks the radio's answer, stores clone-read data and turns
// every failure into one error code. Polled from the port form's tick body.

#include "adjust/link/Common.h"
#include "adjust/link/clsCmcTick.h"

#include <cstdint>
#include <string>

class clsCmcComLink;
class clsCmcEeprom;

class clsCmcQdx3Drv
{
public:
    enum WorkMode : int16_t {
        ModeNone = 0,
        ModeIdentify = 1,
        ModeCloneRead = 2,
        ModeCloneWrite = 3,
        ModeWriteEnd = 4,
        ModeAdjust = 5,
    };

    enum Error : int16_t {
        ErrNoEcho = 1,
        ErrNoAnswer = 2,
        ErrIllegalData = 3,
        ErrFrameCount = 4,
        ErrOutsideImage = 5,
        ErrWriteStatus = 7,
        ErrWriteRefused = 8,
    };

    static constexpr int32_t kEchoTimeOut = 1000;
    static constexpr int32_t kAnswerTimeOut = 1200;
    static constexpr size_t kWindowSize = 256;

    // The port form; set right after construction.
    clsCmcComLink* myObjCom = nullptr;

    void workMode(int16_t c);
    int16_t workMode() const { return workMode_; }
    void waitAnswer(bool bo) { waitAnswer_ = bo; }
    void retryCount(int16_t c) { retryCount_ = c; }
    void myEep(clsCmcEeprom* refEep) { myEep_ = refEep; }
    void sizDataOfPacket(int16_t n) { sizDataOfPacket_ = n; }
    void cloneWriteAdrList(const std::string& list) { cloneWriteAdrList_ = list; }

    bool Running() const { return running_; }
    int16_t lastError() const { return lastError_; }
    void lastError(int16_t e) { lastError_ = e; }
    int16_t nowError() const { return nowError_; }
    // A nonzero code is also kept as lastError; any set ends the current wait.
    void nowError(int16_t e);
    const Bytes& ansInfo() const { return ansInfo_; }
    const Bytes& varLastE8Answer() const { return varLastE8Answer_; }
    int32_t lastEeAdr() const { return lastEeAdr_; }
    int16_t EndAddress() const { return endAddress_; }

    bool SendEnable() const;
    bool waitEcho() const { return workMode_ >= ModeIdentify && workMode_ <= ModeAdjust; }

    int16_t Send(const Bytes& vr0);
    int16_t RealSend(const Bytes& vr0);
    int16_t RetrySend();
    void read(const Bytes& vrR);
    void task();
    void Reset();
    void ClearRxBuffer();

    // Nine-byte maker identification carried in every end frame.
    static const Bytes& MakerId();

private:
    enum WaitState : int16_t { WaitNone = 0, WaitEcho = 1, WaitAnswer = 2 };

    void endWait();
    void armWait(int16_t state);
    void appendToWindow(Bytes::const_iterator first, Bytes::const_iterator last);
    // Keeps the last kWindowSize bytes.
    void trimWindow();
    void completeFrame();
    void handleAnswer(const Bytes& frame);
    bool checkE1(const Bytes& f);
    bool checkE4(const Bytes& f);
    bool checkE5(const Bytes& f);
    bool checkE8(const Bytes& f) const;

    int16_t retryCount_ = 0;
    int16_t retriesLeft_ = 0;
    bool waitAnswer_ = false;
    int16_t workMode_ = ModeNone;
    std::string cloneWriteAdrList_;
    int16_t sizDataOfPacket_ = 16;
    clsCmcEeprom* myEep_ = nullptr;
    Bytes savedPayload_;
    Bytes pendingFrame_;
    Bytes window_;
    int16_t waitState_ = WaitNone;
    clsCmcTick waitCounter_;
    bool idle_ = true;
    bool outsideFrame_ = true;
    int32_t lastEeAdr_ = 0;
    bool countMismatch_ = false;
    int16_t endAddress_ = 8160;
    bool running_ = false;
    int16_t nowError_ = 0;
    int16_t lastError_ = 0;
    Bytes ansInfo_;
    Bytes varLastE8Answer_;
    uint8_t sentAdjustCommand_ = 0;
    uint8_t frameCounter_ = 0;
};
