/*
 * Reads the radio's memory image through the shared image object to describe memory channels and
 * to render every adjustment parameter as text. Channel records lie 18 bytes apart from a fixed
 * start; frequencies are four big-endian bytes, and flag bits in a record give power and mode.
 * DispPara walks the tables of labelled addresses and the per-band slant bytes, using the mid-band
 * address where one differs. It ends with the base frequency and the RSSI levels.
 */
#include "adjust/app/clsIndEep_RigR71N.h"

#include "adjust/app/clsReadoutFormat.h"
#include "adjust/link/clsCmcEeprom.h"

namespace
{

std::string lastChars(const std::string& text, size_t n)
{
    // Keeps the last n characters, which right-aligns text padded with leading spaces; text that
    // is already short enough is returned whole.
    return text.size() > n ? text.substr(text.size() - n) : text;
}

enum class Fmt { U, S };

struct ParaLine {
    const char* name;
    int adr;
    int midAdr; // address in the mid-band variant
    Fmt fmt;
};

// The labels are right-aligned to one column, ending with ": ".
constexpr int kLabelWidth = 30;

// Each row gives a label, its address, the address used when the mid-band bit is set, and whether
// the byte is shown unsigned or signed.
const ParaLine kLevels[] = {
    {"POW HI Level", 130, 130, Fmt::U}, {"POW L2 Level", 129, 129, Fmt::U},
    {"POW L1 Level", 128, 128, Fmt::U}, {"BAL W Level", 67, 81, Fmt::U},
    {"BAL N Level", 74, 74, Fmt::U},    {"MOD W Level", 66, 80, Fmt::U},
    {"MOD N Level", 73, 73, Fmt::U},    {"CTCS/DTCS Level", 51, 51, Fmt::U},
    {"SQL Level", 275, 275, Fmt::U},    {"REF Level", 135, 135, Fmt::U},
    {"BPF Correction", 54, 54, Fmt::U}, {"BPF T1 Level", 52, 52, Fmt::U},
    {"BPF T2 Level", 53, 53, Fmt::U},   {"RX LVA Level", 60, 60, Fmt::U},
    {"TX LVA Level", 61, 61, Fmt::U},
};

// Per band n the slant tables lie at 85 + 6n .. 90 + 6n: Rx LVA, Tx LVA, Tone, MOD, BAL, POW.
struct Slant {
    const char* name;
    int offset;
};
// Listed in display order. The offset picks the byte within a band's group of six, so MOD in band
// 2 is at 85 + 12 + 3 = 100.
const Slant kSlants[] = {
    {"MOD", 3}, {"Tone", 2}, {"POW", 5}, {"BAL", 4}, {"Rx LVA", 0}, {"Tx LVA", 1},
};

const ParaLine kRest[] = {
    {"MOD Slant(Temp) Area", 58, 58, Fmt::S}, {"Tone Slant(Temp) Area", 57, 57, Fmt::S},
    {"SQL Slant(Temp) Area", 56, 56, Fmt::S}, {"BAL Slant(Temp) Area", 59, 59, Fmt::S},
    {"Tone W Correction", 65, 79, Fmt::S},    {"Tone N Correction", 72, 72, Fmt::S},
};

std::string label(const std::string& name)
{
    const std::string text = name + ": ";
    // Example: "SQL Level: " is 11 characters long and gets 19 spaces in front.
    return std::string(kLabelWidth - text.size(), ' ') + text;
}

} // namespace

std::string clsIndEep_RigR71N::RigR71NEep_GetChName(int16_t ch)
{
    // The name is the one-based channel number as text, so channel 4 gives "5"; channels 0..41
    // also keep it in names_.
    const std::string name = std::to_string(ch + 1);
    if (ch >= 0 && ch < static_cast<int16_t>(names_.size())) names_[ch] = name;
    return name;
}

int32_t clsIndEep_RigR71N::ReadFreqBlock(int32_t adr) const
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | eep_.ReadByte(adr + i);
    return static_cast<int32_t>(v);
}

int32_t clsIndEep_RigR71N::RigR71NEep_GetChFreqRxReal(int32_t start, int16_t ch) const
{
    // The receive and transmit readers differ only in the start address the caller passes.
    return ReadFreqBlock(start + kRecordSize * ch);
}

