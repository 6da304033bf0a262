/*
 * Tests that iuiSheet builds its rows according to the model type. Only_Fwd and Not_Fwd directive
 * lines drop the next lines in the other or in the FWD type, and a Not_Fwd can keep a SelectOFF
 * from applying. The tests also build every sheet named by the shipped tree. In each test the
 * sheet text is laid out first, then gEnviron->ModelType is set, and only then is the sheet made,
 * since the same layout gives different rows per type.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QString>
#include <set>

#include "app/ProgramFixture.h"
#include "model/indCellId.h"
#include "ui/SheetFixture.h"
#include "ui/cuiMenu.h"
#include "ui/model/indMain.h"
#include "ui/model/iuiSheet.h"

namespace
{

using iuiSheetTest = SheetFixture;

// Returns the cell ids of column 0 in row order, one per built row, so looped or dropped lines
// show up as repeated or missing ids.
std::vector<int32_t> ColumnIds(cuiSheet& sheet)
{
    std::vector<int32_t> ids;
    for (int r = 0; r < sheet.RowCount(); ++r)
        ids.push_back(sheet.GetCell(0, r)->CellId);
    return ids;
}

TEST_F(iuiSheetTest, FwdDirectivesSkipLinesByModelType)
{
    const int32_t a = CL_DirM_ChNo, b = CL_DirM_Number, c = CL_DirM_Text, d = CL_Aad_No;
    struct Case {
        const char* what;
        std::vector<std::string> cells;
        std::vector<int32_t> notFwd; // rows of MPT and CPS
        std::vector<int32_t> fwd;
    };
    const std::string A = "{S(%CL_DirM_ChNo)}a", B = "{S(%CL_DirM_Number)}b",
                      C = "{S(%CL_DirM_Text)}c", D = "{S(%CL_Aad_No)}d";
    // Tracing the third case: outside FWD, Only_Fwd 1 drops the LoopFrom line and Not_Fwd 1 keeps
    // B, giving a, b, c. In FWD, LoopFrom 3 repeats A three times and Not_Fwd 1 drops B, giving a,
    // a, a, c.
    const Case cases[] = {
        {"Only_Fwd 2 drops two rows of the other types",
         {A, ":(Only_Fwd 2)", B, C, D},
         {a, d},
         {a, b, c, d}},
        {"Not_Fwd 1 drops a row of FWD", {A, ":(Not_Fwd 1)", B, C}, {a, b, c}, {a, c}},
        {"a skipped directive line has no effect",
         {":(Only_Fwd 1)", ":(LoopFrom 3)", A, ":(Not_Fwd 1)", B, ":(LoopTo)", C},
         {a, b, c},
         {a, a, a, c}},
        {"without a number nothing is skipped",
         {":(Only_Fwd)", A, ":(Not_Fwd x)", B},
         {a, b},
         {a, b}},
        {"the base's directives still work",
         {":(LoopFrom 2)(Only_Fwd 1)", A, ":(LoopTo)", B},
         {b},
         {a, a, b}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        Layout("", cs.cells);
        for (int type : {indModelMpt, indModelCps, indModelFwd}) {
            gEnviron->ModelType = static_cast<uint8_t>(type);
            auto sheet = Make<iuiSheet>();
            // The model type is printed on failure, so a mismatch names both the case and the
            // type.
            EXPECT_EQ(ColumnIds(*sheet), type == indModelFwd ? cs.fwd : cs.notFwd) << type;
        }
    }
}

TEST_F(iuiSheetTest, NotFwdSkippingSelectOffKeepsTheSelectOnState)
{
    // In FWD, Not_Fwd 1 drops the SelectOFF line, so row 0 keeps the selection state
    // MultiSelect=Line gives it. In CPS, SelectOFF applies and row 0 is not selectable.
    Layout("(MultiSelect=Line)", {":(Not_Fwd 1)", ":(SelectOFF)", "{S(%CL_DirM_ChNo)}a"});
    gEnviron->ModelType = indModelFwd;
    auto fwd = Make<iuiSheet>();
    EXPECT_TRUE(fwd->RowSelectOn(0));
    gEnviron->ModelType = indModelCps;
    auto cps = Make<iuiSheet>();
    EXPECT_FALSE(cps->RowSelectOn(0));
}

// Every sheet the shipped tree names builds in every model type, and its
// cells are this series' cells.
TEST_F(iuiSheetTest, EveryShippedSheetOfTheTreeBuildsInEveryModelType)
{
    // Loads the shipped text file and installs it as the global gGTex that the sheets read their
    // layouts from.
    texts = std::make_unique<cmcGTex>();
    texts->SetFile(ShippedDataFolder() + (indShortName + std::string(".OVL")));
    gGTex = texts.get();
    std::vector<std::string> descriptors;
    // The loop's only exit is the first entry whose text starts with '#'. Entries without
    // "%CallSheet:" are skipped.
    for (int n = 0;; ++n) {
        const std::string line = texts->GetText("GI_Tree_Main_Body", n);
        if (!line.empty() && line[0] == '#') break;
        const size_t at = line.find("%CallSheet:");
        if (at == std::string::npos) continue;
        const size_t end = line.find(')', at);
        // The 11 characters of "%CallSheet:" are skipped, and the descriptor runs up to the next
        // ')'.
        descriptors.push_back(line.substr(at + 11, end - at - 11));
    }
    // A floor of 20 catches a scan that found almost none of the tree's sheets.
    ASSERT_GE(descriptors.size(), 20u);
    std::set<std::string> popups;
    for (int type : {indModelMpt, indModelCps, indModelFwd}) {
        gEnviron->ModelType = static_cast<uint8_t>(type);
        for (const std::string& descriptor : descriptors) {
            SCOPED_TRACE(descriptor);
            const dst_SheetDescriptor parts = cuiSplitSheetSpec(descriptor);
            EXPECT_EQ(parts.Type, "St_Common");
            iuiSheet sheet(&parent, nullptr, 0, 0, texts.get(), parts.Name, &images);
            sheet.Show();
            EXPECT_FALSE(sheet.GetTitle().empty());
            EXPECT_GT(sheet.RowCount(), 0);
            // Each selectable cell must have a real cell id rather than CL_Count and a column
            // wider than 8 pixels, and every sheet needs at least one such cell.
            int selectable = 0;
            for (int r = 0; r < sheet.RowCount(); ++r)
                for (int c = 0; c < sheet.ColCount(); ++c) {
                    const cmcCellObj* cell = sheet.GetCell(c, r);
                    if (!(cell->State & CELL_Selectable)) continue;
                    ++selectable;
                    EXPECT_NE(cell->CellId, CL_Count);
                    EXPECT_GT(sheet.Grid()->ColWidth(c), 8);
                }
            EXPECT_GT(selectable, 0);
            // Collects the popup menu name of the cell at the grid's current position after Show,
            // across all sheets and types.
            popups.insert(sheet.GetCell(sheet.Grid()->Col(), sheet.Grid()->Row())->GetPopupMenu());
            EXPECT_TRUE(sheet.Grid()->isEnabled());
        }
    }
    // The cells' popup menus are real menus of this series' cells.
    EXPECT_EQ(popups, (std::set<std::string>{"GI_PMenu_Cell", "GI_PMenu_Row"}));
    // Each collected menu must build with at least three items, and every item that is not a
    // separator must be tied to a cell with a real id.
    for (const std::string& name : popups) {
        QMenu menu;
        cuiMenu items(&parent, &menu, texts.get(), name);
        items.Build();
        EXPECT_GE(items.Items().size(), 3u) << name;
        for (QAction* item : items.Items()) {
            if (!item->isSeparator()) {
                EXPECT_NE(cuiMenu::ItemCell(item)->CellId, CL_Count);
            }
        }
    }

    // The own-number rows follow the model type.
    auto ownNumbers = [&](int type) {
        gEnviron->ModelType = static_cast<uint8_t>(type);
        iuiSheet sheet(&parent, nullptr, 0, 0, texts.get(), "GI_Sheet_Person", &images);
        sheet.Show();
        std::vector<int32_t> ids;
        for (int r = 0; r < sheet.RowCount(); ++r) {
            const int32_t id = sheet.GetCell(1, r)->CellId;
            if (id == CL_Person_OwnNumber_Cps || id == CL_Person_OwnNumber_Mpt ||
                id == CL_Person_OwnNumber_Fwd)
                ids.push_back(id);
        }
        return ids;
    };
    EXPECT_EQ(ownNumbers(indModelMpt),
              (std::vector<int32_t>{CL_Person_OwnNumber_Cps, CL_Person_OwnNumber_Mpt}));
    EXPECT_EQ(ownNumbers(indModelFwd), (std::vector<int32_t>{CL_Person_OwnNumber_Fwd}));
}

} // namespace
