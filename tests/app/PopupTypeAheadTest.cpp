// Keys typed while a popup opens: the window system gives the popup the
// keyboard only some time after it shows, and until then the keys still
// reach the sheet's grid. They belong to the popup, in the order typed.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "app/ProgramFixture.h"
#include "app/SheetWalk.h"
#include "common/cmcEeprom.h"
#include "ui/cuiPopupForm.h"

namespace
{

// Fixture that opens GI_Sheet_StatusCall with the MPT model type in an exposed window and keeps
// that sheet.
class PopupTypeAheadTest : public ProgramFixture
{
protected:
    cuiSheet* sheet = nullptr;

    void SetUp() override
    {
        // The base SetUp runs first, and the model type is stored before Start reads it.
        ProgramFixture::SetUp();
        Store([](indEnviron& e) { e.ModelType = static_cast<uint8_t>(indModelMpt); });
        Start();
        form->resize(1000, 700);
        form->show();
        // Key clicks need an exposed window to be delivered.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        ASSERT_TRUE(ChooseSheet(TreeSheetNamed("GI_Sheet_StatusCall")));
        sheet = gMain->CurrentSheet;
    }

    // Makes the first row's cell current in the focused grid; its index.
    int32_t GoToFirstRowOf(int32_t cellId)
    {
        // Returns -1, after a recorded failure, when the sheet has no such cell.
        const std::optional<SheetCell> first = FirstCellOf(*sheet, cellId);
        EXPECT_TRUE(first);
        if (!first) return -1;
        // The grid takes focus so that key clicks go through it as they would for a user.
        sheet->Grid()->setFocus();
        sheet->FocusCell(first->col, first->row);
        return first->index;
    }

    std::vector<cuiPopupForm*> OpenPopups() const { return OpenPopupsOf(sheet->Grid()); }
};

TEST_F(PopupTypeAheadTest, TheTextEditorTakesEveryKeyTypedBeforeItHasTheFocus)
{
    // A fatal failure in SetUp can leave sheet null.
    if (HasFatalFailure()) return;
    const int32_t index = GoToFirstRowOf(CL_CallSC_Text);
    cmcEeprom before;
    before.Assign(gMain->Image);

    // All four keys go to the grid; the first one opens the editor, and the rest must land in it
    // in order.
    QTest::keyClicks(sheet->Grid(), "QRST");
    const std::vector<cuiPopupForm*> open = OpenPopups();
    ASSERT_EQ(open.size(), 1u) << "one editor, opened by the first key";
    auto* memo = open[0]->findChild<QPlainTextEdit*>();
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->toPlainText().toStdString(), "QRST");
    EXPECT_TRUE(gMain->Image.IsSame(before)) << "stored before Enter";

    // Return typed at the grid still reaches the editor, which closes and stores the text.
    QTest::keyClick(sheet->Grid(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return OpenPopups().empty(); }, 2000));
    EXPECT_EQ(CellHolds(CT_StCall, CL_CallSC_Text, index), "QRST");
}

TEST_F(PopupTypeAheadTest, TheListTakesTheKeysThatPickAnItemBeforeItHasTheFocus)
{
    if (HasFatalFailure()) return;
    const int32_t index = GoToFirstRowOf(CL_CallSC_Query);
    const int col = sheet->Grid()->Col();
    const int row = sheet->Grid()->Row();
    const std::string old = CellHolds(CT_StCall, CL_CallSC_Query, index);
    cmcEeprom before;
    before.Assign(gMain->Image);

    // Return opens the list of items.
    QTest::keyClick(sheet->Grid(), Qt::Key_Return);
    ASSERT_EQ(OpenPopups().size(), 1u);
    // Down must move in the list and not move the grid's cursor.
    QTest::keyClick(sheet->Grid(), Qt::Key_Down);
    EXPECT_EQ(OpenPopups().size(), 1u);
    EXPECT_EQ(sheet->Grid()->Col(), col) << "the sheet's cursor moved";
    EXPECT_EQ(sheet->Grid()->Row(), row) << "the sheet's cursor moved";
    EXPECT_TRUE(gMain->Image.IsSame(before)) << "stored before Enter";

    QTest::keyClick(sheet->Grid(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return OpenPopups().empty(); }, 2000));
    // Down then Return picks the item after the old one.
    EXPECT_NE(CellHolds(CT_StCall, CL_CallSC_Query, index), old) << "the next item was not picked";
    EXPECT_EQ(sheet->Grid()->Row(), row);
}

} // namespace
