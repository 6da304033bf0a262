#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/cmcBuff.h"
#include "platform/SerialPort.h"
#include "platform/TimeSource.h"

class cmcTask;

// The programming programs' serial port: opened by port number with a settings
// text ("9600,n,8,1"), reads that never wait, and writes queued in a buffer that
// a 10 ms pump hands to the device 1024 bytes at a time whenever the device's
// transmit queue is empty.
class cmcComm
{
public:
    cmcComm();
    ~cmcComm();
    cmcComm(const cmcComm&) = delete;
    cmcComm& operator=(const cmcComm&) = delete;

    // 1 opened, 0 failed (also while already open). LastError() says why.
    int Open(int port, const char* settings);
    void Close();
    int IsOpen() const { return port_ != nullptr; }
    int IsWriteError() const { return writeError_ ? 1 : 0; }

    int Write(const uint8_t* bytes, int count);
    int Read(uint8_t* dst, int n);
    int GetInQueue();
    int GetOutQueue();
    int GetOutPending();

    // Called as soon as bytes arrive, where the device can say so (not in
    // virtual time); it rests after each call until enabled again.
    void SetReadHandler(std::function<void()> handler) { readHandler_ = std::move(handler); }
    void EnableReadHandler();

    static std::optional<std::string> GetField(const char* text, char separator, int n);

    // What the last failed Open said: the device and the cause.
    const std::string& LastError() const { return lastError_; }
    int Port() const { return portNumber_; }
    // Line settings of the last Open.
    const plat::SerialSettings& Settings() const { return settings_; }

    static constexpr int kInQueueSize = 32000;
    static constexpr int kOutQueueSize = 1024;

private:
    static void PumpProc(void* user, cmcTask* task);
    void Pump();
    int DrainMs(int queued) const;

    std::unique_ptr<plat::SerialPort> port_;
    int portNumber_ = 0;
    bool writeError_ = false;
    cmcBuff transmit_;
    plat::SerialSettings settings_; // 9600 baud, 8 bits, no parity, one stop; DTR off, RTS on
    cmcTask* pump_ = nullptr;
    uint32_t lastProgress_ = 0;
    std::string lastError_;
    std::function<void()> readHandler_;
    std::unique_ptr<plat::ReadWatch> readWatch_;
};
