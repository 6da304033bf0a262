/*
 * Checks that the main menu and tool bar are built from the shipped layouts and stay in step with
 * the settings, and that tree selection, recent files, Alt shortcuts and separators behave as the
 * window expects. Menu items and tool bar buttons are found through the cell, with its id and
 * index, attached to each action, so triggering them runs the same dispatch the user's clicks do.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "app/ProgramFixture.h"
#include "common/cmcCellObj.h"
#include "common/cmcEvMan.h"
#include "model/indCellId.h"
#include "ui/cuiGrid.h"
#include "ui/cuiMenu.h"
#include "ui/cuiSheet.h"
#include "ui/cuiToolBar.h"

namespace
{

class cuiMainMenusTest : public ProgramFixture
{
protected:
    QAction* MenuItem(int32_t cellId, int index)
    {
        // Depth-first search from the top level (null) through every submenu, matching cell id and
        // index; std::function lets the lambda call itself.
        std::function<QAction*(QAction*)> walk = [&](QAction* from) -> QAction* {
            for (QAction* a : gMain->MainMenu->SubItems(from)) {
                const cmcCellObj* c = cuiMenu::ItemCell(a);
                if (c && c->CellId == cellId && c->Index == index) return a;
                if (QAction* found = walk(a)) return found;
            }
            return nullptr;
        };
        return walk(nullptr);
    }
    QAction* Button(int32_t cellId, int index)
    {
        // Tool bar buttons are a flat list, so one pass is enough.
        for (QAction* a : gMain->ToolBar->Items()) {
            const cmcCellObj* c = cuiToolBar::ButtonCell(a);
            if (c && c->CellId == cellId && c->Index == index) return a;
        }
        return nullptr;
    }
};

TEST_F(cuiMainMenusTest, MainMenuAndToolBarComeFromTheShippedLayouts)
{
    Store([](indEnviron& e) { e.ComPort = 3; });
    Start();
    ASSERT_NE(gMain->MainMenu, nullptr);
    ASSERT_NE(gMain->ToolBar, nullptr);
    QStringList top;
    for (QAction* a : gMain->MainMenu->SubItems(nullptr))
        top << a->text();
    EXPECT_EQ(top, QStringList({"&File", "&Edit", "&View", "&Port", "&Clone", "&Model", "&Help"}));
    // Port 3 was stored before start, so its item is checked in both the menu and the tool bar
    // while port 1 is not.
    EXPECT_TRUE(gMain->ToolBar->Rows().at(0)->isVisible());
    // The start-up refresh shows the stored port in both.
    ASSERT_NE(MenuItem(CL_Menu_Port_Com, 3), nullptr);
    EXPECT_TRUE(MenuItem(CL_Menu_Port_Com, 3)->isChecked());
    EXPECT_TRUE(Button(CL_Menu_Port_Com, 3)->isChecked());
    EXPECT_FALSE(Button(CL_Menu_Port_Com, 1)->isChecked());
    // The empty Edit menu gets its placeholder once the posted build arrives.
    gEvMan->Dispatch();
    QAction* edit = gMain->MainMenu->FindItemByCellId(nullptr, CL_Menu_Edit_Top);
    EXPECT_EQ(gMain->MainMenu->SubItems(edit).size(), 1u);
}

TEST_F(cuiMainMenusTest, ChoosingAPortInTheMenuMovesTheToolBarCheckToo)
{
    Start();
    MenuItem(CL_Menu_Port_Com, 2)->trigger();
    EXPECT_EQ(gEnviron->ComPort, 2);
    EXPECT_TRUE(MenuItem(CL_Menu_Port_Com, 2)->isChecked());
    EXPECT_TRUE(Button(CL_Menu_Port_Com, 2)->isChecked());
    EXPECT_FALSE(Button(CL_Menu_Port_Com, 1)->isChecked());
    // The same check works the other way: a tool bar button moves the menu's check.
    Button(CL_Menu_Port_Com, 4)->trigger();
    EXPECT_TRUE(MenuItem(CL_Menu_Port_Com, 4)->isChecked());
}

TEST_F(cuiMainMenusTest, ToolBarItemHidesAndShowsTheToolBar)
{
    Start();
    QAction* item = MenuItem(CL_Menu_View_ToolBar, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isChecked());
    // The item toggles the stored setting, the first tool bar row's visibility and its own check
    // mark.
    item->trigger();
    EXPECT_EQ(gEnviron->ToolbarVisible, 0);
    EXPECT_FALSE(gMain->ToolBar->Rows().at(0)->isVisible());
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(gMain->ToolBar->Rows().at(0)->isVisible());
}

TEST_F(cuiMainMenusTest, ModelMenuChangesTheModelTypeAfterTheQuestion)
{
    // Model type 0 is stored, so the MPT item starts checked; choosing FWD stores 2 and writes it
    // into the image.
    Store([](indEnviron& e) { e.ModelType = 0; });
    Start();
    EXPECT_TRUE(MenuItem(CL_Model_Mpt, 0)->isChecked());
    MenuItem(CL_Model_Fwd, 0)->trigger();
    EXPECT_EQ(gEnviron->ModelType, 2);
    EXPECT_TRUE(MenuItem(CL_Model_Fwd, 0)->isChecked());
    EXPECT_FALSE(MenuItem(CL_Model_Mpt, 0)->isChecked());
    EXPECT_EQ(indMain::ModelTypeOfImage(gMain->Image), 2);
}

TEST_F(cuiMainMenusTest, SelectingATreeNodeOpensItsSheetAfterTheChangeDelay)
{
    Start();
    QTreeWidgetItem* node = nullptr;
    // Takes the first tree node whose cell opens a sheet and names one.
    for (QTreeWidgetItemIterator it(gMain->TreeView); *it; ++it) {
        const cmcCellObj* c = cuiMain::NodeCell(*it);
        if (c && c->CellId == CallSheet && !c->RefText.empty()) {
            node = *it;
            break;
        }
    }
    ASSERT_NE(node, nullptr);
    const std::string descriptor = cuiMain::NodeCell(node)->RefText;
    gMain->TreeView->setCurrentItem(node);
    // The sheet is opened only after a delay, so right after the selection the descriptor has not
    // changed.
    EXPECT_NE(gMain->SheetDescriptor, descriptor) << "not before the delay";
    QElapsedTimer waited;
    waited.start();
    // Processes events for at most 3000 ms until the sheet opens.
    while (gMain->SheetDescriptor != descriptor && waited.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(gMain->SheetDescriptor, descriptor);
}

TEST_F(cuiMainMenusTest, FileNewFromTheMenuStartsOverFromTheInitialData)
{
    Start();
    gMain->Image.SetByte(0x0200, gMain->Image.GetByte(0x0200) ^ 0xFF);
    ASSERT_EQ(gMain->IsModified(), 1);
    MenuItem(CL_Menu_File_New, 0)->trigger();
    EXPECT_TRUE(gMain->Image.IsSame(gMain->Template));
    EXPECT_EQ(gMain->IsModified(), 0);
}

TEST_F(cuiMainMenusTest, RecentFileItemShowsAndOpensItsFile)
{
    const std::string path = dir.path().toStdString() + "/radio.qdx";
    // The shipped file name has PR52QX replaced by indShortName so the copy works for each series.
    ASSERT_TRUE(QFile::copy(QString::fromStdString(ShippedDataFolder() + "PR52QX_CPS.QDX")
                                .replace("PR52QX", indShortName),
                            QString::fromStdString(path)));
    Start();
    gEnviron->Recent->Clear();
    gEnviron->Recent->AddTop(path);
    gMain->DataFolder = dir.path().toStdString();
    // The menu refresh rebuilds the recent items from the list just set.
    gEvMan->Send(EV_MenuRefresh, 0, 0);
    QAction* first = MenuItem(CL_Menu_File_Recent, 0);
    ASSERT_NE(first, nullptr);
    // Items are numbered from 1 with an accelerator, followed by the file name only; the unused
    // second slot is hidden.
    EXPECT_EQ(first->text(), "&1 radio.qdx");
    EXPECT_TRUE(first->isEnabled());
    EXPECT_FALSE(MenuItem(CL_Menu_File_Recent, 1)->isVisible());
    first->trigger();
    EXPECT_EQ(gMain->FileName, path);
}

TEST_F(cuiMainMenusTest, AltAndALetterInASheetOpensTheMenuTheFirstTime)
{
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    gMain->OpenSheet("[St_Common]GI_Sheet_Person");
    cuiGrid* grid = gMain->CurrentSheet->Grid();
    form->activateWindow();
    grid->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }, 1000));
    const int col = grid->Col();
    const int row = grid->Row();

    // Alt+F pressed in the grid opens the File menu at once instead of reaching the cell, so the
    // grid's column and row stay as they were.
    QTest::keyClick(grid, Qt::Key_F, Qt::AltModifier);
    QTest::qWait(100);
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(open, nullptr) << "the File menu is open";
    EXPECT_EQ(form->menuBar()->activeAction()->text(), "&File");
    EXPECT_EQ(grid->Col(), col) << "the key did not reach the cell";
    EXPECT_EQ(grid->Row(), row);
    EXPECT_TRUE(grid->isEnabled());
    open->close();
}

TEST_F(cuiMainMenusTest, SeparatorsCarryNoText)
{
    Start();
    int separators = 0;
    // Walks every submenu recursively and counts separators, each of which must carry no text.
    std::function<void(QAction*)> walk = [&](QAction* from) {
        for (QAction* a : gMain->MainMenu->SubItems(from)) {
            if (a->isSeparator()) {
                ++separators;
                EXPECT_TRUE(a->text().isEmpty()) << a->text().toStdString();
            }
            walk(a);
        }
    };
    walk(nullptr);
    EXPECT_GT(separators, 3);
}

} // namespace
