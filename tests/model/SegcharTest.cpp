#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ConvFixture.h"
#include "common/cmcGTex.h"
#include "model/Segchar.h"

namespace
{

// Two unit squares side by side (each two triangles) and a hidden marker.
const std::vector<std::string> kSquares = {
    "2|(0,0)(10,0)(10,10)|(0,0)(10,10)(0,10)",
    " 2 | ( 10 , 0 )(20,0)(20,10)|(10,0)(20,10)(10,10)",
    "-2|(30,30)(32,30)(32,32)|(30,30)(32,32)(30,32)",
    "// the shapes end here",
    "0",
};

TEST(SegcharTest, ReadsSegmentsAndTheirBoundingBox)
{
    Segchar s(kSquares);
    ASSERT_EQ(s.Count(), 3);
    EXPECT_EQ(s.Segments[0].Triangles.size(), 2u);
    EXPECT_EQ(s.Segments[1].Triangles[0].p[0], (dataPoint{10, 0}));
    EXPECT_EQ(s.Segments[1].Triangles[1].Index, 1);
    EXPECT_EQ(s.Segments[2].Clickable, 0);
    EXPECT_EQ(s.Segments[2].Triangles.size(), 2u);
    EXPECT_EQ(s.MinX, 0);
    EXPECT_EQ(s.MaxX, 32);
    EXPECT_EQ(s.MinY, 0);
    EXPECT_EQ(s.MaxY, 32);
}

TEST(SegcharTest, FirstSegmentIsTheHighestBit)
{
    Segchar s(kSquares);
    s.SetBits(4);
    EXPECT_EQ(s.Segments[0].State, 1);
    EXPECT_EQ(s.Segments[1].State, 0);
    EXPECT_EQ(s.Segments[2].State, 0);
    s.SetBits(1);
    EXPECT_EQ(s.Segments[0].State, 0);
    EXPECT_EQ(s.Segments[2].State, 1);
    EXPECT_EQ(s.GetBits(), 1u);
}

TEST(SegcharTest, ToggleHitsTheFirstClickableSegment)
{
    Segchar s(kSquares);
    s.Toggle(10, 5); // the shared edge: only the first square
    EXPECT_EQ(s.GetBits(), 4u);
    s.Toggle(15, 5);
    EXPECT_EQ(s.GetBits(), 6u);
    s.Toggle(10, 0); // a corner counts as inside
    EXPECT_EQ(s.GetBits(), 2u);
    s.Toggle(31, 31); // not offered in the editor
    s.Toggle(50, 50); // outside everything
    EXPECT_EQ(s.GetBits(), 2u);
}

TEST(SegcharTest, GeometryHelpers)
{
    EXPECT_DOUBLE_EQ(cuiPointDistance({0, 0}, {3, 4}), 5.0);
    EXPECT_DOUBLE_EQ(cuiPointLineDistance({0, 0}, {10, 0}, {5, 3}), 3.0);
    EXPECT_DOUBLE_EQ(cuiPointLineDistance({1, 1}, {1, 1}, {4, 5}), 5.0);
    EXPECT_DOUBLE_EQ(cuiTriangleArea({0, 0}, {4, 0}, {0, 3}), 6.0);
    EXPECT_TRUE(cuiPointInTriangle({0, 0}, {4, 0}, {0, 4}, {2, 2}));
    EXPECT_FALSE(cuiPointInTriangle({0, 0}, {4, 0}, {0, 4}, {3, 3}));
}

// The shipped overlay's shapes: fifteen segments, the decimal point first
// (bit 14) and not offered in the pattern editor.
TEST(SegcharTest, ShippedShapesMatchTheCharacterGenerator)
{
    Segchar s = [] {
        ShippedOverlay shipped;
        return Segchar();
    }();
    ASSERT_EQ(s.Count(), 15);
    EXPECT_EQ(s.Segments[0].Clickable, 0);
    for (int i = 1; i < 15; ++i)
        EXPECT_EQ(s.Segments[i].Clickable, 1) << i;
    EXPECT_EQ(s.MinX, 0);
    EXPECT_EQ(s.MaxX, 48);
    EXPECT_EQ(s.MinY, 0);
    EXPECT_EQ(s.MaxY, 60);
}

} // namespace
