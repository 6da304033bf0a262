/*
 * Runs one clone job with a radio over a serial port as a state machine. Start records the job and
 * starts the task; each tick, and each arrival of port bytes, runs OnTask, which calls Step, and
 * Step gates on owed echoes, runs Action for the current state, then restarts or enforces that
 * state's time-out. The Port state picks the request frame by mode (E0 information, E2 read, E3
 * write); other states collect an E1 identity answer, store E4 data frames until an E5 end frame,
 * or send data frames released by FB go bytes, then an E5 end frame, and await an E6 confirmation.
 * Every job ends through Drain and Done, where the port closes and the callback receives the
 * result.
 */
#include "common/cmcCloneDrv.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "common/cmcCloneFrame.h"
#include "common/cmcEeprom.h"
#include "common/cmcStrUtil.h"
#include "common/cmcTask.h"

namespace
{

constexpr int kMaxFrame = 521;    // bytes from FE up to (not including) FD
constexpr int kGateBacklog = 128; // unechoed bytes tolerated while data frames go out
// At most this many data frames leave per tick.
constexpr int kPassesPerTick = 8;

bool IsDecimalCode(uint8_t b)
{
    // True when both nibbles are 0-9, as in packed decimal: 0x25 passes, 0x2A fails.
    return (b >> 4) <= 9 && (b & 15) <= 9;
}

// Radio data frames carry uppercase digits only.
int HexDigit(uint8_t c)
{
    return c >= 'a' && c <= 'f' ? -1 : cmcHexDigit(static_cast<char>(c));
}

} // namespace

cmcCloneDrv::cmcCloneDrv() : task_(new cmcTask)
{
    task_->SetProc(&cmcCloneDrv::TaskProc, this);
    // Bytes from the radio (a go byte above all) are taken as they come, not
    // at the next tick; the tick still runs for the time-outs and the sending.
    port_.SetReadHandler([this] { OnTask(); });
}

cmcCloneDrv::~cmcCloneDrv()
{
    cmcTask::Dispose(task_);
}

void cmcCloneDrv::SetPort(int port, const char* settings)
{
    portNumber_ = port;
    settings_ = settings ? settings : "";
}

void cmcCloneDrv::SetModel(int32_t modelCode, int32_t subCode)
{
    modelCode_ = modelCode;
    subCode_ = subCode;
}

void cmcCloneDrv::SetImageSize(int32_t size)
{
    imageSize_ = size;
}
void cmcCloneDrv::SetCmdPreamble(int n)
{
    cmdPreamble_ = n;
}
void cmcCloneDrv::SetDataPreamble(int n)
{
    dataPreamble_ = dataPreambleFirst_ = n;
}

void cmcCloneDrv::SetDataPreamble2(int later, int first)
{
    // first applies only to the job's first data frame, later to every frame after it.
    dataPreamble_ = later;
    dataPreambleFirst_ = first;
}

void cmcCloneDrv::SetScript(const char* script)
{
    script_ = script ? script : "";
}
void cmcCloneDrv::SetFrameCount(bool on)
{
    frameCountOn_ = on;
}
void cmcCloneDrv::SetEchoCheck(bool on)
{
    echoCheck_ = on;
}
void cmcCloneDrv::SetStartWait(bool on)
{
    startWait_ = on;
}

void cmcCloneDrv::SetPacing(int period, int phase)
{
    // Zero or negative values leave the current setting, as do those passed to the time-out
    // setters.
    if (period > 0) pacingPeriod_ = period;
    if (phase > 0) pacingPhase_ = phase;
}

void cmcCloneDrv::SetTimeOut(int ms)
{
    if (ms > 0) timeOut_ = ms;
}

void cmcCloneDrv::SetStartTimeOut(int ms)
{
    if (ms > 0) startTimeOut_ = ms;
}

bool cmcCloneDrv::FlushInput()
{
    if (!port_.IsOpen()) return false;
    // The optional pause lets bytes still on their way arrive, so they are discarded too.
    if (flushWaitMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(flushWaitMs_));
    uint8_t b;
    // Discards up to 65535 bytes, one per read, and stops at the first empty read; held_ bytes of
    // a half-seen frame go as well.
    for (int i = 0; i < 65535 && port_.Read(&b, 1) == 1; ++i) {
    }
    held_.clear();
    return true;
}

