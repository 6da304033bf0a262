#include <gtest/gtest.h>

#include "common/cmcWindowPlace.h"

TEST(cmcWindowPlace, KeepInWorkArea)
{
    const cmcRect area{0, 30, 800, 570};
    struct Case {
        cmcRect control;
        cmcRect placed;
    };
    const Case cases[] = {
        {{100, 100, 200, 100}, {100, 100, 200, 100}}, // inside: unchanged
        {{700, 100, 200, 100}, {600, 100, 200, 100}}, // past the right edge
        {{-50, 0, 200, 100}, {0, 30, 200, 100}},      // left of and above the area
        {{100, 550, 200, 100}, {100, 500, 200, 100}}, // past the bottom
        {{50, 50, 900, 700}, {0, 30, 900, 700}},      // larger: at the left and top edges
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cmcKeepInWorkArea(c.control, area), c.placed) << c.control.left;
    }
}

TEST(cmcWindowPlace, CenterOverAnotherWindow)
{
    const cmcRect area{0, 0, 1000, 700};
    // Halves truncate toward zero: (301 - 100) / 2 = 100, (50 - 101) / 2 = -25.
    EXPECT_EQ(cmcCenterControl({0, 0, 100, 101}, {200, 200, 301, 50}, area),
              (cmcRect{300, 175, 100, 101}));
    // Centred partly off the area, then pulled back in.
    EXPECT_EQ(cmcCenterControl({0, 0, 300, 200}, {900, -50, 100, 100}, area),
              (cmcRect{700, 0, 300, 200}));
}
