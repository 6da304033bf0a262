#include "ui/cuiToolBar.h"

#include <QAction>
#include <QMainWindow>
#include <QToolBar>

#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"
#include "ui/cuiImageList.h"

cuiToolBar::cuiToolBar(QMainWindow* owner, cmcGTex* texts, const std::string& name,
                       cuiImageList* images)
    : owner(owner), texts(texts), name(name), images(images)
{
}

cuiToolBar::~cuiToolBar()
{
    Clear();
}

cmcCellObj* cuiToolBar::ButtonCell(const QAction* button)
{
    return button ? reinterpret_cast<cmcCellObj*>(button->data().value<quintptr>()) : nullptr;
}

void cuiToolBar::Clear()
{
    for (QToolBar* row : Rows()) {
        if (owner) owner->removeToolBar(row);
        delete row;
    }
    rows.clear();
    cells.clear();
}

QToolBar* cuiToolBar::AddRow()
{
    if (!rows.empty()) owner->addToolBarBreak();
    auto* row = new QToolBar(owner);
    row->setObjectName(QString::fromStdString(name) + QString::number(rows.size()));
    row->setMovable(false);
    if (images) row->setIconSize(QSize(images->Size(), images->Size()));
    owner->addToolBar(row);
    rows.push_back(row);
    return row;
}

void cuiToolBar::Build()
{
    Clear();
    basicCell = std::make_unique<cmcCellObj>();
    basicCell->Parse(texts->GetText(name + "_BasicCell", 0), nullptr, nullptr);
    QToolBar* row = AddRow();
    for (int k = 0;; ++k) {
        const std::string line = texts->GetText(name + "_Body", k);
        if (!line.empty() && line[0] == '#') break;
        auto cell = std::make_unique<cmcCellObj>();
        cell->Parse(line, nullptr, basicCell.get());
        const std::string& text = cell->GetDispText();
        if (text == "-") {
            row->addSeparator();
        } else if (text == "/") {
            row = AddRow();
        } else {
            QAction* button = row->addAction(images ? images->Icon(cell->ImageIndex) : QIcon(),
                                             QString::fromUtf8(text.c_str()));
            button->setToolTip(QString::fromUtf8(text.c_str()));
            button->setData(QVariant::fromValue(reinterpret_cast<quintptr>(cell.get())));
            cells.push_back(std::move(cell));
        }
    }
}

void cuiToolBar::SetVisible(bool visible)
{
    for (QToolBar* row : Rows())
        row->setVisible(visible);
}

std::vector<QToolBar*> cuiToolBar::Rows() const
{
    std::vector<QToolBar*> alive;
    for (const QPointer<QToolBar>& row : rows)
        if (row) alive.push_back(row);
    return alive;
}

std::vector<QAction*> cuiToolBar::Items() const
{
    std::vector<QAction*> items;
    for (QToolBar* row : Rows())
        for (QAction* a : row->actions())
            items.push_back(a);
    return items;
}
