/*
 * Tests the memory image debug window, a sheet that shows the whole image sixteen bytes to a row.
 * It also checks the three buttons under the sheet and the events they raise. CellOfAddress maps
 * an address to a sheet cell, and AnswerCell fills a cell's text and warning flag from the image
 * and the snapshot. Tests read cells through these two static calls, as the CellAt and ByteAt
 * helpers do. Each window adds registrations to gEvMan that closing removes, and every test closes
 * its window or leaves it to be freed with the main form.
 */
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "app/ProgramFixture.h"
#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcEvMan.h"
#include "common/cmcGTex.h"
#include "model/indCellId.h"
#include "ui/cuiEeDebugWin.h"
#include "ui/cuiGrid.h"
#include "ui/cuiSheet.h"

namespace
{

class cuiEeDebugWinTest : public ProgramFixture
{
protected:
    cuiEeDebugWin* Open()
    {
        // Every window gets the application title as its caption and the sheet named
        // GI_Sheet_EeDebugWin.
        return new cuiEeDebugWin(form, gGTex->GetText("GI_Sys_AppTitle", 0), gGTex,
                                 "GI_Sheet_EeDebugWin", gMain->TreeImages);
    }

    // Counts the events of one type.
    struct Counter {
        uint8_t type;
        int count = 0;
        // Plain callback with a context pointer, as AddHandler takes; it must be removed with the
        // same pair before the Counter goes out of scope.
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
    // Opening the window does not hold the owner disabled; it turns the disabled form back on.
    EXPECT_TRUE(form->isEnabled()) << "the owner is enabled";
    QWidget* w = win->Form();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle().toStdString(), gGTex->GetText("GI_Sys_AppTitle", 0));
    EXPECT_EQ(win->CloseButton()->text().toStdString(),
              gGTex->GetText("GI_AppInd_Button_OkCancel", 0));
    EXPECT_EQ(win->SetCompButton()->text(), "Set Comp");
    EXPECT_EQ(win->RedrawButton()->text(), "Redraw");
    // Buttons are laid out right to left: Close first, then Set Comp, then Redraw. Each one's
    // right edge sits 5 pixels left of the previous button's left edge, or of the window's right
    // edge for the first. Its bottom row is 6 pixels above the window's bottom.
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

    // XOR with 0x55 always changes the byte, so image and snapshot surely differ before the click.
    gMain->Image.SetByte(0x0400, gMain->Image.GetByte(0x0400) ^ 0x55);
    ASSERT_FALSE(gMain->Snapshot.IsSame(gMain->Image));
    QTest::mouseClick(win->SetCompButton(), Qt::LeftButton);
    // Set Comp copies the image into the snapshot at once.
    EXPECT_TRUE(gMain->Snapshot.IsSame(gMain->Image));
    // The redraw event is posted, not sent, so it is counted only after Dispatch.
    EXPECT_EQ(redraw.count, 0) << "the redraw is posted";
    gEvMan->Dispatch();
    EXPECT_EQ(redraw.count, 1);

