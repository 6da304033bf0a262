// Drop-down lists and the text editor's character sheet as a real X server
// shows them: every item the popup offers must hold drawn text.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/ProgramFixture.h"
#include "app/SheetWalk.h"
#include "common/cmcFCache.h"
#include "common/cmcGTex.h"
#include "model/indCellId.h"
#include "model/indConvHost.h"
#include "ui/cuiFlector.h"
#include "ui/cuiGrid.h"
#include "ui/cuiPopupForm.h"
#include "ui/cuiSheet.h"
#include "x11/ScreenInk.h"

namespace
{

cuiGrid* GridOf(QWidget* popup)
{
    for (QAbstractScrollArea* area : popup->findChildren<QAbstractScrollArea*>())
        if (auto* grid = dynamic_cast<cuiGrid*>(area)) return grid;
    return nullptr;
}

struct PaintCase {
    int modelType;
    const char* sheet;
    int32_t fillCellId = 0; // a cell typed into first, so that its row is in use
    const char* fillText = "";
};

void PrintTo(const PaintCase& c, std::ostream* os)
{
    *os << ModelTypeName(c.modelType) << " " << c.sheet;
}

class PopupPaintTest : public ProgramFixture, public ::testing::WithParamInterface<PaintCase>
{
protected:
    void StartAs(int modelType)
    {
        Store([modelType](indEnviron& e) { e.ModelType = static_cast<uint8_t>(modelType); });
        Start();
        form->resize(1000, 700);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }

    // Enter on the cell; the popup it opened, if any, of the kind asked for.
    static QWidget* EnterOn(cuiSheet& sheet, const SheetCell& cell, Qt::WindowType kind)
    {
        sheet.FocusCell(cell.col, cell.row);
        QTest::keyClick(sheet.Grid(), Qt::Key_Return);
        QApplication::processEvents();
        QWidget* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!dynamic_cast<cuiPopupForm*>(w) || !w->isVisible()) continue;
            if (w->windowType() == kind)
                found = w;
            else
                w->close();
        }
        return found;
    }

    static void Close(QWidget* popup)
    {
        QPointer<QWidget> p = popup;
        QTest::keyClick(GridOf(popup), Qt::Key_Escape);
        if (p && p->isVisible()) p->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    struct Ink {
        int drawn = 0;                  // cells with text in the grid's own drawing
        std::vector<std::string> blank; // of those, cells the X server shows blank
    };

    // Compares the grid as it draws itself with what the X server shows of
    // it, cell by cell, waiting a little for the server to catch up.
    static Ink CompareInk(cuiGrid* grid)
    {
        Ink ink;
        (void)QTest::qWaitFor(
            [&] {
                ink = {};
                QApplication::processEvents();
                QWidget* view = grid->viewport();
                const QImage drawn = view->grab().toImage();
                const QImage shown = ScreenUnder(view, view->rect());
                if (shown.size() != drawn.size()) return false;
                for (int r = 0; r < grid->RowCount(); ++r)
                    for (int c = 0; c < grid->ColCount(); ++c) {
                        // The cell's inside, away from the lines of its neighbours.
                        const QRect inside =
                            grid->CellRect(c, r).adjusted(1, 1, -1, -1).intersected(view->rect());
                        if (inside.width() < 2 || inside.height() < 2) continue;
                        if (InkIn(drawn, inside) < 4) continue;
                        ++ink.drawn;
                        if (InkIn(shown, inside) < 4)
                            ink.blank.push_back(std::to_string(c) + "," + std::to_string(r));
                    }
                return ink.drawn > 0 && ink.blank.empty();
            },
            2000);
        return ink;
    }
};

TEST_P(PopupPaintTest, EveryItemOfTheFirstDropDownsShowsItsText)
{
    const PaintCase param = GetParam();
    StartAs(param.modelType);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ChooseSheet(std::string("[St_Common]") + param.sheet));
    cuiSheet* sheet = gMain->CurrentSheet;
    sheet->Grid()->setFocus();
    for (const SheetCell& cell : CellsOf(*sheet, true)) {
        if (cell.cellId != param.fillCellId || cell.index != 0) continue;
        sheet->FocusCell(cell.col, cell.row);
        QTest::keyClicks(sheet->Grid(), param.fillText);
        ASSERT_TRUE(sheet->EditorWidget() && sheet->EditorWidget()->isVisible());
        QTest::keyClick(sheet->EditorWidget(), Qt::Key_Return);
    }
    int lists = 0;
    for (const SheetCell& cell : CellsOf(*sheet, true)) {
        if (lists == 3) break;
        if (cell.index > 1) continue;
        QWidget* popup = EnterOn(*sheet, cell, Qt::Popup);
        if (!popup) continue;
        ++lists;
        SCOPED_TRACE("cell " + std::to_string(cell.cellId) + "[" + std::to_string(cell.index) +
                     "]");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        cuiGrid* grid = GridOf(popup);
        ASSERT_TRUE(grid);
        const Ink ink = CompareInk(grid);
        // Two items at least, each painted on the screen as the list draws it.
        EXPECT_GE(ink.drawn, 2);
        EXPECT_TRUE(ink.blank.empty())
            << "blank on screen: " << ::testing::PrintToString(ink.blank);
        Close(popup);
    }
    EXPECT_GT(lists, 0) << "no drop-down on " << param.sheet;
}

