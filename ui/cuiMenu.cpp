#include "ui/cuiMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"
#include "ui/cuiLayoutLevel.h"

cuiMenu::cuiMenu(QWidget* owner, QWidget* root, cmcGTex* texts, const std::string& name)
    : owner(owner), root(root), texts(texts), name(name)
{
}

cuiMenu::~cuiMenu()
{
    ClearItems();
}

void cuiMenu::ClearItems()
{
    if (root) {
        for (QAction* a : root->actions()) {
            root->removeAction(a);
            delete a->menu();
            delete a;
        }
    }
    cells.clear();
}

cmcCellObj* cuiMenu::ItemCell(const QAction* item)
{
    return item ? reinterpret_cast<cmcCellObj*>(item->data().value<quintptr>()) : nullptr;
}

void cuiMenu::Build()
{
    ClearItems();
    basicCell = std::make_unique<cmcCellObj>();
    basicCell->Parse(texts->GetText(name + "_BasicCell", 0), nullptr, nullptr);
    AddItems(root, name + "_Body", 0);
}

int cuiMenu::AddItems(QWidget* container, const std::string& entry, int first)
{
    QAction* last = nullptr;
    return cuiAddLayoutLevel(
        *texts, entry, first, [&](const std::string& item) { last = AddItem(container, item); },
        [&](int line) {
            // The item above gets a menu of its own for the deeper lines.
            auto* sub = new QMenu(container);
            last->setMenu(sub);
            return AddItems(sub, entry, line);
        });
}

QAction* cuiMenu::AddItem(QWidget* container, const std::string& item)
{
    auto cell = std::make_unique<cmcCellObj>();
    cell->Parse(item, nullptr, basicCell.get());
    auto* action = new QAction(QString::fromUtf8(cell->GetDispText().c_str()), container);
    if (cell->GetDispText() == "-") action->setSeparator(true);
    if (!cell->RefText.empty())
        action->setShortcut(QKeySequence(QString::fromUtf8(cell->RefText.c_str())));
    action->setData(QVariant::fromValue(reinterpret_cast<quintptr>(cell.get())));
    container->addAction(action);
    cells.push_back(std::move(cell));
    return action;
}

std::vector<QAction*> cuiMenu::Items() const
{
    if (!root) return {};
    const QList<QAction*> list = root->actions();
    return std::vector<QAction*>(list.begin(), list.end());
}

QAction* cuiMenu::FindItemByCellId(int32_t cellId) const
{
    const std::vector<QAction*> top = Items();
    std::vector<QAction*> pending(top.rbegin(), top.rend());
    while (!pending.empty()) {
        QAction* a = pending.back();
        pending.pop_back();
        const cmcCellObj* cell = ItemCell(a);
        if (cell && cell->CellId == cellId) return a;
        if (a->menu()) {
            const QList<QAction*> sub = a->menu()->actions();
            pending.insert(pending.end(), sub.rbegin(), sub.rend());
        }
    }
    return nullptr;
}
