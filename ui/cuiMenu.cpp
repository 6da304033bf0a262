/*
 * Turns text-table layout lines into a tree of QActions, each carrying a pointer to a parsed cell
 * that the cells vector owns. Build clears the menu, parses the basic cell and lets AddItems walk
 * the layout level by level, with AddItem making each action and giving a parent its QMenu on its
 * first child. Before a submenu shows, and on EV_MenuRefresh, RefreshItem asks the event manager
 * for the sheet cell and runs the cell dispatcher to set each item's check, visibility, enabled
 * state and caption. Clicks run the dispatcher with key 13, and events clear or fill submenus
 * found by cell id.
 */
#include "ui/cuiMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcEvMan.h"
#include "common/cmcGTex.h"
#include "model/indActiveCell.h"
#include "ui/cuiLayoutLevel.h"

// The QPointer turns null once the root widget is destroyed, which is why the walks test
// root->widget before touching it.
struct cuiMenu::Guard {
    QPointer<QWidget> widget;
};

namespace
{
// RefreshItem clears these four flags before each dispatch and reads them back: Flag0 checked,
// Flag1 hidden, Flag2 disabled, Flag3 new caption.
constexpr uint8_t kStateBits = CELL_Flag0 | CELL_Flag1 | CELL_Flag2 | CELL_Flag3;

QString Utf8(const std::string& s)
{
    return QString::fromUtf8(s.c_str());
}
} // namespace

cuiMenu::cuiMenu(QObject* owner, QWidget* rootWidget, cmcGTex* texts, const std::string& name,
                 ClickFn click)
    : owner(owner), root(std::make_unique<Guard>()), texts(texts), name(name),
      click(std::move(click))
{
    root->widget = rootWidget;
    if (!this->click) this->click = [this](QAction* item) { ItemClick(item); };
    // Registered for the menu's whole life; the destructor removes the handler before it clears
    // the items.
    gEvMan->AddHandler<&cuiMenu::OnEvent>(this);
}

cuiMenu::~cuiMenu()
{
    gEvMan->RemoveHandler<&cuiMenu::OnEvent>(this);
    // The items click into this object; they go with it.
    if (root->widget) ClearItems(nullptr);
}

QWidget* cuiMenu::Root() const
{
    return root->widget;
}

cmcCellObj* cuiMenu::ItemCell(const QAction* item)
{
    // AddItem stores the cell pointer as a quintptr in the action's data, and an action without
    // data gives 0, so null. The pointer is valid until PurgeCells drops the cell.
    return item ? reinterpret_cast<cmcCellObj*>(item->data().value<quintptr>()) : nullptr;
}

std::vector<QAction*> cuiMenu::Items() const
{
    return SubItems(nullptr);
}

QAction* cuiMenu::FindItemByCellId(int32_t cellId) const
{
    return FindItemByCellId(nullptr, cellId);
}

std::vector<QAction*> cuiMenu::SubItems(const QAction* item) const
{
    QList<QAction*> list;
    if (!item) {
        // Without a root there is no list, so every recursive walk below ends at once.
        if (root->widget) list = root->widget->actions();
    } else if (item->menu()) {
        list = item->menu()->actions();
    }
    // The copy is a snapshot, so ClearItems can remove actions while it loops over it.
    return {list.begin(), list.end()};
}

void cuiMenu::Build()
{
    // No top item is left in the root after this, so PurgeCells has dropped every cell before the
    // basic cell is replaced.
    ClearItems(nullptr);
    basicCell = std::make_unique<cmcCellObj>();
    basicCell->Parse(texts->GetText(name + "_BasicCell", 0), nullptr, nullptr);
    AddItems(nullptr, name + "_Body", 0, nullptr);
}

int cuiMenu::AddItems(QAction* parent, const std::string& entry, int first, cuiMenu* clickTarget)
{
    // Each line of this level replaces last, so the lines deeper than it are added as its
    // sub-items, from the line the level walker hands over.
    QAction* last = nullptr;
    return cuiAddLayoutLevel(
        *texts, entry, first,
        [&](const std::string& item) { last = AddItem(parent, item, clickTarget); },
        [&](int line) { return AddItems(last, entry, line, clickTarget); });
}