bool cmcCloneDrv::ReadInfo(cmcCloneDrvProc callback, void* user)
{
    return Start(CDrvMode_Info, nullptr, std::move(callback), user);
}

bool cmcCloneDrv::Read(const dst_AdrRange* map, cmcCloneDrvProc callback, void* user)
{
    return Start(CDrvMode_Read, map, std::move(callback), user);
}

bool cmcCloneDrv::Write(const cmcEeprom& image, const dst_AdrRange* map, cmcCloneDrvProc callback,
                        void* user)
{
    // Busy is checked here because Start's answer is not looked at; the image is copied only after
    // Start, which creates a fresh result_.
    if (IsBusy()) return false;
    Start(CDrvMode_Write, map, std::move(callback), user);
    result_->Image.Assign(image);
    return true;
}

bool cmcCloneDrv::Start(uint8_t mode, const dst_AdrRange* map, cmcCloneDrvProc callback, void* user)
{
    if (IsBusy()) return false;
    callback_ = std::move(callback);
    user_ = user;
    frameCount_ = 0;
    dataBytes_ = 0;
    mode_ = mode;
    state_ = CDrvState_Start;
    map_ = map;
    // A new result replaces the last job's, and its Result starts as CDrv_Port, so a job that ends
    // before any verdict reports a port failure.
    result_ = std::make_unique<dst_CDrv_Result>();
    result_->Mode = mode;
    result_->Result = CDrv_Port;
    result_->ModelCode = modelCode_;
    result_->SubCode = subCode_;
    result_->Image.SetSize(imageSize_);
    movedBytes_ = 0;
    if (mode == CDrvMode_Write) {
        // Only writing walks the map itself; reading keeps map_ for the coverage check.
        range_ = map;
        nextAddress_ = map ? map->first : 0;
    }
    task_->Run(10);
    return true;
}

void cmcCloneDrv::TaskProc(void* user, cmcTask*)
{
    static_cast<cmcCloneDrv*>(user)->OnTask();
}

void cmcCloneDrv::OnTask()
{
    // The tick and the read handler share this body; a message box opened by
    // the completion callback must not let either of them in again.
    if (inTask_) return;
    inTask_ = true;
    if (state_ != CDrvState_Idle) {
        const int before = state_;
        Step();
        // The frames after a go byte leave at once, not a tick later.
        if (state_ == CDrvState_SendData &&
            (before == CDrvState_AwaitGo || before == CDrvState_AwaitPace))
            Step();
    }
    // A write error ends the job at once, whatever state it was in.
    if (result_ && port_.IsWriteError()) {
        result_->Result = CDrv_WriteError;
        state_ = CDrvState_Done;
    }
    if (state_ == CDrvState_Done) {
        port_.Close();
        state_ = CDrvState_Idle;
        // Result, callback and user are moved into locals and the members cleared first, so a
        // callback that starts the next job finds the driver idle and its new job is not wiped.
        std::unique_ptr<dst_CDrv_Result> result = std::move(result_);
        cmcCloneDrvProc callback = std::move(callback_);
        void* user = user_;
        callback_ = nullptr;
        user_ = nullptr;
        receive_.Clear();
        frame_.Clear();
        echo_.Clear();
        held_.clear();
        // The callback may start the next job at once.
        inTask_ = false;
        if (callback) callback(user, result.get());
        if (state_ == CDrvState_Idle) task_->Run(-1);
        return;
    }
    inTask_ = false;
    if (state_ == CDrvState_Idle) task_->Run(-1);
    // Bytes this step left unread (a state that reads nothing) wait for the
    // tick; watching them would only spin.
    if (port_.GetInQueue() == 0) port_.EnableReadHandler();
}

