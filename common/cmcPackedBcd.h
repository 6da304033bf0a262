#pragma once
#include <cstdint>

#include "common/cmcBuff.h"

// Packed digit strings: digit i lies in byte i / 2, even digits in the high
// nibble, odd digits in the low one.
int cmcGetPackedDigit(const uint8_t* bytes, int i);
void cmcSetPackedDigit(uint8_t* bytes, int i, int value);

// A cmcBuff of decimal digits (one a byte, most significant first).
class cmcPackedBcd : public cmcBuff
{
public:
    // Writes every digit into dst; the nibbles past the last digit are kept.
    void Pack(uint8_t* dst) const;
};
