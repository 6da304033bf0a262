/*
 * Holds the radio's memory image as a vector whose length always equals size_. Single bytes and
 * big-endian values go through fatal address checks. Block copies that do not fit silently do
 * nothing.
 */
#include "common/cmcEeprom.h"

#include <algorithm>
#include <cstring>

#include "common/cmcFatal.h"

cmcEeprom& cmcEeprom::Assign(const cmcEeprom& other)
{
    if (&other == this) return *this;
    SetSize(other.size_);
    // SetSize has already zero-filled the image, so only the copy follows.
    if (other.size_ > 0) std::memcpy(data_.data(), other.data_.data(), other.size_);
    return *this;
}

bool cmcEeprom::IsSame(const cmcEeprom& other) const
{
    return size_ == other.size_ && std::equal(data_.begin(), data_.end(), other.data_.begin());
}

void cmcEeprom::SetSize(int32_t n)
{
    if (n != size_) {
        data_.clear();
        // A size change releases the old storage, and any n <= 0 leaves the image empty.
        data_.shrink_to_fit();
        size_ = 0;
        if (n > 0) {
            data_.resize(n);
            size_ = n;
        }
    }
    if (n > 0) Fill(0);
}

void cmcEeprom::Fill(uint8_t value)
{
    std::fill(data_.begin(), data_.end(), value);
}

void cmcEeprom::SetByte(int32_t adr, uint8_t value)
{
    if (!IsValidAdr(adr)) cmcFatal("Out of EEPROM image address (SetByte).");
    data_[adr] = value;
}

uint8_t cmcEeprom::GetByte(int32_t adr) const
{
    if (!IsValidAdr(adr)) cmcFatal("Out of EEPROM image address (GetByte).");
    return data_[adr];
}

bool cmcEeprom::IsValidBlock(int32_t adr, int32_t n) const
{
    // The 64-bit sum keeps a huge n from wrapping to a small end.
    return IsValidAdr(adr) && n > 0 && int64_t(adr) + n <= size_;
}

void cmcEeprom::SetBlock(int32_t adr, const uint8_t* src, int32_t n)
{
    if (IsValidBlock(adr, n)) std::memcpy(data_.data() + adr, src, n);
}

void cmcEeprom::GetBlock(int32_t adr, uint8_t* dst, int32_t n) const
{
    if (IsValidBlock(adr, n)) std::memcpy(dst, data_.data() + adr, n);
}

uint32_t cmcEeprom::GetValue(int32_t adr, int bytes) const
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | GetByte(adr + i);
    return v;
}

void cmcEeprom::SetValue(int32_t adr, int bytes, uint32_t value)
{
    // Writes from the last byte backwards, so the low byte of value lands at adr + bytes - 1.
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        SetByte(adr + i, static_cast<uint8_t>(value));
}