QAction* cuiMenu::AddItem(QAction* parent, const std::string& cellItem, cuiMenu* clickTarget)
{
    QWidget* rootWidget = root->widget;
    if (!rootWidget) return nullptr;
    auto cell = std::make_unique<cmcCellObj>();
    cell->Parse(cellItem, nullptr, basicCell.get());

    // Items made for a click target are parented to that target's root, so Qt deletes them with
    // it.
    QWidget* ownerWidget = clickTarget && clickTarget->Root() ? clickTarget->Root() : rootWidget;
    auto* item = new QAction(Utf8(cell->GetDispText()), ownerWidget);
    if (cell->GetDispText() == "-") {
        // A separator's text would be drawn beside its line.
        item->setText(QString());
        item->setSeparator(true);
    }
    // The reference text is read as a key sequence string, for example "Ctrl+S".
    if (!cell->RefText.empty()) item->setShortcut(QKeySequence::fromString(Utf8(cell->RefText)));
    item->setData(QVariant::fromValue(reinterpret_cast<quintptr>(cell.get())));
    // Moving the unique_ptr keeps the cell at the same address, so the pointer stored in the data
    // stays valid.
    cells.push_back(std::move(cell));

    // The click function is copied at creation time. The connection's context is the item, so it
    // ends when the item is deleted.
    ClickFn onClick = clickTarget ? clickTarget->click : click;
    QObject::connect(item, &QAction::triggered, item, [onClick, item] { onClick(item); });

    if (!parent) {
        rootWidget->addAction(item);
    } else {
        if (!parent->menu()) {
            auto* menu = new QMenu(rootWidget);
            // Every time the submenu is about to show, its parent's subtree is refreshed.
            QObject::connect(menu, &QMenu::aboutToShow, menu, [this, parent] { Refresh(parent); });
            parent->setMenu(menu);
        }
        parent->menu()->addAction(item);
    }
    return item;
}

void cuiMenu::ClearItems(QAction* item)
{
    // Items go later: the click that asked for this may still be running in one.
    QWidget* holder = item ? static_cast<QWidget*>(item->menu()) : root->widget.data();
    // Depth first, so grandchildren are cleared before their parent is removed.
    for (QAction* child : SubItems(item)) {
        if (child->menu()) ClearItems(child);
        // Removing the action at once hides it from SubItems and PurgeCells, even though deleting
        // it waits.
        if (holder) holder->removeAction(child);
        child->deleteLater();
    }
    if (item && item->menu()) {
        // An emptied item clicks like a plain item again.
        QMenu* menu = item->menu();
        item->setMenu(static_cast<QMenu*>(nullptr));
        menu->deleteLater();
    }
    PurgeCells();
}

bool cuiMenu::UsesCell(QAction* item, const cmcCellObj* cell) const
{
    for (QAction* child : SubItems(item)) {
        if (ItemCell(child) == cell || UsesCell(child, cell)) return true;
    }
    return false;
}

void cuiMenu::PurgeCells()
{
    std::erase_if(cells, [this](const std::unique_ptr<cmcCellObj>& c) {
        // Without a root no item can be reached, so every cell goes.
        return !root->widget || !UsesCell(nullptr, c.get());
    });
}

QAction* cuiMenu::FindItemByCellId(QAction* start, int32_t cellId) const
{
    if (start) {
        const cmcCellObj* cell = ItemCell(start);
        if (cell && cell->CellId == cellId) return start;
    }
    for (QAction* child : SubItems(start)) {
        if (QAction* found = FindItemByCellId(child, cellId)) return found;
    }
    return nullptr;
}

QAction* cuiMenu::FindItem(QAction* start, QAction* item) const
{
    if (!item) return nullptr;
    // A null start never equals a non-null item, so the search goes on through the top items.
    if (start == item) return item;
    for (QAction* child : SubItems(start)) {
        if (QAction* found = FindItem(child, item)) return found;
    }
    return nullptr;
}

