#pragma once
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QAction;
class cmcCellObj;
class cmcGTex;

// A menu built from a layout of the text table: "<name>_BasicCell" is the
// parent of every item's cell, "<name>_Body" holds one item a line with the
// tree's depth rule ("<depth characters>+<cell item>"). An item's caption is
// its cell's display text ("-" a separator), its short-cut the cell's
// reference text; each item carries its cell as data. The root is a menu bar
// or a menu.
class cuiMenu
{
public:
    cuiMenu(QWidget* owner, QWidget* root, cmcGTex* texts, const std::string& name);
    ~cuiMenu();
    cuiMenu(const cuiMenu&) = delete;
    cuiMenu& operator=(const cuiMenu&) = delete;

    void Build();
    // The items directly below the root, in order.
    std::vector<QAction*> Items() const;
    // First item, depth first, whose cell has the cell id; null when none.
    QAction* FindItemByCellId(int32_t cellId) const;
    static cmcCellObj* ItemCell(const QAction* item);

private:
    void ClearItems();
    int AddItems(QWidget* container, const std::string& entry, int first);
    QAction* AddItem(QWidget* container, const std::string& item);

    QWidget* owner;
    QPointer<QWidget> root; // may go with its window before the menu
    cmcGTex* texts;
    std::string name;
    std::unique_ptr<cmcCellObj> basicCell;
    std::vector<std::unique_ptr<cmcCellObj>> cells;
};
