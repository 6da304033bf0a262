#pragma once
#include <QAbstractScrollArea>
#include <QRect>
#include <functional>
#include <vector>

class QPainter;
class QTimer;

// A grid of fixed-size cells drawn by its owner: fixed rows and columns stay
// in place, the others scroll by whole cells. The grid keeps the current cell
// (Col, Row) and the top-left scrolled cell (LeftCol, TopRow); what a cell
// shows and what keys and the mouse do is left to the hooks.
class cuiGrid : public QAbstractScrollArea
{
public:
    explicit cuiGrid(QWidget* parent);
    ~cuiGrid() override;

    int ColCount() const { return static_cast<int>(colWidths.size()); }
    int RowCount() const { return static_cast<int>(rowHeights.size()); }
    void SetColCount(int count);
    void SetRowCount(int count);
    int FixedCols() const { return fixedCols; }
    int FixedRows() const { return fixedRows; }
    void SetFixedCols(int count);
    void SetFixedRows(int count);
    void SetDefaultColWidth(int width) { defaultColWidth = width; }
    void SetDefaultRowHeight(int height) { defaultRowHeight = height; }
    int ColWidth(int col) const { return colWidths[col]; }
    int RowHeight(int row) const { return rowHeights[row]; }
    void SetColWidth(int col, int width);
    void SetRowHeight(int row, int height);
    // The grid's background beyond the last cells.
    void SetColor(const QColor& color);

    int Col() const { return col; }
    int Row() const { return row; }
    int LeftCol() const { return leftCol; }
    int TopRow() const { return topRow; }
    // Moves the current cell (asking OnSelectCell first) and scrolls it into view.
    void SetCol(int c) { MoveColRow(c, row, true, true); }
    void SetRow(int r) { MoveColRow(col, r, true, true); }
    void MoveColRow(int c, int r, bool moveAnchor, bool show);
    void SetLeftCol(int c);
    void SetTopRow(int r);
    // Last column (row) of which a part is visible.
    int LastVisibleCol() const;
    int LastVisibleRow() const;
    // Area of a visible cell in viewport coordinates; empty when not visible.
    QRect CellRect(int c, int r) const;
    // -1 where the point is beyond the cells.
    void MouseToCell(int x, int y, int& c, int& r) const;
    void InvalidateCell(int c, int r);
    void InvalidateGrid();
    bool HasScrollBars() const;
    // A window may fit the grid to its cells, however few: no room is kept
    // for scroll bars that are not needed.
    QSize minimumSizeHint() const override;

    // Hooks of the owner.
    std::function<void(QPainter&, int col, int row, const QRect&)> OnDrawCell;
    std::function<void(int col, int row, bool& canSelect)> OnSelectCell;
    // Answers true when the key was consumed.
    std::function<bool(QKeyEvent*)> OnKeyDown;
    std::function<void(int character)> OnKeyPress;
    std::function<void(QKeyEvent*)> OnKeyUp;
    std::function<void(QMouseEvent*)> OnMouseDown;
    std::function<void(QMouseEvent*)> OnMouseUp;
    std::function<void(QMouseEvent*)> OnMouseMove;
    std::function<void(QMouseEvent*)> OnDblClick;
    std::function<void()> OnSetFocus;
    std::function<void()> OnKillFocus;
    // Direction bits: 0 left, 1 right, 2 up, 3 down.
    std::function<void(int direction)> OnTimedScroll;
    std::function<void()> OnTopLeftChanged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

private:
    int ColX(int c) const; // left edge of a visible column, -1 when hidden
    int RowY(int r) const;
    int MaxTopRow() const;
    int MaxLeftCol() const;
    void UpdateScrollBars();
    void ScrollIntoView(int c, int r);
    void TimedScroll();

    std::vector<int> colWidths;
    std::vector<int> rowHeights;
    int fixedCols = 0;
    int fixedRows = 0;
    int defaultColWidth = 64;
    int defaultRowHeight = 24;
    int col = 0;
    int row = 0;
    int leftCol = 0;
    int topRow = 0;
    bool syncing = false;
    bool selecting = false; // left button held on the grid
    QTimer* scrollTimer;
    QPoint lastMouse;
};
