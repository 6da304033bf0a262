/*
 * Implements a scrolling grid of cells on a QAbstractScrollArea. Each axis has one size per cell,
 * a count of fixed leading cells that never scroll, and a first scrolled cell (topRow, leftCol).
 * Drawing, keys, mouse and focus are handed to optional callbacks, while the grid keeps the
 * current cell, the scroll position and the scroll bars in step. Bar values count the scrolled
 * cells hidden before the view; UpdateScrollBars sets them with syncing raised so that
 * scrollContentsBy ignores the echo. A timer keeps moving the selection while a drag is held
 * outside the viewport.
 */
#include "ui/cuiGrid.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace
{

// Rows and columns work alike: one axis is the sizes of its cells, the number
// of fixed cells at its start and the first scrolled cell shown after them.

// Start of cell i in the view, -1 when it is scrolled away.
int Offset(const std::vector<int>& sizes, int fixed, int first, int i)
{
    // Fixed cells before i come first, then scrolled cells from first up to i. With sizes
    // {20,30,40,50}, fixed 1 and first 2, cell 3 starts at 20+40=60 and cell 1 gives -1.
    if (i < 0 || i >= static_cast<int>(sizes.size()) || (i >= fixed && i < first)) return -1;
    int at = 0;
    for (int k = 0; k < fixed && k < i; ++k)
        at += sizes[k];
    for (int k = first; k < i; ++k)
        at += sizes[k];
    return at;
}

// The highest first scrolled cell that still fills the room.
int MaxFirst(const std::vector<int>& sizes, int fixed, int room)
{
    const int count = static_cast<int>(sizes.size());
    for (int k = 0; k < fixed; ++k)
        room -= sizes[k];
    // Walks back from the end, taking whole cells while they fit in the room left after the fixed
    // ones. With sizes {10,20,20,20}, fixed 1 and room 50, 40 remains, cells 3 and 2 fit, and
    // first is 2.
    int first = count;
    while (first > fixed && room - sizes[first - 1] >= 0) {
        room -= sizes[first - 1];
        --first;
    }
    // When not even the last cell fits, first becomes the last cell, so scrolling can still reach
    // the end.
    return std::min(std::max(first, fixed), std::max(count - 1, fixed));
}

// Last cell of which a part is in the room.
int LastVisible(const std::vector<int>& sizes, int fixed, int first, int room)
{
    // Starts at the last fixed cell, so with no scrolled cell visible the result is fixed minus
    // one (-1 with no fixed cells).
    int last = std::min(fixed, static_cast<int>(sizes.size())) - 1;
    for (int i = first; i < static_cast<int>(sizes.size()); ++i) {
        const int at = Offset(sizes, fixed, first, i);
        // Stops at the first cell that starts at or beyond the room; a cell cut by the edge still
        // counts.
        if (at < 0 || at >= room) break;
        last = i;
    }
    return last;
}

// The first scrolled cell that shows cell i whole (or at the start).
int FirstShowing(const std::vector<int>& sizes, int fixed, int first, int i, int room)
{
    // A cell before the scrolled window becomes the first one itself.
    if (i < first) return i;
    auto endOf = [&](int f) { return Offset(sizes, fixed, f, i) + sizes[i]; };
    // Advances one cell at a time until cell i ends inside the room; a cell larger than the room
    // ends up first.
    while (first < i && endOf(first) > room)
        ++first;
    return first;
}

} // namespace

cuiGrid::cuiGrid(QWidget* parent) : QAbstractScrollArea(parent), scrollTimer(new QTimer(this))
{
    setFocusPolicy(Qt::StrongFocus);
    // Focus given to the viewport goes to the grid, so key events reach keyPressEvent.
    viewport()->setFocusProxy(this);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(true);
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Dragging the thumb scrolls at once (thumb tracking).
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    // Every 60 ms while a drag is outside the viewport, TimedScroll moves the selection.
    scrollTimer->setInterval(60);
    QObject::connect(scrollTimer, &QTimer::timeout, this, [this] { TimedScroll(); });
}

cuiGrid::~cuiGrid() = default;

void cuiGrid::SetColCount(int count)
{
    // New columns get the default width. Fixed columns are capped so that at least one column can
    // scroll, and the current column is clamped into range.
    colWidths.resize(std::max(count, 0), defaultColWidth);
    fixedCols = std::min(fixedCols, std::max(ColCount() - 1, 0));
    col = std::clamp(col, 0, std::max(ColCount() - 1, 0));
    UpdateScrollBars();
}

