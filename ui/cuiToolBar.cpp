/*
 * Builds tool bar rows in the owner window from text-table lines and ties each button to a parsed
 * cell that this object owns. Build clears the old rows, parses the basic cell, and then reads
 * body lines until one starts with '#', adding separators, new rows or buttons. Each button stores
 * the address of its cell. Refresh, run on EV_ToolBarRefresh, sends every cell through the
 * dispatcher and copies the pressed, enabled and image states back. Because the buttons point into
 * the cells, the rows are always removed before the cells.
 */
#include "ui/cuiToolBar.h"

#include <QAction>
#include <QMainWindow>
#include <QToolBar>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcEvMan.h"
#include "common/cmcGTex.h"
#include "model/indActiveCell.h"
#include "ui/cuiImageList.h"

namespace
{
// These are the four flag bits Refresh clears before each dispatch; Flag0 is then read as pressed
// and Flag2 as disabled.
constexpr uint8_t kStateBits = CELL_Flag0 | CELL_Flag1 | CELL_Flag2 | CELL_Flag3;
// Where a button keeps the image index it shows.
constexpr const char* kImageProperty = "cellImage";
constexpr int kSeparatorWidth = 8;
} // namespace

cuiToolBar::cuiToolBar(QMainWindow* owner, cmcGTex* texts, const std::string& name,
                       cuiImageList* images)
    : owner(owner), texts(texts), name(name), images(images)
{
    gEvMan->AddHandler<&cuiToolBar::OnEvent>(this);
}

cuiToolBar::~cuiToolBar()
{
    gEvMan->RemoveHandler<&cuiToolBar::OnEvent>(this);
    // The buttons click into this object and point at its cells.
    Clear();
}

cmcCellObj* cuiToolBar::ButtonCell(const QAction* button)
{
    // Build stored the cell address as an integer in the button's data. A separator or any other
    // action without that data converts to 0, which gives null.
    return button ? reinterpret_cast<cmcCellObj*>(button->data().value<quintptr>()) : nullptr;
}

void cuiToolBar::Clear()
{
    // Rows() skips tool bars that are already destroyed. The owner may be gone too, so it is
    // checked before each removal.
    for (QToolBar* row : Rows()) {
        if (owner) owner->removeToolBar(row);
        delete row;
    }
    rows.clear();
    // The cells are freed only after every button is deleted, since each button's data points into
    // one of them.
    cells.clear();
}

QToolBar* cuiToolBar::AddRow()
{
    // Every row after the first starts on a new tool bar line of the main window.
    if (!rows.empty()) owner->addToolBarBreak();
    auto* row = new QToolBar(owner);
    // Object names are the tool bar name plus the row index; for example, the name "Main" gives
    // "Main0", "Main1".
    row->setObjectName(QString::fromStdString(name) + QString::number(rows.size()));
    row->setMovable(false);
    if (images) row->setIconSize(QSize(images->Size(), images->Size()));
    owner->addToolBar(row);
    rows.push_back(row);
    return row;
}

void cuiToolBar::Build(ClickFn click)
{
    Clear();
    // Without an owner there is nowhere to place rows, so the old ones are cleared and nothing is
    // built.
    if (!owner) return;
    if (!click) click = [this](QAction* button) { ButtonClick(button); };
    basicCell = std::make_unique<cmcCellObj>();
    // The basic cell is parsed on its own and then passed to every body cell's Parse.
    basicCell->Parse(texts->GetText(name + "_BasicCell", 0), nullptr, nullptr);
    QToolBar* row = AddRow();
    for (int k = 0;; ++k) {
        const std::string line = texts->GetText(name + "_Body", k);
        // Only a line starting with '#' ends the body; an empty line is parsed as a cell like any
        // other.
        if (!line.empty() && line[0] == '#') break;
        auto cell = std::make_unique<cmcCellObj>();
        cell->Parse(line, nullptr, basicCell.get());
        const std::string& text = cell->GetDispText();
        if (text == "-") {
            QAction* separator = row->addSeparator();
            // If widgetForAction answers null, the separator keeps its style's width.
            if (QWidget* gap = row->widgetForAction(separator)) gap->setFixedWidth(kSeparatorWidth);
        } else if (text == "/") {
            row = AddRow();
        } else {
            QAction* button = row->addAction(images ? images->Icon(cell->ImageIndex) : QIcon(),
                                             QString::fromUtf8(text.c_str()));
            button->setToolTip(QString::fromUtf8(text.c_str()));
            button->setProperty(kImageProperty, cell->ImageIndex);
            // After the move below, the cell stays owned by cells; the button keeps only its
            // address.
            button->setData(QVariant::fromValue(reinterpret_cast<quintptr>(cell.get())));
            // The button is also the context object, so the connection ends when the button is
            // deleted.
            QObject::connect(button, &QAction::triggered, button,
                             [click, button] { click(button); });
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

void cuiToolBar::Refresh()
{
    for (QAction* button : Items()) {
        cmcCellObj* cell = ButtonCell(button);
        if (!cell) {
            button->setChecked(false);
            continue;
        }
        // Clearing the bits first keeps a state the dispatcher no longer sets from lingering from
        // the last refresh.
        cell->State &= static_cast<uint8_t>(~kStateBits);
        cmcCellCapsule capsule;
        capsule.Sender = button->parent();
        capsule.Cell = cell;
        indActiveCell().Execute(&capsule, 1);
        const bool down = cell->State & CELL_Flag0;
        // A button is checkable only while pressed, so an unpressed one behaves as a plain push
        // button.
        button->setCheckable(down);
        button->setChecked(down);
        button->setEnabled(!(cell->State & CELL_Flag2));
        // The icon is rebuilt only when the dispatcher changed the cell's image index.
        if (button->property(kImageProperty).toInt() != cell->ImageIndex) {
            button->setProperty(kImageProperty, cell->ImageIndex);
            if (images) button->setIcon(images->Icon(cell->ImageIndex));
        }
    }
}

void cuiToolBar::ButtonClick(QAction* button)
{
    cmcCellObj* cell = ButtonCell(button);
    if (!cell) return;
    cmcCellCapsule capsule;
    capsule.Sender = button->parent();
    capsule.Cell = cell;
    // Key 13 makes the click act as Enter pressed on the cell.
    capsule.Key = 13;
    indActiveCell().Execute(&capsule, 1);
}

void cuiToolBar::OnEvent(const dst_EvMan_Event& event)
{
    if (event.Type == EV_ToolBarRefresh) Refresh();
}