uint32_t cmcCloneDrv::TimeOutFor(int state) const
{
    switch (state) {
    case CDrvState_Script:
        // With no script, the script state passes through at the normal time-out.
        return script_.empty() ? timeOut_ : kScriptTimeOut;
    case CDrvState_AwaitE1:
        return kIdentifyTimeOut;
    case CDrvState_AwaitGo:
        return startTimeOut_;
    case CDrvState_AwaitE6:
        return kFinalTimeOut;
    default:
        return timeOut_;
    }
}

int cmcCloneDrv::ReadPort()
{
    const int n = port_.Read(readBlock_, sizeof readBlock_);
    if (n > 0) {
        // With the echo check all bytes go to receive_, where Step matches them against echo_;
        // without it the PC's own frames are filtered out first.
        if (echoCheck_) receive_.Append(readBlock_, n);
        else DropOwnFrames(readBlock_, n);
    }
    return n;
}

// Without the echo check a cable may still return what the PC sent. Frames from
// the PC's address (FE.. EE EF .. FD) are its own, never the radio's answer, so
// they are left out; bytes that may still become one wait for the next read.
void cmcCloneDrv::DropOwnFrames(const uint8_t* bytes, int n)
{
    held_.insert(held_.end(), bytes, bytes + n);
    size_t passed = 0;                // held_ before this goes on or is dropped
    size_t undecided = held_.size(); // from here it waits for more bytes
    // Example: held_ FE FE EE EF 41 FD FE EF EE E1 … : the run at 0 is followed by EE EF, so bytes
    // 0..5 are dropped and passed becomes 6; the run at 6 is followed by EF EE, a radio frame, and
    // is kept.
    for (size_t i = 0; i < held_.size();) {
        if (held_[i] != 0xFE) {
            ++i;
            continue;
        }
        const size_t run = i;
        while (i < held_.size() && held_[i] == 0xFE)
            ++i;
        if (i + 1 >= held_.size()) { // the address has not come yet
            undecided = run;
            break;
        }
        // Not the PC's address: scanning goes on after the FE run, and these bytes are passed on
        // later.
        if (held_[i] != 0xEE || held_[i + 1] != 0xEF) continue;
        const auto end = std::find(held_.begin() + static_cast<long>(i), held_.end(), 0xFD);
        if (end == held_.end()) { // the rest of our frame has not come yet
            undecided = run;
            break;
        }
        // Bytes before our frame go through; the frame itself, up to its FD, is skipped.
        receive_.Append(held_.data() + passed, static_cast<int>(run - passed));
        i = static_cast<size_t>(end - held_.begin()) + 1;
        passed = i;
    }
    // Nothing is held longer than the longest frame.
    if (held_.size() - undecided > static_cast<size_t>(kMaxFrame)) undecided = held_.size();
    undecided = std::max(undecided, passed);
    receive_.Append(held_.data() + passed, static_cast<int>(undecided - passed));
    // Passed-on and dropped bytes leave held_; only the undecided tail remains for the next read.
    held_.erase(held_.begin(), held_.begin() + static_cast<long>(undecided));
}

void cmcCloneDrv::Send(const cmcBuff& bytes)
{
    // Each sent byte is also queued in echo_ so Step can expect it back when the echo check is on.
    port_.Write(bytes.Data(), bytes.Length());
    echo_.AppendBuff(bytes);
}

