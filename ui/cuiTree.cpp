/*
 * Builds a single-column, read-only tree view from text-table layout lines and owns the parsed
 * cell behind each node. Build resets the view and the cells and parses the basic cell, whose font
 * and colour style the view. AddNodes then walks the body, making each node with AddNode and
 * recursing for deeper lines under the last node made. Each node keeps its cell address in
 * Qt::UserRole and its shown mark in kMarkRole. MarkNodes and ClearMarks walk subtrees, and
 * ShowMark redraws a node's icon with an error or warning overlay.
 */
#include "ui/cuiTree.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QTreeWidget>

#include "common/cmcCellObj.h"
#include "common/cmcEvMan.h"
#include "common/cmcGTex.h"
#include "ui/cuiFontColor.h"
#include "ui/cuiImageList.h"
#include "ui/cuiLayoutLevel.h"
#include "ui/cuiMain.h"

namespace
{
// Node data beyond the cell: the overlay mark shown (-1 none).
constexpr int kMarkRole = Qt::UserRole + 1;
} // namespace

cuiTree::cuiTree(QWidget* parent, cmcGTex* texts, const std::string& name, cuiImageList* images)
    : parent(parent), texts(texts), images(images), name(name), view(new QTreeWidget(parent))
{
    view->setHeaderHidden(true);
    view->setColumnCount(1);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // The current node is the one whose sheet is open. A click on blank space,
    // a Ctrl+click or Ctrl+Space can still empty the selection and leave that
    // node unmarked, so the highlight goes back to it whenever that happens.
    QItemSelectionModel* selection = view->selectionModel();
    // Calling select() raises the signal again, but by then a selection exists, so the test stops
    // the loop.
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, view, [selection] {
        const QModelIndex current = selection->currentIndex();
        if (current.isValid() && !selection->hasSelection())
            selection->select(current, QItemSelectionModel::Select);
    });
    if (images) view->setIconSize(QSize(images->Size(), images->Size()));
    gEvMan->AddHandler<&cuiTree::OnEvent>(this);
}

cuiTree::~cuiTree()
{
    gEvMan->RemoveHandler<&cuiTree::OnEvent>(this);
    // view is a QPointer, so if the parent already destroyed it, this is null and the delete does
    // nothing.
    if (view) view->hide();
    delete view;
}

void cuiTree::OnEvent(const dst_EvMan_Event& event)
{
    // A control's address does not fit the 32-bit Param2; it travels in Param1.
    if (event.Type != EV_Close || event.Param1 != reinterpret_cast<intptr_t>(parent)) return;
    // The nodes go before the cells they point into.
    if (view) view->clear();
    cells.clear();
    basicCell.reset();
}

void cuiTree::Build()
{
    if (!view) return;
    view->clear();
    cells.clear();
    basicCell = std::make_unique<cmcCellObj>();
    basicCell->Parse(texts->GetText(name + "_BasicCell", 0), nullptr, nullptr);
    // Without a font in the basic cell, the view keeps its inherited font.
    if (basicCell->Font) view->setFont(cuiToQFont(*basicCell->Font));
    QPalette pal = view->palette();
    pal.setColor(QPalette::Base, cuiToQColor(basicCell->Color, pal));
    // The selection stays visible while another control has the focus.
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    view->setPalette(pal);
    AddNodes(nullptr, name + "_Body", 0);
    // Only the first top-level node opens; the rest start collapsed.
    if (view->topLevelItemCount() > 0) view->topLevelItem(0)->setExpanded(true);
}

int cuiTree::AddNodes(QTreeWidgetItem* parentNode, const std::string& entry, int first)
{
    QTreeWidgetItem* last = nullptr;
    // The first callback adds a node at this level and remembers it. The second recurses from the
    // given line with that last node as parent, so deeper lines become its children. The answer is
    // whatever cuiAddLayoutLevel answers.
    return cuiAddLayoutLevel(
        *texts, entry, first, [&](const std::string& item) { last = AddNode(parentNode, item); },
        [&](int line) { return AddNodes(last, entry, line); });
}

QTreeWidgetItem* cuiTree::AddNode(QTreeWidgetItem* parentNode, const std::string& item)
{
    auto cell = std::make_unique<cmcCellObj>();
    cell->Parse(item, nullptr, basicCell.get());
    // Without a parent node, the item goes straight into the view at top level.
    auto* node = parentNode ? new QTreeWidgetItem(parentNode) : new QTreeWidgetItem(view);
    node->setText(0, QString::fromUtf8(cell->GetDispText().c_str()));
    node->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(cell.get())));
    // -1 records that no mark is shown, so a first ShowMark(node, -1) does nothing.
    node->setData(0, kMarkRole, -1);
    if (images) node->setIcon(0, images->Icon(cell->ImageIndex));
    cells.push_back(std::move(cell));
    return node;
}

cmcCellObj* cuiTree::GetSelectedCell() const
{
    return view ? cuiMain::NodeCell(view->currentItem()) : nullptr;
}

void cuiTree::ShowMark(QTreeWidgetItem* node, int overlay)
{
    // Nothing is redrawn when the node already shows this mark.
    if (node->data(0, kMarkRole).toInt() == overlay) return;
    node->setData(0, kMarkRole, overlay);
    const cmcCellObj* cell = cuiMain::NodeCell(node);
    if (!images || !cell) return;
    // The icon starts from the cell's plain image each time, so switching marks never stacks
    // overlays, and overlay -1 simply restores the plain image.
    QPixmap picture = images->Image(cell->ImageIndex);
    if (overlay >= 0) {
        if (picture.isNull()) {
            // A cell without an image gets a transparent square of the list's size so that the
            // mark still shows.
            picture = QPixmap(images->Size(), images->Size());
            picture.fill(Qt::transparent);
        }
        QPainter p(&picture);
        // Overlay 0 draws the error image; any other non-negative value draws the warning image.
        p.drawPixmap(0, 0, images->Image(overlay == 0 ? kErrorImage : kWarningImage));
    }
    node->setIcon(0, QIcon(picture));
}

void cuiTree::ClearMarks(QTreeWidgetItem* node)
{
    if (!node) return;
    ShowMark(node, -1);
    for (int i = 0; i < node->childCount(); ++i)
        ClearMarks(node->child(i));
}

int cuiTree::MarkNodes(QTreeWidgetItem* node, const QStringList& list, int overlay)
{
    if (!node) return 0;
    const cmcCellObj* cell = cuiMain::NodeCell(node);
    const bool self = cell && list.contains(QString::fromUtf8(cell->RefText.c_str()));
    int marked = self ? 1 : 0;
    // Every child is visited even after a match, so the count covers the whole subtree.
    for (int i = node->childCount() - 1; i >= 0; --i)
        marked += MarkNodes(node->child(i), list, overlay);
    // A collapsed node carries the marks hidden below it. For example, a collapsed node with two
    // listed children shows the mark, and the call answers 2, or 3 if the node is listed too.
    if (self || (!node->isExpanded() && marked > 0)) ShowMark(node, overlay);
    return marked;
}
