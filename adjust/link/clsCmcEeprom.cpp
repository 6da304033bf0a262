/*
 * Keeps the memory image as a zero-filled byte block of settable size and checks every access
 * against it. Writers return 0 on success and 1, changing nothing, when an address falls outside;
 * readers give 0, false or a shorter block instead.
 */
#include "adjust/link/clsCmcEeprom.h"

#include <algorithm>

clsCmcEeprom::clsCmcEeprom()
{
    eeSize(kImageSize);
}

void clsCmcEeprom::eeSize(int32_t lo)
{
    size_ = std::max<int32_t>(lo, 0);
    block_.assign(static_cast<size_t>(size_), 0);
}

uint8_t clsCmcEeprom::ReadByte(int32_t adr) const
{
    return validAddress(adr) ? block_[static_cast<size_t>(adr)] : 0;
}

int16_t clsCmcEeprom::WriteByte(int32_t adr, uint8_t data)
{
    if (!validAddress(adr)) return 1;
    block_[static_cast<size_t>(adr)] = data;
    return 0;
}

bool clsCmcEeprom::ReadBit(int32_t adr, int16_t bit) const
{
    // Bit 0 is the least significant bit.
    if (!validAddress(adr) || bit < 0 || bit > 7) return false;
    return (ReadByte(adr) & (1u << bit)) != 0;
}

int16_t clsCmcEeprom::FillBlock(int32_t adr, uint8_t data, int32_t siz)
{
    const int64_t last = static_cast<int64_t>(adr) + siz - 1;
    // Both the first and the last address must be inside the image, so a block is written whole or
    // not at all.
    if (!validAddress(adr) || !validAddress(last)) return 1;
    for (int32_t i = 0; i < siz; ++i)
        block_[static_cast<size_t>(adr + i)] = data;
    return 0;
}

int16_t clsCmcEeprom::WriteBlock(int32_t adr, const Bytes& vr)
{
    const int64_t last = static_cast<int64_t>(adr) + static_cast<int64_t>(vr.size()) - 1;
    if (!validAddress(adr) || !validAddress(last)) return 1;
    std::copy(vr.begin(), vr.end(), block_.begin() + adr);
    return 0;
}

Bytes clsCmcEeprom::ReadBlock(int32_t adr, int32_t siz) const
{
    const int64_t first = std::max<int64_t>(adr, 0);
    // Clamped at both ends: address 8150 with size 20 gives the 10 bytes up to 8159, and address
    // -5 with size 10 gives bytes 0 to 4.
    const int64_t end = std::min<int64_t>(static_cast<int64_t>(adr) + std::max(siz, 0), size_);
    if (first >= end) return {};
    return Bytes(block_.begin() + first, block_.begin() + end);
}
