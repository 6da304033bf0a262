/*
 * Tests the conversions from program colours and fonts to Qt, and the contrast ratio between two
 * colours.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "ui/cuiFontColor.h"

TEST(cuiFontColor, PlainColoursAreBlueGreenRed)
{
    // Plain values hold blue in the high byte and red in the low byte: 0x0000FF is pure red and
    // 0x800000 is blue 128.
    EXPECT_EQ(cuiToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(cuiToQColor(0x800000), QColor(0, 0, 128));
    EXPECT_EQ(cuiToQColor(0x00FFFF), QColor(255, 255, 0));
}

TEST(cuiFontColor, SystemColoursComeFromThePalette)
{
    // Each role gets a distinct colour so a wrong lookup cannot match by chance.
    QPalette p;
    p.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
    p.setColor(QPalette::Active, QPalette::Text, QColor(4, 5, 6));
    p.setColor(QPalette::Active, QPalette::Highlight, QColor(7, 8, 9));
    p.setColor(QPalette::Active, QPalette::HighlightedText, QColor(10, 11, 12));
    p.setColor(QPalette::Active, QPalette::Button, QColor(13, 14, 15));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(16, 17, 18));
    struct Case {
        cmcColor color;
        QColor q;
    };
    // Values with the high bit set pick a palette entry instead of an RGB value. 0x80000011 reads
    // the disabled text colour; the others read active ones.
    const Case cases[] = {
        {0x80000005, QColor(1, 2, 3)},    {0x80000008, QColor(4, 5, 6)},
        {0x8000000D, QColor(7, 8, 9)},    {0x8000000E, QColor(10, 11, 12)},
        {0x8000000F, QColor(13, 14, 15)}, {0x80000011, QColor(16, 17, 18)},
        {0x800000FF, QColor(4, 5, 6)}, // unknown index: text colour
    };
    for (const Case& c : cases)
        EXPECT_EQ(cuiToQColor(c.color, p), c.q) << std::hex << c.color;
}

TEST(cuiFontColor, ContrastIsTheRatioOfRelativeLuminances)
{
    struct Case {
        QColor a, b;
        double ratio;
    };
    // The lighter luminance goes over the darker, each plus 0.05, so the order of arguments does
    // not matter: white 1.0 and black 0.0 give 1.05 / 0.05 = 21.
    const Case cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0}, // either order
        {QColor(0x30, 0x8C, 0xC6), QColor(0x30, 0x8C, 0xC6), 1.0},
        {QColor(0x80, 0x80, 0x80), Qt::white, 3.95}, // grey text on the window
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48}, // just above the text minimum
        {QColor(0xFF, 0xFF, 0x00), QColor(0x80, 0x80, 0x80), 3.68},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(cuiContrast(c.a, c.b), c.ratio, 0.01)
            << c.a.name().toStdString() << " on " << c.b.name().toStdString();
}

TEST(cuiFontColor, FontFaceSizeStyleAndPitch)
{
    cmcFont f;
    f.name = "DejaVu Sans Mono";
    // A negative height becomes a pixel size of 15.
    f.SetHeight(-15);
    f.style = cmcFsBold | cmcFsUnderline;
    f.pitch = cmcFpFixed;
    QFont q = cuiToQFont(f);
    EXPECT_EQ(q.family(), "DejaVu Sans Mono");
    EXPECT_EQ(q.pixelSize(), 15);
    EXPECT_TRUE(q.bold());
    EXPECT_FALSE(q.italic());
    EXPECT_TRUE(q.underline());
    EXPECT_FALSE(q.strikeOut());
    EXPECT_TRUE(q.fixedPitch());

    cmcFont plain;
    plain.name.clear();
    // An empty face name falls back to the application's default font family.
    EXPECT_EQ(cuiToQFont(plain).family(), QGuiApplication::font().family());
}