TEST_F(PopupPaintTest, TheTextEditorsSheetShowsEveryCharacterItOffers)
{
    StartAs(1);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ChooseSheet("[St_Common]GI_Sheet_Common"));
    cuiSheet* sheet = gMain->CurrentSheet;
    sheet->Grid()->setFocus();
    QWidget* editor = nullptr;
    for (const SheetCell& cell : CellsOf(*sheet, true))
        if (cell.cellId == CL_Comm_OpeningText) editor = EnterOn(*sheet, cell, Qt::Tool);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    cuiGrid* grid = GridOf(editor);
    ASSERT_TRUE(grid);
    const Ink ink = CompareInk(grid);
    // At least the rows of digits and capitals in sight, each character painted.
    EXPECT_GE(ink.drawn, 2 * grid->ColCount());
    EXPECT_TRUE(ink.blank.empty()) << "blank on screen: " << ::testing::PrintToString(ink.blank);
    editor->close();
}

// The Query list offers its own items, "Query" and "-", each whole, whether
// a row is the query row or not: the list has no row to speak of.
TEST_F(PopupPaintTest, TheQueryListShowsItsOwnItemsWhole)
{
    StartAs(indModelMpt);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ChooseSheet(TreeSheetNamed("GI_Sheet_StatusCall")));
    cuiSheet* sheet = gMain->CurrentSheet;
    sheet->Grid()->setFocus();
    const std::optional<SheetCell> query = FirstCellOf(*sheet, CL_CallSC_Query);
    ASSERT_TRUE(query);
    const indConvHost keep = gConvHost;
    cuiFlector* list = nullptr;
    gConvHost.OpenList = [&list](cmcCellCapsule* capsule, int32_t pick, int preselect,
                                 const std::string& name) {
        list = new cuiFlector(capsule, pick, preselect, gGTex, name);
    };
    cmcFCache& cache = gConvHost.Lists();
    for (const bool queryRow : {false, true}) {
        SCOPED_TRACE(queryRow ? "a row is the query row" : "no query row");
        if (queryRow) {
            // The first item picked for the first row.
            DriveCell(query->category, query->cellId, query->index, {0, 2, "", CL_CallSC_Query, 0},
                      nullptr);
            ASSERT_EQ(CellHolds(CT_StCall, CL_CallSC_Query, query->index),
                      cache.GetText("GI_Sheet_Sel_Query", CL_CallSC_Query, 0));
        }
        list = nullptr;
        QWidget* popup = EnterOn(*sheet, *query, Qt::Popup);
        ASSERT_TRUE(popup && list);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        cuiSheet& items = *list->Sheet();
        std::vector<std::string> shown;
        std::vector<std::string> own;
        for (const SheetCell& item : CellsOf(items, true)) {
            shown.push_back(CellShows(items, item.col, item.row, items.Grid()->ColWidth(item.col)));
            own.push_back(cache.GetText("GI_Sheet_Sel_Query", CL_CallSC_Query, item.index));
        }
        EXPECT_EQ(own, (std::vector<std::string>{"Query", "-"}));
        EXPECT_EQ(shown, own);
        const std::string cut = OnceShown([&] { return CutLines(items); });
        EXPECT_EQ(cut, "") << "not shown whole";
        Close(popup);
    }
    gConvHost = keep;
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, PopupPaintTest,
    ::testing::Values(PaintCase{1, "GI_Sheet_Common"}, PaintCase{0, "GI_Sheet_Person"},
                      PaintCase{1, "GI_Sheet_Conv", CL_PersConv_FreqRx, "150"}),
    [](const ::testing::TestParamInfo<PaintCase>& info) {
        return std::string(ModelTypeName(info.param.modelType)) + "_" +
               std::string(info.param.sheet).substr(9);
    });

} // namespace
