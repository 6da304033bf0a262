/*
 * Tests the information dialog, which shows the named sheet while it disables the main window. Its
 * button or Escape closes the dialog, deletes it and enables the main window again.
 */
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "common/cmcGTex.h"
#include "tests/app/ProgramFixture.h"
#include "ui/cuiInformation.h"
#include "ui/cuiSheet.h"

namespace
{

using cuiInformationTest = ProgramFixture;

TEST_F(cuiInformationTest, InformationDialogShowsItsSheetAndHoldsTheMainWindow)
{
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    auto* info = new cuiInformation(form, "Title", gGTex, "GI_Sheet_CloneInfo", nullptr);
    QPointer<QWidget> dialog = info->Form();
    EXPECT_TRUE(dialog->isVisible());
    // The GI_Sheet_CloneInfo sheet gives 8 rows and the title checked next.
    EXPECT_EQ(info->Sheet()->RowCount(), 8);
    EXPECT_EQ(info->Sheet()->GetTitle(), "Radio Information");
    // The main form stays disabled while the dialog is open.
    EXPECT_FALSE(form->isEnabled());
    EXPECT_TRUE(info->Button()->isEnabled());
    QTest::mouseClick(info->Button(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 2000));
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(cuiInformationTest, EscapeClosesTheDialogLikeItsButton)
{
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    auto* info = new cuiInformation(form, "Title", gGTex, "GI_Sheet_CloneInfo", nullptr);
    QPointer<QWidget> dialog = info->Form();
    QTest::keyClick(info->Button(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 2000));
    EXPECT_TRUE(form->isEnabled());
}

} // namespace
