/*
 * Checks cmcEeprom, a byte image with a settable size. The tests cover zero-filling on resize,
 * copying and comparing images, block access that is checked against the bounds, big-endian
 * multi-byte values, and the fatal exit on single-byte access outside the image.
 */
#include <gtest/gtest.h>

#include <array>

#include "common/cmcEeprom.h"

TEST(cmcEeprom, SetSizeZeroFillsEvenWhenTheSizeStays)
{
    cmcEeprom img;
    EXPECT_EQ(img.GetSize(), 0);
    EXPECT_EQ(img.Data(), nullptr);
    // SetSize clears the bytes even when given the current size, so the 0xAA fill must not
    // survive.
    img.SetSize(16);
    img.Fill(0xAA);
    img.SetSize(16);
    EXPECT_EQ(img.GetSize(), 16);
    for (int a = 0; a < 16; ++a)
        EXPECT_EQ(img.GetByte(a), 0) << a;

    img.SetSize(0);
    EXPECT_EQ(img.GetSize(), 0);
    img.Fill(0x55); // nothing to fill, must not touch anything
    EXPECT_EQ(img.Data(), nullptr);
}

TEST(cmcEeprom, AssignAndCompare)
{
    cmcEeprom a, b, empty;
    EXPECT_TRUE(a.IsSame(empty)); // two empty images are the same
    a.SetSize(8);
    a.SetByte(3, 0x42);
    EXPECT_TRUE(a.IsDiffer(b));
    b.Assign(a);
    EXPECT_TRUE(b.IsSame(a));
    EXPECT_EQ(b.GetByte(3), 0x42);
    b.SetByte(7, 1);
    EXPECT_TRUE(b.IsDiffer(a));

    b.Assign(empty);
    EXPECT_EQ(b.GetSize(), 0);
    EXPECT_TRUE(b.IsSame(empty));

    // a is shrunk from 8 to 7 and zero-filled, so it equals a fresh 7-byte image. Growing it back
    // to 8 breaks the equality through size alone.
    cmcEeprom shorter;
    shorter.SetSize(7);
    a.SetSize(7);
    EXPECT_TRUE(a.IsSame(shorter));
    a.SetSize(8);
    EXPECT_FALSE(a.IsSame(shorter)); // sizes differ
}

TEST(cmcEeprom, BlockAccessOnlyInsideTheImage)
{
    const std::array<uint8_t, 4> src{1, 2, 3, 4};
    struct Case {
        int32_t adr;
        int32_t n;
        bool writes;
    };
    // A block is written only when the whole range fits. In a 16-byte image, 12 + 4 = 16 fits, 13
    // + 4 = 17 writes nothing at all, and negative addresses or lengths of 0 or below write
    // nothing.
    const Case cases[] = {
        {12, 4, true},  // ends exactly at the last byte
        {13, 4, false}, // one byte past the end
        {-1, 4, false}, {16, 1, false}, {0, 0, false}, {0, -1, false},
    };
    for (const Case& c : cases) {
        cmcEeprom img;
        img.SetSize(16);
        img.SetBlock(c.adr, src.data(), c.n);
        int nonzero = 0;
        for (int a = 0; a < 16; ++a)
            nonzero += img.GetByte(a) != 0;
        EXPECT_EQ(nonzero, c.writes ? 4 : 0) << c.adr << "," << c.n;
    }

    cmcEeprom img;
    img.SetSize(16);
    img.SetBlock(12, src.data(), 4);
    std::array<uint8_t, 4> dst{9, 9, 9, 9};
    // GetBlock keeps the same rule: a zero length or a range past the end leaves dst as it was.
    img.GetBlock(12, dst.data(), 0);
    EXPECT_EQ(dst, (std::array<uint8_t, 4>{9, 9, 9, 9}));
    img.GetBlock(13, dst.data(), 4);
    EXPECT_EQ(dst, (std::array<uint8_t, 4>{9, 9, 9, 9}));
    img.GetBlock(12, dst.data(), 4);
    EXPECT_EQ(dst, src);
}

TEST(cmcEeprom, ValuesAreBigEndian)
{
    cmcEeprom img;
    img.SetSize(16);
    img.SetValue(2, 4, 0x12345678);
    EXPECT_EQ(img.GetByte(2), 0x12);
    EXPECT_EQ(img.GetByte(5), 0x78);
    EXPECT_EQ(img.GetValue(2, 4), 0x12345678u);
    EXPECT_EQ(img.GetValue(3, 2), 0x3456u);
    // 0xABCDEF stored in 2 bytes keeps CD EF at addresses 8 and 9. Reading 4 bytes from 7 gives 00
    // CD EF 00 because bytes 7 and 10 are still zero.
    img.SetValue(8, 2, 0xABCDEF);
    EXPECT_EQ(img.GetValue(7, 4), 0x00CDEF00u) << "only the low bytes are kept";
}

TEST(cmcEepromDeath, ByteAccessOutsideTheImageIsFatal)
{
    cmcEeprom img;
    img.SetSize(0x1FE0);
    EXPECT_EXIT(img.GetByte(0x1FE0), ::testing::ExitedWithCode(3),
                "Out of EEPROM image address \\(GetByte\\)\\.");
    EXPECT_EXIT(img.GetByte(-1), ::testing::ExitedWithCode(3),
                "Out of EEPROM image address \\(GetByte\\)\\.");
    EXPECT_EXIT(img.SetByte(0x1FE0, 0), ::testing::ExitedWithCode(3),
                "Out of EEPROM image address \\(SetByte\\)\\.");
    EXPECT_EXIT(img.SetByte(-1, 0), ::testing::ExitedWithCode(3),
                "Out of EEPROM image address \\(SetByte\\)\\.");
}
