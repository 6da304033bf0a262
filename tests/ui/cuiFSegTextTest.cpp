/*
 * Tests the pop-up text editor a cell opens, which commits its text to the data cell or drops it.
 * A data-cell override stands in for the real cell and records each text that arrives with capsule
 * mode 2, so a commit shows up as an entry in gStored. Return and the end-of-edit event commit.
 * Escape anywhere drops the text, even on the OK button. Either way the pop-up deletes itself and
 * gives focus back to the sheet that opened it.
 */
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcEvMan.h"
#include "common/cmcGTex.h"
#include "model/indActiveCell.h"
#include "model/indCellId.h"
#include "model/indConvHost.h"
#include "tests/app/ProgramFixture.h"
#include "ui/cuiFSegText.h"
#include "ui/cuiGrid.h"
#include "ui/cuiSheet.h"

namespace
{

// Cleared in TearDown, so each test starts with no stored texts.
std::vector<std::pair<int, std::string>> gStored; // (mode, text) reaching the data cell

bool RecordCell(indCellCall& call)
{
    // Only mode-2 calls are kept; returning true tells the dispatcher the override handled the
    // call.
    if (call.Capsule.Mode == 2) gStored.emplace_back(call.Capsule.Mode, call.Capsule.EditText);
    return true;
}

class cuiFSegTextTest : public ProgramFixture
{
protected:
    cmcCellObj cell;
    QRect rect{10, 10, 60, 20};

    void TearDown() override
    {
        // The override is process-wide, so it is removed before the next test.
        indActiveCell::SetDataCellOverride(nullptr);
        gStored.clear();
        ProgramFixture::TearDown();
    }

    cuiFSegText* Open(const std::string& text)
    {
        // The override must be in place before the editor exists, since committing calls the data
        // cell.
        indActiveCell::SetDataCellOverride(&RecordCell);
        cell.CellId = CL_Person_OwnPrefix;
        cmcCellCapsule c;
        c.Sender = gMain->TreeView;
        c.Cell = &cell;
        c.Rect = &rect;
        // The capsule and rect live on the stack or in the fixture; the editor takes what it needs
        // while it is constructed.
        return new cuiFSegText(&c, gGTex, text, 1, 10, nullptr);
    }
};

TEST_F(cuiFSegTextTest, TextEditorCommitsTypedTextOnceAndEscapeDropsIt)
{
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    cuiFSegText* editor = Open("OLD");
    QPointer<QWidget> popup = editor->Form();
    EXPECT_EQ(editor->Memo()->toPlainText(), "OLD");
    // The initial text starts selected, so typing replaces it.
    QTest::keyClicks(editor->Memo(), "AB1"); // replaces the selected text
    EXPECT_EQ(editor->Buffer(), "AB1");
    editor->InsertChar('%');
    QTest::keyClick(editor->Memo(), Qt::Key_Return);
    ASSERT_EQ(gStored.size(), 1u);
    // The inserted '%' reaches the data cell doubled, as "%%", while the typed characters pass
    // unchanged.
    EXPECT_EQ(gStored[0].second, "AB1%%");
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }, 2000));

    editor = Open("OLD");
    popup = editor->Form();
    QTest::keyClicks(editor->Memo(), "XY");
    QTest::keyClick(editor->Memo(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }, 2000));
    // Escape dropped the second edit, so only the first commit is stored.
    EXPECT_EQ(gStored.size(), 1u);
}

TEST_F(cuiFSegTextTest, EscapeOnEitherButtonDropsTheText)
{
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        cuiFSegText* editor = Open("OLD");
        QPointer<QWidget> popup = editor->Form();
        QTest::keyClicks(editor->Memo(), "XY");
        QPushButton* button = ok ? editor->OkButton() : editor->CancelButton();
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }, 2000));
        EXPECT_TRUE(gStored.empty());
        // Closes a pop-up that Escape failed to close, so it does not outlast its round.
        if (popup) popup->close();
    }
}

TEST_F(cuiFSegTextTest, TheSheetHasTheFocusAgainWhenTheEditorCloses)
{
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    indActiveCell::SetDataCellOverride(&RecordCell);
    cell.CellId = CL_Person_OwnPrefix;
    // Enter and Esc in the text, the OK and the Cancel button.
    for (int way = 0; way < 4; ++way) {
        SCOPED_TRACE(way);
        gMain->OpenSheet("[St_Common]GI_Sheet_Common");
        ASSERT_NE(gMain->CurrentSheet, nullptr);
        cuiGrid* grid = gMain->CurrentSheet->Grid();
        cmcCellCapsule c;
        // The grid is both sender and editor, so it is the widget expected to regain focus.
        c.Sender = grid;
        c.Editor = grid;
        c.Cell = &cell;
        c.Rect = &rect;
        auto* editor = new cuiFSegText(&c, gGTex, "OLD", 1, 10, nullptr);
        QPointer<QWidget> popup = editor->Form();
        // The memo gets focus asynchronously; keys sent earlier could miss it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->Memo()->hasFocus(); }, 2000));
        if (way < 2)
            QTest::keyClick(editor->Memo(), way == 0 ? Qt::Key_Return : Qt::Key_Escape);
        else
            (way == 2 ? editor->OkButton() : editor->CancelButton())->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }, 2000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }, 1000));
    }
}

TEST_F(cuiFSegTextTest, EndOfEditingCommitsAnOpenEditor)
{
    Start();
    cuiFSegText* editor = Open("");
    QPointer<QWidget> popup = editor->Form();
    QTest::keyClicks(editor->Memo(), "HI");
    // The end-of-edit event commits the open editor's text, as Return does.
    gEvMan->Send(EV_EndEdit, 0, 0);
    ASSERT_EQ(gStored.size(), 1u);
    EXPECT_EQ(gStored[0].second, "HI");
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }, 2000));
}

TEST_F(cuiFSegTextTest, MemoHoldsAtMost1024Characters)
{
    Start();
    cuiFSegText* editor = Open("");
    QPointer<QWidget> popup = editor->Form();
    // Inserting 1100 characters keeps only the first 1024.
    editor->Memo()->insertPlainText(QString(1100, QChar('A')));
    EXPECT_EQ(editor->Memo()->toPlainText().size(), 1024);
    QTest::keyClicks(editor->Memo(), "B"); // full: nothing more goes in
    EXPECT_EQ(editor->Memo()->toPlainText(), QString(1024, QChar('A')));
    QTest::keyClick(editor->Memo(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }, 2000));
}

} // namespace
