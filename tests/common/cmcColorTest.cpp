/*
 * Checks how cmcStrToColor maps colour names and how the gColorHash table behind it is built. Each
 * case starts from the sentinel 0x12345678, so a miss (result 1) must leave the output untouched
 * and a hit (result 0) must write the listed value. The second test follows the table's lifecycle:
 * it is created empty with 101 buckets, filled by the first lookup, and lookups still work after
 * cmcColorHashDestroy.
 */
#include <gtest/gtest.h>

#include "common/cmcColor.h"

TEST(cmcColor, NamesAreExactAndCaseSensitive)
{
    struct Case {
        const char* name;
        int result;
        cmcColor color;
    };
    const Case cases[] = {
        {"clRed", 0, 0x0000FF},
        {"clNavy", 0, 0x800000},
        {"clWindowText", 0, 0x80000008},
        {"clBtnHighlight", 0, 0x80000014},
        {"clHightlightText", 0, 0x8000000E},
        {"clHighlightText", 1, 0}, // only the historical spelling is known
        {" clRed", 1, 0},
        {"clred", 1, 0},
        {"clRed ", 1, 0},
        {"", 1, 0},
    };
    for (const Case& c : cases) {
        cmcColor color = 0x12345678;
        EXPECT_EQ(cmcStrToColor(c.name, color), c.result) << c.name;
        EXPECT_EQ(color, c.result == 0 ? c.color : 0x12345678u) << c.name;
    }
}

TEST(cmcColor, TableIsCreatedEmptyAndFilledOnFirstLookup)
{
    // Destroying first gives a known empty start even if an earlier lookup already built the
    // table.
    cmcColorHashDestroy();
    cmcColorHashCreate();
    ASSERT_NE(gColorHash, nullptr);
    EXPECT_EQ(gColorHash->BucketCount(), 101u);
    EXPECT_EQ(gColorHash->Find("clRed"), nullptr);
    cmcColor c = 0;
    EXPECT_EQ(cmcStrToColor("clTeal", c), 0);
    EXPECT_EQ(c, 0x808000u);
    EXPECT_NE(gColorHash->Find("clRed"), nullptr);
    cmcColorHashDestroy();
    EXPECT_EQ(gColorHash, nullptr);
    EXPECT_EQ(cmcStrToColor("clYellow", c), 0); // a lookup after exit still answers
    EXPECT_EQ(c, 0x00FFFFu);
    cmcColorHashDestroy();
}