void cmcCloneDrv::Step()
{
    // By default a step moves to the next state number and counts as progress.
    int next = state_ + 1;
    bool activity = true;
    // Expiry is read before the step, so the time-out is measured from the last restart.
    const bool expired = tick_.Remain() == 0;
    bool act = true;

    if (state_ != CDrvState_Drain) {
        if (!echoCheck_) {
            // Without the echo check nothing waits for echoes, so the queue is dropped on each
            // step.
            echo_.Clear();
        } else if (echo_.Length() > 0) {
            ReadPort();
            activity = false;
            // Echoed bytes are matched in order and the first difference is an echo error.
            // Example: 10 bytes sent and 6 echoed so far: 6 are matched, the step counts as
            // progress, and 4 remain owed.
            while (echo_.Length() > 0 && receive_.Length() > 0 && act) {
                if (*echo_.Data() == *receive_.Data()) {
                    echo_.PopFront();
                    receive_.PopFront();
                    activity = true;
                } else {
                    result_->Result = CDrv_Echo;
                    next = CDrvState_Drain;
                    act = false;
                }
            }
            // The state's action waits while too many echoes are owed: none in other states, up to
            // kGateBacklog in SendData.
            if (act && echo_.Length() > (state_ == CDrvState_SendData ? kGateBacklog : 0)) {
                next = state_;
                act = false;
            }
        }
    }
    if (act) Action(next, activity);

    if (next != state_) activity = true;
    if (activity) {
        // Progress or a new state restarts the time-out chosen for the state that follows.
        tick_.Start(TimeOutFor(next));
    } else if (expired) {
        // A time-out while echoes are still owed is reported as an echo error.
        result_->Result = echoCheck_ && echo_.Length() > 0 ? CDrv_Echo : CDrv_TimeOut;
        // A drain that makes no progress (a pulled cable) would wait for ever:
        // the job ends and the port's unsent bytes are dropped with it.
        next = state_ == CDrvState_Drain ? CDrvState_Done : CDrvState_Drain;
    }
    // Compact reclaims the space of bytes already popped from the front.
    if (receive_.Length() > 4096) receive_.Compact();
    if (echo_.Length() > 4096) echo_.Compact();
    state_ = next;
}

void cmcCloneDrv::Action(int& next, bool& activity)
{
    switch (state_) {
    case CDrvState_Start:
        break;
    case CDrvState_Script:
        ScriptStep(next, activity);
        break;
    case CDrvState_Port:
        // The port is reopened with the job's settings, also after a script that changed them.
        port_.Close();
        if (port_.Open(portNumber_, settings_.c_str())) {
            FlushInput();
            // Mode picks the request: E2 for reading, E3 for writing, E0 for anything else.
            next = mode_ == CDrvMode_Read    ? CDrvState_SendE2
                   : mode_ == CDrvMode_Write ? CDrvState_SendE3
                                             : CDrvState_SendE0;
        } else {
            result_->Result = CDrv_Port;
            next = CDrvState_Drain;
        }
        break;
    case CDrvState_SendE0:
    case CDrvState_SendE2:
    case CDrvState_SendE3: {
        const uint8_t cmd = state_ == CDrvState_SendE0   ? 0xE0
                            : state_ == CDrvState_SendE2 ? 0xE2
                                                         : 0xE3;
        Send(cmcCloneFrame::Request(cmd, modelCode_, subCode_, cmdPreamble_));
        // A partial frame left from earlier is dropped before the answer is collected.
        frame_.Clear();
        // After E3 the driver waits for a first go byte when startWait_ is on, else data goes at
        // once; E0 and E2 move to the next state number.
        if (state_ == CDrvState_SendE3) next = startWait_ ? CDrvState_AwaitGo : CDrvState_SendData;
        break;
    }
    case CDrvState_AwaitE1: {
        next = state_;
        activity = false;
        cmcBuff f;
        if (!ReceiveFrame(f)) break;
        const uint8_t* p = f.Data();
        // Only the last frame read is judged: FE EF EE E1, four packed-decimal bytes with model
        // and sub code, then the information bytes. Example: 01 23 00 05 gives ModelCode 0x0123
        // and SubCode 0x0005.
        if (f.Length() > 7 && p[0] == 0xFE && p[1] == 0xEF && p[2] == 0xEE && p[3] == 0xE1) {
            if (!IsDecimalCode(p[4]) || !IsDecimalCode(p[5]) || !IsDecimalCode(p[6]) ||
                !IsDecimalCode(p[7])) {
                result_->Result = CDrv_Format;
            } else {
                result_->ModelCode = p[4] << 8 | p[5];
                result_->SubCode = p[6] << 8 | p[7];
                result_->Info.Set(p + 8, f.Length() - 8);
                result_->Result = CDrv_Ok;
                activity = true;
            }
        } else {
            result_->Result = CDrv_Format;
        }
        // Any answer ends the job; a frame that is not the identity is a format error.
        next = CDrvState_Drain;
        break;
    }
    case CDrvState_Receive:
        ReceiveData(next, activity);
        break;
    case CDrvState_AwaitGo:
    case CDrvState_AwaitPace: {
        next = state_;
        activity = false;
        ReadPort();
        // One byte per step: FB lets data go, FA refuses, any other byte is dropped, and an empty
        // queue yields -1 and keeps waiting.
        const int b = receive_.PopFront();
        if (b == 0xFB) {
            next = CDrvState_SendData;
            activity = true;
        } else if (b == 0xFA) {
            result_->Result = CDrv_Format;
            next = CDrvState_Drain;
        }
        break;
    }
    case CDrvState_SendData:
        SendPasses(next, activity);
        break;
    case CDrvState_SendE5:
        Send(cmcCloneFrame::End(frameCountOn_, frameCount_));
        break;
    case CDrvState_AwaitE6: {
        next = state_;
        activity = false;
        cmcBuff f;
        if (!ReceiveFrame(f)) break;
        static const uint8_t kConfirm[] = {0xFE, 0xEF, 0xEE, 0xE6, 0x00};
        // Only exactly FE EF EE E6 00 confirms; any other frame means the radio refused the end.
        const bool ok = f.Length() == 5 && std::equal(kConfirm, kConfirm + 5, f.Data());
        result_->Result = ok ? CDrv_Ok : CDrv_EndRefused;
        next = CDrvState_Drain;
        break;
    }
    case CDrvState_Drain:
        activity = false;
        // Drain never counts as progress, so a port that never empties is ended by the time-out in
        // Step.
        next = port_.GetOutPending() > 0 ? state_ : CDrvState_Done;
        break;
    default:
        break;
    }
}

