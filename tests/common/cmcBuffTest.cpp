/*
 * Checks cmcBuff, a growable byte buffer, through its length, capacity and contents. The tests
 * cover how room grows as bytes are appended, what SetLength leaves in a regrown tail, and how the
 * appending calls chain. They also show how PopFront consumes from the front and compacts the
 * block once enough has been taken. Death tests show that At outside the current contents ends the
 * process with exit code 3 and a fixed message.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/cmcBuff.h"

namespace
{
// Copies Length() bytes starting at Data(), so each test can compare the whole live contents in
// one expectation.
std::vector<uint8_t> Contents(const cmcBuff& b)
{
    return std::vector<uint8_t>(b.Data(), b.Data() + b.Length());
}
} // namespace

TEST(cmcBuff, NewBufferIsEmptyWithOneByteOfRoom)
{
    cmcBuff b;
    EXPECT_EQ(b.Length(), 0);
    EXPECT_EQ(b.Capacity(), 1);
    EXPECT_EQ(b.PopFront(), -1);
    EXPECT_EQ(b.Length(), 0);
}

TEST(cmcBuff, GrowsByAQuarterOfTheOldLength)
{
    cmcBuff b;
    std::vector<int32_t> capacities;
    // The capacity after each growth is the needed length plus a quarter of the old length,
    // rounded down. At length 5 that is 5 + 4/4 = 6, and at length 7 it is 7 + 6/4 = 8. Below
    // length 4 the quarter is zero, so the buffer grows to exactly the needed length.
    for (int i = 0; i < 7; ++i) {
        b.AddByte(static_cast<uint8_t>(i));
        capacities.push_back(b.Capacity());
    }
    // Reallocations at lengths 2, 3, 4, 5 (to 6), 7 (to 8).
    EXPECT_EQ(capacities, (std::vector<int32_t>{1, 2, 3, 4, 6, 6, 8}));
    EXPECT_EQ(Contents(b), (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(cmcBuff, NewTailGetsTheFillByteButShrinkAndRegrowKeepsOldBytes)
{
    cmcBuff b;
    const uint8_t bytes[] = {7, 8, 9, 10};
    b.Set(bytes, 4);
    b.SetLength(2);
    EXPECT_EQ(b.Capacity(), 4);
    b.SetLength(4); // within capacity: the old bytes are still there
    EXPECT_EQ(Contents(b), (std::vector<uint8_t>{7, 8, 9, 10}));
    // Growing from length 4 to 10 gives 10 + 4/4 = 11, the capacity checked next.
    b.SetLength(10); // reallocates: the new tail is zero
    EXPECT_EQ(b.Capacity(), 11);
    EXPECT_EQ(Contents(b), (std::vector<uint8_t>{7, 8, 9, 10, 0, 0, 0, 0, 0, 0}));
}

TEST(cmcBuff, AppendOperations)
{
    cmcBuff a, b;
    const uint8_t bytes[] = {1, 2};
    // Each call returns the buffer, so calls chain. Add(0x1234) stores only the low byte 0x34.
    a.Append(bytes, 2).Add(0x1234).AddFill(0xEE, 2);
    EXPECT_EQ(Contents(a), (std::vector<uint8_t>{1, 2, 0x34, 0xEE, 0xEE}));
    b.Add(9).AppendBuff(a);
    EXPECT_EQ(Contents(b), (std::vector<uint8_t>{9, 1, 2, 0x34, 0xEE, 0xEE}));
    // Appending a buffer to itself doubles it, so At(6) is the first byte, 9, again.
    b.AppendBuff(b);
    EXPECT_EQ(b.Length(), 12);
    EXPECT_EQ(*b.At(6), 9);
    b.Assign(a);
    EXPECT_EQ(Contents(b), Contents(a));
    cmcBuff c(a);
    EXPECT_EQ(Contents(c), Contents(a));
    c.Clear();
    EXPECT_EQ(c.Length(), 0);
    // Clear goes back to the new-buffer state with one byte of room, not just zero length.
    EXPECT_EQ(c.Capacity(), 1);
}

TEST(cmcBuff, PopFrontCompactsAfter4096ConsumedBytes)
{
    cmcBuff b;
    for (int i = 0; i < 5000; ++i)
        b.AddByte(static_cast<uint8_t>(i));
    const int32_t grown = b.Capacity();
    // While 4096 bytes have been taken, capacity counts only the unconsumed part of the old block.
    // The 4097th pop compacts, leaving 5000 - 4097 = 903 bytes in a block of exactly 903.
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(b.PopFront(), i & 0xFF);
    // 4096 taken: still the old block.
    EXPECT_EQ(b.Capacity(), grown - 4096);
    EXPECT_EQ(b.PopFront(), 4096 & 0xFF);
    EXPECT_EQ(b.Length(), 903);
    EXPECT_EQ(b.Capacity(), 903);
    for (int i = 0; i < 903; ++i)
        ASSERT_EQ(*b.At(i), static_cast<uint8_t>(4097 + i));
}

TEST(cmcBuff, PopFrontAnswersBytesAsUnsigned)
{
    cmcBuff b;
    b.AddByte(0xFF).AddByte(0x80);
    EXPECT_EQ(b.PopFront(), 0xFF);
    EXPECT_EQ(b.PopFront(), 0x80);
    EXPECT_EQ(b.PopFront(), -1);
}

TEST(cmcBuff, CompactKeepsAtLeastOneByte)
{
    cmcBuff b;
    b.AddFill(1, 10);
    // Drains the buffer until PopFront answers -1 for empty.
    while (b.PopFront() >= 0) {
    }
    b.Compact();
    EXPECT_EQ(b.Capacity(), 1);
    EXPECT_EQ(b.Length(), 0);
}

TEST(cmcBuffDeath, AtOutsideTheContentsIsFatal)
{
    cmcBuff b;
    b.AddFill(0, 3);
    // Index 3 is one past the end; -1 and 100 check both sides. After one PopFront only two bytes
    // remain, so index 2 is outside as well.
    for (int32_t i : {3, -1, 100}) {
        EXPECT_EXIT(b.At(i), ::testing::ExitedWithCode(3), "Out of cmcBuff element !") << i;
    }
    b.PopFront();
    EXPECT_EXIT(b.At(2), ::testing::ExitedWithCode(3), "Out of cmcBuff element !");
}
