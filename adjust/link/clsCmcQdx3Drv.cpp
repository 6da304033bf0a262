/*
 * Drives one request and answer exchange at a time over the port link. RealSend wraps a payload as
 * FE FE EE EF payload FD, writes it and, when an answer is expected, arms an echo wait. read then
 * looks for that exact frame among incoming bytes, switches to the answer wait, and collects the
 * bytes between FE and FD in window_ until completeFrame hands them to handleAnswer. handleAnswer
 * checks the frame's command byte against the work mode, keeps identification data, clone-read
 * blocks or the adjust reply, and either ends the wait or sets an error. task is called
 * periodically and turns an expired wait counter into an error or a retry.
 */
#include "adjust/link/clsCmcQdx3Drv.h"

#include "adjust/link/clsCmcComLink.h"
#include "adjust/link/clsCmcEeprom.h"

#include <algorithm>

#ifndef PRQX_MAKER_ID
#error "PRQX_MAKER_ID (nine comma-separated byte values) must be defined by the build"
#endif

namespace
{

constexpr uint8_t kFE = 0xFE;
constexpr uint8_t kFD = 0xFD;
// A send is refused while the port reports fewer free output bytes than this.
constexpr int32_t kMinOutputFree = 257;

// Model code and sub-code travel as decimal digit codes: every nibble 0..9.
bool decimalCodes(const Bytes& f, size_t first, size_t count)
{
    // A frame too short for every byte fails instead of being read past. Example: first 3 and
    // count 4 need at least 7 bytes; a byte 0x12 passes, while 0x1A fails on its low nibble.
    if (f.size() < first + count) return false;
    for (size_t i = first; i < first + count; ++i)
        if ((f[i] >> 4) > 9 || (f[i] & 0x0F) > 9) return false;
    return true;
}

// Value of the two ASCII hex digits at index i, or -1.
int hexPair(const Bytes& f, size_t i)
{
    // i+1 must lie inside f, and a negative digit value from either byte makes the whole pair -1.
    // Example: the bytes '3','F' give 3*16+15 = 63.
    if (i + 1 >= f.size()) return -1;
    const int hi = HexDigitValue(f[i]);
    const int lo = HexDigitValue(f[i + 1]);
    return (hi < 0 || lo < 0) ? -1 : hi * 16 + lo;
}

} // namespace

const Bytes& clsCmcQdx3Drv::MakerId()
{
    // Built once from the build-defined byte list and shared by every call; checkE5 compares end
    // frames against it.
    static const Bytes id{PRQX_MAKER_ID};
    return id;
}

// A mode change drops the last adjust answer and the last stored address. Only identify, clone
// read and write end expect an answer; a caller that wants an answer in another mode must call
// waitAnswer after this.
void clsCmcQdx3Drv::workMode(int16_t c)
{
    workMode_ = c;
    varLastE8Answer_.clear();
    lastEeAdr_ = 0;
    waitAnswer_ = (c == ModeIdentify || c == ModeCloneRead || c == ModeWriteEnd);
}

// Because this ends the wait, Running turns false, and the sequence's next step reads lastError.
void clsCmcQdx3Drv::nowError(int16_t e)
{
    nowError_ = e;
    if (e != 0) lastError_ = e;
    endWait();
}

bool clsCmcQdx3Drv::SendEnable() const
{
    return myObjCom != nullptr && myObjCom->comSendEnable() && idle_ &&
           myObjCom->comOutFree() >= kMinOutputFree;
}

// The retry budget is loaded only after the first send, so RetrySend can resend the saved payload
// that many times after answer timeouts.
int16_t clsCmcQdx3Drv::Send(const Bytes& vr0)
{
    const int16_t r = RealSend(vr0);
    retriesLeft_ = retryCount_;
    return r;
}

int16_t clsCmcQdx3Drv::RealSend(const Bytes& vr0)
{
    // Returns 1 without sending while a frame is still pending or the port cannot take it; 0 means
    // the frame went out.
    if (!pendingFrame_.empty() || !SendEnable()) return 1;
    // Nothing in the utility writes a radio; a half-sent write would leave the radio's
    // memory inconsistent, so the write path refuses before a byte goes out.
    if (workMode_ == ModeCloneWrite || workMode_ == ModeWriteEnd) {
        nowError(ErrWriteRefused);
        return 1;
    }
    // The payload is kept so that RetrySend can rebuild the same frame.
    savedPayload_ = vr0;
    pendingFrame_ = {kFE, kFE, 0xEE, 0xEF};
    pendingFrame_.insert(pendingFrame_.end(), vr0.begin(), vr0.end());
    pendingFrame_.push_back(kFD);
    // checkE8 requires the answer to repeat this sixth payload byte at index 7; a payload of five
    // bytes or fewer leaves 0.
    if (workMode_ == ModeAdjust) sentAdjustCommand_ = vr0.size() > 5 ? vr0[5] : 0;
    myObjCom->comOutput(pendingFrame_);
    idle_ = false;
    if (waitAnswer_) {
        // waitEcho holds for every mode from identify to adjust, so an answered request first
        // waits kEchoTimeOut for its echo and only then waits for the answer.
        armWait(waitEcho() ? WaitEcho : WaitAnswer);
        running_ = true;
    } else {
        // Complete once written; its echo is not looked for.
        endWait();
    }
    return 0;
}

