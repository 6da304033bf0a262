// The row commands as a user gives them: rows selected on a list sheet, the
// commands chosen from the Edit menu, the file saved and opened again.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/ProgramFixture.h"
#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"
#include "model/datCh.h"
#include "model/datChLayout.h"
#include "model/indCellId.h"
#include "ui/clsSheetCellId.h"
#include "ui/cuiGrid.h"
#include "ui/cuiMenu.h"
#include "ui/cuiSheet.h"

namespace
{

class indRowCommandProgramTest : public ProgramFixture
{
protected:
    cuiSheet* sheet = nullptr;

    void Open(const std::string& descriptor)
    {
        QTreeWidgetItem* node = nullptr;
        for (QTreeWidgetItemIterator it(gMain->TreeView); *it && !node; ++it) {
            const cmcCellObj* cell = cuiMain::NodeCell(*it);
            if (cell && cell->RefText == descriptor) node = *it;
        }
        ASSERT_NE(node, nullptr) << descriptor;
        gMain->TreeView->setCurrentItem(node);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return gMain->CurrentSheet && gMain->CurrentSheet->GetSpec() == descriptor; },
            3000));
        sheet = gMain->CurrentSheet;
        form->activateWindow();
        sheet->Grid()->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->Grid()->hasFocus(); }, 3000));
    }

    // The cursor onto the row by the arrow keys; with shift the selection
    // reaches from the anchor to it.
    void GoToRow(int index, Qt::KeyboardModifiers modifiers = {})
    {
        for (int step = 0; step < 80 && CursorIndex() != index; ++step)
            QTest::keyClick(sheet->Grid(), CursorIndex() < index ? Qt::Key_Down : Qt::Key_Up,
                            modifiers);
        ASSERT_EQ(CursorIndex(), index);
    }

    int CursorIndex() { return sheet->GetCell(sheet->Grid()->Col(), sheet->Grid()->Row())->Index; }

    std::vector<int> SelectedIndexes()
    {
        std::set<int> rows;
        if (!sheet->IsSelectionShown()) return {};
        for (int r = 0; r < sheet->RowCount(); ++r)
            for (int c = 0; c < sheet->ColCount(); ++c)
                if (sheet->GetCellId(c, r).Flags & SHEET_Selected)
                    rows.insert(sheet->GetCell(c, r)->Index);
        return {rows.begin(), rows.end()};
    }

    // Chooses the command from the main menu's Edit menu, which mirrors the
    // popup of the current cell; false when the item is disabled.
    bool Choose(int32_t cellId)
    {
        QAction* item = gMain->MainMenu->FindItemByCellId(cellId);
        if (!item) return false;
        gMain->MainMenu->Refresh(nullptr);
        if (!item->isEnabled()) return false;
        item->trigger();
        return true;
    }

    bool StatusShows(const char* entry)
    {
        const std::string text = gGTex->GetText(entry, 0);
        return QTest::qWaitFor([&] { return gMain->StatusText == text; }, 2000);
    }
};

// A channel as the tests tell it apart: receive frequency and whether the
// channel is present.
std::string Channel(cmcEeprom& image, int row)
{
    datCh r(&image);
    r.Load(CHK_Conv, row);
    return std::to_string(r.RxFreq) + (r.IsInUse() ? "" : " absent");
}

std::string Ndd(cmcEeprom& image, int row)
{
    datCh r(&image);
    r.Load(CHK_PrefNdd, row);
    return std::to_string(r.Value) + "/" + std::to_string(r.NddLength) + "/" +
           std::to_string(r.NddPrio);
}

TEST_F(indRowCommandProgramTest, ChannelRowsCopiedPastedDeletedAndInsertedSurviveTheFile)
{
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    // Every channel present and told apart by its receive frequency.
    cmcEeprom& image = gMain->Image;
    datCh r(&image);
    for (int row = 0; row <= 31; ++row) {
        r.Load(CHK_Conv, row);
        r.Flags |= datCh::kInUse;
        r.RxFreq = r.TxFreq = 440000000 + 12500 * row;
        r.Store(CHK_Conv, row);
    }
    std::vector<std::string> own, initial;
    for (int row = 0; row <= 31; ++row) {
        own.push_back(Channel(image, row));
        initial.push_back(Channel(gMain->Template, row));
    }
    Open("[St_Common]GI_Sheet_Conv");

    // Three rows selected and copied.
    GoToRow(0);
    GoToRow(2, Qt::ShiftModifier);
    ASSERT_TRUE(Choose(CL_PMenu_Copy));
    EXPECT_TRUE(StatusShows("GI_AppMess_S_Copy"));
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{0, 1, 2}));

    // Pasted further down over channels in use: asked first.
    GoToRow(10);
    boxes.shown.clear();
    ASSERT_TRUE(Choose(CL_PMenu_Paste));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, cmcGTexJoinLines(*gGTex, "GI_AppMess_Conv_Overwrite"));
    EXPECT_TRUE(StatusShows("GI_AppMess_S_Paste"));
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(CursorIndex(), 10);

    // One deleted: the rows below move up, the last row comes from the
    // initial data.
    GoToRow(11);
    ASSERT_TRUE(Choose(CL_PMenu_Delete));
    EXPECT_TRUE(StatusShows("GI_AppMess_S_Delete"));
    EXPECT_EQ(SelectedIndexes(), std::vector<int>{});
    EXPECT_EQ(CursorIndex(), 11);

    // One inserted: the rows from there move down, the last one falls off.
    GoToRow(5);
    ASSERT_TRUE(Choose(CL_PMenu_Insert));
    EXPECT_TRUE(StatusShows("GI_AppMess_S_Insert"));
    EXPECT_EQ(SelectedIndexes(), std::vector<int>{5});

    std::vector<std::string> expected(own.begin(), own.begin() + 5);
    expected.push_back(initial[5]);
    expected.insert(expected.end(), own.begin() + 5, own.begin() + 10);
    expected.push_back(own[0]);
    expected.push_back(own[2]);
    expected.insert(expected.end(), own.begin() + 13, own.begin() + 32);
    ASSERT_EQ(expected.size(), 32u);

    const std::string path = (dir.path() + "/channels.qdx").toStdString();
    ASSERT_EQ(gMain->SaveFile(path), 0);
    gMain->FileNew();
    ASSERT_NE(Channel(gMain->Image, 0), own[0]);
    gMain->OpenFile(path);
    std::vector<std::string> reopened;
    for (int row = 0; row <= 31; ++row)
        reopened.push_back(Channel(gMain->Image, row));
    EXPECT_EQ(reopened, expected);
}

