/*
 * Checks clsCmcRadio's zero codes, its empty list and its 8160-byte image. Each added range is
 * written as two four-digit upper-case hex addresses with a comma, and 0x12345 keeps only its low
 * four digits.
 */
#include "adjust/link/clsCmcRadio.h"

#include <gtest/gtest.h>

TEST(clsCmcRadioTest, StartsWithZeroCodesAndAnEmptyList)
{
    clsCmcRadio r;
    EXPECT_EQ(r.radioNameM(), "0000");
    EXPECT_EQ(r.radionameS(), "0000");
    EXPECT_EQ(r.cloneWriteAdrList(), "");
    EXPECT_EQ(r.eepImage().eeSize(), 8160);
}

TEST(clsCmcRadioTest, CloneWriteAdrListRanges)
{
    clsCmcRadio r;
    r.cloneWriteAdrList_Clear();
    r.cloneWriteAdrList_Add(0x100, 0x1FDF);
    EXPECT_EQ(r.cloneWriteAdrList(), "0100-1FDF,");
    r.cloneWriteAdrList_Add(0, 0x12345);
    EXPECT_EQ(r.cloneWriteAdrList(), "0100-1FDF,0000-2345,");
    r.cloneWriteAdrList_Clear();
    r.cloneWriteAdrList_Add(0, 8159);
    EXPECT_EQ(r.cloneWriteAdrList(), "0000-1FDF,");
}
