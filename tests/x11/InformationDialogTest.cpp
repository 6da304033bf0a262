// The clone information dialog as a real X server shows it: every row of its
// sheet lies inside the dialog's panel and shows its label, whatever family
// the desktop gives the sheet.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QTest>
#include <functional>
#include <string>

#include "app/ProgramFixture.h"
#include "app/SheetWalk.h"
#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"
#include "ui/cuiGrid.h"
#include "ui/cuiInformation.h"
#include "ui/cuiSheet.h"
#include "x11/ScreenInk.h"

namespace
{

// Families a desktop may give the sheets; "" keeps what this one gives.
const char* const kFamilies[] = {"", "DejaVu Sans", "Liberation Sans", "Nimbus Sans"};

class InformationDialogTest : public ProgramFixture
{
protected:
    QFont savedFont;

    void SetUp() override
    {
        ProgramFixture::SetUp();
        savedFont = QApplication::font();
    }
    void TearDown() override
    {
        ProgramFixture::TearDown();
        QApplication::setFont(savedFont);
    }

    // The rows of the sheet that are not wholly inside the part of the grid
    // the dialog shows, or whose label the X server does not show.
    static std::string HiddenRows(cuiSheet& sheet)
    {
        cuiGrid* grid = sheet.Grid();
        QWidget* view = grid->viewport();
        const QRegion visible = view->visibleRegion();
        const QImage shown = ScreenUnder(view, view->rect());
        int width = 0;
        for (int c = 0; c < grid->ColCount(); ++c)
            width += grid->ColWidth(c);
        std::string hidden;
        int top = 0;
        for (int r = 0; r < grid->RowCount(); ++r) {
            const QRect row(0, top, width, grid->RowHeight(r));
            top += row.height();
            const QRect label = QRect(0, row.top(), grid->ColWidth(0), row.height())
                                    .adjusted(1, 1, -1, -1)
                                    .intersected(shown.rect());
            if ((QRegion(row) - visible).isEmpty() && !label.isEmpty() && InkIn(shown, label) >= 4)
                continue;
            hidden += " " + std::to_string(r) + " (" + sheet.GetCell(0, r)->GetDispText() + ")";
        }
        return hidden;
    }

    // Opens the information dialog in the desktop's family and in each
    // installed one of the others, and checks it there.
    void InEachFamily(const std::function<void(cuiInformation&, cuiSheet&)>& check)
    {
        int forced = 0;
        for (const char* family : kFamilies) {
            QFont font = savedFont;
            if (*family) font.setFamily(family);
            QApplication::setFont(font);
            auto* info = new cuiInformation(form, "Title", gGTex, "GI_Sheet_CloneInfo", nullptr);
            QPointer<QWidget> dialog = info->Form();
            cuiSheet& sheet = *info->Sheet();
            QFont cellFont;
            sheet.ApplyCellFont(&sheet.BasicCell(), cellFont);
            const QString resolved = QFontInfo(cellFont).family();
            SCOPED_TRACE("sheet in " + resolved.toStdString());
            // A family the desktop lacks falls back to another one: not tried.
            const bool tried = !*family || resolved.startsWith(family);
            if (*family && tried) ++forced;
            if (tried) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
                if (dialog && dialog->isVisible()) check(*info, sheet);
            }
            info->Release();
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 2000));
        }
        EXPECT_GE(forced, 2) << "needs two of the families installed";
    }

    void StartShown()
    {
        Start();
        form->resize(1000, 700);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
};

TEST_F(InformationDialogTest, EveryRowIsInsideThePanelInEachFamily)
{
    StartShown();
    if (HasFatalFailure()) return;
    InEachFamily([](cuiInformation& info, cuiSheet& sheet) {
        ASSERT_EQ(sheet.RowCount(), 8);
        const std::string hidden = OnceShown([&] { return HiddenRows(sheet); });
        EXPECT_EQ(hidden, "") << "rows not shown";
        // The panel is as high as the rows, and the button keeps its place
        // in the corner below it.
        int rows = 0;
        for (int r = 0; r < sheet.RowCount(); ++r)
            rows += sheet.Grid()->RowHeight(r);
        EXPECT_EQ(sheet.Grid()->viewport()->height(), rows);
        const QWidget* dialog = info.Form();
        const QRect button = info.Button()->geometry();
        EXPECT_EQ(dialog->width() - button.right() - 1, 5);
        EXPECT_EQ(dialog->height() - button.bottom() - 1, 5);
    });
}

// A radio with every option fitted and an over-voltage on record: two
// options on two lines, and the longest notice of the dialog.
TEST_F(InformationDialogTest, EveryLineOfEveryCellShowsWholeInEachFamily)
{
    StartShown();
    if (HasFatalFailure()) return;
    gMain->CloneInfoBlock[46] |= 0x38; // keypad, backlit keypad, scrambler
    gMain->CloneInfoBlock[48] |= 0x08; // over-voltage
    InEachFamily([](cuiInformation&, cuiSheet& sheet) {
        const std::string options = gGTex->GetText("GI_Mess_CloneInfo_Opt_Kp542", 0) + "\n" +
                                    gGTex->GetText("GI_Mess_CloneInfo_Opt_Kp545", 0) + "\n";
        bool seen = false;
        for (int r = 0; r < sheet.RowCount(); ++r)
            seen = seen || CellShows(sheet, 1, r, 1) == options;
        ASSERT_TRUE(seen) << "the radio's options are not shown";
        const std::string cut = OnceShown([&] { return CutLines(sheet); });
        EXPECT_EQ(cut, "") << "lines not shown whole";
    });
}

} // namespace