TEST_F(indRowCommandProgramTest, ListRowsKeepTheirCountThroughPasteDeleteInsertAndTheFile)
{
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    cmcEeprom& image = gMain->Image;
    const int32_t countAdr = gDatChLayout.kind[CHK_PrefNdd].countAdr;
    image.SetByte(countAdr, 5);
    datCh r(&image);
    for (int row = 0; row < 5; ++row) {
        r.Load(CHK_PrefNdd, row);
        r.Value = static_cast<uint16_t>(100 + row);
        r.NddLength = 3;
        r.NddPrio = static_cast<uint8_t>(1 + row);
        r.Store(CHK_PrefNdd, row);
    }
    std::vector<std::string> own, initial;
    for (int row = 0; row <= 9; ++row) {
        own.push_back(Ndd(image, row));
        initial.push_back(Ndd(gMain->Template, row));
    }
    Open("[St_Common]GI_Sheet_PrefNdd");

    GoToRow(0);
    GoToRow(1, Qt::ShiftModifier);
    ASSERT_TRUE(Choose(CL_PMenu_Copy));
    // On the last entry the paste runs past the list and the list grows.
    GoToRow(4);
    ASSERT_TRUE(Choose(CL_PMenu_Paste));
    EXPECT_EQ(image.GetByte(countAdr), 6);
    GoToRow(0);
    ASSERT_TRUE(Choose(CL_PMenu_Delete));
    EXPECT_EQ(image.GetByte(countAdr), 5);
    GoToRow(2);
    ASSERT_TRUE(Choose(CL_PMenu_Insert));
    // The append row takes no row command.
    GoToRow(6);
    EXPECT_FALSE(Choose(CL_PMenu_Insert));
    EXPECT_FALSE(Choose(CL_PMenu_Paste));

    const std::string path = (dir.path() + "/ndd.qdx").toStdString();
    ASSERT_EQ(gMain->SaveFile(path), 0);
    gMain->FileNew();
    gMain->OpenFile(path);
    EXPECT_EQ(gMain->Image.GetByte(countAdr), 6);
    std::vector<std::string> reopened;
    for (int row = 0; row < 6; ++row)
        reopened.push_back(Ndd(gMain->Image, row));
    EXPECT_EQ(reopened,
              (std::vector<std::string>{own[1], own[2], initial[2], own[3], own[0], own[1]}));
}

// The cursor and the selection follow moved rows; the status line keeps the
// text when the cursor moves to a deleted block's start; a cancelled question
// leaves the rows and the status line alone.
TEST_F(indRowCommandProgramTest, CursorSelectionAndStatusFollowTheCommands)
{
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    datCh r(&gMain->Image);
    for (int row = 18; row <= 24; ++row) {
        r.Load(CHK_Conv, row);
        r.RxFreq = 150000000 + 12500 * row;
        r.Store(CHK_Conv, row);
    }
    Open("[St_Common]GI_Sheet_Conv");
    const cmcEeprom before = gMain->Image;

    GoToRow(3);
    GoToRow(4, Qt::ShiftModifier);
    boxes.answers = {plat::IdCancel};
    boxes.shown.clear();
    ASSERT_TRUE(Choose(CL_PMenu_Clear));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, cmcGTexJoinLines(*gGTex, "GI_AppMess_Conv_Clear"));
    EXPECT_EQ(boxes.shown[0].caption, gGTex->GetText("GI_Sys_AppTitle", 0));
    EXPECT_TRUE(gMain->Image.IsSame(before));
    QTest::qWait(50);
    EXPECT_EQ(gMain->StatusText, "");

    GoToRow(20);
    GoToRow(21, Qt::ShiftModifier);
    const std::string moved = Channel(gMain->Image, 21);
    ASSERT_TRUE(Choose(CL_PMenu_CarryDown));
    EXPECT_EQ(CursorIndex(), 22);
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{21, 22}));
    EXPECT_EQ(Channel(gMain->Image, 22), moved);
    ASSERT_TRUE(Choose(CL_PMenu_CarryUp));
    ASSERT_TRUE(Choose(CL_PMenu_CarryUp));
    EXPECT_EQ(CursorIndex(), 19);
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{19, 20}));
    EXPECT_EQ(Channel(gMain->Image, 20), moved);

    GoToRow(6);
    GoToRow(7, Qt::ShiftModifier);
    ASSERT_TRUE(Choose(CL_PMenu_Delete));
    EXPECT_EQ(CursorIndex(), 6);
    EXPECT_EQ(SelectedIndexes(), std::vector<int>{});
    EXPECT_TRUE(StatusShows("GI_AppMess_S_Delete"));
}

} // namespace
