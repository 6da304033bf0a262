#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "tests/support/SimRadio.h"

namespace sim
{

// The adjust side of a simulated radio: takes the E8 adjust commands (model code,
// sub-code, command number, value as two ASCII hex digits), keeps the value each
// command set, and answers only command 3, with the reading of the A/D or D/A channel
// its value names. Readings follow the adjusted values: the detector (A/D 4) peaks when
// both band-pass filters are tuned to their centres, the LVA level (A/D 5) rises with
// the last LVA setting, and every D/A channel shows the value of its command.
//
// Faults: the radio's own switches (no echo, no answer, bad checksum, wrong frame
// count, data outside the image) act as usual; the ones below are the adjust side's.
class SimRadioAdjust
{
public:
    enum class Fault {
        WrongIdentification, // clone-read end frames carry another maker identification
        WrongModel,          // the identify answer carries another model code
    };

    static constexpr uint16_t kSubCode = 0x0100;
    static constexpr uint16_t kWrongModel = 0x2728;
    static constexpr uint8_t kT1Centre = 0x78;
    static constexpr uint8_t kT2Centre = 0x8C;

    // Installs the handler on `radio` and gives it the adjust radio's sub-code.
    explicit SimRadioAdjust(SimRadio& radio);

    void setFault(Fault f, bool on = true);
    // Revision byte of the identify answer (the information block's map revision).
    void setRevision(uint8_t revision);

    // The value the last command `command` set; -1 before one.
    int value(uint8_t command) const { return values_[command]; }
    // The reading command 3 answers for `channel`.
    uint8_t reading(uint8_t channel) const;
    int commandsReceived() const { return commands_; }

private:
    bool handle(SimRadio& r, const SimFrame& f);

    SimRadio& radio_;
    uint16_t modelCode_;
    std::array<uint8_t, 9> makerId_;
    std::array<int, 256> values_;
    int lastLva_ = 0;
    int commands_ = 0;
};

} // namespace sim
