/*
 * Drives the character editor dialog that a user character cell opens on Enter, clicks segments in
 * its paint box, closes it with OK, Cancel or Esc, and checks exactly which bytes of the program
 * image changed. Each row's pattern is two bytes, high byte first, at indPlace(0x0AF8) + 2 * row.
 * A test sets the bytes it needs, takes a Snapshot into before, opens the editor, and Changed then
 * lists every address whose byte differs from that snapshot.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"
#include "model/Segchar.h"
#include "model/indActiveCell.h"
#include "model/indCellId.h"
#include "model/indDisplayText.h"
#include "model/indPlace.h"
#include "tests/app/ProgramFixture.h"
#include "ui/cuiGrid.h"
#include "ui/cuiSheet.h"

namespace
{

class cuiSegEditTest : public ProgramFixture
{
protected:
    cmcCellObj cell;
    QRect rect{10, 10, 60, 20};
    std::vector<uint8_t> before;

    // Row 3 uses the bytes at indPlace(0x0AF8) + 6 and + 7.
    int32_t PatternAdr(int row) { return indPlace(0x0AF8) + 2 * row; }
    int Pattern(int row)
    {
        // The first byte is the high byte, so bytes 0x12 and 0x34 read back as 0x1234.
        return gMain->Image.GetByte(PatternAdr(row)) << 8 |
               gMain->Image.GetByte(PatternAdr(row) + 1);
    }
    std::vector<uint8_t> Snapshot()
    {
        return std::vector<uint8_t>(gMain->Image.Data(),
                                    gMain->Image.Data() + gMain->Image.GetSize());
    }
    // Compares only the addresses covered by the last Snapshot, so before must be taken before the
    // editor opens.
    std::vector<int32_t> Changed()
    {
        std::vector<int32_t> out;
        for (int32_t a = 0; a < static_cast<int32_t>(before.size()); ++a)
            if (before[size_t(a)] != gMain->Image.GetByte(a)) out.push_back(a);
        return out;
    }

    // Enter on a user character cell of the open sheet, as the grid sends it.
    QWidget* OpenEditor(int row)
    {
        // The capsule is filled as the grid would send Enter (Key 13) on a CT_CEdit cell whose
        // Index is the character row, and the active cell must answer with a dialog.
        gMain->OpenSheet("[St_Common]GI_Sheet_UserChar");
        EXPECT_NE(gMain->CurrentSheet, nullptr);
        cell.Category = CT_CEdit;
        cell.CellId = CL_CEdit;
        cell.Index = row;
        cmcCellCapsule c;
        c.Sender = gMain->CurrentSheet->Grid();
        c.Editor = gMain->CurrentSheet->Grid();
        c.Cell = &cell;
        c.Rect = &rect;
        c.Key = 13;
        EXPECT_EQ(indActiveCell().Execute(&c, 1), CELL_ActDialog);
        const std::string caption = gGTex->GetText("GI_AppInd_CharacterEditorCaption", 0);
        // The editor is found by its localised caption among the visible top-level windows; if
        // none matches, the result is null and the tests fail on it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle().toStdString() == caption) return w;
        return nullptr;
    }

    // The pixel of the paint box inside segment i, as the editor scales it.
    static QPoint PixelOf(const Segchar& set, int i)
    {
        // Segment coordinates are scaled so that the larger span fits in 180 pixels and then
        // shifted by a 10-pixel margin. For example, spans of 90 by 60 give min(2, 3) = 2, so a
        // point 15 units right of MinX lands at x = 40.
        const double s = std::min(180.0 / (set.MaxX - set.MinX), 180.0 / (set.MaxY - set.MinY));
        const dataTriangle& t = set.Segments[size_t(i)].Triangles[0];
        // The centroid of a segment's first triangle lies inside that triangle, so a click there
        // hits that segment and no other.
        const double x = (t.p[0].x + t.p[1].x + t.p[2].x) / 3.0;
        const double y = (t.p[0].y + t.p[1].y + t.p[2].y) / 3.0;
        return QPoint(int((x - set.MinX) * s) + 10, int((y - set.MinY) * s) + 10);
    }

    static QPushButton* Button(QWidget* form, int line)
    {
        const QString text =
            QString::fromStdString(gGTex->GetText("GI_AppInd_Button_OkCancel", line));
        for (QPushButton* b : form->findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
};

TEST_F(cuiSegEditTest, ClickedSegmentsAndOkChangeExactlyThatCharactersPattern)
{
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    const int row = 3;
    // Pattern 0x0001 lights only the last segment, so bit 0 belongs to segment n - 1 and segment i
    // maps to bit n - 1 - i.
    gMain->Image.SetByte(PatternAdr(row), 0x00);
    gMain->Image.SetByte(PatternAdr(row) + 1, 0x01); // the last segment lit
    before = Snapshot();

    QPointer<QWidget> editor = OpenEditor(row);
    ASSERT_FALSE(editor.isNull());
    // The dialog is modal to the main window, which is disabled while it is open.
    EXPECT_FALSE(form->isEnabled()) << "the main window waits for the dialog";
    QWidget* box = editor->findChild<QWidget*>("paintBox");
    ASSERT_NE(box, nullptr);

    const Segchar set;
    const int n = set.Count();
    ASSERT_GE(n, 3);
    // Segment 1 on, the last one off again.
    QTest::mouseClick(box, Qt::LeftButton, {}, PixelOf(set, 1));
    // Clicking the last segment toggles it off, which clears bit 0 of the pattern.
    QTest::mouseClick(box, Qt::LeftButton, {}, PixelOf(set, n - 1));
    QTest::mouseClick(box, Qt::RightButton, {}, PixelOf(set, 2)); // not a toggle

    // The short wait lets the dialog paint before it is grabbed into the screenshot saved for this
    // series.
    QTest::qWait(50);
    const QString dir = QCoreApplication::applicationDirPath() + "/../artifacts/screens";
    QDir().mkpath(dir);
    EXPECT_TRUE(editor->grab().save(dir + QString("/character-editor-s%1.png").arg(PRQX_SERIES)));

    QPushButton* ok = Button(editor, 0);
    ASSERT_NE(ok, nullptr);
    ok->click();
    QTest::qWait(20);
    // The QPointer becomes null once the dialog has deleted itself after OK.
    EXPECT_TRUE(editor.isNull()) << "the dialog frees itself";
    EXPECT_TRUE(form->isEnabled());

    // Only segment 1 stays lit, so the pattern is the single bit n - 2; with n = 7 that is 0x20.
    const int want = 1 << (n - 2);
    EXPECT_EQ(Pattern(row), want);
    // Only the two pattern bytes of this row may differ from the snapshot.
    EXPECT_EQ(Changed(), (std::vector<int32_t>{PatternAdr(row), PatternAdr(row) + 1}));
    // Every display text with the character now draws the new pattern.
    EXPECT_EQ(indDisplayPattern(0x10 + row, gMain->Image.Data() + indPlace(0x0AF8)), want);
}

TEST_F(cuiSegEditTest, CancelOrEscOnAnyControlChangesNothing)
{
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    before = Snapshot();
    const Segchar set;
    // -1: the Cancel button; 0..2: Esc on the paint box, OK, Cancel.
    for (int way = -1; way <= 2; ++way) {
        SCOPED_TRACE(way);
        QPointer<QWidget> editor = OpenEditor(0);
        ASSERT_FALSE(editor.isNull());
        QWidget* box = editor->findChild<QWidget*>("paintBox");
        QTest::mouseClick(box, Qt::LeftButton, {}, PixelOf(set, 1));
        if (way < 0) {
            Button(editor, 1)->click();
        } else {
            // way 1 sends Esc to the OK button and way 2 to Cancel; Esc cancels even when OK has
            // the focus.
            QWidget* target = way == 0 ? box : Button(editor, way - 1);
            QTest::keyClick(target, Qt::Key_Escape);
        }
        QTest::qWait(20);
        EXPECT_TRUE(editor.isNull());
        EXPECT_TRUE(Changed().empty());
        EXPECT_TRUE(form->isEnabled());
    }
}

TEST_F(cuiSegEditTest, TheSheetHasTheFocusAgainWhenTheEditorCloses)
{
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    for (int line : {0, 1}) { // OK, Cancel
        SCOPED_TRACE(line);
        QPointer<QWidget> editor = OpenEditor(0);
        ASSERT_FALSE(editor.isNull());
        Button(editor, line)->click();
        // The dialog frees itself with a deferred delete; flushing that event here clears the
        // QPointer without waiting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(editor.isNull());
        EXPECT_TRUE(gMain->CurrentSheet->Grid()->hasFocus());
    }
}

TEST_F(cuiSegEditTest, OkAtOnceCommitsTheUnchangedPattern)
{
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    // Row 7 starts with a pattern that has many bits set, so a write-back that changed any bit
    // would show up in Changed.
    gMain->Image.SetByte(PatternAdr(7), 0x12);
    gMain->Image.SetByte(PatternAdr(7) + 1, 0x34);
    before = Snapshot();
    QPointer<QWidget> editor = OpenEditor(7);
    ASSERT_FALSE(editor.isNull());
    Button(editor, 0)->click();
    QTest::qWait(20);
    EXPECT_TRUE(Changed().empty());
    // Committing at once writes the same bytes back, and the value read equals 0x1234 limited to
    // the bits of the existing segments.
    EXPECT_EQ(Pattern(7), 0x1234 & ((1 << Segchar().Count()) - 1));
}

} // namespace
