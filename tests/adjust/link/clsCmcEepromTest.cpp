/*
 * These tests check clsCmcEeprom's byte image: a new image holds 8160 zero bytes, and a read
 * outside it gives 0. A write outside it returns 1 and changes nothing, while 0 means success.
 * Block calls check both ends, resizing clears the image, and reads past the end are clamped.
 */
#include "adjust/link/clsCmcEeprom.h"

#include <gtest/gtest.h>

namespace
{

bool allZero(const clsCmcEeprom& e)
{
    for (int32_t a = 0; a < e.eeSize(); ++a)
        if (e.ReadByte(a) != 0) return false;
    return true;
}

} // namespace

TEST(clsCmcEepromTest, NewImageIsZeroAndOutsideAccessIsRefused)
{
    clsCmcEeprom e;
    EXPECT_EQ(e.eeSize(), 8160);
    EXPECT_TRUE(allZero(e));
    EXPECT_EQ(e.ReadByte(8159), 0);
    EXPECT_EQ(e.ReadByte(8160), 0);
    EXPECT_EQ(e.ReadByte(-1), 0);
    EXPECT_EQ(e.WriteByte(8160, 1), 1);
    EXPECT_EQ(e.WriteByte(-1, 1), 1);
    EXPECT_TRUE(allZero(e));
    EXPECT_EQ(e.WriteByte(8159, 7), 0);
    EXPECT_EQ(e.ReadByte(8159), 7);
}

TEST(clsCmcEepromTest, ResizingGivesAZeroImageAndNegativeSizeIsEmpty)
{
    clsCmcEeprom e;
    e.WriteByte(3, 9);
    // Any resize gives a zero-filled image; a negative size gives an empty one.
    e.eeSize(16);
    EXPECT_EQ(e.ReadByte(3), 0);
    e.eeSize(8160);
    EXPECT_TRUE(allZero(e));
    e.eeSize(-5);
    EXPECT_EQ(e.eeSize(), 0);
    EXPECT_EQ(e.WriteByte(0, 1), 1);
    EXPECT_TRUE(e.ReadBlock(0, 4).empty());
}

TEST(clsCmcEepromTest, WriteBlockChecksBothEndsAndWritesAllOrNothing)
{
    clsCmcEeprom e;
    const Bytes ten(10, 0xAA);
    // 8150 + 10 = 8160 ends exactly at the image's end and is accepted.
    EXPECT_EQ(e.WriteBlock(8150, ten), 0);
    EXPECT_EQ(e.ReadBlock(8150, 10), ten);
    clsCmcEeprom f;
    // 8151 + 10 = 8161 ends one byte past the end, so nothing at all is written.
    EXPECT_EQ(f.WriteBlock(8151, ten), 1);
    EXPECT_TRUE(allZero(f));
    EXPECT_EQ(f.WriteBlock(-1, ten), 1);
    EXPECT_EQ(f.WriteBlock(5, {}), 0);
    EXPECT_EQ(f.WriteBlock(0, {}), 1);
}

TEST(clsCmcEepromTest, FillBlock)
{
    clsCmcEeprom e;
    EXPECT_EQ(e.FillBlock(1, 0xFF, 8160), 1);
    EXPECT_TRUE(allZero(e));
    EXPECT_EQ(e.FillBlock(0, 0xFF, 8160), 0);
    EXPECT_EQ(e.ReadByte(0), 0xFF);
    EXPECT_EQ(e.ReadByte(8159), 0xFF);
}

TEST(clsCmcEepromTest, ReadBit)
{
    clsCmcEeprom e;
    e.WriteByte(10, 0x80);
    e.WriteByte(11, 0xFF);
    EXPECT_TRUE(e.ReadBit(10, 7));
    EXPECT_FALSE(e.ReadBit(10, 6));
    // Bit numbers outside 0 to 7 read as false.
    EXPECT_FALSE(e.ReadBit(11, 8));
    EXPECT_FALSE(e.ReadBit(11, -1));
    EXPECT_TRUE(e.ReadBit(11, 0));
    EXPECT_FALSE(e.ReadBit(8160, 0));
}

TEST(clsCmcEepromTest, ReadBlockPastTheEndIsClamped)
{
    clsCmcEeprom e;
    e.FillBlock(8150, 0x11, 10);
    // A read from 8155 for 16 bytes is clamped to the 5 bytes up to 8159.
    EXPECT_EQ(e.ReadBlock(8155, 16), Bytes(5, 0x11));
    // A start of -2 with length 3 covers only address 0, so one byte comes back.
    EXPECT_EQ(e.ReadBlock(-2, 3), Bytes(1, 0));
    EXPECT_TRUE(e.ReadBlock(8160, 1).empty());
    EXPECT_TRUE(e.ReadBlock(0, -1).empty());
}
