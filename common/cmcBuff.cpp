/*
 * A growable byte buffer whose front bytes can be popped. Popped bytes stay at the front of the
 * block: readOff_ counts them, and capacity_ counts only the room past them. Growing past
 * capacity, or compacting, copies the contents to the start of a fresh block and fills the rest
 * with the fill byte. Clear always leaves a one-byte block, so a block is always allocated.
 */
#include "common/cmcBuff.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/cmcFatal.h"

cmcBuff::cmcBuff(const cmcBuff& other)
{
    Clear();
    Assign(other);
}

cmcBuff::cmcBuff(cmcBuff&& other) noexcept
    : block_(std::move(other.block_)), readOff_(other.readOff_), length_(other.length_),
      capacity_(other.capacity_), fill_(other.fill_)
{
    // The source is left empty but still holds a valid one-byte block.
    other.Clear();
}

cmcBuff& cmcBuff::operator=(cmcBuff&& other) noexcept
{
    if (&other != this) {
        block_ = std::move(other.block_);
        readOff_ = other.readOff_;
        length_ = other.length_;
        capacity_ = other.capacity_;
        fill_ = other.fill_;
        other.Clear();
    }
    return *this;
}

cmcBuff& cmcBuff::Clear()
{
    block_ = std::make_unique<uint8_t[]>(1);
    readOff_ = 0;
    length_ = 0;
    capacity_ = 1;
    fill_ = 0;
    return *this;
}

// The contents move to the start of a fresh block; the rest of it gets the
// fill byte.
void cmcBuff::Reallocate(int32_t newCapacity)
{
    auto fresh = std::make_unique<uint8_t[]>(newCapacity);
    std::memcpy(fresh.get(), Data(), length_);
    // Every caller passes a capacity of at least length_, so the fill count is never negative.
    std::memset(fresh.get() + length_, fill_, newCapacity - length_);
    block_ = std::move(fresh);
    readOff_ = 0;
    capacity_ = newCapacity;
}

int32_t cmcBuff::Grow(int32_t n)
{
    n = std::max(n, 0);
    // Growth adds a quarter of the old length: from length 40, capacity 40, growing to 41
    // reallocates to 41 + 10 = 51.
    if (n > capacity_) Reallocate(std::max(n + length_ / 4, 1));
    length_ = n;
    return length_;
}

uint8_t* cmcBuff::At(int32_t i)
{
    // Any index outside 0 to length_ - 1 is fatal.
    if (i < 0 || i >= length_) cmcFatal("Out of cmcBuff element !");
    return Data() + i;
}

const uint8_t* cmcBuff::At(int32_t i) const
{
    return const_cast<cmcBuff*>(this)->At(i);
}

cmcBuff& cmcBuff::Assign(const cmcBuff& other)
{
    if (&other == this) return *this;
    return Set(other.Data(), other.length_);
}

cmcBuff& cmcBuff::AppendBuff(const cmcBuff& other)
{
    // Copy first: appending a buffer to itself may reallocate its source.
    if (&other == this) {
        cmcBuff copy(other);
        return Append(copy.Data(), copy.length_);
    }
    return Append(other.Data(), other.length_);
}

cmcBuff& cmcBuff::AddByte(uint8_t b)
{
    Grow(length_ + 1);
    Data()[length_ - 1] = b;
    return *this;
}

cmcBuff& cmcBuff::Set(const uint8_t* bytes, int32_t n)
{
    SetLength(n);
    // When the length is zero, the source is never read.
    if (length_ > 0) std::memcpy(Data(), bytes, length_);
    return *this;
}

cmcBuff& cmcBuff::Append(const uint8_t* bytes, int32_t n)
{
    if (n <= 0) return *this;
    int32_t old = length_;
    Grow(old + n);
    std::memcpy(Data() + old, bytes, n);
    return *this;
}

cmcBuff& cmcBuff::AddFill(uint8_t value, int32_t n)
{
    if (n <= 0) return *this;
    int32_t old = length_;
    Grow(old + n);
    std::memset(Data() + old, value, n);
    return *this;
}

int cmcBuff::PopFront()
{
    // -1 tells an empty buffer apart from every byte value from 0 to 255.
    if (length_ <= 0) return -1;
    int b = Data()[0];
    ++readOff_;
    // The popped byte now sits before Data() and is no longer usable room.
    --capacity_;
    --length_;
    // After more than kCompactAfter pops, the rest moves to a fresh block and readOff_ is reset to
    // 0.
    if (readOff_ > kCompactAfter) Compact();
    return b;
}

cmcBuff& cmcBuff::Compact()
{
    Reallocate(std::max(length_, 1));
    return *this;
}