void cmcCloneDrv::ScriptStep(int& next, bool& activity)
{
    // Each step runs one element of the script: "(settings)" reopens the port with those settings,
    // and any other text up to the next '(' is sent as hex. Example: "0102(s)03" sends 01 02, then
    // reopens with "s", then sends 03. Elements are erased as they run.
    activity = false;
    if (!script_.empty()) {
        if (script_[0] == '(') {
            // Without ')' the rest of the script is taken as the settings.
            const size_t close = script_.find(')');
            const std::string settings =
                script_.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            script_.erase(0, close == std::string::npos ? script_.size() : close + 1);
            port_.Close();
            if (port_.Open(portNumber_, settings.c_str())) {
                FlushInput();
                activity = true;
            } else {
                result_->Result = CDrv_Port;
                next = CDrvState_Drain;
                script_.clear();
                return;
            }
        } else {
            const size_t open = script_.find('(');
            const std::string hex = script_.substr(0, open);
            script_.erase(0, open == std::string::npos ? script_.size() : open);
            const cmcBuff bytes = cmcHexStrToBuff(hex);
            // Text that converts to nothing sends nothing but still counts as progress.
            if (bytes.Length() > 0) Send(bytes);
            activity = true;
        }
    }
    // Waiting for the port to send the last element is not progress: with a
    // line that never drains the script time-out ends the job.
    if (!script_.empty() || port_.GetOutPending() > 0) next = state_;
}

int cmcCloneDrv::CollectByte(int b)
{
    if (b == 0xFE) { // a frame starts at the last FE before it
        // Only one FE is kept, so a preamble of several FEs still gives frames that start FE and
        // the address bytes.
        frame_.Clear();
        frame_.AddByte(0xFE);
        return kByteTaken;
    }
    if (frame_.Length() == 0) return kByteTaken; // outside a frame: dropped
    // The closing FD is not stored.
    if (b == 0xFD) return kFrameComplete;
    frame_.AddByte(static_cast<uint8_t>(b));
    // The length counts the leading FE, so 521 stored bytes is the most accepted.
    return frame_.Length() > kMaxFrame ? kFrameTooLong : kByteTaken;
}

