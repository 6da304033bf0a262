/*
 * Builds cuiToolBar from overlay text lines held by CellHostFixture and checks what the bars show.
 * Build puts a basic cell and a body header before the given lines, tops the image list up to four
 * pixmaps and builds the bar under the window. Shape then flattens every row into captions,
 * separator widths and row breaks, so one comparison checks the whole layout.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QToolBar>
#include <QWidget>

#include "common/cmcCellObj.h"
#include "model/CellHostFixture.h"
#include "model/indCellId.h"
#include "ui/cuiImageList.h"
#include "ui/cuiToolBar.h"

namespace
{

class cuiToolBarTest : public CellHostFixture
{
protected:
    QMainWindow window;
    cuiImageList images;
    std::unique_ptr<cuiToolBar> bar;

    // The bar is reset before the fixture's own teardown runs.
    void TearDown() override
    {
        bar.reset();
        CellHostFixture::TearDown();
    }
    void Build(std::vector<std::string> body)
    {
        std::vector<std::string> lines = {"#T_BasicCell", "{}", "#T_Body"};
        lines.insert(lines.end(), body.begin(), body.end());
        Texts(lines);
        // Starting from the current count means a second Build in one test adds no more images;
        // the red levels are 0, 60, 120 and 180.
        for (int i = images.Count(); i < 4; ++i) {
            QPixmap pm(16, 16);
            pm.fill(QColor(i * 60, 0, 0));
            images.Add(pm);
        }
        bar = std::make_unique<cuiToolBar>(&window, texts.get(), "T", &images);
        bar->Build();
    }
    // "A" for a button with hint A, "|8" for a separator 8 pixels wide, "/"
    // between rows.
    QStringList Shape() const
    {
        QStringList out;
        for (QToolBar* row : bar->Rows()) {
            if (!out.isEmpty()) out << "/";
            for (QAction* a : row->actions()) {
                // A separator is reported by the width of its widget, which is only settled once
                // the window has been shown and laid out.
                if (a->isSeparator())
                    out << "|" + QString::number(row->widgetForAction(a)->width());
                else
                    out << a->toolTip();
            }
        }
        return out;
    }
};

TEST_F(cuiToolBarTest, ButtonsAndSeparatorsStandInLineOrder)
{
    // "-" adds a separator and "/" starts a new row; D gives no ImageIndex.
    Build({"{(%CL_Menu_File_New)(ImageIndex=0)}A", "{(%CL_Menu_File_Open)(ImageIndex=1)}B", "-",
           "{(%CL_Menu_Clone_Read)(ImageIndex=2)}C", "/", "{(%CL_Menu_Clone_Info)}D", "#"});
    window.show(); // separators take their width when laid out
    EXPECT_EQ(Shape(), QStringList({"A", "B", "|8", "C", "/", "D"}));
    // Items counts separators too, so index 3 is C, after A, B and the separator.
    EXPECT_EQ(cuiToolBar::ButtonCell(bar->Items()[3])->CellId, CL_Menu_Clone_Read);
    EXPECT_FALSE(bar->Items()[0]->icon().isNull());
}

TEST_F(cuiToolBarTest, RefreshShowsCheckedAndDisabledButtons)
{
    Build({"{(%CL_Menu_Port_Com[1])}Port 1", "{(%CL_Menu_Port_Com[2])}Port 2",
           "{(%CL_Menu_File_Print_Current)}Print", "-", "#"});
    // The refresh goes through the event manager: the port buttons are checked against ComPort,
    // and the print button follows host.printable.
    gEnviron->ComPort = 2;
    host.printable = 0;
    events->Send(EV_ToolBarRefresh, 0, 0);
    const std::vector<QAction*> items = bar->Items();
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_FALSE(items[2]->isEnabled());
    gEnviron->ComPort = 1;
    host.printable = 1;
    // A direct Refresh must also uncheck the port button that was checked before.
    bar->Refresh();
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked()) << "a stale check is cleared";
    EXPECT_TRUE(items[2]->isEnabled());
}

TEST_F(cuiToolBarTest, AClickSendsEnterForTheButtonsCell)
{
    Build({"{(%CL_Menu_File_New)}New", "{(%CL_Menu_Port_Com[4])}Port 4", "#"});
    // The first button's cell makes the host log FileNew; the port button sets ComPort from its
    // cell's index 4.
    bar->Items()[0]->trigger();
    ASSERT_FALSE(host.log.empty());
    EXPECT_EQ(host.log.front(), "FileNew");
    bar->Items()[1]->trigger();
    EXPECT_EQ(gEnviron->ComPort, 4);
}

TEST_F(cuiToolBarTest, LinesBecomeButtonsSeparatorsAndRows)
{
    QMainWindow form;
    cmcGTex texts;
    // A plain cmcGTex with its own "B" section and end mark, not the fixture's texts.
    texts.SetArray({"#B_BasicCell", "{}", "#B_Body", "{(ImageIndex=0)}A", "{(ImageIndex=1)}B", "-",
                    "{(%CL_Menu_Clone_Read)}C", "/", "D", "#", "#End_Of_Ovl"});
    cuiImageList images;
    QPixmap pm(16, 16);
    pm.fill(Qt::red);
    images.Add(pm);
    images.Add(pm);
    cuiToolBar bar(&form, &texts, "B", &images);
    bar.Build();
    // The "/" splits the buttons over two QToolBar rows, while Items still lists all five entries
    // across both.
    ASSERT_EQ(bar.Rows().size(), 2u);
    const std::vector<QAction*> items = bar.Items();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0]->toolTip(), "A");
    EXPECT_FALSE(items[0]->icon().isNull());
    EXPECT_EQ(items[1]->toolTip(), "B");
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->toolTip(), "C");
    ASSERT_NE(cuiToolBar::ButtonCell(items[3]), nullptr);
    EXPECT_EQ(items[4]->toolTip(), "D");
    EXPECT_EQ(bar.Rows()[1]->actions().at(0), items[4]) << "after '/' a new row";
    // SetVisible acts on the row toolbars.
    bar.SetVisible(false);
    EXPECT_TRUE(bar.Rows()[0]->isHidden());
}

} // namespace
