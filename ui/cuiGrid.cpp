#include "ui/cuiGrid.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

cuiGrid::cuiGrid(QWidget* parent) : QAbstractScrollArea(parent), scrollTimer(new QTimer(this))
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setFocusProxy(this);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(true);
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Dragging the thumb scrolls at once (thumb tracking).
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    scrollTimer->setInterval(60);
    QObject::connect(scrollTimer, &QTimer::timeout, this, [this] { TimedScroll(); });
}

cuiGrid::~cuiGrid() = default;

void cuiGrid::SetColCount(int count)
{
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
    if (c < 0 || c >= ColCount() || (c >= fixedCols && c < leftCol)) return -1;
    int x = 0;
    for (int i = 0; i < fixedCols && i < c; ++i)
        x += colWidths[i];
    for (int i = leftCol; i < c; ++i)
        x += colWidths[i];
    return x;
}

int cuiGrid::RowY(int r) const
{
    if (r < 0 || r >= RowCount() || (r >= fixedRows && r < topRow)) return -1;
    int y = 0;
    for (int i = 0; i < fixedRows && i < r; ++i)
        y += rowHeights[i];
    for (int i = topRow; i < r; ++i)
        y += rowHeights[i];
    return y;
}

QRect cuiGrid::CellRect(int c, int r) const
{
    const int x = ColX(c);
    const int y = RowY(r);
    if (x < 0 || y < 0 || x >= viewport()->width() || y >= viewport()->height()) return {};
    return QRect(x, y, colWidths[c], rowHeights[r]);
}

void cuiGrid::MouseToCell(int x, int y, int& c, int& r) const
{
    c = -1;
    r = -1;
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
    int last = std::min(fixedCols, ColCount()) - 1;
    for (int c = leftCol; c < ColCount(); ++c) {
        const int x = ColX(c);
        if (x < 0 || x >= viewport()->width()) break;
        last = c;
    }
    return last;
}

int cuiGrid::LastVisibleRow() const
{
    int last = std::min(fixedRows, RowCount()) - 1;
    for (int r = topRow; r < RowCount(); ++r) {
        const int y = RowY(r);
        if (y < 0 || y >= viewport()->height()) break;
        last = r;
    }
    return last;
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
    return horizontalScrollBar()->maximum() > 0 || verticalScrollBar()->maximum() > 0;
}

int cuiGrid::MaxTopRow() const
{
    int room = viewport()->height();
    for (int i = 0; i < fixedRows; ++i)
        room -= rowHeights[i];
    int top = RowCount();
    while (top > fixedRows && room - rowHeights[top - 1] >= 0) {
        room -= rowHeights[top - 1];
        --top;
    }
    return std::min(std::max(top, fixedRows), std::max(RowCount() - 1, fixedRows));
}

int cuiGrid::MaxLeftCol() const
{
    int room = viewport()->width();
    for (int i = 0; i < fixedCols; ++i)
        room -= colWidths[i];
    int left = ColCount();
    while (left > fixedCols && room - colWidths[left - 1] >= 0) {
        room -= colWidths[left - 1];
        --left;
    }
    return std::min(std::max(left, fixedCols), std::max(ColCount() - 1, fixedCols));
}

void cuiGrid::UpdateScrollBars()
{
    syncing = true;
    const int maxTop = MaxTopRow();
    const int maxLeft = MaxLeftCol();
    verticalScrollBar()->setRange(0, maxTop - fixedRows);
    horizontalScrollBar()->setRange(0, maxLeft - fixedCols);
    verticalScrollBar()->setPageStep(std::max(LastVisibleRow() - topRow, 1));
    horizontalScrollBar()->setPageStep(std::max(LastVisibleCol() - leftCol, 1));
    topRow = std::clamp(topRow, fixedRows, std::max(maxTop, fixedRows));
    leftCol = std::clamp(leftCol, fixedCols, std::max(maxLeft, fixedCols));
    verticalScrollBar()->setValue(topRow - fixedRows);
    horizontalScrollBar()->setValue(leftCol - fixedCols);
    syncing = false;
}

void cuiGrid::SetLeftCol(int c)
{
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
    if (r >= fixedRows) {
        if (r < topRow) {
            SetTopRow(r);
        } else {
            // Lower the top row until the whole row fits (or it is the top row).
            int top = topRow;
            auto bottomOf = [&](int t) {
                int y = 0;
                for (int i = 0; i < fixedRows; ++i)
                    y += rowHeights[i];
                for (int i = t; i <= r; ++i)
                    y += rowHeights[i];
                return y;
            };
            while (top < r && bottomOf(top) > viewport()->height())
                ++top;
            SetTopRow(top);
        }
    }
    if (c >= fixedCols) {
        if (c < leftCol) {
            SetLeftCol(c);
        } else {
            int left = leftCol;
            auto rightOf = [&](int l) {
                int x = 0;
                for (int i = 0; i < fixedCols; ++i)
                    x += colWidths[i];
                for (int i = l; i <= c; ++i)
                    x += colWidths[i];
                return x;
            };
            while (left < c && rightOf(left) > viewport()->width())
                ++left;
            SetLeftCol(left);
        }
    }
}

void cuiGrid::MoveColRow(int c, int r, bool, bool show)
{
    if (c < 0 || r < 0 || c >= ColCount() || r >= RowCount()) return;
    if (c != col || r != row) {
        bool canSelect = true;
        if (OnSelectCell) OnSelectCell(c, r, canSelect);
        if (!canSelect) return;
        const int oldCol = col;
        const int oldRow = row;
        col = c;
        row = r;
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
    if (OnKeyDown && OnKeyDown(event)) return;
    const QString text = event->text();
    if (!text.isEmpty() && OnKeyPress) {
        const QByteArray bytes = text.toUtf8();
        OnKeyPress(bytes.size() == 1 ? static_cast<unsigned char>(bytes[0]) : text[0].unicode());
        return;
    }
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
    int direction = 0;
    if (lastMouse.x() < 0) direction |= 1;
    if (lastMouse.x() >= viewport()->width()) direction |= 2;
    if (lastMouse.y() < 0) direction |= 4;
    if (lastMouse.y() >= viewport()->height()) direction |= 8;
    if (!direction) return;
    if (OnTimedScroll) {
        OnTimedScroll(direction);
    } else {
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
    if (OnKillFocus && event->reason() != Qt::PopupFocusReason) OnKillFocus();
    QAbstractScrollArea::focusOutEvent(event);
    selecting = false;
    scrollTimer->stop();
    viewport()->update();
}

void cuiGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

bool cuiGrid::focusNextPrevChild(bool)
{
    // Tab belongs to the cells, not to focus changes.
    return false;
}
