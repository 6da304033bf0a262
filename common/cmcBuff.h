#pragma once
#include <cstdint>
#include <memory>

// Growable byte buffer that is cheap to consume from the front: serial
// queues, frame buffers, address bitmaps and hex conversions stand on it.
class cmcBuff
{
public:
    cmcBuff() { Clear(); }
    cmcBuff(const cmcBuff& other);
    cmcBuff& operator=(const cmcBuff& other) { return Assign(other); }
    cmcBuff(cmcBuff&& other) noexcept;
    cmcBuff& operator=(cmcBuff&& other) noexcept;

    cmcBuff& Clear();
    int32_t Grow(int32_t n);
    int32_t SetLength(int32_t n) { return Grow(n); }
    int32_t GetLength() const { return length_; }
    int32_t Length() const { return length_; }
    // Bytes usable from element 0 without a reallocation.
    int32_t Capacity() const { return capacity_; }

    // Valid until the next operation that may grow or compact.
    uint8_t* Data() { return block_.get() + readOff_; }
    const uint8_t* Data() const { return block_.get() + readOff_; }
    // An index outside the contents is fatal.
    uint8_t* At(int32_t i);
    const uint8_t* At(int32_t i) const;

    cmcBuff& Assign(const cmcBuff& other);
    cmcBuff& AppendBuff(const cmcBuff& other);
    cmcBuff& AddByte(uint8_t b);
    cmcBuff& Add(int value) { return AddByte(static_cast<uint8_t>(value)); }
    cmcBuff& Set(const uint8_t* bytes, int32_t n);
    cmcBuff& Append(const uint8_t* bytes, int32_t n);
    cmcBuff& AddFill(uint8_t value, int32_t n);

    // Takes the first byte: 0..255, or -1 when empty.
    int PopFront();
    // Moves the contents into a block of exactly their size.
    cmcBuff& Compact();

private:
    static constexpr int32_t kCompactAfter = 4096;

    void Reallocate(int32_t newCapacity);

    std::unique_ptr<uint8_t[]> block_;
    int32_t readOff_ = 0;
    int32_t length_ = 0;
    int32_t capacity_ = 0;
    uint8_t fill_ = 0;
};
