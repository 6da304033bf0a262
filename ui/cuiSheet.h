#pragma once
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcFont.h"
#include "ui/clsSheeRowAtr.h"
#include "ui/clsSheetCellId.h"

class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class cuiMenu;
class QMouseEvent;
class QPainter;
class QPlainTextEdit;
class QPrinter;
class QWidget;
class cmcGTex;
class cuiGrid;
class cuiImageList;
class indActiveCell;
struct dst_EvMan_Event;

// Receives every capsule of a sheet; answers the action byte (CELL_Act...).
using cuiCellHandler = uint8_t (*)(void* data, cmcCellCapsule* capsule, int notify);

// A sheet descriptor "[Type]Name,Args" taken apart.
struct dst_SheetDescriptor {
    std::string Type;
    std::string Name;
    std::string Args;
};
dst_SheetDescriptor cuiSplitSheetSpec(const std::string& descriptor);

// A table of cells built from a layout of the text table (N_Style,
// N_BasicCell, N_Cells): a page of radio settings, a popup list or an
// information dialog. The sheet never knows what a cell means; every cell
// event goes to the cell handler in a capsule.
class cuiSheet
{
public:
    cuiSheet(QWidget* parent, const cmcCellCapsule* caller, int32_t preselectCellId,
             int32_t preselectIndex, cmcGTex* texts, const std::string& name, cuiImageList* images);

    // Virtual operations, in this order.
    virtual ~cuiSheet();
    virtual void SetArgs(const std::string& args);
    virtual void Show();
    virtual void ParseStyle(const std::string& item);
    virtual void ParseDirective(const std::string& item);
    virtual void LoadCells();
    virtual void LoadBasicCell();
    virtual void LayoutCells(const std::string& entry);
    virtual void FillCells(const std::string& entry);
    virtual void BeginRow(int row);
    virtual void BeginCell(int col, int row);
    virtual std::string GetTitle();
    virtual bool IsPrintable();

    cuiSheet(const cuiSheet&) = delete;
    cuiSheet& operator=(const cuiSheet&) = delete;

    const std::string& GetArgs() const { return Args; }
    // The descriptor the sheet was opened with.
    const std::string& GetSpec() const { return Descriptor; }
    void SetSpec(const std::string& descriptor) { Descriptor = descriptor; }
    const std::string& GetName() const { return Name; }
    void SetCellHandler(cuiCellHandler code, void* data);
    void SetPopupMode(bool popup);
    bool IsPopupMode() const { return SheetFlags & 1; }
    void SetPrinter(QPrinter* printer);
    void SetPrintFontHeight(int height) { PrintFontHeight = height; }
    void SetPosition(int col, int row, int leftCol, int topRow);
    void ResetScroll();
    int GetFullWidth() const;
    int GetFullHeight() const;
    // Resizes box (the sheet's window, or a frame around the sheet that is
    // chrome larger than the sheet's parent) until the whole sheet fits it,
    // and answers the sheet's full size.
    QSize FitBox(QWidget* box, const QSize& chrome);
    // Rows and columns grow to hold every line of what their cells show now:
    // texts that come from the radio can outgrow the layout's sample text.
    void GrowToShownTexts();
    clsSheetCellId& GetCellId(int col, int row);
    cmcCellObj* GetCell(int col, int row) { return GetCellId(col, row).Cell.get(); }

    cuiGrid* Grid() const { return GridWidget; }
    QWidget* GridPanel() const;
    QPlainTextEdit* EditorWidget() const { return Editor; }
    QMenu* PopupMenuWidget() const { return PopupMenu; }
    cuiMenu* PopupItemsMenu() const { return PopupItems.get(); }
    int ColCount() const;
    int RowCount() const;
    int FixedColCount() const { return FixedCols; }
    int FixedRowCount() const { return FixedRows; }
    int MultiSelectMode() const { return MultiSelect; }
    int PrintFontRatioValue() const { return PrintFontRatio; }
    const QColor& TitleColorValue() const { return TitleColor; }
    const cmcCellObj& BasicCell() const { return *Basic; }
    // The line of N_Cells each row came from.
    int RowLine(int row) { return RowAtr.Get(row).Line; }
    bool RowSelectOn(int row) { return RowAtr.Get(row).Flags & 1; }
    int FirstSelectableCol() const { return FirstSelCol; }
    int FirstSelectableRow() const { return FirstSelRow; }
    bool IsSelectionShown() const { return StateBits & 2; }

