#pragma once
// The radio's memory image as the adjust utility keeps it.

#include "adjust/link/Common.h"

#include <cstdint>

class clsCmcEeprom
{
public:
    static constexpr int32_t kImageSize = 8160; // addresses 0x0000-0x1FDF

    clsCmcEeprom();

    // Setting the size replaces the block by a zero-filled one; a negative size gives 0.
    void eeSize(int32_t lo);
    int32_t eeSize() const { return size_; }

    uint8_t ReadByte(int32_t adr) const;
    int16_t WriteByte(int32_t adr, uint8_t data);
    bool ReadBit(int32_t adr, int16_t bit) const;
    int16_t FillBlock(int32_t adr, uint8_t data, int32_t siz);
    int16_t WriteBlock(int32_t adr, const Bytes& vr);
    // Bytes outside the image are left out: the result is clamped to the image.
    Bytes ReadBlock(int32_t adr, int32_t siz) const;

private:
    bool validAddress(int64_t adr) const { return adr >= 0 && adr < size_; }

    int32_t size_ = 0;
    Bytes block_;
};
