#include <gtest/gtest.h>

#include "model/indPlace.h"

namespace
{

struct Moved {
    int32_t first;  // as the first series keeps it
    int32_t second; // where the second series keeps it
};

TEST(indPlace, MovesEachBlockToThisSeriesAddress)
{
    const Moved cases[] = {
        {0x0110, 0x0110}, // set-mode bytes stay
        {0x0127, 0x0127}, // last trunk key of the first series
        {0x0128 + 7, 0x012C + 7},
        {0x0130, 0x0138}, // beep tone low, right behind conventional key 11
        {0x0141, 0x0149}, // horn timer
        {0x0144, 0x014A}, // emergency switch-on timer
        {0x015E, 0x0166}, // enable bits
        {0x0AF8, 0x0168}, // user characters
        {0x0B28, 0x0198}, // clone comment 2
        {0x0B38, 0x03EC}, // CTCSS lockout penalty
        {0x0B7E, 0x0432}, // scrambler codes
        {0x0D68, 0x0BE4}, // own prefix
        {0x0EFE, 0x0D7A}, // highest channel number
        {0x0FCB, 0x0DFF}, // LZ
        {0x1096, 0x0ECA}, // network type
        {0x10D8, 0x0EF4}, // timer TA
        {0x10F7, 0x0F13}, // call option word
        {0x11C9, 0x0FE5}, // call-number types
        {0x13E9, 0x128B}, // call-range lengths
        {0x1425, 0x12C7}, // call-group number bytes
        {0x0B0B, 0x017B}, // inside a block
    };
    for (const Moved& m : cases) {
        SCOPED_TRACE(m.first);
#if PRQX_SERIES == 2
        EXPECT_EQ(indPlace(m.first), m.second);
#else
        EXPECT_EQ(indPlace(m.first), m.first);
#endif
    }
    // Addresses between the blocks keep their value in every series.
    EXPECT_EQ(indPlace(0x000B), 0x000B);
    EXPECT_EQ(indPlace(0x0120), 0x0120);
}

TEST(indPlace, DisplayTextSlots)
{
#if PRQX_SERIES == 2
    EXPECT_EQ(indTextSlot(0), 0x0FED);
    EXPECT_EQ(indTextSlot(56), 0x121D); // emergency
    EXPECT_EQ(indTextWidth(TW_Word), 5);
    EXPECT_EQ(indTextWidth(TW_Full), 10);
#else
    EXPECT_EQ(indTextSlot(1), 0x11D9);  // killed
    EXPECT_EQ(indTextSlot(58), 0x13A1); // second auto
    EXPECT_EQ(indTextWidth(TW_Word), 3);
    EXPECT_EQ(indTextWidth(TW_SetMode), 4);
#endif
    EXPECT_EQ(indTextWidth(TW_Three), 3);
    EXPECT_EQ(indTextWidth(TW_Five), 5);
}

} // namespace
