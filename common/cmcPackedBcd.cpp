/*
 * Reads and writes single decimal digits in packed two-per-byte storage, and packs a whole digit
 * buffer with them.
 */
#include "common/cmcPackedBcd.h"

int cmcGetPackedDigit(const uint8_t* bytes, int i)
{
    // Digit 3 lies in byte 1 with shift 0, so the low nibble; digit 2 shifts by 4 for the high
    // one.
    return (bytes[i / 2] >> ((i % 2) ? 0 : 4)) & 0x0F;
}

void cmcSetPackedDigit(uint8_t* bytes, int i, int value)
{
    uint8_t& b = bytes[i / 2];
    uint8_t v = static_cast<uint8_t>(value & 0x0F);
    // Only the chosen nibble changes; the other half of the byte is masked in unchanged.
    b = (i % 2) ? static_cast<uint8_t>((b & 0xF0) | v)
                : static_cast<uint8_t>((b & 0x0F) | (v << 4));
}

void cmcPackedBcd::Pack(uint8_t* dst) const
{
    for (int32_t i = 0; i < Length(); ++i)
        cmcSetPackedDigit(dst, i, Data()[i]);
}
