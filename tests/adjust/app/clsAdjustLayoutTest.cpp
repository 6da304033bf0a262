/*
 * Checks clsAdjustLayout's geometry, which involves no window: the main window's bounds for a
 * screen size, and where every control goes given the inner size, the separating line and the
 * sizes of the title and progress row. All values are in twips.
 */
#include "adjust/app/clsAdjustLayout.h"

#include <gtest/gtest.h>

TEST(clsAdjustLayout, WindowBounds)
{
    struct Case {
        double screenHeight, height;
    } cases[] = {{9000, 8100}, {7000, 6600}, {11520, 8500}, {10000, 9000}, {10001, 8500}};
    for (const Case& c : cases) {
        // Width is fixed at 9525 and centred, and the top sits at 0.3 of the spare height. The
        // expected height is 0.9 of the screen at 9000 and 10000, 6600 at 7000, and 8500 once the
        // screen exceeds 10000.
        const AdjRect r = clsAdjustLayout::WindowBounds(19200, c.screenHeight);
        EXPECT_EQ(r.height, c.height) << c.screenHeight;
        EXPECT_EQ(r.width, 9525);
        EXPECT_DOUBLE_EQ(r.left, (19200 - 9525) / 2.0);
        EXPECT_DOUBLE_EQ(r.top, (c.screenHeight - c.height) * 0.3);
    }
}

TEST(clsAdjustLayout, ControlsFollowTheInnerSize)
{
    AdjLayoutInput in;
    in.innerWidth = 9405;
    in.innerHeight = 7500;
    in.lineX1 = 0;
    in.lineX2 = 9405;
    in.lineY1 = 15;
    in.titleWidth = 4000;
    in.titleHeight = 600;
    in.progressWidth = 3000;
    in.progressHeight = 300;
    const AdjLayout l = clsAdjustLayout::Place(in);

    // Buttons centred along the line, 120 apart, 120 below it.
    const double row = l.buttons[2].left + l.buttons[2].width - l.buttons[0].left;
    EXPECT_DOUBLE_EQ(l.buttons[0].left - in.lineX1, in.lineX2 - (l.buttons[0].left + row));
    EXPECT_DOUBLE_EQ(l.buttons[1].left - l.buttons[0].left, 1920);
    // The row sits 120 below the line at 15 and is 330 high.
    EXPECT_EQ(l.buttons[0].top, 135);
    EXPECT_EQ(l.buttons[0].height, 330);

    // Panels 0, 1 and 3 start just below the buttons, at 135 + 330 = 465, with 120 margins on each
    // side and at the foot.
    for (int i : {0, 1, 3}) {
        EXPECT_EQ(l.panels[i].left, 120);
        EXPECT_EQ(l.panels[i].top, 465);
        EXPECT_EQ(l.panels[i].width, 9405 - 240);
        EXPECT_EQ(l.panels[i].height, 7500 - 465 - 120);
    }
    // Panel 2 sits inside the 9165-wide panel with 120 margins. Its two readout lists share the
    // inner 8925, with 120 around and between them.
    EXPECT_EQ(l.panels[2].top, 180);
    EXPECT_EQ(l.panels[2].width, 9165 - 240);
    EXPECT_EQ(l.panels[2].height, 2400);
    EXPECT_DOUBLE_EQ(l.readoutLists[0].width, (8925 - 360) / 2.0);
    EXPECT_DOUBLE_EQ(l.readoutLists[1].left, 120 + (8925 - 360) / 2.0 + 120);
    // The console fills the panel below 2700, with 240 side margins and 180 at the foot. The title
    // is centred at 240, and the progress row lies 240 below the title's 600.
    EXPECT_EQ(l.console.left, 240);
    EXPECT_EQ(l.console.top, 2700);
    EXPECT_EQ(l.console.width, 9165 - 480);
    EXPECT_EQ(l.console.height, 6915 - 2700 - 180);
    EXPECT_EQ(l.title.left, (9165 - 4000) / 2.0);
    EXPECT_EQ(l.title.top, 240);
    EXPECT_EQ(l.progress.top, 240 + 600 + 240);
    EXPECT_EQ(l.dispPara.height, 6915 - 360);
}

TEST(clsAdjustLayout, TinyWindowKeepsOneTwip)
{
    AdjLayoutInput in;
    in.innerWidth = 3000;
    in.innerHeight = 500;
    in.lineX2 = 3000;
    const AdjLayout l = clsAdjustLayout::Place(in);
    // Sizes that would reach zero or go below it are kept at 1.
    EXPECT_EQ(l.panels[0].height, 1);
    EXPECT_EQ(l.console.height, 1);
    EXPECT_EQ(l.dispPara.height, 1);
}
