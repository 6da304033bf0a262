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
        for (int i = images.Count(); i < 4; ++i) {
            QPixmap pm(16, 16);
            pm.fill(QColor(i * 60, 0, 0));
            images.Add(pm);
        }
        bar = std::make_unique<cuiToolBar>(&window, texts.get(), "T", &images);
        bar->Build();
    }
    // "A" for a button with hint A, "|8" for a separator 8 pixels wide.
    QStringList Shape() const
    {
        QStringList out;
        for (QAction* a : bar->Items()) {
            if (QWidget* w = bar->Bar()->widgetForAction(a); w && !cuiToolBar::ButtonCell(a))
                out << "|" + QString::number(w->minimumWidth());
            else
                out << a->toolTip();
        }
        return out;
    }
};

TEST_F(cuiToolBarTest, ButtonsAndSeparatorsStandInLineOrder)
{
    Build({"{(%CL_Menu_File_New)(ImageIndex=0)}A", "{(%CL_Menu_File_Open)(ImageIndex=1)}B", "-",
           "{(%CL_Menu_Clone_Read)(ImageIndex=2)}C", "/", "{(%CL_Menu_Clone_Info)}D", "#"});
    EXPECT_EQ(Shape(), QStringList({"A", "B", "|8", "C", "|1", "D"}));
    EXPECT_EQ(cuiToolBar::ButtonCell(bar->Items()[3])->CellId, CL_Menu_Clone_Read);
    EXPECT_FALSE(bar->Items()[0]->icon().isNull());
}

TEST_F(cuiToolBarTest, RefreshShowsCheckedAndDisabledButtons)
{
    Build({"{(%CL_Menu_Port_Com[1])}Port 1", "{(%CL_Menu_Port_Com[2])}Port 2",
           "{(%CL_Menu_File_Print_Current)}Print", "-", "#"});
    gEnviron->ComPort = 2;
    host.printable = 0;
    events->Send(EV_ToolBarRefresh, 0, 0);
    const std::vector<QAction*> items = bar->Items();
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_FALSE(items[2]->isEnabled());
    gEnviron->ComPort = 1;
    host.printable = 1;
    bar->Refresh();
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked()) << "a stale check is cleared";
    EXPECT_TRUE(items[2]->isEnabled());
}

TEST_F(cuiToolBarTest, AClickSendsEnterForTheButtonsCell)
{
    Build({"{(%CL_Menu_File_New)}New", "{(%CL_Menu_Port_Com[4])}Port 4", "#"});
    bar->Items()[0]->trigger();
    ASSERT_FALSE(host.log.empty());
    EXPECT_EQ(host.log.front(), "FileNew");
    bar->Items()[1]->trigger();
    EXPECT_EQ(gEnviron->ComPort, 4);
}

} // namespace