void cuiGrid::SetRowCount(int count)
{
    rowHeights.resize(std::max(count, 0), defaultRowHeight);
    fixedRows = std::min(fixedRows, std::max(RowCount() - 1, 0));
    row = std::clamp(row, 0, std::max(RowCount() - 1, 0));
    UpdateScrollBars();
}

void cuiGrid::SetFixedCols(int count)
{
    fixedCols = std::clamp(count, 0, std::max(ColCount() - 1, 0));
    // Neither the first scrolled column nor the current column may lie inside the fixed area.
    leftCol = std::max(leftCol, fixedCols);
    col = std::max(col, fixedCols);
    UpdateScrollBars();
}

void cuiGrid::SetFixedRows(int count)
{
    fixedRows = std::clamp(count, 0, std::max(RowCount() - 1, 0));
    topRow = std::max(topRow, fixedRows);
    row = std::max(row, fixedRows);
    UpdateScrollBars();
}

void cuiGrid::SetColWidth(int c, int width)
{
    // c must already be within ColCount(); nothing checks it.
    colWidths[c] = width;
    UpdateScrollBars();
    viewport()->update();
}

void cuiGrid::SetRowHeight(int r, int height)
{
    rowHeights[r] = height;
    UpdateScrollBars();
    viewport()->update();
}

void cuiGrid::SetColor(const QColor& color)
{
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, color);
    pal.setColor(QPalette::Base, color);
    viewport()->setPalette(pal);
}

int cuiGrid::ColX(int c) const
{
    return Offset(colWidths, fixedCols, leftCol, c);
}

int cuiGrid::RowY(int r) const
{
    return Offset(rowHeights, fixedRows, topRow, r);
}

QRect cuiGrid::CellRect(int c, int r) const
{
    const int x = ColX(c);
    const int y = RowY(r);
    // A cell scrolled away or starting beyond the viewport gives an empty rectangle. A cell cut by
    // the right or bottom edge keeps its full size.
    if (x < 0 || y < 0 || x >= viewport()->width() || y >= viewport()->height()) return {};
    return QRect(x, y, colWidths[c], rowHeights[r]);
}

void cuiGrid::MouseToCell(int x, int y, int& c, int& r) const
{
    c = -1;
    r = -1;
    // Every column and row is checked; a point outside all shown cells leaves -1.
    for (int i = 0; i < ColCount(); ++i) {
        const int left = ColX(i);
        if (left >= 0 && x >= left && x < left + colWidths[i]) c = i;
    }
    for (int i = 0; i < RowCount(); ++i) {
        const int top = RowY(i);
        if (top >= 0 && y >= top && y < top + rowHeights[i]) r = i;
    }
}

int cuiGrid::LastVisibleCol() const
{
    return LastVisible(colWidths, fixedCols, leftCol, viewport()->width());
}

int cuiGrid::LastVisibleRow() const
{
    return LastVisible(rowHeights, fixedRows, topRow, viewport()->height());
}

void cuiGrid::InvalidateCell(int c, int r)
{
    const QRect rect = CellRect(c, r);
    if (!rect.isEmpty()) viewport()->update(rect);
}

void cuiGrid::InvalidateGrid()
{
    viewport()->update();
}

bool cuiGrid::HasScrollBars() const
{
    // Judged by the ranges UpdateScrollBars sets, not by whether the bars are visible.
    return horizontalScrollBar()->maximum() > 0 || verticalScrollBar()->maximum() > 0;
}

QSize cuiGrid::minimumSizeHint() const
{
    return QSize(2 * frameWidth(), 2 * frameWidth());
}

int cuiGrid::MaxTopRow() const
{
    return MaxFirst(rowHeights, fixedRows, viewport()->height());
}

int cuiGrid::MaxLeftCol() const
{
    return MaxFirst(colWidths, fixedCols, viewport()->width());
}

