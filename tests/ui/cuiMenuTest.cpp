#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"
#include "model/indCellId.h"
#include "model/indCellNames.h"
#include "ui/cuiMenu.h"

namespace
{

class cuiMenuTest : public ::testing::Test
{
protected:
    QWidget owner;
    QMenuBar bar;
    cmcGTex texts;

    std::unique_ptr<cuiMenu> Build(std::vector<std::string> body)
    {
        std::vector<std::string> lines = {"#M_BasicCell", "{}", "#M_Body"};
        lines.insert(lines.end(), body.begin(), body.end());
        lines.push_back("#End_Of_Ovl");
        texts.SetArray(lines);
        auto menu = std::make_unique<cuiMenu>(&owner, &bar, &texts, "M");
        menu->Build();
        return menu;
    }
};

TEST_F(cuiMenuTest, DeeperLinesBecomeTheSubMenuOfTheItemAbove)
{
    auto menu = Build({"+&File", " +{(%CL_Menu_File_New:Ctrl+N)}&New", " +-",
                       " +{(%CL_Menu_File_Exit)}E&xit", "+&View", " +&Font Size",
                       "  +{(%CL_Menu_View_FontSize[100])}&100 %", "#"});
    const std::vector<QAction*> top = menu->Items();
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]->text(), "&File");
    ASSERT_NE(top[0]->menu(), nullptr);
    const QList<QAction*> file = top[0]->menu()->actions();
    ASSERT_EQ(file.size(), 3);
    EXPECT_EQ(file[0]->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_TRUE(file[1]->isSeparator());
    EXPECT_TRUE(file[2]->shortcut().isEmpty()) << "no reference text, no short-cut";
    ASSERT_NE(top[1]->menu(), nullptr);
    QAction* size = top[1]->menu()->actions().at(0);
    ASSERT_NE(size->menu(), nullptr);
    EXPECT_EQ(size->menu()->actions().at(0)->text(), "&100 %");
    EXPECT_EQ(cuiMenu::ItemCell(size->menu()->actions().at(0))->Index, 100);
}

TEST_F(cuiMenuTest, ItemsAreFoundByTheirCellId)
{
    auto menu = Build({"+&File", " +{(%CL_Menu_File_Exit)}E&xit", "+&Help",
                       " +{(%CL_Help_About)}&About...", "#"});
    QAction* about = menu->FindItemByCellId(indCellIdOf("CL_Help_About"));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), "&About...");
    EXPECT_EQ(menu->FindItemByCellId(indCellIdOf("CL_Menu_File_New")), nullptr);
}

} // namespace