void cmcCloneDrv::ReceiveData(int& next, bool& activity)
{
    next = state_;
    activity = false;
    movedBytes_ += ReadPort();
    // All buffered bytes are worked through in one step until a frame ends the job.
    while (receive_.Length() > 0) {
        const int e = CollectByte(receive_.PopFront());
        if (e == kFrameTooLong) {
            result_->Result = CDrv_Format;
            next = CDrvState_Drain;
            return;
        }
        if (e != kFrameComplete) continue;
        const int r = CheckFrame(frame_);
        frame_.Clear();
        // Each stored data frame is counted, and the count is later matched against the end frame.
        if (r == CDrv_FrameStored) {
            ++frameCount_;
            activity = true;
            continue;
        }
        // An end frame (CDrv_Ok) is checked against the map when there is one; any other verdict
        // ends the job as it is.
        result_->Result = r == CDrv_Ok && map_ ? CheckCoverage() : r;
        next = CDrvState_Drain;
        return;
    }
}

bool cmcCloneDrv::ReceiveFrame(cmcBuff& last)
{
    movedBytes_ += ReadPort();
    bool got = false;
    while (receive_.Length() > 0) {
        const int e = CollectByte(receive_.PopFront());
        if (e == kFrameComplete) {
            // When one read completes several frames, only the last stays in last.
            last.Assign(frame_);
        } else if (e == kFrameTooLong) {
            last.Clear();
            // A single 0 byte makes each caller's format check fail.
            last.AddByte(0); // malformed
        } else {
            continue;
        }
        frame_.Clear();
        got = true;
    }
    return got;
}

int cmcCloneDrv::CheckFrame(const cmcBuff& f)
{
    const int32_t n = f.Length();
    const uint8_t* p = f.Data();
    // A frame needs FE EF EE and a command; E4 carries data and E5 ends the transfer.
    if (n < 12 || n > 522 || p[0] != 0xFE || p[1] != 0xEF || p[2] != 0xEE) return CDrv_Format;
    if (p[3] == 0xE4) return StoreData(p + 4, n - 4);
    if (p[3] != 0xE5) return CDrv_Format;
    // An end frame carries the maker id and, when frame counting is on, the digits of the number
    // of data frames received; a wrong length or id is a format error, a wrong count gives
    // CDrv_Count.
    std::string count = frameCountOn_ ? cmcCloneFrame::CountDigits(frameCount_) : "";
    if (n != 4 + cmcMakerIdSize + static_cast<int32_t>(count.size()) ||
        !std::equal(cmcMakerId, cmcMakerId + cmcMakerIdSize, p + 4))
        return CDrv_Format;
    if (!std::equal(count.begin(), count.end(), p + 4 + cmcMakerIdSize)) return CDrv_Count;
    return CDrv_Ok;
}

int cmcCloneDrv::StoreData(const uint8_t* body, int32_t chars)
{
    // The body is uppercase hex pairs decoding to address high and low byte, byte count, the data
    // and a checksum that makes all bytes sum to 0 mod 256. Example: "0010020A0BD9" stores 0A 0B
    // at 0x10 and 0x11, since 0x10+0x02+0x0A+0x0B+0xD9 = 0x100.
    if (chars % 2) return CDrv_Format;
    uint8_t bytes[261];
    const int32_t n = chars / 2;
    // 261 bytes hold the largest frame: 255 data bytes plus four.
    if (n > static_cast<int32_t>(sizeof bytes)) return CDrv_Format;
    uint8_t sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int hi = HexDigit(body[2 * i]), lo = HexDigit(body[2 * i + 1]);
        if (hi < 0 || lo < 0) return CDrv_Format;
        bytes[i] = static_cast<uint8_t>(hi << 4 | lo);
        sum = static_cast<uint8_t>(sum + bytes[i]);
    }
    if (n < 4 || n != bytes[2] + 4 || sum != 0) return CDrv_Format;
    const int32_t address = bytes[0] << 8 | bytes[1];
    const int32_t count = bytes[2];
    const int32_t size = result_->Image.GetSize();
    // Data past the image's end is rejected before anything is stored.
    if (address < 0 || address + count > size) return CDrv_Outside;
    result_->Image.SetBlock(address, bytes + 3, count);
    cmcBuff& bits = result_->Received;
    // Received gets one bit per address, bit a&7 of byte a/8, and grows with zero bytes as needed.
    for (int32_t a = address; a < address + count; ++a) {
        if (bits.Length() <= a / 8) bits.AddFill(0, a / 8 + 1 - bits.Length());
        *bits.At(a / 8) |= static_cast<uint8_t>(1 << (a & 7));
    }
    dataBytes_ += count;
    return CDrv_FrameStored;
}

