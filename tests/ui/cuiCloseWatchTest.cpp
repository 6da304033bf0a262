// A popup that has ended: keys the window system still delivers to its window
// (typed before it closed, read only now) go on to whoever opened it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include "ui/cuiCloseWatch.h"

namespace
{

// The opener itself takes them; a window that opened the popup hands them to
// the control that has its focus.
TEST(cuiReleasePopupTest, KeysThatStillReachTheEndedPopupGoOnToItsOpener)
{
    for (const bool openerIsWindow : {false, true}) {
        SCOPED_TRACE(openerIsWindow ? "a window opened it" : "a control opened it");
        QWidget window;
        auto* field = new QLineEdit(&window);
        (new QVBoxLayout(&window))->addWidget(field);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        field->setFocus();
        QWidget* opener = openerIsWindow ? &window : static_cast<QWidget*>(field);

        QPointer<QWidget> popup = new QWidget(opener, Qt::Tool);
        popup->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        QWindow* shownIn = popup->windowHandle();
        cuiReleasePopup(popup, opener);
        EXPECT_FALSE(popup->isVisible());

        for (const char key : {'a', 'b'}) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (key - 'a'), Qt::NoModifier,
                            QString(QChar(key)));
            QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, press.text());
            QCoreApplication::sendEvent(shownIn, &press);
            QCoreApplication::sendEvent(shownIn, &release);
        }
        EXPECT_EQ(field->text().toStdString(), "ab");
        // Gone once the window system has taken its window away.
        EXPECT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }, 2000));
    }
}

} // namespace
