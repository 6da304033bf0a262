/*
 * Checks that cuiMessageService::Show puts up a modal box with the given caption, text and icon,
 * and returns the answer code of the button that was clicked. Each case arms a Presser before
 * calling Show, because Show blocks in the box's event loop and the timer can only act from inside
 * it.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "ui/cuiMessageService.h"

namespace
{
// Presses the button once the box is up; remembers what the box showed.
struct Presser {
    explicit Presser(QMessageBox::StandardButton button) : press(button) {}

    QMessageBox::StandardButton press;
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

    void Arm()
    {
        // A zero-delay single shot fires only once an event loop runs, so it runs inside Show's
        // modal loop, after the box has become the active modal widget.
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // The box's caption, text and icon are copied before the click closes it, so the test
            // can check them after Show returns.
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->button(press)->click();
        });
    }
};
} // namespace

TEST(cuiMessageService, AnswersTheButtonPressed)
{
    struct Case {
        plat::MsgButtons buttons;
        QMessageBox::StandardButton press;
        int answer;
    };
    // Each case pairs a button set with the button to press and the answer code Show must return
    // for that press.
    const Case cases[] = {
        {plat::MsgButtons::Ok, QMessageBox::Ok, plat::IdOk},
        {plat::MsgButtons::OkCancel, QMessageBox::Cancel, plat::IdCancel},
        {plat::MsgButtons::YesNo, QMessageBox::No, plat::IdNo},
        {plat::MsgButtons::YesNoCancel, QMessageBox::Yes, plat::IdYes},
    };
    cuiMessageService service;
    for (const Case& c : cases) {
        Presser p(c.press);
        p.Arm();
        EXPECT_EQ(
            service.Show({"Title \xc3\xa9", "Line 1\n\nLine 2", plat::MsgIcon::Warning, c.buttons}),
            c.answer);
        EXPECT_EQ(p.caption, QString::fromUtf8("Title \xc3\xa9"));
        EXPECT_EQ(p.text, "Line 1\n\nLine 2");
        EXPECT_EQ(p.icon, QMessageBox::Warning);
    }
}