int16_t clsCmcQdx3Drv::RetrySend()
{
    // With no retries left it returns 1, and task turns that into ErrNoAnswer.
    if (retriesLeft_ < 1) return 1;
    // endWait clears pendingFrame_ and sets idle_, which RealSend needs before it sends again.
    endWait();
    const int16_t r = RealSend(savedPayload_);
    --retriesLeft_;
    return r;
}

void clsCmcQdx3Drv::task()
{
    // A timeout is seen only when the counter reads 0 during a task call; an echo timeout is
    // final, while an answer timeout first spends a retry.
    if (waitState_ == WaitEcho && waitCounter_.counter() == 0) {
        nowError(ErrNoEcho);
    } else if (waitState_ == WaitAnswer && waitCounter_.counter() == 0) {
        if (RetrySend() == 1) nowError(ErrNoAnswer);
    }
}

void clsCmcQdx3Drv::Reset()
{
    // Drops any wait and partial answer and clears the current error; lastError keeps its value.
    endWait();
    ClearRxBuffer();
    nowError_ = 0;
}

void clsCmcQdx3Drv::ClearRxBuffer()
{
    window_.clear();
    // With outsideFrame_ set, read ignores bytes until the next FE.
    outsideFrame_ = true;
}

void clsCmcQdx3Drv::endWait()
{
    waitState_ = WaitNone;
    pendingFrame_.clear();
    running_ = false;
    retryCount_ = 0;
    idle_ = true;
}

void clsCmcQdx3Drv::armWait(int16_t state)
{
    waitState_ = state;
    // Each state loads its own timeout; WaitNone leaves the counter unchanged.
    if (state == WaitEcho) waitCounter_.counter(kEchoTimeOut);
    if (state == WaitAnswer) waitCounter_.counter(kAnswerTimeOut);
}

void clsCmcQdx3Drv::appendToWindow(Bytes::const_iterator first, Bytes::const_iterator last)
{
    window_.insert(window_.end(), first, last);
    trimWindow();
}

void clsCmcQdx3Drv::trimWindow()
{
    // Example: a window of 300 bytes loses its first 44.
    if (window_.size() > kWindowSize)
        window_.erase(window_.begin(), window_.end() - static_cast<long>(kWindowSize));
}

// Loops until the whole port read is used. Without a wait the bytes are dropped. While waiting for
// the echo, the bytes are searched for the sent frame, and the bytes after the echo go round again
// in the answer state. In the answer state each pass consumes the bytes up to the first FE or FD.
void clsCmcQdx3Drv::read(const Bytes& vrR)
{
    Bytes rest = vrR;
    while (!rest.empty()) {
        if (waitState_ == WaitNone) {
            rest.clear();
        } else if (waitState_ == WaitEcho) {
            // The echo is looked for before the window is cut to its size: a port read
            // may bring the echo together with a long answer behind it.
            window_.insert(window_.end(), rest.begin(), rest.end());
            rest.clear();
            const auto hit = std::search(window_.begin(), window_.end(), pendingFrame_.begin(),
                                         pendingFrame_.end());
            // Once the echo is found, the answer wait starts with a fresh timeout and the bytes
            // behind the echo are processed as answer bytes.
            if (hit != window_.end()) {
                armWait(WaitAnswer);
                outsideFrame_ = true;
                rest.assign(hit + static_cast<long>(pendingFrame_.size()), window_.end());
            }
            trimWindow();
        } else {
            // Example: rest FE EF EE E8 .. FD. FE comes first, so the bytes through it are dropped
            // and the window is cleared. On the next pass the bytes before FD fill the window, and
            // the frame completes as EF EE E8 ..
            const auto fe = std::find(rest.begin(), rest.end(), kFE);
            const auto fd = std::find(rest.begin(), rest.end(), kFD);
            // With no FE in the chunk, the bytes are noise outside a frame; inside a frame they
            // extend it, up to an FD if there is one.
            if (fe == rest.end()) {
                if (outsideFrame_) {
                    rest.clear();
                } else if (fd == rest.end()) {
                    appendToWindow(rest.begin(), rest.end());
                    rest.clear();
                } else {
                    appendToWindow(rest.begin(), fd);
                    rest.erase(rest.begin(), fd);
                    completeFrame();
                }
            } else if (fd == rest.end() || fe < fd) {
                // Every FE (re)starts an answer frame.
                rest.erase(rest.begin(), fe + 1);
                outsideFrame_ = false;
                window_.clear();
            } else if (outsideFrame_) {
                // No frame is open and an FD comes first, so the rest of this read is dropped.
                rest.clear();
            } else {
                appendToWindow(rest.begin(), fd);
                rest.erase(rest.begin(), fd + 1);
                completeFrame();
            }
        }
    }
}

