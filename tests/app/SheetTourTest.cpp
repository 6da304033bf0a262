// Every sheet of the tree in the real program, for each model type: a
// picture of each for people to look at, and Enter then Escape on every cell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <string>
#include <tuple>
#include <vector>

#include "app/ProgramFixture.h"
#include "app/SheetWalk.h"
#include "ui/cuiGrid.h"
#include "ui/cuiPopupForm.h"

namespace
{

// A model type and one of the parts the tree's sheets are dealt into, so
// that the parts run side by side: the lists' empty rows send every key up
// to their first free row, pausing between the steps as a user sees them.
constexpr int kParts = 4;
constexpr int kListRowsToured = 3;
using TourPart = std::tuple<int, int>;

class SheetTourTest : public ProgramFixture, public ::testing::WithParamInterface<TourPart>
{
protected:
    // The program as MPT, CPS or FWD, in the maker mode so that the maker's
    // sheets are in the tree too.
    void StartAs(int modelType)
    {
        Store([modelType](indEnviron& e) { e.ModelType = static_cast<uint8_t>(modelType); });
        Start();
        gMain->EnterMakerMode();
        ASSERT_EQ(gMain->MakerMode, 1);
        form->resize(1000, 700);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }

    static std::vector<QPointer<QWidget>> OpenPopups()
    {
        std::vector<QPointer<QWidget>> popups;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<cuiPopupForm*>(w) && w->isVisible()) popups.push_back(w);
        return popups;
    }

    static QString ShotFolder(int modelType)
    {
        const QString folder = QCoreApplication::applicationDirPath() +
                               QString("/../artifacts/screens/series%1/").arg(PRQX_SERIES) +
                               ModelTypeName(modelType);
        QDir().mkpath(folder);
        return folder;
    }

    // Enter on the cell, then Escape on whatever Enter opened: a drop-down,
    // the text editor, the in-place editor, or nothing.
    void EnterThenEscape(cuiSheet& sheet, const SheetCell& cell)
    {
        sheet.FocusCell(cell.col, cell.row);
        QTest::keyClick(sheet.Grid(), Qt::Key_Return);
        QApplication::processEvents();
        std::vector<QPointer<QWidget>> popups = OpenPopups();
        if (!popups.empty()) {
            for (QPointer<QWidget>& p : popups) {
                if (!p) continue;
                QWidget* target = p->focusWidget() ? p->focusWidget() : p.data();
                if (auto* grid = p->findChild<cuiGrid*>(); grid && !p->focusWidget()) target = grid;
                QTest::keyClick(target, Qt::Key_Escape);
            }
        } else if (sheet.EditorWidget() && sheet.EditorWidget()->isVisible()) {
            QTest::keyClick(sheet.EditorWidget(), Qt::Key_Escape);
        } else {
            QTest::keyClick(sheet.Grid(), Qt::Key_Escape);
        }
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_P(SheetTourTest, EverySheetOpensAndTakesEnterThenEscapeOnEveryCell)
{
    const auto [modelType, part] = GetParam();
    StartAs(modelType);
    if (HasFatalFailure()) return;
    const std::vector<std::string> descriptors = TreeSheetDescriptors();
    ASSERT_GT(descriptors.size(), size_t(kParts));
    const QString folder = ShotFolder(modelType);
    for (size_t i = size_t(part); i < descriptors.size(); i += kParts) {
        const std::string& descriptor = descriptors[i];
        SCOPED_TRACE(std::string(ModelTypeName(modelType)) + " " + descriptor);
        ASSERT_TRUE(ChooseSheet(descriptor));
        cuiSheet* sheet = gMain->CurrentSheet;
        QApplication::processEvents();
        const QString name = QString::fromStdString(cuiSplitSheetSpec(descriptor).Name);
        EXPECT_TRUE(form->grab().save(folder + "/" + name + ".png"));

        sheet->Grid()->setFocus();
        for (const SheetCell& cell : CellsOf(*sheet, true)) {
            // The rows of a list differ only in their index: the first few
            // show every kind of row (in use, append row, beyond) without
            // stepping up a whole empty list each time.
            if (cell.category != CT_Null && cell.index > kListRowsToured) continue;
            EnterThenEscape(*sheet, cell);
            ASSERT_EQ(gMain->CurrentSheet, sheet)
                << "cell " << cell.cellId << "[" << cell.index << "] took the sheet away";
            std::vector<QPointer<QWidget>> left = OpenPopups();
            EXPECT_TRUE(left.empty())
                << "Escape left a popup of cell " << cell.cellId << "[" << cell.index << "] open";
            for (QPointer<QWidget>& p : left) // so that the next cells are seen alone
                if (p) p->close();
            EXPECT_FALSE(sheet->EditorWidget() && sheet->EditorWidget()->isVisible())
                << "Escape left the editor of cell " << cell.cellId << " open";
        }
    }
    EXPECT_TRUE(form->isVisible());
}

INSTANTIATE_TEST_SUITE_P(ModelTypes, SheetTourTest,
                         ::testing::Combine(::testing::Values(0, 1, 2),
                                            ::testing::Range(0, kParts)),
                         [](const ::testing::TestParamInfo<TourPart>& info) {
                             return std::string(ModelTypeName(std::get<0>(info.param))) + "_part" +
                                    std::to_string(std::get<1>(info.param));
                         });

} // namespace