int cmcCloneDrv::CheckCoverage() const
{
    const int32_t size = result_->Image.GetSize();
    const int32_t bytes = (size + 7) / 8;
    std::vector<uint8_t> want(static_cast<size_t>(bytes), 0);
    // map_ must be set and end with its terminator; each range includes its last address.
    for (const dst_AdrRange* r = map_; !r->IsEnd(); ++r) {
        // Only the part of a range inside the image can be set.
        for (int32_t a = std::max(r->first, 0); a <= r->last && a < size; ++a)
            want[static_cast<size_t>(a / 8)] |= static_cast<uint8_t>(1 << (a & 7));
    }
    const cmcBuff& got = result_->Received;
    // Bits beyond the image, or received outside every range, give CDrv_Outside; a range bit never
    // received gives CDrv_Missing. Example: a 20-byte image needs 3 bitmap bytes.
    if (got.Length() > bytes) return CDrv_Outside;
    bool missing = false;
    for (int32_t i = 0; i < bytes; ++i) {
        const uint8_t g = i < got.Length() ? got.Data()[i] : 0;
        if (g & ~want[static_cast<size_t>(i)]) return CDrv_Outside;
        if (g != want[static_cast<size_t>(i)]) missing = true;
    }
    return missing ? CDrv_Missing : CDrv_Ok;
}

bool cmcCloneDrv::Throttled()
{
    // A frame is held while the port still has more than four such frames unsent: with 40 bytes in
    // frame_, above 160 pending bytes.
    return port_.GetOutPending() > 4 * frame_.Length();
}

bool cmcCloneDrv::PacingStop() const
{
    // After a frame, writing pauses for a go byte when the next address sits at the phase within
    // the period, but never right at a range's start. Example: period 64 and phase 16 stop the
    // driver once nextAddress_ reaches 80.
    return pacingPeriod_ != 0 && nextAddress_ != range_->first &&
           nextAddress_ % pacingPeriod_ == pacingPhase_;
}

void cmcCloneDrv::SendPasses(int& next, bool& activity)
{
    next = state_;
    activity = false;
    // Unchecked echoes are read away as they come, before they fill the line's buffer.
    if (!echoCheck_) ReadPort();
    const int32_t size = result_->Image.GetSize();
    for (int pass = 0; pass < kPassesPerTick; ++pass) {
        // A frame held back by the throttle goes first; its pacing stop with it.
        if (frame_.Length() == 0) {
            // A range outside the image ends the map like its terminator.
            const bool end = !range_ || range_->IsEnd() || range_->first < 0 ||
                             range_->first >= size || range_->last >= size;
            if (end) {
                // The end frame waits until the port has sent everything.
                if (port_.GetOutPending() == 0) next = CDrvState_SendE5;
                return;
            }
            // A range that is used up, or whose last lies below its first, moves on to the next
            // one.
            if (range_->last < nextAddress_) {
                ++range_;
                nextAddress_ = range_->first;
                continue;
            }
            // The frame's byte count comes from BlockCount for the current address and the range's
            // last address.
            const int count = cmcCloneFrame::BlockCount(nextAddress_, range_->last);
            // The job's first data frame gets its own preamble length.
            const int preamble = frameCount_ == 0 ? dataPreambleFirst_ : dataPreamble_;
            cmcCloneFrame::AppendData(frame_, preamble, nextAddress_,
                                      result_->Image.Data() + nextAddress_, count);
            ++frameCount_;
            nextAddress_ += count;
            dataBytes_ += count;
        }
        if (Throttled()) return; // stays in the frame buffer for a later tick
        Send(frame_);
        movedBytes_ += frame_.Length();
        frame_.Clear();
        activity = true;
        if (PacingStop()) {
            next = CDrvState_AwaitPace;
            return;
        }
    }
}