    // Interaction (the grid's handlers call these too).
    uint8_t SendToCell(int col, int row, int key, int command, const std::string* text);
    void MoveCursor(int cols, int rows);
    void GoToCell(int32_t category, int32_t cellId, int32_t index);
    void SetCurrent(int col, int row);
    void FocusCell(int col, int row);
    // 1 when the point lies on a cell (or its owner); unless testOnly the cell becomes current.
    int SelectAtPoint(int x, int y, bool testOnly);
    void UpdateSelection(int col, int row);
    void ClearSelection();
    void SetCellSelected(int col, int row, bool selected);
    void SetCellLineSelected(int col, int row, bool selected);
    void UpdateLineSelection();
    void RedrawSelection();
    void RedrawCells(const cmcCellCapsule* capsule, int bits);
    void RestartEdit(cmcCellCapsule* capsule, int flag);
    void ShowEditor(int col, int row);
    void HideEditor(bool refocus);
    void CommitEditor();
    void UpdatePopupMenu(int col, int row, bool force);
    int FindOwnerCell(int& col, int row);
    bool IsHighlighted(int col, int row);
    void ApplyCellFont(const cmcCellObj* cell, QFont& font);
    void PrepareCapsule(int col, int row, cmcCellCapsule& capsule);
    // Draws one cell into a rectangle of the painter (screen or printer).
    void GridDrawCell(QPainter& painter, int col, int row, const QRect& rect);
    // The text a cell shows there: its handler's answer (a converter may
    // draw on the painter itself and answer no text), or a label's own text.
    // The answer stays in the state capsule for the marks.
    std::string ShownText(QPainter& painter, cmcCellObj* cell, const QRect& rect, bool highlighted);

    // Room the painter leaves between a cell's edge and its text, in screen
    // pixels (printer pixels times the print scale); columns sized by their
    // texts leave it on both sides.
    static constexpr int kTextMargin = 4;

    // Image indices of the marks in the sheet's image list.
    static constexpr int kWarningImage = 4;
    static constexpr int kErrorImage = 5;

protected:
    void CreateGrid();
    void OnEvent(const dst_EvMan_Event& event);
    bool GridKeyDown(QKeyEvent* event);
    void GridKeyUp(QKeyEvent* event);
    void GridKeyPress(int character);
    void GridMouseDown(QMouseEvent* event);
    void GridMouseUp(QMouseEvent* event);
    void GridDblClick(QMouseEvent* event);
    void InvalidateCell(int col, int row);
    void GridMouseMove(QMouseEvent* event);
    void GridSelectCell(int col, int row, bool& canSelect);
    void GridSetFocus();
    void GridKillFocus();
    void GridTimedScroll(int direction);
    bool EditorKeyDown(QKeyEvent* event);
    void PopupItemClick(int32_t cellId);
    bool IsSelectable(int col, int row);
    void OpenPopupMenu(const QPoint& globalPos);
    // SetCurrent (scrolling the cell into view) and FocusCell (not scrolling).
    void MoveTo(int col, int row, bool scroll);
    void StatusReset();
    void DrawMark(QPainter& painter, const cmcCellCapsule& capsule, const QRect& rect,
                  int textRight, bool rightAligned);

    QWidget* Parent;
    cmcGTex* Texts;
    std::string Name;
    std::unique_ptr<cmcCellCapsule> Caller;
    cuiImageList* Images;
    cuiCellHandler Handler = nullptr;
    void* HandlerData = nullptr;
    int32_t PreselectCellId;
    int32_t PreselectIndex;
    std::string Args;
    bool Building = false;
    QPoint LastMouse{-1, -1};
    QPrinter* Printer = nullptr;
    int PrintScale = 1;
    int PrintFontHeight = 0;
    int RestoreCol = -1;
    int RestoreRow = -1;
    int RestoreLeftCol = -1;
    int RestoreTopRow = -1;
    std::string Descriptor;
    std::string TitleText;
    std::unique_ptr<cmcFont> TitleFont;
    QColor TitleColor;
    int FixedCols = 0;
    int FixedRows = 0;
    int PrintFontRatio = 100;
    int MultiSelect = 0;
    uint8_t SheetFlags = 0; // bit 0 popup mode, bit 1 no-print
    int FirstSelCol = 0;
    int FirstSelRow = 0;
    QFrame* TitlePanel = nullptr;
    QFrame* GridPanelWidget = nullptr;
    cuiGrid* GridWidget = nullptr;
    QPlainTextEdit* Editor = nullptr;
    int EditCol = -1;
    int EditRow = -1;
    bool EditorCommitOff = false;
    // Popup menu: the cell handled last and the layout name built last.
    QMenu* PopupMenu = nullptr;
    std::unique_ptr<cuiMenu> PopupItems;
    int PopupCol = -1;
    int PopupRow = -1;
    std::string PopupName;
    bool PopupAuto = true;
    clsSheeRowAtr RowAtr;
    int SkipLines = 0;
    int WidestRow = 0;
    int LoopStart = -1;
    int LoopEnd = -1;
    int LoopCount = -1;
    bool SelectOn = true;
    int LayoutLine = 0; // line of N_Cells being laid out
    int32_t Ch[10] = {};
    std::unique_ptr<cmcCellObj> Basic;
    std::vector<clsSheetCellId> Cells;
    int Cols = 0;
    int Rows = 0;
    std::unique_ptr<cmcCellCapsule> StateCapsule;
    indActiveCell* ActiveCell = nullptr;
    QRect LastRect;
    int AnchorCol = -1;
    int AnchorRow = -1;
    int MemoCol = 0;
    int MemoRow = 0;
    Qt::KeyboardModifiers Modifiers;
    QPoint MousePos{-1, -1};
    uint8_t StateBits = 0; // 1 own move, 2 selection shown, 4 mouse down, 8 line marks cleared
    QLabel* TitleLabel = nullptr;
};
