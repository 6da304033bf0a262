/*
 * Checks that cuiTextMeasurer measures in its font's metrics: an extent takes the widest line, and
 * the trailing newline still counts as a third line.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>

#include "ui/cuiTextMeasurer.h"

TEST(cuiTextMeasurer, MeasuresLinesInTheFont)
{
    QFont font("DejaVu Sans");
    font.setPixelSize(12);
    QFontMetrics fm(font);
    cuiTextMeasurer m(font);
    int w = 0, h = 0;
    cmcTextExtent(m, "ab\nlonger line\n", w, h);
    EXPECT_EQ(w, fm.horizontalAdvance("longer line"));
    EXPECT_EQ(h, 3 * fm.height());
    EXPECT_EQ(m.TextWidth("\xc3\xa9"), fm.horizontalAdvance(QString::fromUtf8("\xc3\xa9")));
}
