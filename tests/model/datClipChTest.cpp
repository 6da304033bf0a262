/*
 * Checks how datClipCh copies rows of a channel table out of one cmcEeprom image and pastes them
 * into another, using images sized and laid out for the series that PRQX_SERIES selects. The
 * helpers write and read the three code characters of rows in the 5-digit list, whose first row
 * sits one byte after its count byte. The tests contrast datClipCh with the plain cmcClipCh on
 * that count byte. They also check pastes that would run past a table's end or span two hunt
 * tables.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/cmcEeprom.h"
#include "model/datClipCh.h"

namespace
{

#if PRQX_SERIES == 2
constexpr int32_t kImageSize = 16384;
constexpr int32_t k5DigitCount = 0x0C7A;
constexpr int32_t k5Digit = 0x0C7B;
#else
constexpr int32_t kImageSize = 8160;
constexpr int32_t k5DigitCount = 0x0DFE;
constexpr int32_t k5Digit = 0x0DFF;
#endif

// Rows are 6 bytes, so row 5 starts at k5Digit + 30; only the first three bytes carry the code and
// the other three are fixed.
void Put5Digit(cmcEeprom& image, int row, const char* code)
{
    const uint8_t bytes[6] = {uint8_t(code[0]), uint8_t(code[1]), uint8_t(code[2]), 10, 0, 1};
    image.SetBlock(k5Digit + 6 * row, bytes, 6);
}

std::string Code(const cmcEeprom& image, int row)
{
    // Reading three bytes into four zeroed chars keeps a terminator, so the result has at most
    // three characters.
    char code[4] = {};
    image.GetBlock(k5Digit + 6 * row, reinterpret_cast<uint8_t*>(code), 3);
    return code;
}

} // namespace

TEST(datClipCh, PasteKeepsTheTargetListsCount)
{
    cmcEeprom source, target;
    source.SetSize(kImageSize);
    target.SetSize(kImageSize);
    source.SetByte(k5DigitCount, 10);
    Put5Digit(source, 0, "AAA");
    Put5Digit(source, 1, "BBB");
    // A count of 3, different from the source's 10, shows whose count the paste leaves in the
    // target.
    target.SetByte(k5DigitCount, 3);

    datClipCh clip;
    clip.Copy(&source, CHK_5Digit, 0, 2);
    clip.Paste(&target, CHK_5Digit, 5, 2);
    EXPECT_EQ(Code(target, 5), "AAA");
    EXPECT_EQ(Code(target, 6), "BBB");
    EXPECT_EQ(target.GetByte(k5DigitCount), 3);

    // The plain buffer would carry the source list's count along.
    cmcClipCh plain;
    plain.Copy(&source, CHK_5Digit, 0, 2);
    plain.Paste(&target, CHK_5Digit, 5, 2);
    EXPECT_EQ(target.GetByte(k5DigitCount), 10);
}

TEST(datClipCh, PasteNearTheEndOfATableStopsAtItsLastRow)
{
    cmcEeprom image;
    image.SetSize(kImageSize);
    image.SetByte(k5DigitCount, 40);
    for (int row = 0; row < 5; ++row)
        Put5Digit(image, row, "XYZ");
    cmcEeprom before;
    before.Assign(image);

    datClipCh clip;
    clip.Copy(&image, CHK_5Digit, 0, 5);
    // Five rows from row 38 would cover rows 38 to 42, yet only rows 38 and 39 are expected to
    // change.
    clip.Paste(&image, CHK_5Digit, 38, 5);
    EXPECT_EQ(Code(image, 38), "XYZ");
    EXPECT_EQ(Code(image, 39), "XYZ");
    // Rows 40..42 would lie on the bytes after the table.
    image.SetBlock(k5Digit + 6 * 38, std::vector<uint8_t>(12).data(), 12);
    before.SetBlock(k5Digit + 6 * 38, std::vector<uint8_t>(12).data(), 12);
    EXPECT_TRUE(image.IsSame(before));
}

#if PRQX_SERIES == 2
TEST(datClipCh, SecondSeriesHuntRowsCopyAcrossBothTables)
{
    cmcEeprom image;
    image.SetSize(kImageSize);
    image.SetByte(0x0D86, 64);
    // Rows 38, 39 in the first table, 40, 41 in the extension table.
    const uint8_t r38[3] = {0x00, 38, 0}, r39[3] = {0x00, 39, 4};
    const uint8_t r40[3] = {0x00, 40, 0}, r41[3] = {0x01, 41, 4};
    image.SetBlock(0x0D87 + 3 * 38, r38, 3);
    // 0x0DFC equals 0x0D87 + 3 * 39, the place of row 39 in the first table; rows 40 and 41 start
    // the extension table at 0x1627.
    image.SetBlock(0x0DFC, r39, 3);
    image.SetBlock(0x1627, r40, 3);
    image.SetBlock(0x1627 + 3, r41, 3);

    datClipCh clip;
    clip.Copy(&image, CHK_HuntCh, 38, 4);
    clip.Paste(&image, CHK_HuntCh, 0, 4);
    std::vector<uint8_t> rows(12);
    image.GetBlock(0x0D87, rows.data(), 12);
    // Pasting at row 0 puts all four rows in the first table, so one 12-byte read shows them in
    // source order.
    EXPECT_EQ(rows, (std::vector<uint8_t>{0, 38, 0, 0, 39, 4, 0, 40, 0, 1, 41, 4}));
}

TEST(datClipCh, SecondSeriesSelectiveGroupsNeverPaste)
{
    cmcEeprom image;
    image.SetSize(kImageSize);
    // The 0x5A fill makes any write show up as a difference from the saved copy.
    image.Fill(0x5A);
    cmcEeprom before;
    before.Assign(image);
    datClipCh clip;
    clip.Copy(&image, CHK_SelGrp, 0, 1);
    EXPECT_FALSE(clip.Record(0).IsInUse());
    clip.Paste(&image, CHK_SelGrp, 0, 1);
    EXPECT_TRUE(image.IsSame(before));
}
#endif
