#pragma once
#include <cstdint>
#include <vector>

// The radio's memory image: a byte-exact copy of its EEPROM contents.
class cmcEeprom
{
public:
    cmcEeprom() = default;

    cmcEeprom& Assign(const cmcEeprom& other);
    bool IsSame(const cmcEeprom& other) const;
    bool IsDiffer(const cmcEeprom& other) const { return !IsSame(other); }

    // Resizes when n differs, then zero-fills (also when the size is unchanged).
    void SetSize(int32_t n);
    int32_t GetSize() const { return size_; }
    bool IsValidAdr(int32_t adr) const { return adr >= 0 && adr < size_; }
    void Fill(uint8_t value);

    // Out-of-image addresses are fatal: a converter addressed a byte the
    // layout does not have.
    void SetByte(int32_t adr, uint8_t value);
    uint8_t GetByte(int32_t adr) const;

    // Big-endian values of 1 to 4 bytes, through the checked byte access.
    uint32_t GetValue(int32_t adr, int bytes) const;
    void SetValue(int32_t adr, int bytes, uint32_t value);

    // Block copies outside the image do nothing.
    void SetBlock(int32_t adr, const uint8_t* src, int32_t n);
    void GetBlock(int32_t adr, uint8_t* dst, int32_t n) const;

    // Direct access for the converters; null when the image is empty.
    uint8_t* Data() { return size_ ? data_.data() : nullptr; }
    const uint8_t* Data() const { return size_ ? data_.data() : nullptr; }

private:
    bool IsValidBlock(int32_t adr, int32_t n) const;

    int32_t size_ = 0;
    std::vector<uint8_t> data_;
};
