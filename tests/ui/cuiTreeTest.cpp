/*
 * Tests cuiTree, which builds a QTreeWidget under a parent widget from the "+" lines of a cmcGTex
 * section. The fixture installs its own cmcEvMan as gEvMan for each test. Build puts a basic cell
 * carrying ImageIndex 1 before the body and the end mark after it, tops the image list up to six
 * pixmaps and builds a fresh tree over a new cmcGTex. Shape renders the view as dotted captions,
 * so the nesting is checked with one comparison.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <functional>

#include "common/cmcCellObj.h"
#include "common/cmcEvMan.h"
#include "common/cmcGTex.h"
#include "ui/cuiImageList.h"
#include "ui/cuiTree.h"

namespace
{

// Node captions with their depth, depth first: "A", ".B", "..C".
QStringList Shape(QTreeWidget* view)
{
    QStringList shape;
    // Depth is the number of ancestors, so a top-level node gets no dots.
    for (QTreeWidgetItemIterator it(view); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++depth;
        shape << QString(depth, '.') + (*it)->text(0);
    }
    return shape;
}

class cuiTreeTest : public ::testing::Test
{
protected:
    std::unique_ptr<cmcEvMan> events = std::make_unique<cmcEvMan>();
    QWidget parent;
    std::unique_ptr<cmcGTex> texts;

    // Events sent in the tests, such as EV_Close, reach the tree through this manager.
    void SetUp() override { gEvMan = events.get(); }
    void TearDown() override { gEvMan = nullptr; }
    cuiImageList images;

    std::unique_ptr<cuiTree> Build(std::vector<std::string> body)
    {
        std::vector<std::string> lines = {"#T_BasicCell", "{(ImageIndex=1)}", "#T_Body"};
        lines.insert(lines.end(), body.begin(), body.end());
        lines.push_back("#End_Of_Ovl");
        texts = std::make_unique<cmcGTex>();
        texts->SetArray(lines);
        // The pixmaps differ only in their red level, 0 to 200 in steps of 40.
        for (int i = images.Count(); i < 6; ++i) {
            QPixmap pm(16, 16);
            pm.fill(QColor(i * 40, 0, 0));
            images.Add(pm);
        }
        auto tree = std::make_unique<cuiTree>(&parent, texts.get(), "T", &images);
        tree->Build();
        return tree;
    }
};

TEST_F(cuiTreeTest, DepthBeforeThePlusSignNestsTheNodes)
{
    struct Case {
        std::vector<std::string> body;
        QStringList shape;
    };
    // Only the order of the indents counts: an indent deeper than the node above makes exactly one
    // level more, whatever the number of spaces, and a shallower one climbs back to the node with
    // a smaller indent, as C in the second case becomes a sibling of B.
    const Case cases[] = {
        {{"+A", " +B", " +C", "+D", "#"}, {"A", ".B", ".C", "D"}},
        {{"+A", "  +B", " +C", "#"}, {"A", ".B", ".C"}},
        {{"+A", " +B", "   +C", "+D", "#"}, {"A", ".B", "..C", "D"}},
    };
    for (const Case& c : cases) {
        auto tree = Build(c.body);
        // The body size labels a failing case.
        EXPECT_EQ(Shape(tree->View()), c.shape) << c.body.size();
    }
}

TEST_F(cuiTreeTest, NodesCarryTheirCellsOnTheBasicCell)
{
    // Radio sets its own ImageIndex 0; Own Identity sets none.
    auto tree = Build({"+{(ImageIndex=0)}Radio", " +Own Identity", "#"});
    QTreeWidgetItem* root = tree->View()->topLevelItem(0);
    // The first node opens expanded, but no node is selected until setCurrentItem is called.
    EXPECT_TRUE(root->isExpanded()) << "first node expanded";
    EXPECT_EQ(tree->GetSelectedCell(), nullptr);
    tree->View()->setCurrentItem(root->child(0));
    ASSERT_NE(tree->GetSelectedCell(), nullptr);
    EXPECT_EQ(tree->GetSelectedCell()->GetDispText(), "Own Identity");
    EXPECT_EQ(tree->GetSelectedCell()->ImageIndex, 1) << "inherited from the basic cell";
}

TEST_F(cuiTreeTest, CollapsedNodeShowsTheMarkOfANodeBelow)
{
    // Each node's cell holds a different %CallSheet reference, and MarkNodes is given "S", the
    // ending of the sheet node's reference.
    auto tree = Build(
        {"+{(%CallSheet:R)}Root", " +{(%CallSheet:G)}Group", "  +{(%CallSheet:S)}Sheet", "#"});
    QTreeWidgetItem* root = tree->View()->topLevelItem(0);
    QTreeWidgetItem* group = root->child(0);
    QTreeWidgetItem* sheet = group->child(0);
    // Icons are compared as images rendered at 16 pixels, taken before any mark is set.
    const QImage plainGroup = group->icon(0).pixmap(16).toImage();
    const QImage plainSheet = sheet->icon(0).pixmap(16).toImage();
    group->setExpanded(false);
    // One node matched; because its group is collapsed, the group's icon shows the mark as well.
    EXPECT_EQ(tree->MarkNodes(root, {"S"}, 0), 1);
    EXPECT_NE(group->icon(0).pixmap(16).toImage(), plainGroup) << "collapsed: marked";
    EXPECT_NE(sheet->icon(0).pixmap(16).toImage(), plainSheet);
    // ClearMarks from the root brings back the plain icons.
    tree->ClearMarks(root);
    EXPECT_EQ(group->icon(0).pixmap(16).toImage(), plainGroup);
    group->setExpanded(true);
    tree->MarkNodes(root, {"S"}, 0);
    EXPECT_EQ(group->icon(0).pixmap(16).toImage(), plainGroup) << "expanded: only the node";
}

// The selected node is the one whose sheet is open: nothing but the choice
// of another node takes the selection from it.
TEST_F(cuiTreeTest, SelectedNodeStaysSelectedUntilAnotherIsChosen)
{
    struct Case {
        const char* what;
        std::function<void(QTreeWidget*, QTreeWidgetItem*)> act;
    };
    const Case cases[] = {
        {"a click on the blank area below the last node",
         [](QTreeWidget* view, QTreeWidgetItem* last) {
             // Aims one row height below the last node, and asserts that the point is still on the
             // viewport but on no item.
             const QRect row = view->visualItemRect(last);
             const QPoint blank(row.center().x(), row.bottom() + row.height());
             ASSERT_TRUE(view->viewport()->rect().contains(blank));
             ASSERT_EQ(view->itemAt(blank), nullptr);
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, blank);
         }},
        {"a Ctrl+click on the selected node",
         [](QTreeWidget* view, QTreeWidgetItem*) {
             // The click lands on the centre of the current node, which is B.
             QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                               view->visualItemRect(view->currentItem()).center());
         }},
        {"Ctrl+Space",
         [](QTreeWidget* view, QTreeWidgetItem*) {
             QTest::keyClick(view, Qt::Key_Space, Qt::ControlModifier);
         }},
    };
    for (const Case& c : cases) {
        auto tree = Build({"+A", " +B", " +C", "#"});
        QTreeWidget* view = tree->View();
        // A fixed size and an exposed window are needed before clicks aimed at item rectangles can
        // hit real rows.
        view->setGeometry(0, 0, 200, 300);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
        QTreeWidgetItem* b = view->topLevelItem(0)->child(0);
        view->setCurrentItem(b);
        view->setFocus();
        // The last child, C, is passed so that the blank-area case can aim below it.
        c.act(view, view->topLevelItem(0)->child(1));
        EXPECT_EQ(view->currentItem(), b) << c.what;
        EXPECT_EQ(view->selectedItems(), QList<QTreeWidgetItem*>{b}) << c.what;
        // A plain click on A must then move the selection, which shows that the view does still
        // accept clicks.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualItemRect(view->topLevelItem(0)).center());
        EXPECT_EQ(view->selectedItems(), QList<QTreeWidgetItem*>{view->topLevelItem(0)})
            << c.what << ": another node is chosen alone";
    }
}

TEST_F(cuiTreeTest, ClosingItsParentEmptiesTheTree)
{
    auto tree = Build({"+A", " +B", "#"});
    tree->View()->setCurrentItem(tree->View()->topLevelItem(0));
    QWidget other;
    // EV_Close carries the closing widget as its first argument; a widget other than the tree's
    // parent leaves the nodes in place.
    events->Send(EV_Close, reinterpret_cast<intptr_t>(&other), 0);
    EXPECT_EQ(tree->View()->topLevelItemCount(), 1) << "another control";
    // Closing the tree's own parent removes every node, and the selected cell goes with them.
    events->Send(EV_Close, reinterpret_cast<intptr_t>(&parent), 0);
    EXPECT_EQ(tree->View()->topLevelItemCount(), 0);
    EXPECT_EQ(tree->GetSelectedCell(), nullptr);
}

// The view goes with its parent; the tree deleted afterwards leaves it alone.
TEST_F(cuiTreeTest, TreeOutlivingItsParentIsDeletedSafely)
{
    auto holder = std::make_unique<QWidget>();
    texts = std::make_unique<cmcGTex>();
    texts->SetArray({"#T_BasicCell", "{}", "#T_Body", "+A", "#", "#End_Of_Ovl"});
    // The tree is built with no image list.
    auto tree = std::make_unique<cuiTree>(holder.get(), texts.get(), "T", nullptr);
    tree->Build();
    // Deleting the holder deletes the view as its Qt child, and View then reports null instead of
    // the freed widget.
    holder.reset();
    EXPECT_EQ(tree->View(), nullptr);
    EXPECT_EQ(tree->GetSelectedCell(), nullptr);
    tree.reset();
}

} // namespace
