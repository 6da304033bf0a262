#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>

#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"
#include "ui/cuiImageList.h"
#include "ui/cuiToolBar.h"

namespace
{

TEST(cuiToolBarTest, LinesBecomeButtonsSeparatorsAndRows)
{
    QMainWindow form;
    cmcGTex texts;
    texts.SetArray({"#B_BasicCell", "{}", "#B_Body", "{(ImageIndex=0)}A", "{(ImageIndex=1)}B", "-",
                    "{(%CL_Menu_Clone_Read)}C", "/", "D", "#", "#End_Of_Ovl"});
    cuiImageList images;
    QPixmap pm(16, 16);
    pm.fill(Qt::red);
    images.Add(pm);
    images.Add(pm);
    cuiToolBar bar(&form, &texts, "B", &images);
    bar.Build();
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
    bar.SetVisible(false);
    EXPECT_TRUE(bar.Rows()[0]->isHidden());
}

} // namespace
