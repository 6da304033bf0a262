/*
 * Tests that indDrawDisplayText paints the lit segments of a Segchar through the painter in a
 * cmcCellCapsule and leaves that painter's pen and brush as it found them. They also check that it
 * draws nothing when the capsule has no canvas or no table is given, and that
 * iuiInstallConvDrawing installs converter hooks whose font colour reaches the pen. The fixture
 * swaps the global gConvHost for a fresh one whose Segments point at a one-segment Segchar, and
 * puts the old one back afterwards.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "common/cmcCellCapsule.h"
#include "model/Segchar.h"
#include "model/indConvHost.h"
#include "ui/model/iuiDisplayText.h"

namespace
{

// One square segment of 10 x 10 units, lit by bit 0.
const std::vector<std::string> kSquare = {"2|(0,0)(10,0)(10,10)|(0,0)(10,10)(0,10)"};

class iuiDisplayTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The global is copied first so TearDown can restore it. Later tests would otherwise see
        // the installed hooks and a Segments pointer to this fixture's seg, which no longer
        // exists.
        saved = gConvHost;
        gConvHost = indConvHost{};
        gConvHost.Segments = &seg;
        // A white background means any pixel that is not white was painted by the call.
        image.fill(Qt::white);
    }
    void TearDown() override { gConvHost = saved; }

    indConvHost saved;
    Segchar seg{kSquare};
    QImage image{100, 100, QImage::Format_RGB32};
    QRect rect{0, 0, 100, 100};
};

TEST_F(iuiDisplayTextTest, DrawsLitSegmentsInThePenColourAndRestoresThePainter)
{
    const uint8_t table[2] = {0x00, 0x01}; // user character 0 lights the square
    const uint8_t text[2] = {0x10, 0};
    QPainter painter(&image);
    painter.setPen(QColor(255, 0, 0));
    painter.setBrush(Qt::NoBrush);
    cmcCellCapsule c;
    c.Canvas = &painter;
    c.Rect = &rect;
    indDrawDisplayText(&c, text, 1, 1, 1, table);
    // The drawing may change brush and pen while it works, but it must hand the painter back
    // unchanged.
    EXPECT_EQ(painter.brush().style(), Qt::NoBrush);
    EXPECT_EQ(painter.pen().color(), QColor(255, 0, 0));
    painter.end();
    // Scale 8, pitch 100: the square covers 10..90.
    EXPECT_EQ(image.pixelColor(50, 50), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(95, 95), QColor(Qt::white));
}

TEST_F(iuiDisplayTextTest, NothingWithoutCanvasOrForABlank)
{
    const uint8_t text[2] = {0x10, 0};
    cmcCellCapsule c;
    c.Rect = &rect;
    indDrawDisplayText(&c, text, 1, 1, 1, nullptr); // no canvas: nothing to do
    QPainter painter(&image);
    c.Canvas = &painter;
    indDrawDisplayText(&c, text, 1, 1, 1, nullptr); // no table: a blank
    painter.end();
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::white));
}

TEST_F(iuiDisplayTextTest, FontColourOfTheConverters)
{
    iuiInstallConvDrawing();
    ASSERT_TRUE(gConvHost.SetFontColor);
    ASSERT_TRUE(gConvHost.DrawDisplayText);
    QPainter painter(&image);
    cmcCellCapsule c;
    gConvHost.SetFontColor(&c, 0x00FFFF); // no canvas: ignored
    c.Canvas = &painter;
    gConvHost.SetFontColor(&c, 0x00FFFF);
    // The expectation shows the low byte becomes red and the high byte blue, so 0x00FFFF gives red
    // 255, green 255, blue 0.
    EXPECT_EQ(painter.pen().color(), QColor(255, 255, 0));
    painter.end();
}

} // namespace
