/*
 * Wraps a platform serial port. Open turns the settings text into line settings and opens the
 * device. Writes go into transmit_, and a pump task hands them to the device in chunks of at most
 * kOutQueueSize bytes, but only once the device's own queue is empty. The pump reschedules itself
 * by the line's drain time and sets writeError_ when a write fails or stalls too long. Close parks
 * the pump before releasing the port, so Pump never runs on a released device.
 */
#include "common/cmcComm.h"

#include <algorithm>
#include <cstdlib>

#include "common/cmcStrUtil.h"
#include "common/cmcTask.h"
#include "platform/TimeSource.h"

cmcComm::cmcComm() : pump_(new cmcTask)
{
    pump_->SetProc(&cmcComm::PumpProc, this);
}

cmcComm::~cmcComm()
{
    Close();
    cmcTask::Dispose(pump_);
}

std::optional<std::string> cmcComm::GetField(const char* text, char separator, int n)
{
    return cmcStrField(text, separator, n);
}

int cmcComm::Open(int port, const char* settings)
{
    if (IsOpen()) return 0;
    portNumber_ = port;
    writeError_ = false;
    lastError_.clear();

    // Fields missing from the text keep the last settings, so "19200" alone changes only the baud
    // rate.
    plat::SerialSettings s = settings_;
    if (auto f = GetField(settings, ',', 0)) s.baud = std::atoi(f->c_str());
    if (auto f = GetField(settings, ',', 1)) {
        // Only checking is switched; the scheme stays at no parity.
        const char c = f->empty() ? 'N' : (*f)[0];
        s.parityCheck = c == 'M' || c == 'm' || c == 'O' || c == 'o';
    }
    // Out-of-range widths are clamped, so "9" becomes 8.
    if (auto f = GetField(settings, ',', 2)) s.dataBits = std::clamp(std::atoi(f->c_str()), 4, 8);
    if (auto f = GetField(settings, ',', 3)) {
        s.stopBits = *f == "1.5" ? plat::SerialSettings::StopBits::OneAndHalf
                     : *f == "2" ? plat::SerialSettings::StopBits::Two
                                 : plat::SerialSettings::StopBits::One;
    }
    s.parity = plat::SerialSettings::Parity::None;
    s.dtr = false;
    s.rts = true;
    settings_ = s;

    port_ = plat::openSerialPort(port, s, lastError_);
    if (!port_) return 0;
    // Drops bytes left in the device buffers before the session starts.
    port_->purge();
    if (readHandler_) {
        readWatch_ = plat::Time().WatchReadable(port_->descriptor(), [this] {
            // The watch disables itself after firing and stays quiet until EnableReadHandler.
            readWatch_->SetEnabled(false);
            readHandler_();
        });
    }
    return 1;
}

void cmcComm::EnableReadHandler()
{
    if (readWatch_) readWatch_->SetEnabled(true);
}

void cmcComm::Close()
{
    pump_->Run(-1);
    readWatch_.reset();
    port_.reset();
    transmit_.Clear();
    writeError_ = false;
}

int cmcComm::Write(const uint8_t* bytes, int count)
{
    // After a failed write nothing more is sent until Close.
    if (!IsOpen() || writeError_ || count <= 0) return 0;
    pump_->Run(-1);
    // The stall timer starts when a new burst begins, not at an old write.
    if (transmit_.Length() == 0) lastProgress_ = plat::TickCount();
    transmit_.Append(bytes, count);
    // The pump is rescheduled, then run at once so the first bytes leave without waiting a tick.
    pump_->Run(1);
    Pump();
    return 0;
}

void cmcComm::PumpProc(void* user, cmcTask*)
{
    static_cast<cmcComm*>(user)->Pump();
}

// Looks again when the line should have sent `queued` bytes, at most 10 ms on:
// a short frame must not leave the line idle for a whole poll.
int cmcComm::DrainMs(int queued) const
{
    const int64_t bitTimesMs = int64_t{queued} * 10 * 1000;
    const int64_t baud = std::max(settings_.baud, 1);
    // Counts 10 bit times per byte. At 9600 baud, 5 bytes give ceil(50000 / 9600) = 6 ms, while 30
    // bytes give 32, capped at 10.
    return static_cast<int>(std::clamp<int64_t>((bitTimesMs + baud - 1) / baud, 1, 10));
}

void cmcComm::Pump()
{
    if (!IsOpen()) {
        pump_->Run(-1);
        return;
    }
    const int n = std::min(kOutQueueSize, static_cast<int>(transmit_.Length()));
    const int queued = port_->outQueue();
    // The device is still sending, so the pump waits for its queue to drain before adding more.
    if (queued > 0) {
        pump_->Run(DrainMs(queued));
        return;
    }
    const int written = n > 0 ? port_->write(transmit_.Data(), n) : 0;
    if (written < 0) {
        writeError_ = true;
        pump_->Run(-1);
        return;
    }
    const uint32_t now = plat::TickCount();
    if (written > 0) {
        lastProgress_ = now;
    } else if (n > 0) {
        // The device took nothing: allowed for as long as a blocking write of
        // these bytes would have been given (per byte 100000 / baud ms, plus 3 s).
        const int baud = std::max(settings_.baud, 1);
        // At 9600 baud, 1024 bytes get 1024 * 10 + 3000 = 13240 ms; the per-byte term uses integer
        // division.
        const uint32_t allowed = static_cast<uint32_t>(n) * (100000u / baud) + 3000u;
        if (now - lastProgress_ > allowed) {
            writeError_ = true;
            pump_->Run(-1);
            return;
        }
    }
    for (int i = 0; i < written; ++i)
        transmit_.PopFront();
    if (transmit_.Length() > 0) {
        // The next look is timed by the bytes just handed over.
        pump_->Run(DrainMs(written));
    } else {
        transmit_.Clear();
        pump_->Run(-1);
    }
}

int cmcComm::Read(uint8_t* dst, int n)
{
    if (!IsOpen() || n <= 0) return 0;
    const int r = port_->read(dst, n);
    // Device errors read as nothing received.
    return r > 0 ? r : 0;
}

int cmcComm::GetInQueue()
{
    return IsOpen() ? port_->inQueue() : 0;
}

int cmcComm::GetOutQueue()
{
    return IsOpen() ? port_->outQueue() : 0;
}

int cmcComm::GetOutPending()
{
    // Counts bytes the device still holds plus those not yet handed to it.
    return GetOutQueue() + static_cast<int>(transmit_.Length());
}
