/*
 * Tests the free debug window: opening it from its event over the main form, sizing it from its
 * owner, and logging the text of debug-text events. Texts sent with SendText appear at once;
 * posted ones appear only after Dispatch. While text is selected, new lines are dropped. Closing
 * the window deletes it and removes its event registration, which the next Dispatch frees.
 */
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>

#include "app/ProgramFixture.h"
#include "common/cmcEvMan.h"
#include "ui/cuiDebugWin.h"

namespace
{

class cuiDebugWinTest : public ProgramFixture
{
protected:
    // The free debug window the main window opened last.
    QWidget* OpenFromEvent()
    {
        // The main window opens the window on this event; the loop keeps the last matching
        // top-level child, so the newest window is the one returned.
        gEvMan->Send(EV_FreeDebugWin, 0, 0);
        QWidget* found = nullptr;
        for (QWidget* w : form->findChildren<QWidget*>())
            if (w->isWindow() && w->windowTitle() == "Free Debug Window") found = w;
        return found;
    }

    static std::string Log(QWidget* window)
    {
        // Assumes the window holds a QPlainTextEdit; a window without one would dereference null
        // here.
        return window->findChild<QPlainTextEdit*>()->toPlainText().toStdString();
    }
};

TEST_F(cuiDebugWinTest, OpensOverTheMainWindowAndLogsTheTextsOfDebugTextEvents)
{
    Start();
    form->resize(700, 500);
    QWidget* window = OpenFromEvent();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // Four fifths of the 500-pixel form height gives 400.
    EXPECT_EQ(window->height(), 400);
    // Centred over the main form, up to the window frame added when it shows.
    EXPECT_LE(std::abs(window->frameGeometry().center().y() - form->frameGeometry().center().y()),
              3);

    gEvMan->SendText(EV_DebugText, 0, 0, "first line");
    gEvMan->PostText(EV_DebugText, 0, 0, "posted");
    // A status-text event must not reach the log, so the log still holds only the first line.
    gEvMan->SendText(EV_StatusText, 0, 0, "not for the log");
    EXPECT_EQ(Log(window), "first line");
    gEvMan->Dispatch();
    EXPECT_EQ(Log(window), "first line\nposted");
}

TEST_F(cuiDebugWinTest, HeightIsFourFifthsOfTheOwnerAndAtLeast100)
{
    // Each window registers with gEvMan, so a local event manager stands in for the global one and
    // is unset before it goes out of scope.
    cmcEvMan events;
    gEvMan = &events;
    // Height is four fifths of the owner, truncated, with a floor of 100: 501 gives 400.8, so 400;
    // 124 gives 99.2, raised to 100; 50 gives 40, raised to 100.
    for (auto [ownerHeight, height] : {std::pair{500, 400}, {501, 400}, {124, 100}, {50, 100}}) {
        QWidget owner;
        owner.resize(300, ownerHeight);
        auto* win = new cuiDebugWin(&owner);
        EXPECT_EQ(win->Form()->height(), height) << "owner " << ownerHeight;
    }
    gEvMan = nullptr;
}

TEST_F(cuiDebugWinTest, SelectedTextHoldsBackNewLinesUntilTheSelectionGoes)
{
    Start();
    QWidget* window = OpenFromEvent();
    ASSERT_NE(window, nullptr);
    auto* memo = window->findChild<QPlainTextEdit*>();
    gEvMan->SendText(EV_DebugText, 0, 0, "one");
    gEvMan->SendText(EV_DebugText, 0, 0, "two");
    memo->selectAll();
    // With the whole log selected, this line is dropped, not queued, and does not appear after the
    // selection is cleared.
    gEvMan->SendText(EV_DebugText, 0, 0, "dropped");
    EXPECT_EQ(Log(window), "one\ntwo");
    QTextCursor cursor = memo->textCursor();
    cursor.clearSelection();
    memo->setTextCursor(cursor);
    gEvMan->SendText(EV_DebugText, 0, 0, "three");
    EXPECT_EQ(Log(window), "one\ntwo\nthree");
}

TEST_F(cuiDebugWinTest, ClosingTheWindowEndsItsListening)
{
    Start();
    gEvMan->Dispatch(); // frees registrations removed earlier
    const size_t before = gEvMan->Registrations();
    QPointer<QWidget> window = OpenFromEvent();
    ASSERT_NE(window, nullptr);
    // Opening the window adds exactly one registration.
    EXPECT_EQ(gEvMan->Registrations(), before + 1);
    window->close();
    // close() leaves deletion to a deferred delete, so deferred deletes are flushed before
    // checking that the pointer is null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    gEvMan->SendText(EV_DebugText, 0, 0, "nobody listens");
    gEvMan->Dispatch();
    // The removed registration is released only on Dispatch, which brings the count back to its
    // value before the window opened.
    EXPECT_EQ(gEvMan->Registrations(), before);

    // A window still open when the program ends goes with the main form.
    ASSERT_NE(OpenFromEvent(), nullptr);
    // The text still reaches the open window while the fixture tears down the program.
    gEvMan->SendText(EV_DebugText, 0, 0, "left open");
}

} // namespace
