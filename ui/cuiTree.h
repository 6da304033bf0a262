#pragma once
#include <QPointer>
#include <QStringList>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

class QTreeWidgetItem;
class QWidget;
class cmcCellObj;
class cmcGTex;
class cuiImageList;
struct dst_EvMan_Event;

// The navigation tree: a read-only tree view whose nodes are cells read from
// a layout of the text table ("<name>_BasicCell" and "<name>_Body"). A body
// line is "<depth characters>+<cell item>"; a deeper line starts the children
// of the line above. Each node carries its cell as Qt::UserRole data.
class cuiTree
{
public:
    cuiTree(QWidget* parent, cmcGTex* texts, const std::string& name, cuiImageList* images);
    virtual ~cuiTree();
    cuiTree(const cuiTree&) = delete;
    cuiTree& operator=(const cuiTree&) = delete;

    void Build();
    QTreeWidget* View() const { return view; }
    cmcCellObj* GetSelectedCell() const;
    // Removes the marks of the node and all its descendants.
    void ClearMarks(QTreeWidgetItem* node);
    // Marks the nodes whose cell's reference text is listed, and a collapsed
    // node with a marked node below; answers the marked nodes of the subtree.
    int MarkNodes(QTreeWidgetItem* node, const QStringList& list, int overlay);
    // EV_Close for the tree's parent: the nodes and their cells go at once,
    // the view with its parent. The object itself stays for its owner to delete.
    void OnEvent(const dst_EvMan_Event& event);

    // Image indices of the two marks: 0 error, 1 warning.
    static constexpr int kErrorImage = 5;
    static constexpr int kWarningImage = 4;

private:
    int AddNodes(QTreeWidgetItem* parent, const std::string& entry, int first);
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const std::string& item);
    void ShowMark(QTreeWidgetItem* node, int overlay);

    QWidget* parent;
    cmcGTex* texts;
    cuiImageList* images;
    std::string name;
    QPointer<QTreeWidget> view; // goes with its parent when that is destroyed first
    std::unique_ptr<cmcCellObj> basicCell;
    std::vector<std::unique_ptr<cmcCellObj>> cells;
};
