/*
 * Tests cmcClipCh on the scrambler-code table, which holds one byte per row for rows 0 to 4. That
 * keeps a whole paste visible in five bytes. SetCodes sizes an image and writes the codes, and
 * Codes reads them back. The tests cover kind matching, the paste count, copying between images,
 * and that Copy and Paste call the virtual ReadCh and WriteCh.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/cmcEeprom.h"
#include "model/cmcClipCh.h"

namespace
{

#if PRQX_SERIES == 2
// The image size and the table address depend on the series the build is for.
constexpr int32_t kImageSize = 16384;
constexpr int32_t kScrm = 0x0432;
#else
constexpr int32_t kImageSize = 8160;
constexpr int32_t kScrm = 0x0B7E;
#endif

// Scrambler codes: one byte a row, rows 0..4.
void SetCodes(cmcEeprom& image, std::vector<uint8_t> codes)
{
    // The image is sized first so that the block fits inside it.
    image.SetSize(kImageSize);
    image.SetBlock(kScrm, codes.data(), static_cast<int32_t>(codes.size()));
}

std::vector<uint8_t> Codes(const cmcEeprom& image)
{
    std::vector<uint8_t> codes(5);
    image.GetBlock(kScrm, codes.data(), 5);
    return codes;
}

// Records every row read and written, to show that the loops go through
// the virtual slots.
class SpyClip : public cmcClipCh
{
public:
    // The row is recorded before the call is forwarded to the base, so the image work is
    // unchanged.
    void ReadCh(cmcEeprom* image, uint8_t kind, int row, datCh& record) override
    {
        reads.push_back(row);
        cmcClipCh::ReadCh(image, kind, row, record);
    }
    void WriteCh(cmcEeprom* image, uint8_t kind, int row, datCh& record) override
    {
        writes.push_back(row);
        cmcClipCh::WriteCh(image, kind, row, record);
    }
    std::vector<int> reads, writes;
};

} // namespace

TEST(cmcClipCh, PastesOnlyTheKindItHolds)
{
    cmcEeprom image;
    SetCodes(image, {1, 2, 3, 4, 5});
    cmcClipCh clip;
    EXPECT_EQ(clip.GetKind(), 0);
    EXPECT_EQ(clip.CanPaste(0), 0);
    EXPECT_EQ(clip.CanPaste(CHK_Scrm), 0);

    // Copies two rows from row 1, so Record(1) holds row 2, whose code is 3.
    clip.Copy(&image, CHK_Scrm, 1, 2);
    EXPECT_EQ(clip.CanPaste(CHK_Scrm), 1);
    EXPECT_EQ(clip.CanPaste(CHK_CEdit), 0);
    EXPECT_EQ(clip.CanPaste(0), 0);
    EXPECT_EQ(clip.GetFirstRow(), 1);
    EXPECT_EQ(clip.GetCount(), 2);
    EXPECT_EQ(clip.Record(1).ScrmCode, 3);

    // The kind differs from the one buffered, so nothing is written.
    clip.Paste(&image, CHK_CEdit, 0, 2); // another kind: nothing
    EXPECT_EQ(Codes(image), (std::vector<uint8_t>{1, 2, 3, 4, 5}));

    clip.Clear();
    EXPECT_EQ(clip.CanPaste(CHK_Scrm), 0);
    EXPECT_EQ(clip.GetCount(), 0);
}

TEST(cmcClipCh, PasteWritesTheSmallerOfBothCountsAndKeepsTheBuffer)
{
    const struct {
        int copied;
        int pasted;
        std::vector<uint8_t> result;
    } cases[] = {
        {3, 1, {1, 2, 3, 1, 5}}, // only the first buffered record
        {2, 5, {1, 2, 3, 1, 2}}, // only the two buffered records
        {2, 0, {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        cmcEeprom image;
        SetCodes(image, {1, 2, 3, 4, 5});
        cmcClipCh clip;
        clip.Copy(&image, CHK_Scrm, 0, c.copied);
        clip.Paste(&image, CHK_Scrm, 3, c.pasted);
        EXPECT_EQ(Codes(image), c.result) << c.copied << " " << c.pasted;
        // The buffer keeps its count after a paste.
        EXPECT_EQ(clip.GetCount(), c.copied);
        EXPECT_EQ(clip.CanPaste(CHK_Scrm), 1);
    }
}

TEST(cmcClipCh, CopyFromOneImagePastesIntoAnother)
{
    cmcEeprom source, target;
    SetCodes(source, {1, 2, 3, 4, 5});
    SetCodes(target, {9, 9, 9, 9, 9});
    cmcClipCh clip;
    clip.Copy(&source, CHK_Scrm, 0, 2);
    clip.Paste(&target, CHK_Scrm, 2, 2);
    EXPECT_EQ(Codes(target), (std::vector<uint8_t>{9, 9, 1, 2, 9}));
    // Copy reads only: the source is untouched.
    EXPECT_EQ(Codes(source), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    clip.Paste(&target, CHK_Scrm, 0, 1); // the buffer survives a paste
    EXPECT_EQ(Codes(target), (std::vector<uint8_t>{1, 9, 1, 2, 9}));
}

TEST(cmcClipCh, CopyAndPasteGoThroughTheVirtualSlots)
{
    cmcEeprom image;
    SetCodes(image, {1, 2, 3, 4, 5});
    SpyClip clip;
    cmcClipCh& base = clip;
    base.Copy(&image, CHK_Scrm, 2, 3);
    base.Paste(&image, CHK_Scrm, 0, 2);
    // Copy reads rows 2 to 4, and Paste writes only rows 0 and 1, with the first two buffered
    // codes 3 and 4.
    EXPECT_EQ(clip.reads, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(clip.writes, (std::vector<int>{0, 1}));
    EXPECT_EQ(Codes(image), (std::vector<uint8_t>{3, 4, 3, 4, 5}));
}