void cuiGrid::UpdateScrollBars()
{
    // Qt calls scrollContentsBy when setRange or setValue changes a bar; this flag stops it from
    // rewriting topRow and leftCol mid-update.
    syncing = true;
    const int maxTop = MaxTopRow();
    const int maxLeft = MaxLeftCol();
    // With 2 fixed rows and a MaxTopRow of 10, the range is 0..8.
    verticalScrollBar()->setRange(0, maxTop - fixedRows);
    horizontalScrollBar()->setRange(0, maxLeft - fixedCols);
    // The page step is the number of visible scrolled rows minus one, and at least 1.
    verticalScrollBar()->setPageStep(std::max(LastVisibleRow() - topRow, 1));
    horizontalScrollBar()->setPageStep(std::max(LastVisibleCol() - leftCol, 1));
    // A resize or count change may have shrunk the range, so the position is clamped before the
    // bars are set from it.
    topRow = std::clamp(topRow, fixedRows, std::max(maxTop, fixedRows));
    leftCol = std::clamp(leftCol, fixedCols, std::max(maxLeft, fixedCols));
    verticalScrollBar()->setValue(topRow - fixedRows);
    horizontalScrollBar()->setValue(leftCol - fixedCols);
    syncing = false;
}

void cuiGrid::SetLeftCol(int c)
{
    // An unchanged value returns early, so OnTopLeftChanged fires only on real moves.
    c = std::clamp(c, fixedCols, std::max(MaxLeftCol(), fixedCols));
    if (c == leftCol) return;
    leftCol = c;
    UpdateScrollBars();
    viewport()->update();
    if (OnTopLeftChanged) OnTopLeftChanged();
}

void cuiGrid::SetTopRow(int r)
{
    r = std::clamp(r, fixedRows, std::max(MaxTopRow(), fixedRows));
    if (r == topRow) return;
    topRow = r;
    UpdateScrollBars();
    viewport()->update();
    if (OnTopLeftChanged) OnTopLeftChanged();
}

void cuiGrid::scrollContentsBy(int, int)
{
    // The pixel deltas are ignored; the bar value is read back as the count of hidden scrolled
    // cells.
    if (syncing) return;
    const int top = fixedRows + verticalScrollBar()->value();
    const int left = fixedCols + horizontalScrollBar()->value();
    if (top == topRow && left == leftCol) return;
    topRow = top;
    leftCol = left;
    viewport()->update();
    if (OnTopLeftChanged) OnTopLeftChanged();
}

void cuiGrid::ScrollIntoView(int c, int r)
{
    // Fixed rows and columns always show, so only scrolled ones move the view.
    if (r >= fixedRows)
        SetTopRow(FirstShowing(rowHeights, fixedRows, topRow, r, viewport()->height()));
    if (c >= fixedCols)
        SetLeftCol(FirstShowing(colWidths, fixedCols, leftCol, c, viewport()->width()));
}

void cuiGrid::MoveColRow(int c, int r, bool, bool show)
{
    // Out-of-range targets are ignored, and the third argument is unused. OnSelectCell may veto a
    // change, and then nothing moves or scrolls.
    if (c < 0 || r < 0 || c >= ColCount() || r >= RowCount()) return;
    if (c != col || r != row) {
        bool canSelect = true;
        if (OnSelectCell) OnSelectCell(c, r, canSelect);
        if (!canSelect) return;
        const int oldCol = col;
        const int oldRow = row;
        col = c;
        row = r;
        // Both the old and the new cell are repainted so their drawing can reflect the change.
        InvalidateCell(oldCol, oldRow);
        InvalidateCell(col, row);
    }
    if (show) ScrollIntoView(col, row);
}

void cuiGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    int lastCol = LastVisibleCol();
    int lastRow = LastVisibleRow();
    // Hidden rows and columns are skipped. Each visible cell touching the dirty area is drawn by
    // OnDrawCell, clipped to its rectangle. The painter is saved and restored around each call, so
    // one cell's changes don't reach the next.
    for (int r = 0; r <= lastRow; ++r) {
        if (r >= fixedRows && r < topRow) continue;
        for (int c = 0; c <= lastCol; ++c) {
            if (c >= fixedCols && c < leftCol) continue;
            const QRect rect = CellRect(c, r);
            if (rect.isEmpty() || !rect.intersects(dirty)) continue;
            painter.save();
            painter.setClipRect(rect);
            if (OnDrawCell) OnDrawCell(painter, c, r, rect);
            painter.restore();
        }
    }
}

