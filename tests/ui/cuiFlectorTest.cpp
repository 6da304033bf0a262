/*
 * Tests the drop-down list that a list cell opens on Enter, using the first enable bit of the
 * image as the cell's data. EnableBitCell replaces the data cell and converts that bit through
 * indConvEnableBit, remembering the image it acts on in gImage. The tests read the bit before and
 * after. OpenList runs the cell dispatcher with the Enter key, then finds the open pop-up among
 * the top-level widgets. A keyboard pick followed by Return writes the other value, while Escape
 * leaves the bit alone. In both cases the list deletes itself.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcEeprom.h"
#include "model/indActiveCell.h"
#include "model/indCellHost.h"
#include "model/indCellId.h"
#include "model/indConv.h"
#include "model/indConvHost.h"
#include "tests/app/ProgramFixture.h"
#include "ui/cuiFlector.h"
#include "ui/cuiGrid.h"
#include "ui/cuiSheet.h"

namespace
{

// A list cell on the first enable bit of the image.
cmcEeprom* gImage = nullptr;
bool EnableBitCell(indCellCall& call)
{
    // The image is the host's current one, so the tests can read the bit the list writes.
    gImage = &call.Host.CurrentImage();
    indConvEnableBit(&call.Capsule, call.Host.CurrentImage(), 0, &call.Result);
    return true;
}

class cuiFlectorTest : public ProgramFixture
{
protected:
    cmcCellObj cell;
    QRect rect{10, 10, 60, 20};

    void TearDown() override
    {
        indActiveCell::SetDataCellOverride(nullptr);
        ProgramFixture::TearDown();
    }

    cmcCellCapsule Capsule(int key)
    {
        cmcCellCapsule c;
        c.Sender = gMain->TreeView;
        c.Editor = gMain->TreeView;
        c.Cell = &cell;
        c.Rect = &rect;
        c.Key = key;
        return c;
    }

    // Opens the drop-down as the list cell's Enter does.
    QWidget* OpenList()
    {
        cmcCellCapsule c = Capsule(13);
        indActiveCell dispatcher;
        // Enter on this cell must answer CELL_ActDialog, meaning the cell opened a dialog rather
        // than editing in place.
        EXPECT_EQ(dispatcher.Execute(&c, 1), CELL_ActDialog);
        QWidget* popup = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && (w->windowFlags() & Qt::Popup) == Qt::Popup) popup = w;
        return popup;
    }

    // The program started and the list of the first enable bit open on it.
    QWidget* StartAndOpenEnableBitList()
    {
        Start();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        indActiveCell::SetDataCellOverride(&EnableBitCell);
        cell.CellId = CL_Person_OwnPrefix;
        return OpenList();
    }
};

TEST_F(cuiFlectorTest, EnterOpensTheListAtTheCellWithTheValueAndAPickIsStored)
{
    cell.Index = 0;
    QPointer<QWidget> popup = StartAndOpenEnableBitList();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(gImage);
    const int current = indGetEnableBit(*gImage, 0);
    // Right below the cell, 8 pixels in from its left edge.
    const QPoint cellAt = gMain->TreeView->viewport()->mapToGlobal(rect.topLeft());
    // The list's top edge lies on the cell's bottom edge, in global coordinates mapped from the
    // tree's viewport.
    EXPECT_EQ(popup->frameGeometry().top(), cellAt.y() + rect.height());
    EXPECT_EQ(popup->frameGeometry().left(), cellAt.x() + 8);

    auto* grid = popup->findChild<cuiGrid*>();
    ASSERT_TRUE(grid);
    // The two items sit in columns 0 and 1, so the cursor's column equals the bit's current value.
    EXPECT_EQ(grid->Col(), current);
    // The other item is picked with the keyboard.
    QTest::keyClick(grid, current ? Qt::Key_Left : Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(indGetEnableBit(*gImage, 0), 1 - current);
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }, 2000));
}

TEST_F(cuiFlectorTest, TheListIsExactlyAsLargeAsItsItems)
{
    QPointer<QWidget> popup = StartAndOpenEnableBitList();
    ASSERT_TRUE(popup);
    auto* grid = popup->findChild<cuiGrid*>();
    ASSERT_TRUE(grid);
    // Each item as wide as its text and its margins, and as high as its text.
    ASSERT_EQ(grid->ColCount(), 2);
    int width = 0;
    for (int c = 0; c < grid->ColCount(); ++c) {
        // Each column is wider than its 8 pixels of margin plus the advance of one letter.
        EXPECT_GT(grid->ColWidth(c), 8 + QFontMetrics(grid->font()).horizontalAdvance("E"));
        width += grid->ColWidth(c);
    }
    const int height = grid->RowHeight(0);
    EXPECT_GT(height, 2 + QFontMetrics(grid->font()).ascent() / 2);
    // No item hidden, no room left over.
    EXPECT_EQ(grid->viewport()->size(), QSize(width, height));
    EXPECT_FALSE(grid->HasScrollBars());
    QTest::keyClick(grid, Qt::Key_Escape);
}

TEST_F(cuiFlectorTest, EscapeStoresNothingAndTheListFreesItself)
{
    QPointer<QWidget> popup = StartAndOpenEnableBitList();
    ASSERT_TRUE(popup);
    const int current = indGetEnableBit(*gImage, 0);
    auto* grid = popup->findChild<cuiGrid*>();
    QTest::keyClick(grid, current ? Qt::Key_Left : Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }, 2000));
    // The cursor moved to the other value, but Escape still wrote nothing.
    EXPECT_EQ(indGetEnableBit(*gImage, 0), current);
}

} // namespace
