/*
 * Drives the main window through its tree of sheets. Choosing a node opens its sheet, and the grid
 * position of a sheet that is left is stored in the history and restored on return. A closed sheet
 * is reopened by a task, and a sheet's popup items also fill the Edit menu. ChooseSheet opens a
 * sheet by descriptor, and the results are read back through CurrentSheet, History and the grid.
 * Key and mouse clicks go to the grid widget, so these tests first wait for the window to be
 * exposed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "app/ProgramFixture.h"
#include "app/SheetWalk.h"
#include "common/cmcCellObj.h"
#include "common/cmcEvMan.h"
#include "model/indCellId.h"
#include "ui/cuiGrid.h"
#include "ui/cuiMenu.h"
#include "ui/cuiSheet.h"

namespace
{

class cuiMainSheetTest : public ProgramFixture
{};

TEST_F(cuiMainSheetTest, ChoosingATreeNodeOpensItsSheetAndItsPositionComesBack)
{
    // Whatever folder the test runs in (the checkout too), it leaves nothing there.
    const QString startFolder = QDir::currentPath();
    // The test runs in an empty temporary folder so it can check at the end that nothing was
    // written there.
    QTemporaryDir runFolder;
    ASSERT_TRUE(QDir::setCurrent(runFolder.path()));
    // Back's destructor restores the starting folder even when an ASSERT ends the test early.
    struct Back {
        QString folder;
        ~Back() { QDir::setCurrent(folder); }
    } back{startFolder};

    Start();
    form->resize(900, 560);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));

    ASSERT_TRUE(ChooseSheet("[St_Common]GI_Sheet_Conv"));
    cuiSheet* conv = gMain->CurrentSheet;
    EXPECT_EQ(conv->GetName(), "GI_Sheet_Conv");
    EXPECT_EQ(conv->GetTitle(), "Conventional Channels");
    EXPECT_EQ(conv->RowCount(), 33);
    EXPECT_TRUE(conv->Grid()->isVisible());
    // Fourteen steps down from row 1 give row 15; the step right changes the column too, so both
    // parts of the position are checked.
    for (int i = 0; i < 14; ++i)
        QTest::keyClick(conv->Grid(), Qt::Key_Down);
    QTest::keyClick(conv->Grid(), Qt::Key_Right);
    const int col = conv->Grid()->Col(), row = conv->Grid()->Row();
    // The first visible row is part of the remembered position and must come back as well.
    const int top = conv->Grid()->TopRow();
    EXPECT_EQ(row, 15);

    ASSERT_TRUE(ChooseSheet("[St_Common]GI_Sheet_Person"));
    EXPECT_EQ(gMain->CurrentSheet->GetTitle(), "Own Identity and Fleets");
    ASSERT_TRUE(ChooseSheet("[St_Common]GI_Sheet_Conv"));
    EXPECT_EQ(gMain->CurrentSheet->Grid()->Col(), col);
    EXPECT_EQ(gMain->CurrentSheet->Grid()->Row(), row);
    EXPECT_EQ(gMain->CurrentSheet->Grid()->TopRow(), top);
    // Conv, Person and then Conv again leave two entries, one per sheet name.
    EXPECT_EQ(gMain->History().size(), 2u);

    // The picture of the window, for a look by eye; not part of the sources.
    ASSERT_TRUE(ChooseSheet("[St_Common]GI_Sheet_Person"));
    gMain->CurrentSheet->Grid()->setFocus();
    QTest::keyClick(gMain->CurrentSheet->Grid(), Qt::Key_Down);
    // The short wait lets pending events and repaints run before the window is grabbed.
    QTest::qWait(100);
    const QString shot = QString("%1/main_window_sheet_s%2.png")
                             .arg(QCoreApplication::applicationDirPath())
                             .arg(PRQX_SERIES);
    EXPECT_TRUE(form->grab().save(shot));
    EXPECT_TRUE(QDir(runFolder.path()).isEmpty()) << "nothing written into the current folder";
}

TEST_F(cuiMainSheetTest, ClosingTheSheetRemembersItAndTheTaskReopensIt)
{
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    ASSERT_TRUE(ChooseSheet("[St_Common]GI_Sheet_DirM"));
    // Closing records the sheet at the front of the history and leaves no current sheet; the task
    // then has two seconds to reopen it.
    gMain->CloseSheet();
    EXPECT_EQ(gMain->CurrentSheet, nullptr);
    ASSERT_FALSE(gMain->History().empty());
    EXPECT_EQ(gMain->History().front().SheetName, "GI_Sheet_DirM");
    EXPECT_TRUE(QTest::qWaitFor([] { return gMain->CurrentSheet != nullptr; }, 2000));
    EXPECT_EQ(gMain->CurrentSheet->GetName(), "GI_Sheet_DirM");
}

TEST_F(cuiMainSheetTest, ACellsPopupMenuOpensOnTheRightButtonAndFillsTheEditMenu)
{
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    ASSERT_TRUE(ChooseSheet("[St_Common]GI_Sheet_DirM"));
    cuiSheet* sheet = gMain->CurrentSheet;
    form->activateWindow();
    // The popup is inspected only once the window is active and the grid has focus.
    sheet->Grid()->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    ASSERT_TRUE(sheet->Grid()->hasFocus());
    ASSERT_NE(sheet->PopupItemsMenu(), nullptr);
    std::vector<std::string> captions;
    // Separators are left out of the caption list, but the size comparison with the Edit menu
    // below counts every item.
    for (QAction* item : sheet->PopupItemsMenu()->Items())
        if (!item->isSeparator()) captions.push_back(item->text().toStdString());
    EXPECT_EQ(captions, (std::vector<std::string>{"Edit", "Copy Rows", "Paste Rows", "Move Rows Up",
                                                  "Move Rows Down", "Clear Rows", "Delete Rows",
                                                  "Insert Row", "Help on This Setting"}));
    // The Edit menu shows the same items.
    QAction* edit = gMain->MainMenu->FindItemByCellId(CL_Menu_Edit_Top);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(gMain->MainMenu->SubItems(edit).size(), sheet->PopupItemsMenu()->Items().size());

    // Moving over cells of the same popup builds nothing again.
    struct Counter {
        int clears = 0;
        // Counts EV_SubMenuClear events whose Param2 is 12; moving between cells that share one
        // popup must send none.
        static void On(void* data, const dst_EvMan_Event& e)
        {
            if (e.Type == EV_SubMenuClear && e.Param2 == 12) ++static_cast<Counter*>(data)->clears;
        }
    } counter;
    // The handler is removed again before counter leaves scope, because the dispatcher holds its
    // address.
    gEvMan->AddHandler(&Counter::On, &counter);
    QTest::keyClick(sheet->Grid(), Qt::Key_Right);
    QTest::keyClick(sheet->Grid(), Qt::Key_Down);
    EXPECT_EQ(counter.clears, 0);
    gEvMan->RemoveHandler(&Counter::On, &counter);

    // A menu asking for the popup's cell gets the current cell.
    cmcEvAns* answer =
        gEvMan->Query(EV_QueryCell, reinterpret_cast<intptr_t>(sheet->PopupMenuWidget()), 0);
    // The query carries the popup widget's address; the answer is the grid's current cell, the
    // number cell at index 1 after the steps right and down.
    ASSERT_NE(answer, nullptr);
    ASSERT_TRUE(answer->Cell);
    EXPECT_EQ(answer->Cell->CellId, CL_DirM_Number);
    EXPECT_EQ(answer->Cell->Index, 1);

    // The right button makes the cell under it current and opens the popup there.
    const QPoint at = sheet->Grid()->CellRect(2, 5).center();
    QTest::mouseClick(sheet->Grid()->viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(sheet->Grid()->Col(), 2);
    EXPECT_EQ(sheet->Grid()->Row(), 5);
    EXPECT_TRUE(sheet->PopupMenuWidget()->isVisible());
    // Hidden so the popup does not stay open after the test.
    sheet->PopupMenuWidget()->hide();
}

} // namespace