    QTest::mouseClick(win->RedrawButton(), Qt::LeftButton);
    // Redraw sends the image-changed event synchronously; no Dispatch is needed.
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
    // One registration belongs to the window and one to its sheet.
    EXPECT_EQ(gEvMan->Registrations(), before + 2) << "the window and its sheet";
    QPointer<QWidget> w = win->Form();
    QTest::mouseClick(win->CloseButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // A posted redraw with the window gone must not reach it; the Dispatch also frees the removed
    // registrations.
    gEvMan->Post(EV_EeDebugRedraw, 0, 0);
    gEvMan->Dispatch();
    EXPECT_EQ(gEvMan->Registrations(), before);

    // A window still open when the program ends goes with the main form.
    Open();
}

TEST_F(cuiEeDebugWinTest, EscapeOnTheSheetOrAnyButtonClosesTheWindow)
{
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    // The first entry aims Escape at the sheet's grid. Close is picked through CloseButton because
    // its caption is a text from gGTex. The other two are found by their captions.
    for (const char* where : {"sheet", "Close", "Set Comp", "Redraw"}) {
        SCOPED_TRACE(where);
        cuiEeDebugWin* win = Open();
        QPointer<QWidget> w = win->Form();
        QWidget* target = win->Sheet()->Grid();
        if (std::string(where) == "Close") target = win->CloseButton();
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == where) target = b;
        QTest::keyClick(target, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
        // If Escape failed to close a window, it is closed here so it does not stay into the next
        // round.
        if (w) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// What a cell of the window's sheet shows, and whether it carries the mark.
struct Shown {
    std::string text;
    bool marked;
};

Shown CellAt(cuiEeDebugWin& win, int col, int row)
{
    // The capsule only needs its Cell set; AnswerCell writes DispText and Flags.
    cmcCellCapsule capsule;
    capsule.Cell = win.Sheet()->GetCell(col, row);
    cuiEeDebugWin::AnswerCell(capsule, gMain->Image, gMain->Snapshot);
    // CELL_Warning in Flags is the mark a byte carries when it differs from the snapshot.
    return {capsule.DispText, (capsule.Flags & CELL_Warning) != 0};
}

Shown ByteAt(cuiEeDebugWin& win, int32_t address)
{
    int32_t col = 0, row = 0;
    cuiEeDebugWin::CellOfAddress(address, &col, &row);
    // Each byte cell has the Flex0 id, and its Index is the byte's address.
    EXPECT_EQ(win.Sheet()->GetCell(col, row)->CellId, Flex0);
    EXPECT_EQ(win.Sheet()->GetCell(col, row)->Index, address);
    return CellAt(win, col, row);
}

TEST_F(cuiEeDebugWinTest, ItsEventOpensTheWindowOverTheMainForm)
{
    Start();
    auto windows = [this] {
        int n = 0;
        for (QWidget* w : form->findChildren<QWidget*>())
            if (w->isWindow() && w->isVisible() && w->findChild<cuiGrid*>()) ++n;
        return n;
    };
    EXPECT_EQ(windows(), 0);
    gEvMan->Send(EV_EeDebugWin, 0, 0);
    EXPECT_EQ(windows(), 1);
}

TEST_F(cuiEeDebugWinTest, ShowsTheWholeImageSixteenBytesARowWithAddressHeadings)
{
    Start();
    cuiEeDebugWin* win = Open();
    cuiSheet* sheet = win->Sheet();
    ASSERT_NE(sheet, nullptr);
    // Three fixed heading columns, then two columns per byte for sixteen bytes: 35 columns.
    EXPECT_EQ(sheet->ColCount(), 3 + 2 * 16);
    // Three fixed rows above one row per sixteen bytes.
    EXPECT_EQ(sheet->RowCount(), 3 + gMain->Image.GetSize() / 16);
    EXPECT_EQ(sheet->FixedRowCount(), 3);
    EXPECT_EQ(sheet->FixedColCount(), 3);
    EXPECT_FALSE(sheet->IsPrintable());
    EXPECT_EQ(sheet->Grid()->Col(), 3) << "the cursor starts on address 0";
    EXPECT_EQ(sheet->Grid()->Row(), 3);

    const int32_t last = gMain->Image.GetSize() - 1;
    gMain->Image.SetByte(0x0123, 0xA5);
    gMain->Snapshot.Assign(gMain->Image);
    // The cases include both ends of the first row, the first byte of the second row, a set byte
    // and the image's last byte. The snapshot equals the image, so none is marked.
    for (int32_t a : {0, 0x000F, 0x0010, 0x0123, last}) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X", gMain->Image.GetByte(a));
        const Shown shown = ByteAt(*win, a);
        EXPECT_EQ(shown.text, hex) << std::hex << a;
        EXPECT_FALSE(shown.marked) << std::hex << a;
        // The row heading shows the row's first address.
        int32_t col = 0, row = 0;
        cuiEeDebugWin::CellOfAddress(a, &col, &row);
        char heading[8];
        // The heading clears the low four bits: 0x0123 falls in the row headed "0120".
        std::snprintf(heading, sizeof heading, "%04X", a & ~0xF);
        EXPECT_EQ(CellAt(*win, 0, row).text, heading) << std::hex << a;
    }
    EXPECT_EQ(ByteAt(*win, 0x0123).text, "A5");
    // Column headings at row 0 give the byte offset within the row, from +0 at column 3 to +F at
    // column 33.
    EXPECT_EQ(CellAt(*win, 3, 0).text, "+0");
    EXPECT_EQ(CellAt(*win, 33, 0).text, "+F");
    win->Form()->close();
}

TEST_F(cuiEeDebugWinTest, FollowsTheImageMarksChangedBytesAndGoesToAnAddress)
{
    Start();
    cuiEeDebugWin* win = Open();
    gMain->Snapshot.Assign(gMain->Image);
    const int32_t a = 0x0B18;
    const uint8_t was = gMain->Image.GetByte(a);
    // A cell's converter changes the byte; the frame's delayed check follows.
    gMain->Image.SetByte(a, static_cast<uint8_t>(was ^ 0xFF));
    gMain->RequestWarningCheck();
    // The check runs on a timer, so events are dispatched in a loop for up to two seconds until
    // the mark shows.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            gEvMan->Dispatch();
            return ByteAt(*win, a).marked;
        },
        2000));
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<uint8_t>(was ^ 0xFF));
    EXPECT_EQ(ByteAt(*win, a).text, hex);
    // Only the changed byte is marked; its neighbour still matches the snapshot.
    EXPECT_FALSE(ByteAt(*win, a + 1).marked);

    // The address travels in the event's third argument; the window moves the cursor to that
    // byte's cell and scrolls it into view.
    gEvMan->Send(EV_EeDebugGoto, 0, a);
    cuiGrid* grid = win->Sheet()->Grid();
    int32_t col = 0, row = 0;
    cuiEeDebugWin::CellOfAddress(a, &col, &row);
    EXPECT_EQ(grid->Col(), col);
    EXPECT_EQ(grid->Row(), row);
    EXPECT_GE(row, grid->TopRow());
    EXPECT_LE(row, grid->LastVisibleRow()) << "scrolled into view";
    // An address outside the image leaves the cursor where it is.
    gEvMan->Send(EV_EeDebugGoto, 0, gMain->Image.GetSize());
    gEvMan->Send(EV_EeDebugGoto, 0, -1);
    EXPECT_EQ(grid->Row(), row);

    // A picture of the window for a look by eye.
    QTest::qWait(50);
    // The file name carries the build's PRQX_SERIES value, and the picture is saved next to the
    // test binary.
    const QString shot = QString("%1/memory-image-window-s%2.png")
                             .arg(QCoreApplication::applicationDirPath())
                             .arg(PRQX_SERIES);
    EXPECT_TRUE(win->Form()->grab().save(shot));

    QTest::mouseClick(win->SetCompButton(), Qt::LeftButton);
    EXPECT_FALSE(ByteAt(*win, a).marked) << "the snapshot now holds the change";
    win->Form()->close();
}

TEST(cuiEeDebugWin, AnImageByteLiesSixteenToARowTwoColumnsEach)
{
    struct Case {
        int32_t address, column, row;
    };
    // Column is 3 + 2 × (address mod 16); row is 3 + address / 16. For 0x0123, the low digit 3
    // gives column 9 and 0x12 = 18 gives row 21.
    for (const Case& c : {Case{0x0000, 3, 3}, Case{0x0123, 9, 21}, Case{0x000F, 33, 3},
                          Case{0x0010, 3, 4}, Case{0x1FDF, 33, 0x1FD + 3}}) {
        int32_t column = -1, row = -1;
        cuiEeDebugWin::CellOfAddress(c.address, &column, &row);
        EXPECT_EQ(column, c.column) << std::hex << c.address;
        EXPECT_EQ(row, c.row) << std::hex << c.address;
    }
}

} // namespace
