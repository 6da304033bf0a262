#pragma once
// Measures of the adjust utility's main window, in twips: the window's first size and
// place on the screen, and the places of its controls for a given inner size.

struct AdjRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

struct AdjLayoutInput {
    double innerWidth = 0; // inside the border, below the menu
    double innerHeight = 0;
    double lineX1 = 0; // the lower separator line under the menu
    double lineX2 = 0;
    double lineY1 = 0;
    double titleWidth = 0; // the title and progress labels' own sizes
    double titleHeight = 0;
    double progressWidth = 0;
    double progressHeight = 0;
    // Height a readout list needs to show all its lines; the strip grows to
    // give it that (0: the strip's usual 2400).
    double readoutListHeight = 0;
};

struct AdjLayout {
    AdjRect buttons[3];
    // Panels 0, 1 and 3 in the window; panel 2 (the readout strip) inside panel 1.
    AdjRect panels[4];
    // Inside the readout strip.
    AdjRect readoutLists[2];
    // Inside panel 1.
    AdjRect console;
    // Inside panel 0 (left and top; the labels keep their sizes).
    AdjRect title;
    AdjRect progress;
    // Inside panel 3.
    AdjRect dispPara;
};

class clsAdjustLayout
{
public:
    static constexpr double kWindowWidth = 9525;

    // Width 9525, height 0.9 of the screen within 6600..8500, centred across and
    // placed at 0.3 of the free height.
    static AdjRect WindowBounds(double screenWidth, double screenHeight);
    static AdjLayout Place(const AdjLayoutInput& in);
};
