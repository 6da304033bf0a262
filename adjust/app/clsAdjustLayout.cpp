/*
 * Computes the main window's first bounds and the rectangles of its controls from measured inner
 * sizes, all in twips. Place works downward from the separator line: the buttons sit under it, the
 * panels fill the space below the buttons, and the readout strip and console stack inside panel 1.
 * Heights that would collapse are kept at one twip.
 */
#include "adjust/app/clsAdjustLayout.h"

#include <algorithm>
#include <cmath>

namespace
{

// A height that would vanish stays one twip.
double atLeastOne(double h)
{
    // Rounding decides, not the raw value: 0.4 rounds to 0 and becomes 1, 0.6 stays 0.6, and any
    // negative height becomes 1.
    const double whole = std::round(h);
    return whole > 0 ? h : 1;
}

} // namespace

AdjRect clsAdjustLayout::WindowBounds(double screenWidth, double screenHeight)
{
    AdjRect r;
    r.width = kWindowWidth;
    // Example: an 8000-twip screen gives 7200, and 11000 gives 9900, which is cut to 8500.
    r.height = std::round(screenHeight * 0.9);
    if (r.height < 6600) r.height = 6600;
    if (r.height > 9000) r.height = 8500;
    r.left = (screenWidth - r.width) / 2;
    // Placing the window at 0.3 of the free height leaves less space above it than below.
    r.top = (screenHeight - r.height) * 0.3;
    return r;
}

AdjLayout clsAdjustLayout::Place(const AdjLayoutInput& in)
{
    AdjLayout l;
    constexpr double kButtonWidth = 1800;
    constexpr double kButtonHeight = 330;
    const double span = in.lineX2 - in.lineX1;
    for (int i = 0; i < 3; ++i) {
        AdjRect& b = l.buttons[i];
        b.width = kButtonWidth;
        b.height = kButtonHeight;
        // The three buttons take 3 * 1800 plus two 120 gaps, centred in the line's span. With a
        // span of 9000 the first starts 1680 in and each next one 1920 further.
        b.left = in.lineX1 + (span - (3 * kButtonWidth + 240)) / 2 + (kButtonWidth + 120) * i;
        b.top = in.lineY1 + 120;
    }

    AdjRect panel;
    panel.left = 120;
    panel.top = l.buttons[2].top + l.buttons[2].height;
    panel.width = in.innerWidth - 240;
    panel.height = atLeastOne(in.innerHeight - panel.top - 120);
    l.panels[0] = l.panels[1] = l.panels[3] = panel;

    AdjRect& strip = l.panels[2];
    strip.left = 120;
    strip.top = 180;
    strip.width = panel.width - 240;
    // A readout list that needs more than 2280 twips grows the strip to that height plus 120;
    // smaller needs keep 2400.
    strip.height = std::max(2400.0, std::ceil(in.readoutListHeight) + 120);

    for (int i = 0; i < 2; ++i) {
        AdjRect& list = l.readoutLists[i];
        // Three 120 gaps (left, between and right) come out of the strip's width before it is
        // halved.
        list.width = (strip.width - 360) / 2;
        list.height = strip.height - 120;
        list.top = 120;
        list.left = i == 0 ? 120 : l.readoutLists[0].left + l.readoutLists[0].width + 120;
    }

    l.console.left = strip.left + 120;
    // The console starts 120 below the strip, and its height is what remains of the panel less
    // 180.
    l.console.top = strip.top + strip.height + 120;
    l.console.width = panel.width - 480;
    l.console.height = atLeastOne(panel.height - l.console.top - 180);

    l.title = {(panel.width - in.titleWidth) / 2, 240, in.titleWidth, in.titleHeight};
    l.progress = {(panel.width - in.progressWidth) / 2, l.title.top + in.titleHeight + 240,
                  in.progressWidth, in.progressHeight};

    l.dispPara.left = 120;
    l.dispPara.top = 240;
    l.dispPara.width = panel.width - 240;
    l.dispPara.height = atLeastOne(panel.height - 360);
    return l;
}
