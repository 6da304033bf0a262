#pragma once
// Views of the radio's memory image for the adjust utility: memory-channel records,
// the mid-band bit, the base frequency and the text of all adjustment parameters.
// Holds no copy: every call reads the current image.

#include <array>
#include <cstdint>
#include <string>

class clsCmcEeprom;

class clsIndEep_RigR71N
{
public:
    static constexpr int32_t kChannelStart = 352; // record of channel 0
    static constexpr int32_t kTxStart = 356;      // transmit frequency of channel 0
    static constexpr int32_t kRecordSize = 18;
    static constexpr int32_t kMidAdr = 320;
    static constexpr int32_t kBaseFreqAdr = 48;

    explicit clsIndEep_RigR71N(clsCmcEeprom& eep) : eep_(eep) { names_.fill(" "); }

    std::string RigR71NEep_GetChName(int16_t ch);
    int32_t RigR71NEep_GetChFreqRxReal(int32_t start, int16_t ch) const;
    int32_t RigR71NEep_GetChFreqTxReal(int32_t start, int16_t ch) const;
    // 0 High, 1 Low2, 2 Low1.
    int16_t RigR71NEep_GetChRFPower(int32_t start, int16_t ch) const;
    // True: narrow.
    bool RigR71NEep_GetChMode(int32_t start, int16_t ch) const;
    bool RigR71NEep_GetMid() const;
    bool RigR71NEep_GetChAppear(int32_t start, int16_t ch) const;
    // The whole parameter display text, CR LF after every line.
    std::string RigR71NEep_DispPara() const;

    int32_t ReadFreqBlock(int32_t adr) const;
    bool Check_MRCH(int32_t adr) const;
    bool Check_Inh(int32_t adr, int16_t bit) const;
    // Hz; 0 above 800 MHz.
    int32_t ReadBaseFreqBlock() const;

    static std::string FmtUnsigned4(int v);
    static std::string FmtSigned4(int v);

private:
    clsCmcEeprom& eep_;
    std::array<std::string, 42> names_;
};
