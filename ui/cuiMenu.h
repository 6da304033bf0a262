#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QObject;
class QWidget;
class cmcCellCapsule;
class cmcCellObj;
class cmcGTex;
struct dst_EvMan_Event;

// A menu built from a layout of the text table ("<name>_BasicCell" and
// "<name>_Body", one item a line, "<depth characters>+<cell item>"). Items
// carry their cells and no behaviour: a click sends Enter for the item's cell
// through the cell dispatcher, and before a menu shows every item asks the
// dispatcher whether it is checked, hidden, disabled or newly captioned.
// Serves the main menu (root: the menu bar) and the popup menus (root: a QMenu).
class cuiMenu
{
public:
    using ClickFn = std::function<void(QAction* item)>;

    // Without a click function the menu's own ItemClick handles clicks.
    cuiMenu(QObject* owner, QWidget* root, cmcGTex* texts, const std::string& name,
            ClickFn click = {});
    ~cuiMenu();
    cuiMenu(const cuiMenu&) = delete;
    cuiMenu& operator=(const cuiMenu&) = delete;

    void Build();
    // Adds the lines of one level from line first on (deeper lines become
    // sub-items); answers the lines used. Items made for a click target
    // belong to its root and click through it.
    int AddItems(QAction* parent, const std::string& entry, int first, cuiMenu* clickTarget);
    // item: the cell item of a line (the text after its '+').
    QAction* AddItem(QAction* parent, const std::string& item, cuiMenu* clickTarget);
    // Deletes the sub-items (null: every item) and the cells no item uses any more.
    void ClearItems(QAction* item);
    // Depth first, the start itself first; null start: the whole menu.
    QAction* FindItemByCellId(QAction* start, int32_t cellId) const;
    QAction* FindItemByCellId(int32_t cellId) const;
    QAction* FindItem(QAction* start, QAction* item) const;
    void Refresh(QAction* item);
    void RefreshItem(QAction* item);
    void ItemClick(QAction* item);
    void OnEvent(const dst_EvMan_Event& event);

    QWidget* Root() const;
    // The top items, in order.
    std::vector<QAction*> Items() const;
    // The items directly below an item (null: the top items).
    std::vector<QAction*> SubItems(const QAction* item) const;
    static cmcCellObj* ItemCell(const QAction* item);
    size_t CellCount() const { return cells.size(); }

private:
    void Click(QAction* item);
    bool UsesCell(QAction* item, const cmcCellObj* cell) const;
    void PurgeCells();

    QObject* owner;
    struct Guard;
    std::unique_ptr<Guard> root; // the root widget, watched
    cmcGTex* texts;
    std::string name;
    ClickFn click;
    std::unique_ptr<cmcCellObj> basicCell;
    std::vector<std::unique_ptr<cmcCellObj>> cells;
    QObject* askedOwner = nullptr;
    std::unique_ptr<cmcCellObj> currentCell;
    std::unique_ptr<cmcCellCapsule> currentCapsule;
};
