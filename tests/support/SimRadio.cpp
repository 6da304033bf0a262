/*
 * Simulates a radio at the far end of a serial line. receive() takes bytes one at a time, along
 * with the speed the PC sent them at, echoes each byte when configured, and collects frames
 * between 0xFE and 0xFD. dispatch() checks a frame's two leading bytes and tries the handlers for
 * its command, newest first. Handlers answer by queueing bytes in out_, which takeOutput() hands
 * over and empties. A read sends the image as hex data frames and then an end frame. A write
 * stores hex frames into the image and marks the bytes written, and the reply to the end frame
 * tells whether everything checked out. Each fault silences or corrupts a single step.
 */
#include "tests/support/SimRadio.h"

#include <algorithm>

namespace sim
{

namespace
{

constexpr uint8_t kMakerId[9] = {PRQX_MAKER_ID};

const char kHex[] = "0123456789ABCDEF";

// High nibble first, in uppercase: 0x3C gives '3' then 'C'.
void addHex(std::vector<uint8_t>& v, uint8_t b)
{
    v.push_back(static_cast<uint8_t>(kHex[b >> 4]));
    v.push_back(static_cast<uint8_t>(kHex[b & 15]));
}

// Only uppercase digits count, so lower-case hex fails to decode.
int hexValue(uint8_t c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes uppercase ASCII hexadecimal; false on an odd length or a bad digit.
bool decodeHex(const uint8_t* p, size_t n, std::vector<uint8_t>& out)
{
    // An odd length is refused before the loop, which keeps p[i + 1] in range.
    if (n % 2) return false;
    out.clear();
    for (size_t i = 0; i < n; i += 2) {
        int hi = hexValue(p[i]), lo = hexValue(p[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return true;
}

// Lets faults be chosen by name; faultNames returns them in this order.
const std::pair<const char*, Fault> kFaultNames[] = {
    {"no-answer", Fault::NoAnswer},
    {"no-echo", Fault::NoEcho},
    {"wrong-echo", Fault::WrongEcho},
    {"bad-checksum", Fault::BadChecksum},
    {"wrong-frame-count", Fault::WrongFrameCount},
    {"missing-addresses", Fault::MissingAddresses},
    {"data-outside-image", Fault::DataOutsideImage},
    {"fa-refusal", Fault::FaRefusal},
    {"no-e6", Fault::NoE6},
    {"e6-refused", Fault::E6Refused},
    {"garbage", Fault::Garbage},
    {"slow-drain", Fault::SlowDrain},
    {"port-unavailable", Fault::PortUnavailable},
    {"write-fails", Fault::WriteFails},
};

} // namespace

bool SimRadio::faultByName(const std::string& name, Fault& fault)
{
    for (const auto& e : kFaultNames) {
        if (name == e.first) {
            fault = e.second;
            return true;
        }
    }
    return false;
}

std::vector<std::string> SimRadio::faultNames()
{
    std::vector<std::string> v;
    for (const auto& e : kFaultNames)
        v.push_back(e.first);
    return v;
}

std::vector<uint8_t> SimRadio::makeInfo(uint8_t mapRevision)
{
    // 52 bytes, with the length in byte 0, two 16-character texts at 2 and 18, revisions at 34 and
    // 35, and an 8-character serial at 37 to 44; all other bytes stay zero.
    std::vector<uint8_t> info(52, 0);
    info[0] = 52;
    const char* c1 = "SIMULATED RADIO ";
    const char* c2 = "CLONE TEST UNIT ";
    for (int i = 0; i < 16; ++i) {
        info[2 + i] = static_cast<uint8_t>(c1[i]);
        info[18 + i] = static_cast<uint8_t>(c2[i]);
    }
    info[34] = 0x10; // revision 1.0
    info[35] = mapRevision;
    const char* serial = "12345678";
    for (int i = 0; i < 8; ++i)
        info[37 + i] = static_cast<uint8_t>(serial[i]);
    return info;
}

SimRadio::Config SimRadio::firstSeries()
{
    Config c;
    c.info = makeInfo(1);
    for (int i = 0; i < 9; ++i)
        c.makerId[i] = kMakerId[i];
    return c;
}

// Compared with the first series: a 16384-byte image of which only addresses up to 0x1FFF are
// read, no echo, no go byte after the write request, and no go bytes during data.
SimRadio::Config SimRadio::secondSeries()
{
    Config c = firstSeries();
    c.modelCode = 0x2527;
    c.info = makeInfo(2);
    c.imageSize = 16384;
    c.lastAddress = 0x1FFF;
    c.echo = false;
    c.goAfterWriteRequest = false;
    c.pacingPeriod = 0;
    c.pacingPhase = 0;
    return c;
}

// The image and the written flags are sized from the config, and the speed starts at initialBaud.
SimRadio::SimRadio(Config config)
    : config_(std::move(config)), image_(static_cast<size_t>(config_.imageSize), 0),
      written_(static_cast<size_t>(config_.imageSize), false), baud_(config_.initialBaud)
{
    addHandler(0xE0, [](SimRadio& r, const SimFrame& f) { return r.identify(f); });
    addHandler(0xE2, [](SimRadio& r, const SimFrame& f) { return r.read(f); });
    addHandler(0xE3, [](SimRadio& r, const SimFrame& f) { return r.writeRequest(f); });
    addHandler(0xE4, [](SimRadio& r, const SimFrame& f) { return r.data(f); });
    addHandler(0xE5, [](SimRadio& r, const SimFrame& f) { return r.end(f); });
    addHandler(0xE8, [](SimRadio& r, const SimFrame& f) { return r.speedSwitch(f); });
}

void SimRadio::addHandler(uint8_t command, Handler handler)
{
    // Inserted at the front, so a later handler for the same command is tried first; if it returns
    // false, the frame goes on to the older one.
    handlers_.insert(handlers_.begin(), {command, std::move(handler)});
}

void SimRadio::setFault(Fault f, bool on)
{
    if (on)
        faults_.insert(f);
    else
        faults_.erase(f);
}

void SimRadio::send(const std::vector<uint8_t>& bytes)
{
    out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void SimRadio::sendFrame(uint8_t command, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> f = {0xFE, 0xFE, 0xEF, 0xEE, command};
    f.insert(f.end(), body.begin(), body.end());
    f.push_back(0xFD);
    send(f);
}

std::vector<uint8_t> SimRadio::takeOutput()
{
    std::vector<uint8_t> v;
    v.swap(out_);
    return v;
}

void SimRadio::receive(const uint8_t* data, size_t n, int pcBaud, int pcDataBits, int orBaud)
{
    for (size_t i = 0; i < n; ++i) {
        uint8_t b = data[i];
        if (config_.echo && !hasFault(Fault::NoEcho)) {
            ++echoed_;
            // WrongEcho flips the low bit of only the third byte this radio echoes.
            out_.push_back(hasFault(Fault::WrongEcho) && echoed_ == 3 ? uint8_t(b ^ 0x01) : b);
        }
        // Read per byte: a speed switch takes effect with the byte after its frame.
        const bool atOurSpeed = pcBaud == baud_ || orBaud == baud_;
        // The speed is checked for each byte; a byte at another speed or with other than 8 data
        // bits also ends any frame under way.
        if (!atOurSpeed || pcDataBits != 8) { // noise; a frame under way is lost
            inFrame_ = false;
            continue;
        }
        // Each 0xFE restarts the frame, so a doubled preamble still leaves an empty frame.
        if (b == 0xFE) {
            frame_.clear();
            inFrame_ = true;
        } else if (b == 0xFD) {
            if (inFrame_) dispatch(frame_);
            inFrame_ = false;
        } else if (inFrame_) {
            frame_.push_back(b);
            // An overlong frame is dropped, and its later bytes are ignored until the next 0xFE.
            if (frame_.size() > 600) inFrame_ = false;
        }
    }
}

void SimRadio::dispatch(const std::vector<uint8_t>& raw)
{
    // A frame needs the two expected leading bytes and a command; counts_ counts each accepted
    // command even if no handler takes it.
    if (raw.size() < 3 || raw[0] != 0xEE || raw[1] != 0xEF) return;
    SimFrame f;
    f.command = raw[2];
    f.body.assign(raw.begin() + 3, raw.end());
    ++counts_[f.command];
    for (auto& h : handlers_) {
        if (h.first == f.command && h.second(*this, f)) return;
    }
}

void SimRadio::sendGarbage(uint8_t command)
{
    send({0x00, 0x55, 0xAA, 0x13, 0x11});
    // A frame of the awaited kind with lower-case digits and a code nibble above 9.
    sendFrame(command, {0x2A, 0x2A, 'x', 'y', 'a', 'b', 'c', 'd', 'e', 'f', '0', '1', '2'});
}

bool SimRadio::identify(const SimFrame&)
{
    // Returning true with nothing sent keeps the radio silent and stops the search for another
    // handler.
    if (hasFault(Fault::NoAnswer)) return true;
    if (hasFault(Fault::Garbage)) {
        sendGarbage(0xE1);
        return true;
    }
    std::vector<uint8_t> body;
    body.reserve(4 + config_.info.size());
    // The model and sub codes go high byte first, followed by the info block.
    body.push_back(uint8_t(config_.modelCode >> 8));
    body.push_back(uint8_t(config_.modelCode));
    body.push_back(uint8_t(config_.subCode >> 8));
    body.push_back(uint8_t(config_.subCode));
    for (uint8_t b : config_.info)
        body.push_back(b);
    sendFrame(0xE1, body);
    return true;
}

// Address high and low bytes, count, data and a checksum that brings the byte sum to 0 mod 256,
// plus checksumError, all as hex; addresses outside the image read 0. Example: address 0x0010, one
// byte 0x05: the sum is 0x16, so the checksum is 0xEA and the body reads "00100105EA".
std::vector<uint8_t> SimRadio::dataFrame(int address, int count, int checksumError) const
{
    std::vector<uint8_t> raw = {uint8_t(address >> 8), uint8_t(address), uint8_t(count)};
    for (int i = 0; i < count; ++i) {
        int a = address + i;
        raw.push_back(a >= 0 && a < static_cast<int>(image_.size()) ? image_[size_t(a)] : 0);
    }
    uint8_t sum = 0;
    for (uint8_t b : raw)
        sum = static_cast<uint8_t>(sum + b);
    raw.push_back(static_cast<uint8_t>(-sum + checksumError));
    std::vector<uint8_t> body;
    for (uint8_t b : raw)
        addHex(body, b);
    return body;
}

bool SimRadio::read(const SimFrame&)
{
    if (hasFault(Fault::NoAnswer)) return true;
    if (hasFault(Fault::Garbage)) {
        sendGarbage(0xE4);
        return true;
    }
    int frames = 0;
    int index = 0;
    for (int a = 0; a <= config_.lastAddress; ++index) {
        // Frames end at 16-byte boundaries and at lastAddress: with lastAddress 0x1FFF, a = 0
        // gives 16 bytes, and the read is 512 such frames.
        int count = std::min(16 - a % 16, config_.lastAddress - a + 1);
        // Index 1 is the second frame.
        bool skip = index == 1 && hasFault(Fault::MissingAddresses);
        if (!skip) {
            int bad = index == 1 && hasFault(Fault::BadChecksum) ? 1 : 0;
            sendFrame(0xE4, dataFrame(a, count, bad));
            ++frames;
        }
        a += count;
    }
    if (hasFault(Fault::DataOutsideImage)) {
        // An extra frame of 16 zero bytes starting just past the image.
        sendFrame(0xE4, dataFrame(config_.imageSize, 16, 0));
        ++frames;
    }
    std::vector<uint8_t> body(config_.makerId.begin(), config_.makerId.end());
    // The frame count is one hex byte, increased by one under WrongFrameCount.
    if (config_.frameCount) addHex(body, uint8_t(frames + (hasFault(Fault::WrongFrameCount))));
    sendFrame(0xE5, body);
    return true;
}

bool SimRadio::writeRequest(const SimFrame&)
{
    // Tracking is reset before any fault check, so even a silent radio starts each write afresh.
    written_.assign(image_.size(), false);
    writeFrames_ = 0;
    writeBad_ = false;
    goSent_ = 0;
    if (hasFault(Fault::NoAnswer)) return true;
    if (hasFault(Fault::Garbage)) {
        send({0x00, 0x13, 0xFC});
        return true;
    }
    if (hasFault(Fault::FaRefusal)) {
        send({0xFA});
        return true;
    }
    if (config_.goAfterWriteRequest) {
        send({0xFB});
        ++goSent_;
    }
    return true;
}

bool SimRadio::data(const SimFrame& f)
{
    ++writeFrames_;
    std::vector<uint8_t> raw;
    // The body must decode to address (2), count, data and checksum, so its length is count + 4; a
    // bad frame still counts in writeFrames_.
    if (!decodeHex(f.body.data(), f.body.size(), raw) || raw.size() < 4 ||
        raw.size() != size_t(raw[2]) + 4) {
        writeBad_ = true;
        return true;
    }
    uint8_t sum = 0;
    for (uint8_t b : raw)
        sum = static_cast<uint8_t>(sum + b);
    int address = raw[0] * 256 + raw[1];
    int count = raw[2];
    // Tests may swap the image for one of another size.
    if (written_.size() != image_.size()) written_.assign(image_.size(), false);
    // With the checksum included, the byte sum must be 0; a frame running past the image end is
    // refused whole.
    if (sum != 0 || address + count > static_cast<int>(image_.size())) {
        writeBad_ = true;
        return true;
    }
    for (int i = 0; i < count; ++i) {
        image_[size_t(address + i)] = raw[size_t(3 + i)];
        written_[size_t(address + i)] = true;
    }
    int next = address + count;
    // A go byte follows each data frame whose end address equals pacingPhase modulo pacingPeriod:
    // with period 64 and phase 0, after frames ending at 64, 128 and so on.
    if (config_.pacingPeriod > 0 && next % config_.pacingPeriod == config_.pacingPhase &&
        !hasFault(Fault::NoAnswer)) {
        send({0xFB});
        ++goSent_;
    }
    return true;
}

bool SimRadio::end(const SimFrame& f)
{
    if (hasFault(Fault::NoAnswer) || hasFault(Fault::NoE6)) return true;
    if (hasFault(Fault::Garbage)) {
        sendGarbage(0xE6);
        return true;
    }
    std::vector<uint8_t> expect(config_.makerId.begin(), config_.makerId.end());
    // The end frame must carry the maker id and, when configured, the hex count of every data
    // frame since the write request, bad ones included.
    if (config_.frameCount) addHex(expect, uint8_t(writeFrames_));
    bool ok = f.body == expect && !writeBad_ && !hasFault(Fault::E6Refused);
    sendFrame(0xE6, {uint8_t(ok ? 0x00 : 0x01)});
    return true;
}

bool SimRadio::speedSwitch(const SimFrame& f)
{
    // model code (2), 00 00, sub-command, two parameter characters
    if (f.body.size() != 7) return false;
    std::string param{char(f.body[5]), char(f.body[6])};
    // Sub-command 0x01 sets the speed; an unknown parameter keeps the current speed but still
    // counts as handled.
    if (f.body[4] == 0x01) {
        if (param == "27")
            baud_ = 9600;
        else if (param == "09")
            baud_ = 38400;
        return true;
    }
    if (f.body[4] == 0x55) {
        mode_ = param;
        return true;
    }
    // Other sub-commands return false, so an older handler for the command may take the frame.
    return false;
}

} // namespace sim