void cuiGrid::keyPressEvent(QKeyEvent* event)
{
    // Alt and Meta combinations belong to the window's menus: not a key for
    // the cell and never typed text.
    if (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier) &&
        !(event->key() >= Qt::Key_Left && event->key() <= Qt::Key_PageDown)) {
        event->ignore();
        return;
    }
    // When OnKeyDown returns true, it has consumed the key. Otherwise typed text goes to
    // OnKeyPress as one byte when its UTF-8 form is a single byte, and as the first UTF-16 unit
    // otherwise: 'a' passes 97 and 'é' passes 0xE9.
    if (OnKeyDown && OnKeyDown(event)) return;
    const QString text = event->text();
    if (!text.isEmpty() && OnKeyPress) {
        const QByteArray bytes = text.toUtf8();
        OnKeyPress(bytes.size() == 1 ? static_cast<unsigned char>(bytes[0]) : text[0].unicode());
        return;
    }
    // Only the arrow keys move the current cell here; other keys get the scroll area's default
    // handling.
    switch (event->key()) {
    case Qt::Key_Left:
        SetCol(col - 1);
        break;
    case Qt::Key_Right:
        SetCol(col + 1);
        break;
    case Qt::Key_Up:
        SetRow(row - 1);
        break;
    case Qt::Key_Down:
        SetRow(row + 1);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        break;
    }
}

void cuiGrid::keyReleaseEvent(QKeyEvent* event)
{
    if (OnKeyUp) OnKeyUp(event);
    QAbstractScrollArea::keyReleaseEvent(event);
}

void cuiGrid::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) {
        int c, r;
        const QPoint p = event->position().toPoint();
        MouseToCell(p.x(), p.y(), c, r);
        selecting = true;
        // Clicks on fixed cells or outside any cell don't move the selection, but selecting is
        // still set so a later drag can.
        if (c >= fixedCols && r >= fixedRows) MoveColRow(c, r, true, true);
    }
    if (OnMouseDown) OnMouseDown(event);
}

void cuiGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        selecting = false;
        scrollTimer->stop();
    }
    if (OnMouseUp) OnMouseUp(event);
}

void cuiGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OnDblClick) OnDblClick(event);
}

void cuiGrid::mouseMoveEvent(QMouseEvent* event)
{
    lastMouse = event->position().toPoint();
    if (selecting && (event->buttons() & Qt::LeftButton)) {
        // Inside the viewport, the drag selects the cell under the mouse. Outside it, the timer
        // starts and keeps scrolling until release or focus loss.
        if (viewport()->rect().contains(lastMouse)) {
            scrollTimer->stop();
            int c, r;
            MouseToCell(lastMouse.x(), lastMouse.y(), c, r);
            if (c >= fixedCols && r >= fixedRows) MoveColRow(c, r, false, true);
        } else if (!scrollTimer->isActive()) {
            scrollTimer->start();
        }
    }
    if (OnMouseMove) OnMouseMove(event);
}

void cuiGrid::TimedScroll()
{
    if (!selecting) {
        scrollTimer->stop();
        return;
    }
    // The bits are 1 left, 2 right, 4 above and 8 below; a corner sets two of them.
    int direction = 0;
    if (lastMouse.x() < 0) direction |= 1;
    if (lastMouse.x() >= viewport()->width()) direction |= 2;
    if (lastMouse.y() < 0) direction |= 4;
    if (lastMouse.y() >= viewport()->height()) direction |= 8;
    if (!direction) return;
    if (OnTimedScroll) {
        OnTimedScroll(direction);
    } else {
        // The current cell steps one cell toward the mouse on each axis. A mouse below and to the
        // left gives direction 9, so col-1 and row+1.
        MoveColRow(col + ((direction & 2) ? 1 : 0) - (direction & 1),
                   row + ((direction & 8) ? 1 : 0) - ((direction & 4) ? 1 : 0), false, true);
    }
}

void cuiGrid::focusInEvent(QFocusEvent* event)
{
    // A popup of the grid's own (its menu) passes the focus back and forth.
    if (OnSetFocus && event->reason() != Qt::PopupFocusReason) OnSetFocus();
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void cuiGrid::focusOutEvent(QFocusEvent* event)
{
    // The menu bar takes the focus while its menus are used from the
    // keyboard; the sheet's Edit items must stay for them.
    if (OnKillFocus && event->reason() != Qt::PopupFocusReason &&
        event->reason() != Qt::MenuBarFocusReason)
        OnKillFocus();
    QAbstractScrollArea::focusOutEvent(event);
    // Losing the focus ends any drag selection and stops its timer.
    selecting = false;
    scrollTimer->stop();
    viewport()->update();
}

void cuiGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new viewport size changes how many cells fit, so the ranges and the scroll position are
    // recomputed.
    UpdateScrollBars();
}

bool cuiGrid::focusNextPrevChild(bool)
{
    // Tab belongs to the cells, not to focus changes.
    return false;
}
