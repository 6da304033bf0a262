#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "app/ProgramFixture.h"
#include "common/cmcEvMan.h"
#include "common/cmcGTex.h"
#include "ui/cuiEeDebugWin.h"

namespace
{

class cuiEeDebugWinTest : public ProgramFixture
{
protected:
    cuiEeDebugWin* Open()
    {
        return new cuiEeDebugWin(form, gGTex->GetText("GI_Sys_AppTitle", 0), gGTex,
                                 "GI_Sheet_EeDebugWin", gMain->TreeImages);
    }

    // Counts the events of one type.
    struct Counter {
        uint8_t type;
        int count = 0;
        static void On(void* self, const dst_EvMan_Event& e)
        {
            auto* c = static_cast<Counter*>(self);
            if (e.Type == c->type) ++c->count;
        }
    };
};

TEST_F(cuiEeDebugWinTest, ButtonsSitAtTheBottomRightInEqualSizes)
{
    Start();
    form->setEnabled(false);
    cuiEeDebugWin* win = Open();
    EXPECT_TRUE(form->isEnabled()) << "the owner is enabled";
    QWidget* w = win->Form();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle().toStdString(), gGTex->GetText("GI_Sys_AppTitle", 0));
    EXPECT_EQ(win->CloseButton()->text().toStdString(),
              gGTex->GetText("GI_AppInd_Button_OkCancel", 0));
    EXPECT_EQ(win->SetCompButton()->text(), "Set Comp");
    EXPECT_EQ(win->RedrawButton()->text(), "Redraw");
    int right = w->width();
    for (QPushButton* b : {win->CloseButton(), win->SetCompButton(), win->RedrawButton()}) {
        EXPECT_EQ(b->size(), win->CloseButton()->size());
        EXPECT_EQ(b->geometry().bottom(), w->height() - 6) << b->text().toStdString();
        EXPECT_EQ(b->x() + b->width(), right - 5) << b->text().toStdString();
        EXPECT_FALSE(b->isDefault());
        right = b->x();
    }
    w->close();
}

TEST_F(cuiEeDebugWinTest, SetCompTakesTheSnapshotAndRedrawReportsAChangedImage)
{
    Start();
    cuiEeDebugWin* win = Open();
    Counter redraw{EV_EeDebugRedraw}, changed{EV_ImageChanged};
    gEvMan->AddHandler(&Counter::On, &redraw);
    gEvMan->AddHandler(&Counter::On, &changed);

    gMain->Image.SetByte(0x0400, gMain->Image.GetByte(0x0400) ^ 0x55);
    ASSERT_FALSE(gMain->Snapshot.IsSame(gMain->Image));
    QTest::mouseClick(win->SetCompButton(), Qt::LeftButton);
    EXPECT_TRUE(gMain->Snapshot.IsSame(gMain->Image));
    EXPECT_EQ(redraw.count, 0) << "the redraw is posted";
    gEvMan->Dispatch();
    EXPECT_EQ(redraw.count, 1);

    QTest::mouseClick(win->RedrawButton(), Qt::LeftButton);
    EXPECT_EQ(changed.count, 1);

    gEvMan->RemoveHandler(&Counter::On, &redraw);
    gEvMan->RemoveHandler(&Counter::On, &changed);
    win->Form()->close();
}

TEST_F(cuiEeDebugWinTest, CloseDeletesTheWindowAndEndsItsListening)
{
    Start();
    gEvMan->Dispatch(); // frees registrations removed earlier
    const size_t before = gEvMan->Registrations();
    cuiEeDebugWin* win = Open();
    EXPECT_EQ(gEvMan->Registrations(), before + 1);
    QPointer<QWidget> w = win->Form();
    QTest::mouseClick(win->CloseButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    gEvMan->Post(EV_EeDebugRedraw, 0, 0);
    gEvMan->Dispatch();
    EXPECT_EQ(gEvMan->Registrations(), before);

    // A window still open when the program ends goes with the main form.
    Open();
}

TEST(cuiEeDebugWin, AnImageByteLiesSixteenToARowTwoColumnsEach)
{
    struct Case {
        int32_t address, column, row;
    };
    for (const Case& c : {Case{0x0000, 3, 3}, Case{0x0123, 9, 21}, Case{0x000F, 33, 3},
                          Case{0x0010, 3, 4}, Case{0x1FDF, 33, 0x1FD + 3}}) {
        int32_t column = -1, row = -1;
        cuiEeDebugWin::CellOfAddress(c.address, &column, &row);
        EXPECT_EQ(column, c.column) << std::hex << c.address;
        EXPECT_EQ(row, c.row) << std::hex << c.address;
    }
}

} // namespace