void cuiMenu::Refresh(QAction* item)
{
    // This forces the first item of each refresh to ask for the sheet cell again.
    askedOwner = nullptr;
    if (item) {
        RefreshItem(item);
    } else {
        for (QAction* child : SubItems(nullptr))
            RefreshItem(child);
    }
}

void cuiMenu::RefreshItem(QAction* item)
{
    cmcCellCapsule capsule;
    capsule.Sender = owner;
    cmcCellObj* cell = ItemCell(item);
    capsule.Cell = cell;

    // Items of a popup ask for the sheet cell they act on.
    QObject* itemOwner = item->parent();
    // Items are walked depth first, and items made for a click target have another owner, so the
    // query is repeated only when the owner changes between consecutive items.
    if (itemOwner != askedOwner) {
        currentCapsule.reset();
        // The main menu asks as 0, a popup by its root.
        const intptr_t asking =
            qobject_cast<QMenuBar*>(itemOwner) ? 0 : reinterpret_cast<intptr_t>(itemOwner);
        cmcEvAns* answer = gEvMan->Query(EV_QueryCell, asking, 0);
        if (answer && answer->Cell) {
            currentCell = std::make_unique<cmcCellObj>();
            // The answer's cell is copied, so the capsule never points into the answer.
            currentCell->Assign(*answer->Cell);
            currentCapsule = std::make_unique<cmcCellCapsule>();
            currentCapsule->Cell = currentCell.get();
        }
        askedOwner = itemOwner;
    }
    capsule.Parent = currentCapsule.get();

    if (cell) {
        // With the flags cleared, a dispatcher that sets none leaves the item unchecked, visible,
        // enabled and with its caption.
        cell->State &= static_cast<uint8_t>(~kStateBits);
        indActiveCell().Execute(&capsule, 1);
        item->setCheckable(cell->State & CELL_Flag0);
        item->setChecked(cell->State & CELL_Flag0);
        item->setVisible(!(cell->State & CELL_Flag1));
        item->setEnabled(!(cell->State & CELL_Flag2));
        // The text is compared first so an unchanged caption is not set again.
        if ((cell->State & CELL_Flag3) && item->text() != Utf8(cell->GetDispText()))
            item->setText(Utf8(cell->GetDispText()));
    } else {
        item->setChecked(false);
    }
    // Children are refreshed too, so the refresh from aboutToShow covers the whole submenu.
    for (QAction* child : SubItems(item))
        RefreshItem(child);
}

void cuiMenu::ItemClick(QAction* item)
{
    // Clicks from actions already removed by ClearItems but not yet deleted are ignored.
    if (!FindItem(nullptr, item)) return;
    cmcCellCapsule capsule;
    capsule.Sender = owner;
    capsule.Cell = ItemCell(item);
    capsule.Key = 13;
    cmcCellObj parentCell;
    cmcCellCapsule parent;
    // A click always asks as 0, as the main menu does, whichever root its item belongs to.
    cmcEvAns* answer = gEvMan->Query(EV_QueryCell, 0, 0);
    if (answer && answer->Cell) {
        // The parent cell and parent capsule live on the stack only as long as this call.
        parentCell.Assign(*answer->Cell);
        parent.Cell = &parentCell;
        capsule.Parent = &parent;
    }
    indActiveCell().Execute(&capsule, 1);
    // The command may have closed the window and with it this menu's bar.
    if (root->widget) Refresh(nullptr);
}

void cuiMenu::OnEvent(const dst_EvMan_Event& event)
{
    switch (event.Type) {
    case EV_MenuRefresh:
        Refresh(nullptr);
        break;
    case EV_SubMenuClear:
        // Param2 carries the cell id of the item to find.
        if (QAction* item = FindItemByCellId(nullptr, event.Param2)) ClearItems(item);
        break;
    case EV_SubMenuBuild: {
        // Only into an emptied item: a build posted by an earlier refresh may
        // arrive after another one has filled the item.
        QAction* item = FindItemByCellId(nullptr, event.Param2);
        if (item && SubItems(item).empty())
            AddItems(item, event.Text() + "_Body", 0, reinterpret_cast<cuiMenu*>(event.Param1));
        break;
    }
    default:
        break;
    }
}
