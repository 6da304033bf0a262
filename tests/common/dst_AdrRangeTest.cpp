/*
 * Tests cmcForEachImageRange, which visits inclusive address ranges in array order without merging
 * them. The walk ends at a range whose last is below its first, at a null map, or at the first
 * range that is negative or reaches the image size: {8, 16} touches address 16 of a 16-byte image.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/dst_AdrRange.h"

namespace
{
// Expands each visited range into its addresses, so a test compares every covered address in
// visiting order.
std::vector<int32_t> Covered(const dst_AdrRange* map, int32_t imageSize)
{
    std::vector<int32_t> adrs;
    cmcForEachImageRange(map, imageSize, [&](const dst_AdrRange& r) {
        for (int32_t a = r.first; a <= r.last; ++a)
            adrs.push_back(a);
    });
    return adrs;
}
} // namespace

TEST(dst_AdrRange, MapEndsAtTheFirstRangeBelowItsFirst)
{
    const dst_AdrRange map[] = {{0, 3}, cmcAdrRangeEnd, {5, 6}};
    EXPECT_EQ(Covered(map, 16), (std::vector<int32_t>{0, 1, 2, 3}));

    // {1, 0} ends the map just as cmcAdrRangeEnd does, and {0, 15} fills a 16-byte image exactly.
    const dst_AdrRange sixteen[] = {{0, 15}, {1, 0}};
    EXPECT_EQ(Covered(sixteen, 16).size(), 16u);

    const dst_AdrRange empty[] = {cmcAdrRangeEnd};
    EXPECT_TRUE(Covered(empty, 16).empty());
    EXPECT_TRUE(Covered(nullptr, 16).empty());
}

TEST(dst_AdrRange, WalkStopsAtTheFirstRangeOutsideTheImage)
{
    // Ranges keep their order and are not merged; {8, 16} leaves a 16-byte image.
    const dst_AdrRange map[] = {{4, 5}, {0, 1}, {8, 16}, {2, 2}, cmcAdrRangeEnd};
    EXPECT_EQ(Covered(map, 16), (std::vector<int32_t>{4, 5, 0, 1}));
    const dst_AdrRange negative[] = {{-1, 2}, {0, 1}, cmcAdrRangeEnd};
    EXPECT_TRUE(Covered(negative, 16).empty());
}
