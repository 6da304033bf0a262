#pragma once
#include <cstdint>
#include <vector>

// Bytes of an image taken from the template.
struct indNormSpan {
    int32_t adr;
    int32_t len;
};
// Bits of one byte taken from the template.
struct indNormBits {
    int32_t adr;
    uint8_t mask;
};

// Where the normalisation of a memory image finds what it fixes, recomputes
// and cleans; the row tables come from the row layout (datChLayout).
struct indNormalizeLayout {
    std::vector<indNormSpan> headerBytes; // model bytes, maker identification, map revision
    std::vector<indNormBits> headerBits;
    int32_t firstConv;      // row of the first conventional channel in use, 0xFF none
    int32_t firstDirM;      // row of the first directory entry with digits
    int32_t dirMDigits;     // offset of the packed digits in a directory entry
    int32_t stCallSelected; // selected status-call entry, always the template's
    int32_t stCallMode;     // 2 when the selected entry is 1, else 1
    std::vector<indNormBits> optionBits;
    indNormSpan optionByte;
    std::vector<indNormSpan> comments; // printable characters only
    std::vector<indNormBits> afterConvBits;
    int32_t map27Byte;    // from the template; its high nibble less 1 gives map27Class
    int32_t map27Speed;   // 16-bit connection speed
    int32_t map27Timing;  // 32-bit value derived from the speed
    int32_t map27T3;      // 32-bit
    int32_t map27N3;      // byte
    int32_t map27T3Total; // 32-bit: T3 x N3 + 1000
    int32_t map27Class;
    std::vector<indNormBits> mptBits; // MPT only
    indNormSpan defaultFleets;        // MPT and FWD
    indNormSpan cleared;              // always zero
    int32_t modelType;
    indNormSpan cpsFleetBases; // CPS only
    indNormSpan fleetSizes;    // MPT and FWD
    int32_t ownPrefix;
    int32_t callPrefixes[3]; // despatcher, emergency, SDM: MPT uses the own prefix
    indNormBits huntBit;
    int32_t callOptions; // 16-bit word
    int32_t stepClim;    // MPT 0 or 1, CPS and FWD 0 or 2
    indNormSpan netWords;
    int32_t nvSource; // byte
    int32_t nvValue;  // 16-bit: byte x 106.7 + 500
    indNormSpan timerBytes;
    int32_t clearedMark;
    int32_t dataVersion;
};

// Defined once per series: model/indNormalizeLayout.cpp for the first,
// model/series2/indNormalizeLayout.cpp for the second.
extern const indNormalizeLayout gNormalizeLayout;
