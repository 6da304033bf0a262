/*
 * Builds cuiMenu menus from small text resources and checks their shape, states and clicks against
 * the fixture's dispatcher and host. Build writes a basic-cell section and a body section under
 * the prefix M, plus any further sections, then builds the menu onto a bar owned by a plain
 * widget. In a body line, leading spaces give the depth, + starts an item and - a separator. A
 * {(%...)} part names the item's cell, with an index in brackets and a short-cut after a colon,
 * and # ends the section. Refresh sets each item's check, visibility, enabling and caption;
 * dispatcher events add and remove items built for popups.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "common/cmcCellObj.h"
#include "model/CellHostFixture.h"
#include "model/datChLayout.h"
#include "model/indCellId.h"
#include "model/indCellNames.h"
#include "ui/cuiMenu.h"

namespace
{

class cuiMenuTest : public CellHostFixture
{
protected:
    QWidget owner;
    // Owned and deleted by owner, which is declared first so it exists before the bar.
    QMenuBar* bar = new QMenuBar(&owner);
    std::unique_ptr<cuiMenu> menu;

    void TearDown() override
    {
        menu.reset();
        CellHostFixture::TearDown();
    }

    void Build(std::vector<std::string> body, std::vector<std::string> more = {})
    {
        // The basic-cell section is left empty; the body lines follow, then any extra sections,
        // each closed with its own #.
        std::vector<std::string> lines = {"#M_BasicCell", "{}", "#M_Body"};
        lines.insert(lines.end(), body.begin(), body.end());
        lines.insert(lines.end(), more.begin(), more.end());
        Texts(lines);
        // The prefix M selects the M_ sections written above.
        menu = std::make_unique<cuiMenu>(&owner, bar, texts.get(), "M");
        menu->Build();
    }
    // The first item of the cell (and index), depth first.
    QAction* Item(int32_t cellId, int index = -1, QAction* from = nullptr)
    {
        // SubItems(nullptr) gives the top level; each item is matched before its sub-items are
        // searched, so the first match in menu order wins, and an index of -1 matches any index.
        for (QAction* a : menu->SubItems(from)) {
            const cmcCellObj* c = cuiMenu::ItemCell(a);
            if (c && c->CellId == cellId && (index < 0 || c->Index == index)) return a;
            if (QAction* found = Item(cellId, index, a)) return found;
        }
        return nullptr;
    }
    static QStringList Captions(const std::vector<QAction*>& items)
    {
        QStringList out;
        for (QAction* a : items)
            out << (a->isSeparator() ? QString("-") : a->text());
        return out;
    }
};

TEST_F(cuiMenuTest, ItemsNestByDepthWithShortCutsAndSeparators)
{
    Build({"+&File", " +{(%CL_Menu_File_Save:Ctrl+S)}&Save", " +-", " +{(%CL_Menu_File_Exit)}E&xit",
           "+{(%CL_Menu_Edit_Top)}&Edit", "+&Port", "  +{(%CL_Menu_Port_Com[1])}Port &1",
           " +{(%CL_Menu_Port_Com[2])}Port &2", "#"});
    const std::vector<QAction*> top = menu->SubItems(nullptr);
    EXPECT_EQ(Captions(top), QStringList({"&File", "&Edit", "&Port"}));
    EXPECT_EQ(Captions(menu->SubItems(top[0])), QStringList({"&Save", "-", "E&xit"}));
    EXPECT_EQ(Captions(menu->SubItems(top[2])), QStringList({"Port &1", "Port &2"}))
        << "a shallower line ends the deeper level and stays under the same item";
    EXPECT_EQ(Item(CL_Menu_File_Save)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_TRUE(Item(CL_Menu_File_Exit)->shortcut().isEmpty());
    // Edit has a cell but no lines under it, so it gets no sub-items.
    EXPECT_EQ(menu->SubItems(top[1]).size(), 0u);
    // A null root makes FindItem search the whole menu.
    EXPECT_EQ(menu->FindItem(nullptr, Item(CL_Menu_File_Exit)), Item(CL_Menu_File_Exit));
}

// The dispatcher's state bits: checked, hidden, disabled and a caption of its own.
TEST_F(cuiMenuTest, RefreshShowsTheStatesTheDispatcherGives)
{
    Build({"+&File", " +{(%CL_Menu_File_Recent[0])}Recent 1",
           " +{(%CL_Menu_File_Recent[1])}Recent 2", "+&Port", " +{(%CL_Menu_Port_Com[1])}Port &1",
           " +{(%CL_Menu_Port_Com[2])}Port &2", "#"});
    // An empty recent list and port 2 are the states the first refresh must show.
    gEnviron->Recent->Clear();
    gEnviron->ComPort = 2;
    menu->Refresh(nullptr);
    QAction* recent0 = Item(CL_Menu_File_Recent, 0);
    QAction* recent1 = Item(CL_Menu_File_Recent, 1);
    EXPECT_TRUE(recent0->isVisible());
    EXPECT_FALSE(recent0->isEnabled());
    EXPECT_FALSE(recent1->isVisible()) << "0x08 hides";
    EXPECT_FALSE(Item(CL_Menu_Port_Com, 1)->isChecked());
    EXPECT_TRUE(Item(CL_Menu_Port_Com, 2)->isChecked());

    gEnviron->Recent->AddTop("/data/Open...");
    gEnviron->ComPort = 1;
    // The refresh event does the same work as calling Refresh.
    events->Send(EV_MenuRefresh, 0, 0);
    // The path "/data/Open..." is shown as its last part after an accelerator number.
    EXPECT_EQ(recent0->text(), "&1 Open...") << "0x20 takes the display text";
    EXPECT_TRUE(recent0->isEnabled());
    EXPECT_TRUE(Item(CL_Menu_Port_Com, 1)->isChecked());
    EXPECT_FALSE(Item(CL_Menu_Port_Com, 2)->isChecked()) << "a stale check is cleared";

    // A menu about to open refreshes its items.
    gEnviron->ComPort = 2;
    // The second top item is Port; emitting aboutToShow acts as if its menu were just opening.
    QMenu* port = menu->Items().at(1)->menu();
    ASSERT_NE(port, nullptr);
    emit port->aboutToShow();
    EXPECT_TRUE(Item(CL_Menu_Port_Com, 2)->isChecked());
}

TEST_F(cuiMenuTest, AClickSendsEnterThroughTheDispatcherAndRefreshes)
{
    Build({"+&File", " +{(%CL_Menu_File_SaveAs)}Save &As...", "+&Port",
           " +{(%CL_Menu_Port_Com[1])}Port &1", " +{(%CL_Menu_Port_Com[3])}Port &3", "#"});
    // The click reaches the host, which logs the command name.
    Item(CL_Menu_File_SaveAs)->trigger();
    ASSERT_FALSE(host.log.empty());
    EXPECT_EQ(host.log.front(), "FileSaveAs");
    gEnviron->ComPort = 1;
    // The port number set is the item's index, 3.
    Item(CL_Menu_Port_Com, 3)->trigger();
    EXPECT_EQ(gEnviron->ComPort, 3);
    EXPECT_TRUE(Item(CL_Menu_Port_Com, 3)->isChecked()) << "refreshed after the click";
    EXPECT_FALSE(Item(CL_Menu_Port_Com, 1)->isChecked());
}

// A popup's items built below another menu's item click through the popup.
TEST_F(cuiMenuTest, SubMenuBuiltForAnotherMenuClicksThroughThatMenu)
{
    // The extra sections use the prefix P, which the popup below reads.
    Build({"+{(%CL_Menu_Edit_Top)}&Edit", "+{(%CL_Menu_File_New)}&New", "#"},
          {"#P_BasicCell", "{}", "#P_Body", "+{(%CL_PMenu_Copy)}&Copy",
           "+{(%CL_PMenu_Paste)}&Paste", "#"});
    QMenu popupRoot;
    std::vector<QAction*> clicked;
    // The popup reports each click on its items through this callback.
    cuiMenu popup(&owner, &popupRoot, texts.get(), "P",
                  [&clicked](QAction* item) { clicked.push_back(item); });
    const size_t cellsBefore = menu->CellCount();

    // The event carries the popup's address, the cell of the item to fill and the section prefix;
    // the popup's items are built under the main menu's Edit item, each with a new cell.
    events->SendText(EV_SubMenuBuild, reinterpret_cast<intptr_t>(&popup), CL_Menu_Edit_Top, "P");
    QAction* edit = Item(CL_Menu_Edit_Top);
    const std::vector<QAction*> items = menu->SubItems(edit);
    ASSERT_EQ(Captions(items), QStringList({"&Copy", "&Paste"}));
    EXPECT_EQ(items[0]->parent(), &popupRoot) << "owned by the popup's root";
    EXPECT_EQ(menu->CellCount(), cellsBefore + 2);
    items[1]->trigger();
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], items[1]);

    // Clearing frees the cells of the removed items and keeps the others.
    events->Send(EV_SubMenuClear, 0, CL_Menu_Edit_Top);
    EXPECT_TRUE(menu->SubItems(edit).empty());
    EXPECT_EQ(menu->CellCount(), cellsBefore);
    EXPECT_NE(Item(CL_Menu_File_New), nullptr);
}

// An empty Edit menu is filled with the popup placeholder, shown disabled.
TEST_F(cuiMenuTest, EmptyEditMenuGetsThePlaceholderItem)
{
    Build({"+{(%CL_Menu_Edit_Top)}&Edit", "#"},
          {"#GI_PMenu_NoItem_BasicCell", "{}", "#GI_PMenu_NoItem_Body",
           "+{(%CL_PMenu_NoItem)}(No commands)", "#"});
    // The host is given this menu's address and a sub-item count of 0, which makes the Edit menu
    // count as empty.
    host.mainMenu = reinterpret_cast<intptr_t>(menu.get());
    host.menuSubItems = 0;
    menu->Refresh(nullptr);
    menu->Refresh(nullptr); // a second build is posted before the first arrives
    // Dispatch delivers both posted builds, and the result must still be a single placeholder.
    events->Dispatch();
    QAction* edit = Item(CL_Menu_Edit_Top);
    ASSERT_EQ(Captions(menu->SubItems(edit)), QStringList({"(No commands)"}));
    // After the count changes to 1, a refresh still leaves the placeholder visible but disabled.
    host.menuSubItems = 1;
    menu->Refresh(nullptr);
    QAction* noItem = menu->SubItems(edit).front();
    EXPECT_TRUE(noItem->isVisible());
    EXPECT_FALSE(noItem->isEnabled());
}

// A sheet answers which of its cells the popup items act on.
struct SheetStandIn {
    cmcCellObj cell;
    void OnEvent(const dst_EvMan_Event& e)
    {
        // Answers every cell query with its own cell, whichever widget asked.
        if (e.Type == EV_QueryCell) gEvMan->AnswerCell(cell);
    }
};

TEST_F(cuiMenuTest, PopupItemsAskTheSheetForTheirCell)
{
    Build({"+{(%CL_PMenu_CarryUp)}Carry &Up", "+{(%CL_PMenu_Copy)}&Copy", "#"});
    menu->Refresh(nullptr);
    EXPECT_FALSE(Item(CL_PMenu_Copy)->isEnabled()) << "no sheet cell";

    SheetStandIn sheet;
    sheet.cell.Category = CT_Groups;
    sheet.cell.CellId = CL_CallGroup_Number;
    sheet.cell.Index = 0;
    // Two groups are stored in the image so that index 0 names an existing row.
    host.image.SetByte(gDatChLayout.kind[CHK_Groups].countAdr, 2);
    // Registered before the refresh so the items' cell queries reach it, and removed before sheet
    // leaves scope.
    events->AddHandler<&SheetStandIn::OnEvent>(&sheet);
    menu->Refresh(nullptr);
    EXPECT_TRUE(Item(CL_PMenu_Copy)->isEnabled());
    EXPECT_FALSE(Item(CL_PMenu_CarryUp)->isEnabled()) << "row 0 cannot move up";
    events->RemoveHandler<&SheetStandIn::OnEvent>(&sheet);
}

TEST_F(cuiMenuTest, DeeperLinesBecomeTheSubMenuOfTheItemAbove)
{
    Build({"+&File", " +{(%CL_Menu_File_New:Ctrl+N)}&New", " +-", " +{(%CL_Menu_File_Exit)}E&xit",
           "+&View", " +&Font Size", "  +{(%CL_Menu_View_FontSize[100])}&100 %", "#"});
    const std::vector<QAction*> top = menu->Items();
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]->text(), "&File");
    ASSERT_NE(top[0]->menu(), nullptr);
    const QList<QAction*> file = top[0]->menu()->actions();
    ASSERT_EQ(file.size(), 3);
    EXPECT_EQ(file[0]->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_TRUE(file[1]->isSeparator());
    EXPECT_TRUE(file[2]->shortcut().isEmpty()) << "no reference text, no short-cut";
    ASSERT_NE(top[1]->menu(), nullptr);
    QAction* size = top[1]->menu()->actions().at(0);
    ASSERT_NE(size->menu(), nullptr);
    EXPECT_EQ(size->menu()->actions().at(0)->text(), "&100 %");
    // The index in brackets becomes the cell's Index, here 100.
    EXPECT_EQ(cuiMenu::ItemCell(size->menu()->actions().at(0))->Index, 100);
}

TEST_F(cuiMenuTest, ItemsAreFoundByTheirCellId)
{
    Build({"+&File", " +{(%CL_Menu_File_Exit)}E&xit", "+&Help", " +{(%CL_Help_About)}&About...",
           "#"});
    // indCellIdOf looks up a cell id by its name; an id with no item gives nullptr.
    QAction* about = menu->FindItemByCellId(indCellIdOf("CL_Help_About"));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), "&About...");
    EXPECT_EQ(menu->FindItemByCellId(indCellIdOf("CL_Menu_File_New")), nullptr);
}

} // namespace