void clsCmcQdx3Drv::completeFrame()
{
    const Bytes frame = window_;
    handleAnswer(frame);
    window_.clear();
    // After handling, the window is empty and bytes are ignored until the next FE.
    outsideFrame_ = true;
}

void clsCmcQdx3Drv::handleAnswer(const Bytes& f)
{
    // Every complete frame is kept, even a malformed one; a good adjust answer then replaces it
    // with the bytes after the command byte.
    varLastE8Answer_ = f;
    if (f.size() < 3 || f[0] != 0xEF || f[1] != 0xEE) return;
    const uint8_t cmd = f[2];
    // A command byte that does not fit the work mode is ignored, and the wait runs on to its
    // timeout.
    if (cmd == 0xE1 && workMode_ == ModeIdentify) {
        if (checkE1(f)) {
            ansInfo_ = f;
            endWait();
        } else {
            nowError(ErrIllegalData);
        }
    } else if (cmd == 0xE4 && workMode_ == ModeCloneRead) {
        if (!checkE4(f)) {
            nowError(ErrIllegalData);
            return;
        }
        // Each good data block rearms the answer wait, so the timeout counts from the latest
        // block.
        armWait(WaitAnswer);
        // After the command byte come four hex digits of address, two of byte count n, and then
        // 2*n data digits. Example: 0100, 04 and eight digits store four bytes at 0x100, and
        // lastEeAdr becomes 0x103.
        const int32_t adr = AsciiHexToInt(Bytes(f.begin() + 3, f.begin() + 7));
        const int32_t n = hexPair(f, 7);
        const Bytes data = HexTextToBytes(std::string(f.begin() + 9, f.begin() + 9 + 2 * n));
        if (myEep_ == nullptr || myEep_->WriteBlock(adr, data) != 0) {
            nowError(ErrOutsideImage);
            return;
        }
        lastEeAdr_ = adr + n - 1;
    } else if (cmd == 0xE5 && workMode_ == ModeCloneRead) {
        // countMismatch_, set by checkE5, tells a wrong frame count apart from a malformed end
        // frame.
        if (checkE5(f))
            endWait();
        else
            nowError(countMismatch_ ? ErrFrameCount : ErrIllegalData);
    } else if (cmd == 0xE8 && workMode_ == ModeAdjust) {
        if (checkE8(f)) {
            varLastE8Answer_.assign(f.begin() + 3, f.end());
            endWait();
        } else {
            nowError(ErrIllegalData);
        }
    }
}

bool clsCmcQdx3Drv::checkE1(const Bytes& f)
{
    // An identification restarts the count of clone-read data frames.
    frameCounter_ = 0;
    // f[7] must equal the number of bytes from index 7 to the end. Example: a 51-byte frame needs
    // f[7] == 44.
    return f.size() >= 51 && decimalCodes(f, 3, 4) && f[7] == f.size() - 7;
}

bool clsCmcQdx3Drv::checkE4(const Bytes& f)
{
    // Hex pairs run from index 3 to the end, so the length must be odd. At 13 bytes there is one
    // data byte, since n = (13-11)/2. Every pair, the last included, must sum to 0 modulo 256.
    // Example: pairs 01 00 01 2A sum to 0x2C, so a last pair of D4 is needed.
    if (f.size() < 13 || f.size() % 2 == 0) return false;
    unsigned sum = 0;
    for (size_t i = 3; i < f.size(); i += 2) {
        const int v = hexPair(f, i);
        if (v < 0) return false;
        sum += static_cast<unsigned>(v);
    }
    if ((sum & 0xFF) != 0) return false;
    if (hexPair(f, 7) != static_cast<int>((f.size() - 11) / 2)) return false;
    ++frameCounter_;
    return true;
}

bool clsCmcQdx3Drv::checkE5(const Bytes& f)
{
    countMismatch_ = false;
    // The identification needs positions 4-12; a shorter frame is malformed, not read past.
    const Bytes& id = MakerId();
    if (f.size() < 3 + id.size() || !std::equal(id.begin(), id.end(), f.begin() + 3)) return false;
    // A missing count cannot match the frames received.
    if (hexPair(f, 3 + id.size()) != frameCounter_) {
        countMismatch_ = true;
        return false;
    }
    return true;
}

bool clsCmcQdx3Drv::checkE8(const Bytes& f) const
{
    // The answer must carry decimal model and sub-code digits at 3..6 and, at index 7, the command
    // byte remembered by RealSend.
    return f.size() >= 8 && decimalCodes(f, 3, 4) && f[7] == sentAdjustCommand_;
}
