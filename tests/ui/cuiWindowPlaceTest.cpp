/*
 * Checks that cmcKeepInWorkArea pulls a window back inside cuiWorkArea, keeping the left edge when
 * the window is wider than the area, and that cmcCenterControl centres a popup over its owner.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "ui/cuiWindowPlace.h"

TEST(cuiWindowPlace, KeepsAWindowInsideTheScreensWorkArea)
{
    QWidget w;
    const QRect area = cuiWorkArea(w);
    ASSERT_TRUE(area.isValid());
    w.resize(200, 100);
    w.move(area.right() + 50, area.bottom() + 50);
    cmcKeepInWorkArea(w);
    EXPECT_EQ(w.frameGeometry().right(), area.right());
    EXPECT_EQ(w.frameGeometry().bottom(), area.bottom());

    w.resize(area.width() + 100, 100);
    cmcKeepInWorkArea(w);
    EXPECT_EQ(w.frameGeometry().left(), area.left());
}

TEST(cuiWindowPlace, CentresOverAnotherWindow)
{
    QWidget owner, popup;
    const QRect area = cuiWorkArea(owner);
    owner.setGeometry(area.left() + 100, area.top() + 100, 300, 200);
    popup.resize(100, 50);
    // The expected offsets from the owner's corner are (300 - 100) / 2 = 100 and (200 - 50) / 2 =
    // 75.
    cmcCenterControl(popup, owner);
    EXPECT_EQ(popup.frameGeometry().topLeft(),
              QPoint(owner.frameGeometry().left() + 100, owner.frameGeometry().top() + 75));
}