int32_t clsIndEep_RigR71N::RigR71NEep_GetChFreqTxReal(int32_t start, int16_t ch) const
{
    return ReadFreqBlock(start + kRecordSize * ch);
}

int16_t clsIndEep_RigR71N::RigR71NEep_GetChRFPower(int32_t start, int16_t ch) const
{
    const uint8_t flags = eep_.ReadByte(start + kRecordSize * ch + 12);
    // Bit 1 is tested first, so a byte with both low bits set reports 2.
    if (flags & 0x02) return 2;
    if (flags & 0x01) return 1;
    return 0;
}

bool clsIndEep_RigR71N::RigR71NEep_GetChMode(int32_t start, int16_t ch) const
{
    return Check_Inh(start + kRecordSize * ch + 13, 7);
}

bool clsIndEep_RigR71N::RigR71NEep_GetMid() const
{
    return Check_Inh(kMidAdr, 7);
}

bool clsIndEep_RigR71N::RigR71NEep_GetChAppear(int32_t start, int16_t ch) const
{
    if (ch < 0) return false;
    // A negative channel is never reported as present.
    return Check_MRCH(start + kRecordSize * ch);
}

bool clsIndEep_RigR71N::Check_MRCH(int32_t adr) const
{
    // A record counts as present when its first byte's top bit is set or its four-byte frequency
    // is above zero.
    if (eep_.ReadByte(adr) & 0x80) return true;
    return ReadFreqBlock(adr) > 0;
}

bool clsIndEep_RigR71N::Check_Inh(int32_t adr, int16_t bit) const
{
    return (eep_.ReadByte(adr) >> bit) & 1;
}

int32_t clsIndEep_RigR71N::ReadBaseFreqBlock() const
{
    // Two big-endian bytes count steps of 100 kHz: 300 gives 30000 kHz, which is returned as
    // 30000000 Hz. A value above 800000 kHz gives 0.
    const int32_t b = eep_.ReadByte(kBaseFreqAdr) * 256 + eep_.ReadByte(kBaseFreqAdr + 1);
    int32_t f = b * 100; // kHz
    if (f > 800000 || f < 0) f = 0;
    return f * 1000;
}

std::string clsIndEep_RigR71N::FmtUnsigned4(int v)
{
    return lastChars("    " + std::to_string(v), 4);
}

std::string clsIndEep_RigR71N::FmtSigned4(int v)
{
    // Bytes above 127 print as their two's-complement value, so 200 shows as " -56".
    return FmtUnsigned4(v > 127 ? v - 256 : v);
}

std::string clsIndEep_RigR71N::RigR71NEep_DispPara() const
{
    const bool mid = RigR71NEep_GetMid();
    std::string text;
    auto add = [&text](const std::string& name, const std::string& value) {
        text += label(name) + value + "\r\n";
    };
    auto addByte = [&](const ParaLine& p) {
        // Each row is read from its mid-band address when the bit is set, so the text follows the
        // variant the image holds.
        const int v = eep_.ReadByte(mid ? p.midAdr : p.adr);
        add(p.name, p.fmt == Fmt::U ? FmtUnsigned4(v) : FmtSigned4(v));
    };
    for (const ParaLine& p : kLevels)
        addByte(p);
    for (const Slant& s : kSlants) {
        // Each of the six slant kinds prints bands 0..6.
        for (int band = 0; band < 7; ++band)
            add(std::string(s.name) + " Slant(Freq) Band" + std::to_string(band),
                FmtSigned4(eep_.ReadByte(85 + 6 * band + s.offset)));
    }
    for (const ParaLine& p : kRest)
        addByte(p);
    const std::string mhz = clsReadoutFormat::Fixed(ReadBaseFreqBlock() / 1e6, 3);
    // The megahertz text is right-aligned in eight characters before the unit.
    add("Base Frequency", lastChars("        " + mhz, 8) + "MHz");
    add("RSSI S1 Level", FmtUnsigned4(eep_.ReadByte(131)));
    add("RSSI S3 Level", FmtUnsigned4(eep_.ReadByte(132)));
    return text;
}
