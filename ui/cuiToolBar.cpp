#include "ui/cuiToolBar.h"

#include <QAction>
#include <QFrame>
#include <QMainWindow>
#include <QPointer>
#include <QToolBar>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcEvMan.h"
#include "common/cmcGTex.h"
#include "model/indActiveCell.h"
#include "ui/cuiImageList.h"

struct cuiToolBar::Guard {
    QPointer<QToolBar> widget;
};

namespace
{
constexpr uint8_t kStateBits = CELL_Flag0 | CELL_Flag1 | CELL_Flag2 | CELL_Flag3;
// Where a button keeps the image index it shows.
constexpr const char* kImageProperty = "cellImage";
} // namespace

cuiToolBar::cuiToolBar(QMainWindow* owner, cmcGTex* texts, const std::string& name,
                       cuiImageList* images)
    : bar(std::make_unique<Guard>()), texts(texts), name(name), images(images)
{
    auto* toolBar = new QToolBar(owner);
    toolBar->setObjectName(QString::fromUtf8(name.c_str()));
    toolBar->setMovable(true);
    toolBar->setFloatable(true);
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (images) toolBar->setIconSize(QSize(images->Size(), images->Size()));
    owner->addToolBar(Qt::TopToolBarArea, toolBar);
    bar->widget = toolBar;
    gEvMan->AddHandler<&cuiToolBar::OnEvent>(this);
}

cuiToolBar::~cuiToolBar()
{
    gEvMan->RemoveHandler<&cuiToolBar::OnEvent>(this);
    // The buttons click into this object and point at its cells.
    delete bar->widget;
}

QToolBar* cuiToolBar::Bar() const
{
    return bar->widget;
}

cmcCellObj* cuiToolBar::ButtonCell(const QAction* button)
{
    return button ? reinterpret_cast<cmcCellObj*>(button->data().value<quintptr>()) : nullptr;
}

std::vector<QAction*> cuiToolBar::Items() const
{
    if (!bar->widget) return {};
    const QList<QAction*> list = bar->widget->actions();
    return {list.begin(), list.end()};
}

void cuiToolBar::Build(ClickFn click)
{
    QToolBar* toolBar = bar->widget;
    if (!toolBar) return;
    toolBar->clear();
    cells.clear();
    if (!click) click = [this](QAction* button) { ButtonClick(button); };
    basicCell = std::make_unique<cmcCellObj>();
    basicCell->Parse(texts->GetText(name + "_BasicCell", 0), nullptr, nullptr);
    const std::string entry = name + "_Body";
    for (int k = 0;; ++k) {
        const std::string line = texts->GetText(entry, k);
        if (!line.empty() && line[0] == '#') break;
        auto cell = std::make_unique<cmcCellObj>();
        cell->Parse(line, nullptr, basicCell.get());
        const std::string& text = cell->GetDispText();
        if (text == "-" || text == "/") {
            // A thin sunken line in a gap of the separator's width.
            auto* gap = new QFrame(toolBar);
            gap->setFrameShape(QFrame::VLine);
            gap->setFrameShadow(QFrame::Sunken);
            gap->setFixedWidth(text == "-" ? 8 : 1);
            toolBar->addWidget(gap);
        } else {
            auto* button = toolBar->addAction(QString::fromUtf8(text.c_str()));
            button->setToolTip(QString::fromUtf8(text.c_str()));
            if (images) button->setIcon(images->Icon(cell->ImageIndex));
            button->setProperty(kImageProperty, cell->ImageIndex);
            button->setData(QVariant::fromValue(reinterpret_cast<quintptr>(cell.get())));
            QObject::connect(button, &QAction::triggered, button,
                             [click, button] { click(button); });
        }
        cells.push_back(std::move(cell));
    }
}

void cuiToolBar::Refresh()
{
    for (QAction* button : Items()) {
        cmcCellObj* cell = ButtonCell(button);
        if (!cell) {
            button->setChecked(false);
            continue;
        }
        cell->State &= static_cast<uint8_t>(~kStateBits);
        cmcCellCapsule capsule;
        capsule.Sender = bar->widget;
        capsule.Cell = cell;
        indActiveCell().Execute(&capsule, 1);
        const bool down = cell->State & CELL_Flag0;
        button->setCheckable(down);
        button->setChecked(down);
        button->setEnabled(!(cell->State & CELL_Flag2));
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
    capsule.Sender = bar->widget;
    capsule.Cell = cell;
    capsule.Key = 13;
    indActiveCell().Execute(&capsule, 1);
}

void cuiToolBar::OnEvent(const dst_EvMan_Event& event)
{
    if (event.Type == EV_ToolBarRefresh) Refresh();
}
