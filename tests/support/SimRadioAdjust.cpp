/*
 * Adds the adjust command set to a SimRadio. The constructor registers an E8 handler that checks
 * the model and sub-code, records each command's value in values_, and answers only command 3,
 * with reading() of the channel that value names. The handler captures this, so this object must
 * outlive any frame the radio dispatches.
 */
#include "tests/support/SimRadioAdjust.h"

#include <algorithm>
#include <cstdlib>

namespace sim
{

namespace
{

// Gives -1 for any byte that is not an ASCII hex digit, so handle() can reject the frame.
int hexDigit(uint8_t c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

const char kHex[] = "0123456789ABCDEF";

// Adjust command numbers whose value a D/A channel shows.
struct DaSource {
    uint8_t channel;
    std::vector<uint8_t> commands; // the latest of these counts
};

// A channel listing several commands shows the last listed command that has been set, since the
// loop in reading() keeps overwriting v.
const DaSource kDaSources[] = {
    {16, {19}},         // BPF T1
    {17, {20}},         // BPF T2 / power
    {18, {7}},          // TX LVA
    {19, {6}},          // RX LVA
    {12, {5}},          // REF
    {13, {16, 17, 18}}, // modulation balance
    {14, {12, 13, 14}}, // deviation
    {11, {15}},         // CTCSS / DTCS
    {15, {8}},          // squelch level
};

} // namespace

SimRadioAdjust::SimRadioAdjust(SimRadio& radio)
    : radio_(radio), modelCode_(radio.config().modelCode), makerId_(radio.config().makerId)
{
    // -1 marks "never set", which value() reports and reading() treats as 0 or a fallback.
    values_.fill(-1);
    radio_.config().subCode = kSubCode;
    // Registered last, so the radio asks this handler before its built-in E8 speed-switch and
    // clone-mode handling.
    radio_.addHandler(0xE8, [this](SimRadio& r, const SimFrame& f) { return handle(r, f); });
}

void SimRadioAdjust::setFault(Fault f, bool on)
{
    switch (f) {
    case Fault::WrongIdentification:
        // The saved identity is restored first, so switching the fault off undoes it and switching
        // it on twice still flips only bit 0 once.
        radio_.config().makerId = makerId_;
        if (on) radio_.config().makerId[0] ^= 0x01;
        break;
    case Fault::WrongModel:
        radio_.config().modelCode = on ? kWrongModel : modelCode_;
        break;
    }
}

void SimRadioAdjust::setRevision(uint8_t revision)
{
    auto& info = radio_.config().info;
    // Index 35 is written only when the block is long enough; a shorter block is left unchanged.
    if (info.size() > 35) info[35] = revision;
}

uint8_t SimRadioAdjust::reading(uint8_t channel) const
{
    auto valueOr = [this](uint8_t command, int fallback) {
        return values_[command] < 0 ? fallback : values_[command];
    };
    switch (channel) {
    case 0:
        return 200; // supply voltage
    case 3:
        return 150; // temperature sensor
    case 4: {
        // A setting that was never made counts as 0. Example: T1 0x70 and T2 0x8C give a miss of 8
        // and a reading of 242; with neither set the miss is 260 and the reading clamps to 0.
        const int miss =
            std::abs(valueOr(19, 0) - kT1Centre) + std::abs(valueOr(20, 0) - kT2Centre);
        return static_cast<uint8_t>(std::clamp(250 - miss, 0, 250));
    }
    case 5:
        return static_cast<uint8_t>(lastLva_);
    default:
        break;
    }
    for (const auto& s : kDaSources) {
        if (s.channel != channel) continue;
        int v = 0;
        for (uint8_t c : s.commands)
            if (values_[c] >= 0) v = values_[c];
        return static_cast<uint8_t>(v);
    }
    return 0;
}

bool SimRadioAdjust::handle(SimRadio& r, const SimFrame& f)
{
    // Model code (2), sub-code (2), command, value as two ASCII hex digits.
    if (f.body.size() != 7) return false;
    const uint16_t model = static_cast<uint16_t>(f.body[0] << 8 | f.body[1]);
    const uint16_t sub = static_cast<uint16_t>(f.body[2] << 8 | f.body[3]);
    // A foreign model or sub-code returns false, so the frame falls through to older handlers.
    if (model != r.config().modelCode || sub != r.config().subCode) return false;
    const int hi = hexDigit(f.body[5]);
    const int lo = hexDigit(f.body[6]);
    // Returning true claims the frame, so no other handler answers it either.
    if (hi < 0 || lo < 0) return true; // not understood: no answer
    ++commands_;
    const uint8_t command = f.body[4];
    const uint8_t value = static_cast<uint8_t>(hi * 16 + lo);
    if (command != 3) {
        values_[command] = value;
        if (command == 6 || command == 7) lastLva_ = value;
        return true;
    }
    if (r.hasFault(sim::Fault::NoAnswer)) return true;
    const uint8_t v = reading(value);
    // The answer echoes model, sub-code and command, then the reading as two uppercase hex digits.
    std::vector<uint8_t> body(f.body.begin(), f.body.begin() + 5);
    body.push_back(static_cast<uint8_t>(kHex[v >> 4]));
    body.push_back(static_cast<uint8_t>(kHex[v & 0x0F]));
    r.sendFrame(0xE8, body);
    return true;
}

} // namespace sim
