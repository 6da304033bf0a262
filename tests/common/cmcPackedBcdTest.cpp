/*
 * Tests packed digits, where two 4-bit digits share a byte and an even index takes the high
 * nibble. Also tests cmcPackedBcd, which collects digits and writes them in that layout.
 */
#include <gtest/gtest.h>

#include <array>

#include "common/cmcPackedBcd.h"

TEST(cmcPackedDigit, GetReadsHighNibbleForEvenDigits)
{
    const uint8_t bytes[] = {0x4F, 0x90};
    struct Case {
        int i;
        int digit;
    };
    for (Case c : {Case{0, 4}, Case{1, 15}, Case{2, 9}, Case{3, 0}}) {
        EXPECT_EQ(cmcGetPackedDigit(bytes, c.i), c.digit) << c.i;
    }
}

TEST(cmcPackedDigit, SetKeepsTheOtherNibbleAndMasksTheValue)
{
    struct Case {
        int i;
        int value;
        std::array<uint8_t, 2> after;
    };
    const Case cases[] = {
        {3, 0x17, {0xAB, 0xC7}}, // low nibble of byte 1, value cut to 7
        {2, 0x05, {0xAB, 0x5D}},
        {0, 0xF0, {0x0B, 0xCD}},
        {1, 0x0E, {0xAE, 0xCD}},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 2> bytes{0xAB, 0xCD};
        cmcSetPackedDigit(bytes.data(), c.i, c.value);
        EXPECT_EQ(bytes, c.after) << c.i;
    }
}

TEST(cmcPackedBcd, PackWritesEachDigitAndKeepsTheRest)
{
    cmcPackedBcd digits;
    digits.Add(1).Add(2).Add(3);
    std::array<uint8_t, 3> dst{0xFF, 0xFF, 0xFF};
    digits.Pack(dst.data());
    // Three digits fill one and a half bytes: 1 and 2 make 0x12, 3 fills the high nibble of the
    // second byte, and its low nibble and the third byte keep 0xFF.
    EXPECT_EQ(dst, (std::array<uint8_t, 3>{0x12, 0x3F, 0xFF}));

    cmcPackedBcd none;
    none.Pack(dst.data());
    EXPECT_EQ(dst, (std::array<uint8_t, 3>{0x12, 0x3F, 0xFF}));
}
