// What a shown sheet does: keys, mouse, selection, editing, painting, events.
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QThread>
#include <algorithm>
#include <cstdlib>

#include "common/cmcEvMan.h"
#include "model/indActiveCell.h"
#include "model/indCellId.h"
#include "ui/cuiFontColor.h"
#include "ui/cuiGrid.h"
#include "ui/cuiImageList.h"
#include "ui/cuiMenu.h"
#include "ui/cuiSheet.h"

namespace
{

// The values offset from cmcColorSystem are turned into QColor by cuiToQColor with the grid's
// palette, while kClWhite and kClSilver are plain RGB values that are compared directly with cell
// colours and pen colours.
constexpr cmcColor kClWindow = cmcColorSystem + 0x05;
constexpr cmcColor kClWindowText = cmcColorSystem + 0x08;
constexpr cmcColor kClHighlight = cmcColorSystem + 0x0D;
constexpr cmcColor kClHighlightText = cmcColorSystem + 0x0E;
constexpr cmcColor kClBtnFace = cmcColorSystem + 0x0F;
constexpr cmcColor kClGrayText = cmcColorSystem + 0x11;
constexpr cmcColor kClWhite = 0xFFFFFF;
constexpr cmcColor kClSilver = 0xC0C0C0;
// Passed as the third argument of EV_SubMenuClear and EV_SubMenuBuild, so clearing and building
// always address the same menu item.
constexpr int kEditMenuCellId = 12; // the Edit menu's top item
// The smallest cuiContrast ratio the current cell's text may have against the highlight before
// GridDrawCell tries other palette colours.
constexpr double kReadableContrast = 3.0;

// The in-place editor's focus loss commits; its keys go to the sheet first.
class EditorFilter : public QObject
{
public:
    EditorFilter(QObject* parent, std::function<bool(QKeyEvent*)> key, std::function<void()> exit)
        : QObject(parent), key(std::move(key)), exit(std::move(exit))
    {
    }
    // A key press is consumed when the key callback returns true, so the editor never sees it. A
    // focus loss runs the exit callback but still returns false, so the editor also handles losing
    // focus.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) return key(static_cast<QKeyEvent*>(e));
        if (e->type() == QEvent::FocusOut) exit();
        return false;
    }

private:
    // Decides per key whether the sheet takes the event away from the editor.
    std::function<bool(QKeyEvent*)> key;
    // Runs on every focus loss of the editor.
    std::function<void()> exit;
};

} // namespace

// Clears the status line with window text on button face. Key handling and cell selection call it
// first, so an old message disappears once the user acts.
void cuiSheet::StatusReset()
{
    if (gEvMan)
        gEvMan->SendText(EV_StatusText, kClWindowText, static_cast<int32_t>(kClBtnFace), "");
}

// Repaints the cell and then each following cell in the row that joins left or is a trail,
// stopping at the first cell that is neither. For example, if col 3 joins left, col 4 is a trail
// and col 5 is plain, cells 2, 3 and 4 repaint for col 2.
void cuiSheet::InvalidateCell(int col, int row)
{
    if (!GridWidget) return;
    GridWidget->InvalidateCell(col, row);
    // Cells drawn as part of this one follow it.
    for (int c = col + 1; c < Cols; ++c) {
        const cmcCellObj* cell = GetCell(c, row);
        if (!(cell->Attr & CELL_JoinLeft) && !(cell->State & CELL_Trail)) break;
        GridWidget->InvalidateCell(c, row);
    }
}

// Rect points at the member LastRect, so the pointer outlives this call, but every call overwrites
// it. OnRedraw and OnEdit route a handler's requests back to RedrawCells and RestartEdit on this
// sheet.
void cuiSheet::PrepareCapsule(int col, int row, cmcCellCapsule& capsule)
{
    capsule.Clear();
    capsule.Sender = GridWidget;
    capsule.Editor = GridWidget;
    capsule.Cell = GetCell(col, row);
    LastRect = GridWidget->CellRect(col, row);
    capsule.Rect = &LastRect;
    capsule.Owner = Images;
    capsule.Parent = Caller.get();
    capsule.OnRedraw = [this](cmcCellCapsule* c, int bits) { RedrawCells(c, bits); };
    capsule.OnEdit = [this](cmcCellCapsule* c, int flag) { RestartEdit(c, flag); };
    if (col == GridWidget->Col() && row == GridWidget->Row()) capsule.Flags |= CELL_Current;
    if (Printer) capsule.Flags |= CELL_Printer;
    capsule.Sheet.Sheet = this;
    capsule.Sheet.LineSelect = (StateBits & 2) ? 1 : 0;
    // During a multi-selection, First and Last span the Index values of column FixedCols between
    // the anchor row and the current row. For example, anchor Index 7 and current Index 3 give
    // First 3 and Last 7.
    if (StateBits & 2) {
        const int a = GetCell(FixedCols, AnchorRow)->Index;
        const int b = GetCell(FixedCols, GridWidget->Row())->Index;
        capsule.Sheet.First = std::min(a, b);
        capsule.Sheet.Last = std::max(a, b);
    }
}

// Returns the handler's action, or CELL_ActNone when there is no handler or in popup mode.
// Afterwards the selection is rebuilt from the handler's answer.
uint8_t cuiSheet::SendToCell(int col, int row, int key, int command, const std::string* text)
{
    auto capsule = std::make_unique<cmcCellCapsule>();
    PrepareCapsule(col, row, *capsule);
    capsule->Key = key;
    capsule->Command = command;
    // Text from the in-place editor goes as Mode 1 with Key 0, so the handler sees an edit result
    // rather than a keystroke.
    if (text) {
        capsule->Mode = 1;
        capsule->Key = 0;
        capsule->EditText = *text;
    }
    // Only key 13 and 256 (the code GridDblClick sends) pick an item; any other key does nothing
    // in a popup list. The caller's capsule is copied, its Parent points at this cell's capsule
    // for the call, and then the popup window hides.
    if (IsPopupMode()) {
        // A popup list hands the picked item to the calling cell.
        if (key != 13 && key != 256) return CELL_ActNone;
        cmcCellCapsule call;
        if (Caller) call.Assign(*Caller);
        call.Parent = capsule.get();
        call.Mode = 2;
        if (Handler) Handler(HandlerData, &call, 1);
        Parent->hide();
        return CELL_ActNone;
    }
    uint8_t action = CELL_ActNone;
    // The pause between repeats starts at 30 ms and shrinks by 6 ms each time (30, 24, 18, 12, 6,
    // then none), so a held repeat speeds up.
    int wait = 30;
    // A chain of repeats that visits more cells than the sheet has is going
    // nowhere; it ends rather than hang the window.
    int repeatsLeft = std::max(Rows * Cols, 1);
    for (;;) {
        action = Handler ? Handler(HandlerData, capsule.get(), 1) : uint8_t{CELL_ActNone};
        // The handler can ask to jump to another cell. col and row are re-read so that the editor
        // and any repeat act on the cell the jump reached.
        if (capsule->Jump.Flag) {
            GoToCell(capsule->Jump.Category, capsule->Jump.CellId, capsule->Jump.Index);
            col = GridWidget->Col();
            row = GridWidget->Row();
        }
        if (action == CELL_ActDialog) {
            ClearSelection();
        } else if (action == CELL_ActEdit) {
            ShowEditor(col, row);
            if (Editor) {
                Editor->setPlainText(QString::fromUtf8(capsule->DispText.c_str()));
                QTextCursor cursor = Editor->textCursor();
                cursor.setPosition(std::clamp(capsule->SelStart, 0,
                                              static_cast<int>(Editor->toPlainText().size())));
                cursor.setPosition(std::clamp(capsule->SelStart + capsule->SelLength, 0,
                                              static_cast<int>(Editor->toPlainText().size())),
                                   QTextCursor::KeepAnchor);
                Editor->setTextCursor(cursor);
            }
        }
        const int repeatKey = capsule->Jump.Key;
        if (repeatKey == 0 || repeatsLeft-- == 0) break;
        // Auto-repeat: the answer asks for the key again (on the new cell).
        GridWidget->viewport()->repaint();
        if (wait > 0) QThread::msleep(static_cast<unsigned long>(wait));
        wait -= 6;
        // PrepareCapsule clears and recomputes Sheet, so the handler's own Sheet answer (range and
        // line flags) is put back for the next repeat.
        const cmcCellCapsule keep = *capsule;
        PrepareCapsule(col, row, *capsule);
        capsule->Sheet = keep.Sheet;
        capsule->Key = repeatKey;
    }
    // Every cell with the current cell's CellId and an Index in First..Last is selected. The
    // anchor goes to the row holding the end of the range that is not the current Index. For
    // example, First 4, Last 6 and current Index 4 give anchorIndex 6.
    if (MultiSelect && (capsule->Sheet.LineSelect & 2)) {
        // The handler moved rows and wants them selected.
        ClearSelection();
        const cmcCellObj* at = GetCell(col, row);
        const int first = capsule->Sheet.First;
        const int last = capsule->Sheet.Last;
        const int anchorIndex = at->Index != first ? first : last;
        AnchorCol = col;
        AnchorRow = row;
        for (int r = 0; r < Rows; ++r) {
            for (int c = 0; c < Cols; ++c) {
                const cmcCellObj* cell = GetCell(c, r);
                if (cell->CellId != at->CellId || cell->Index < first || cell->Index > last)
                    continue;
                SetCellSelected(c, r, true);
                if (cell->Index == anchorIndex) AnchorRow = r;
            }
        }
        StateBits |= 2;
        UpdateLineSelection();
    } else {
        ClearSelection();
        UpdateSelection(GridWidget->Col(), GridWidget->Row());
    }
    capsule.reset();
    // Sent after every non-popup send, so menu entries follow the state the handler left.
    if (gEvMan) gEvMan->Send(EV_MenuRefresh, 0, 0);
    return action;
}

// A horizontal step wins, and any vertical part is dropped. Each of the steps moves one selectable
// cell. PageUp and PageDown use 10 steps.
void cuiSheet::MoveCursor(int dc, int dr)
{
    if (!GridWidget || Cells.empty()) return;
    if (dc != 0) dr = 0;
    // Wrapping is only used for single steps in a popup list that has no scroll bars.
    const bool wrap =
        std::abs(dc) <= 1 && std::abs(dr) <= 1 && IsPopupMode() && !GridWidget->HasScrollBars();
    const int steps = dc ? std::abs(dc) : std::abs(dr);
    const int sc = dc > 0 ? 1 : dc < 0 ? -1 : 0;
    const int sr = dr > 0 ? 1 : dr < 0 ? -1 : 0;
    int c = GridWidget->Col();
    int r = GridWidget->Row();
    for (int step = 0; step < steps; ++step) {
        bool found = false;
        bool direct = false;
        int nc = c;
        int nr = r;
        // The walk wraps around the edges modulo Cols and Rows. It gives up after coming back to
        // the start cell, so a list with a single selectable cell does not move.
        if (wrap) {
            for (;;) {
                nc = (nc + sc + Cols) % Cols;
                nr = (nr + sr + Rows) % Rows;
                if (nc == c && nr == r) break;
                if (IsSelectable(nc, nr)) {
                    found = direct = true;
                    break;
                }
            }
        } else {
            // The walk goes straight along the row or column until it reaches the edge.
            for (nc = c + sc, nr = r + sr; nc >= 0 && nr >= 0 && nc < Cols && nr < Rows;
                 nc += sc, nr += sr) {
                if (IsSelectable(nc, nr)) {
                    found = direct = true;
                    break;
                }
            }
        }
        // The search moves on through later columns (or rows) and takes the selectable cell
        // closest to the remembered row (or column). For example, moving right with MemoRow 5 and
        // a next column whose rows 2 and 7 are selectable picks row 7. On a tie the lower index
        // wins, because the comparison is strict.
        if (!found && !IsPopupMode()) {
            // The nearest selectable cell of the next column (row) that has one.
            const bool across = sc != 0;
            const int step = across ? sc : sr;
            const int memo = across ? MemoRow : MemoCol;
            for (int line = (across ? c : r) + step; line >= 0 && line < (across ? Cols : Rows);
                 line += step) {
                int best = -1;
                for (int k = 0; k < (across ? Rows : Cols); ++k)
                    if (IsSelectable(across ? line : k, across ? k : line) &&
                        (best < 0 || std::abs(k - memo) < std::abs(best - memo)))
                        best = k;
                if (best < 0) continue;
                nc = across ? line : best;
                nr = across ? best : line;
                found = true;
                break;
            }
        }
        // If nothing is found, the remaining steps stop and the cursor stays on the last cell it
        // reached.
        if (!found) break;
        c = nc;
        r = nr;
        // The remembered column survives rows that lack it (and the row columns).
        if (sc) {
            MemoCol = c;
            if (direct) MemoRow = r;
        } else {
            MemoRow = r;
            if (direct) MemoCol = c;
        }
    }
    SetCurrent(c, r);
    // Scrolls fully left or up once the cursor reaches the first selectable column or row, so
    // nothing in front of it stays scrolled away.
    if (c <= FirstSelCol) GridWidget->SetLeftCol(FixedCols);
    if (r <= FirstSelRow) GridWidget->SetTopRow(FixedRows);
}

// Takes the first matching selectable cell in row-major order. If none matches, the cursor and the
// Memo values stay unchanged.
void cuiSheet::GoToCell(int32_t category, int32_t cellId, int32_t index)
{
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Cols; ++c) {
            const cmcCellObj* cell = GetCell(c, r);
            if ((cell->State & CELL_Selectable) && cell->Category == category &&
                cell->CellId == cellId && cell->Index == index) {
                SetCurrent(c, r);
                MemoCol = c;
                MemoRow = r;
                return;
            }
        }
    }
}

// Moves and scrolls into view. This is the move that posts EV_CellSelected.
void cuiSheet::SetCurrent(int col, int row)
{
    MoveTo(col, row, true);
}

// Moves without scrolling and without posting EV_CellSelected. ShowEditor uses it.
void cuiSheet::FocusCell(int col, int row)
{
    MoveTo(col, row, false);
}

// UpdateSelection runs before the move, because it reads the old current cell from the grid.
void cuiSheet::MoveTo(int col, int row, bool scroll)
{
    if (!GridWidget || (col == GridWidget->Col() && row == GridWidget->Row())) return;
    UpdateSelection(col, row);
    const int oldCol = GridWidget->Col();
    const int oldRow = GridWidget->Row();
    // Bit 1 marks a move made here. GridSelectCell ignores selection requests while the bit is
    // set.
    StateBits |= 1;
    GridWidget->MoveColRow(col, row, true, scroll);
    StateBits &= ~1;
    InvalidateCell(oldCol, oldRow);
    InvalidateCell(col, row);
    if (scroll && gEvMan && !Building) {
        dst_Cell_Key key;
        GetCell(col, row)->GetKey(key);
        gEvMan->PostData(EV_CellSelected, &key, sizeof key);
    }
    // Scrolling callers set MemoCol and MemoRow themselves, and MoveCursor sets them by its own
    // rule, so only non-scrolling moves record them here.
    if (!scroll) {
        MemoCol = col;
        MemoRow = row;
    }
    UpdatePopupMenu(col, row, false);
}

// Returns 1 when the point lies on a selectable cell or on a trail cell whose owner is selectable.
// FindOwnerCell runs only for non-selectable cells and moves c onto the owner. With testOnly set,
// nothing moves.
int cuiSheet::SelectAtPoint(int x, int y, bool testOnly)
{
    int c, r;
    GridWidget->MouseToCell(x, y, c, r);
    if (c < 0 || r < 0) return 0;
    if (!IsSelectable(c, r) && !FindOwnerCell(c, r)) return 0;
    if (!testOnly) {
        SetCurrent(c, r);
        MemoCol = c;
        MemoRow = r;
    }
    return 1;
}

// canSelect is written only when no MoveTo is in progress; otherwise the caller's value stays.
// During a multi-selection, only SHEET_CanJoin cells may become current. The editor is hidden and
// committed whatever the outcome.
void cuiSheet::GridSelectCell(int col, int row, bool& canSelect)
{
    StatusReset();
    if (!(StateBits & 1)) {
        const clsSheetCellId& id = GetCellId(col, row);
        canSelect =
            (id.Cell->State & CELL_Selectable) && (!(StateBits & 2) || (id.Flags & SHEET_CanJoin));
        if (canSelect) {
            // EV_CellSelected is posted only for a real change of cell. The grid's current cell is
            // still the old one here, so the old cell is the one invalidated first.
            if (col != GridWidget->Col() || row != GridWidget->Row()) {
                dst_Cell_Key key;
                id.Cell->GetKey(key);
                if (gEvMan) gEvMan->PostData(EV_CellSelected, &key, sizeof key);
            }
            UpdatePopupMenu(col, row, false);
            UpdateSelection(col, row);
            InvalidateCell(GridWidget->Col(), GridWidget->Row());
            InvalidateCell(col, row);
            MemoCol = col;
            MemoRow = row;
        }
    }
    HideEditor(true);
}

// A cell counts as highlighted when it is a joinable cell with either selection flag set, or when
// it is the grid's current cell.
bool cuiSheet::IsHighlighted(int col, int row)
{
    const clsSheetCellId& id = GetCellId(col, row);
    if ((id.Flags & SHEET_CanJoin) && (id.Flags & (SHEET_Selected | SHEET_LineSelected)))
        return true;
    return GridWidget && col == GridWidget->Col() && row == GridWidget->Row();
}

// The selection extends while Shift is held or while the left button is down (bit 4). Both the
// current cell and the target must be SHEET_CanJoin, and either the cursor really moves in a
// multi-select sheet or a multi-selection is already active.
void cuiSheet::UpdateSelection(int nc, int nr)
{
    if (!GridWidget) return;
    const bool extend = (Modifiers & Qt::ShiftModifier) || (StateBits & 4);
    const int cc = GridWidget->Col();
    const int cr = GridWidget->Row();
    const bool joinable = ((MultiSelect && (nc != cc || nr != cr)) || (StateBits & 2)) &&
                          (GetCellId(cc, cr).Flags & SHEET_CanJoin) &&
                          (GetCellId(nc, nr).Flags & SHEET_CanJoin);
    // When not extending, the anchor moves to the target, so the next extension starts from there.
    if (!joinable || !extend || AnchorCol < 0) {
        AnchorCol = nc;
        AnchorRow = nr;
    }
    // Every cell in the box spanned by the anchor, the old cell and the new cell is visited, and
    // only the part from the anchor to the new cell stays selected, so shrinking works. For
    // example, anchor (2,2), old (5,5) and new (4,3) visit cols 2..5 by rows 2..5 and keep only
    // cols 2..4 of rows 2..3.
    if (extend && joinable) {
        const int left = std::min({AnchorCol, cc, nc});
        const int right = std::max({AnchorCol, cc, nc});
        const int top = std::min({AnchorRow, cr, nr});
        const int bottom = std::max({AnchorRow, cr, nr});
        const int selLeft = std::min(AnchorCol, nc);
        const int selRight = std::max(AnchorCol, nc);
        const int selTop = std::min(AnchorRow, nr);
        const int selBottom = std::max(AnchorRow, nr);
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c)
                SetCellSelected(c, r,
                                c >= selLeft && c <= selRight && r >= selTop && r <= selBottom);
        StateBits |= 2;
    } else if (StateBits & 2) {
        ClearSelection();
    } else {
        SetCellSelected(cc, cr, false);
        SetCellLineSelected(cc, cr, false);
    }
    // The target always ends up selected, unless it is not selectable.
    SetCellSelected(nc, nr, true);
    UpdateLineSelection();
}

// Non-selectable cells never get SHEET_Selected. A repaint happens only when the flag changes.
void cuiSheet::SetCellSelected(int col, int row, bool selected)
{
    clsSheetCellId& id = GetCellId(col, row);
    if (!(id.Cell->State & CELL_Selectable)) return;
    const uint8_t flags = selected ? id.Flags | SHEET_Selected : id.Flags & ~SHEET_Selected;
    if (flags == id.Flags) return;
    id.Flags = flags;
    InvalidateCell(col, row);
}

// Any cell can take the line flag. Setting it clears bit 8, so the next UpdateLineSelection clears
// the line flags again.
void cuiSheet::SetCellLineSelected(int col, int row, bool selected)
{
    clsSheetCellId& id = GetCellId(col, row);
    const uint8_t flags = selected ? id.Flags | SHEET_LineSelected : id.Flags & ~SHEET_LineSelected;
    if (selected) StateBits &= ~8;
    if (flags == id.Flags) return;
    id.Flags = flags;
    InvalidateCell(col, row);
}

// With an active selection and MultiSelect 2, every non-fixed cell of a row that holds any
// selected cell gets the line flag. Otherwise all line flags are cleared once, and bit 8 records
// that they are clear so later calls skip the full scan.
void cuiSheet::UpdateLineSelection()
{
    if ((StateBits & 2) && MultiSelect == 2) {
        for (int r = 0; r < Rows; ++r) {
            bool any = false;
            for (int c = 0; c < Cols && !any; ++c)
                any = GetCellId(c, r).Flags & SHEET_Selected;
            for (int c = FixedCols; c < Cols; ++c)
                SetCellLineSelected(c, r, any);
        }
    } else if (!(StateBits & 8)) {
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c)
                SetCellLineSelected(c, r, false);
        StateBits |= 8;
    }
}

// Does nothing unless a multi-selection is active (bit 2).
void cuiSheet::ClearSelection()
{
    if (!(StateBits & 2)) return;
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c)
            SetCellSelected(c, r, false);
    StateBits &= ~2;
    UpdateLineSelection();
}

// The highlight colour depends on focus (see GridDrawCell), so focus changes repaint every
// highlighted cell.
void cuiSheet::RedrawSelection()
{
    if (!GridWidget || Cells.empty()) return;
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c)
            if (IsHighlighted(c, r)) InvalidateCell(c, r);
}

// Only rows and columns up to the last visible ones are tested. Cells with CellId CL_Count are
// skipped by every test except those on Category, CellId and the Same test. The index tests are
// skipped when the probe's Category is CT_Count. For example, Near with Index 5 matches Index 4, 5
// and 6 of the same category.
void cuiSheet::RedrawCells(const cmcCellCapsule* capsule, int bits)
{
    if (!GridWidget || Cells.empty() || !capsule || !capsule->Cell) return;
    const cmcCellObj* k = capsule->Cell;
    const int lastRow = GridWidget->LastVisibleRow();
    const int lastCol = GridWidget->LastVisibleCol();
    for (int r = 0; r <= lastRow; ++r) {
        for (int c = 0; c <= lastCol; ++c) {
            const cmcCellObj* cell = GetCell(c, r);
            const bool none = cell->CellId == CL_Count;
            const bool indexTests = k->Category != CT_Count && !none;
            const bool match =
                ((bits & CELL_RedrawCategory) && cell->Category == k->Category) ||
                ((bits & CELL_RedrawCellId) && cell->CellId == k->CellId) ||
                ((bits & CELL_RedrawIndex) && indexTests && cell->Index == k->Index) ||
                ((bits & CELL_RedrawIndexDown) && indexTests && cell->Index <= k->Index) ||
                ((bits & CELL_RedrawIndexUp) && indexTests && cell->Index >= k->Index) ||
                ((bits & CELL_RedrawSame) && cell->CellId == k->CellId &&
                 cell->Index == k->Index) ||
                ((bits & CELL_RedrawNear) && !none && cell->Category == k->Category &&
                 std::abs(cell->Index - k->Index) <= 1) ||
                ((bits & CELL_RedrawAll) && !none);
            if (match) GridWidget->InvalidateCell(c, r);
        }
    }
}

// Works only for flag 0 and only when the capsule's cell is still the current one. It then reopens
// the editor with the handler's text and selection, as the CELL_ActEdit path does.
void cuiSheet::RestartEdit(cmcCellCapsule* capsule, int flag)
{
    if (!GridWidget || flag != 0 || !capsule) return;
    const int c = GridWidget->Col();
    const int r = GridWidget->Row();
    if (capsule->Cell != GetCell(c, r)) return;
    ShowEditor(c, r);
    if (!Editor) return;
    Editor->setPlainText(QString::fromUtf8(capsule->DispText.c_str()));
    QTextCursor cursor = Editor->textCursor();
    const int size = static_cast<int>(Editor->toPlainText().size());
    cursor.setPosition(std::clamp(capsule->SelStart, 0, size));
    cursor.setPosition(std::clamp(capsule->SelStart + capsule->SelLength, 0, size),
                       QTextCursor::KeepAnchor);
    Editor->setTextCursor(cursor);
}

void cuiSheet::ShowEditor(int col, int row)
{
    if (!GridWidget) return;
    // The editor is created once as a hidden, frameless child of GridPanelWidget and is reused for
    // every cell.
    if (!Editor) {
        Editor = new QPlainTextEdit(GridPanelWidget);
        Editor->setFrameStyle(QFrame::NoFrame);
        Editor->setLineWrapMode(QPlainTextEdit::NoWrap);
        Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Editor->document()->setDocumentMargin(1);
        Editor->hide();
        QObject::connect(Editor, &QPlainTextEdit::textChanged, Editor, [this] {
            // At most 1024 characters, as the radio's longest texts are far shorter.
            const QString text = Editor->toPlainText();
            if (text.size() > 1024) {
                Editor->setPlainText(text.left(1024));
                Editor->moveCursor(QTextCursor::End);
            }
        });
        // Keys reach EditorKeyDown before the editor sees them. Focus loss commits, unless
        // EditorCommitOff is set (as Escape sets it).
        Editor->installEventFilter(new EditorFilter(
            Editor, [this](QKeyEvent* e) { return EditorKeyDown(e); },
            [this] {
                if (!EditorCommitOff) CommitEditor();
            }));
    }
    ClearSelection();
    FocusCell(col, row);
    const QRect cellRect = GridWidget->CellRect(col, row);
    // A cell narrower than 1 pixel or lower than 2 pixels gets no editor.
    if (cellRect.width() < 1 || cellRect.height() < 2) return;
    // The cell rectangle is in viewport coordinates and is mapped into the panel that owns the
    // editor.
    const QRect rect(GridWidget->viewport()->mapTo(GridPanelWidget, cellRect.topLeft()),
                     cellRect.size());
    const cmcCellObj* cell = GetCell(col, row);
    QFont font;
    ApplyCellFont(cell, font);
    Editor->setFont(font);
    const int textHeight = QFontMetrics(font).height() + 2;
    QRect place = rect;
    // When the font fits, the editor shrinks to one line of text placed by the cell's vertical
    // alignment; otherwise it fills the cell. For example, a 30-pixel cell with textHeight 18 and
    // centring puts the top 6 pixels down.
    if (QFontMetrics(font).boundingRect('A').height() < rect.height() - 2 &&
        textHeight < rect.height()) {
        const int alignV = (cell->Attr & CELL_AlignV) >> 2;
        int top = rect.top();
        if (alignV == 1) top = rect.top() + (rect.height() - textHeight) / 2;
        if (alignV == 2) top = rect.bottom() - textHeight - 1;
        place = QRect(rect.left(), top, rect.width(), textHeight);
    }
    Editor->setGeometry(place);
    // Undo cannot bring back text typed for a previous cell.
    Editor->document()->clearUndoRedoStacks();
    Editor->show();
    Editor->raise();
    Editor->setFocus();
    EditCol = col;
    EditRow = row;
}

// Without refocus, the editor only hides and its text is dropped.
void cuiSheet::HideEditor(bool refocus)
{
    if (!Editor || !Editor->isVisible()) return;
    if (refocus) {
        // The focus change sends FocusOut to the editor, and the filter commits the text there.
        GridWidget->setFocus();
        // Without a focus change (window not active) the text is committed here.
        if (Editor->isVisible()) CommitEditor();
    }
    Editor->hide();
}

// The editor hides before the send, so a second commit (from focus loss or EV_EndEdit) finds it
// hidden and does nothing. The text goes to the edited cell as key 13.
void cuiSheet::CommitEditor()
{
    if (!Editor || !Editor->isVisible()) return;
    const std::string text = Editor->toPlainText().toStdString();
    Editor->hide();
    SendToCell(EditCol, EditRow, 13, 0, &text);
}

// Returns true when the key is consumed, so the editor does not see it. When the editor is hidden,
// the grid's own key handling answers.
bool cuiSheet::EditorKeyDown(QKeyEvent* event)
{
    StatusReset();
    if (!Editor || !Editor->isVisible()) return GridKeyDown(event);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Return, Enter, Up and Down commit; Up and Down also move the cursor one row.
    case Qt::Key_Up:
    case Qt::Key_Down:
        HideEditor(true);
        if (event->key() == Qt::Key_Up) MoveCursor(0, -1);
        if (event->key() == Qt::Key_Down) MoveCursor(0, 1);
        return true;
    case Qt::Key_Escape:
        // EditorCommitOff is held while the editor hides and loses focus, so Escape discards the
        // text. Returning false still lets the editor see the key.
        EditorCommitOff = true;
        Editor->hide();
        GridWidget->setFocus();
        EditorCommitOff = false;
        return false;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        HideEditor(true);
        GridKeyDown(event);
        return true;
    default:
        return false;
    }
}

bool cuiSheet::GridKeyDown(QKeyEvent* event)
{
    // Modifiers are kept for the Shift test in UpdateSelection.
    Modifiers = event->modifiers();
    HideEditor(true);
    StatusReset();
    const int c = GridWidget->Col();
    const int r = GridWidget->Row();
    const int key = event->key();
    switch (key) {
    case Qt::Key_PageUp:
        MoveCursor(0, -10);
        return true;
    case Qt::Key_PageDown:
        MoveCursor(0, 10);
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        // Home and End are consumed without moving the cursor.
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        MoveCursor(key == Qt::Key_Left ? -1 : 1, 0);
        // When Left or Right cannot move the cursor, the cell gets 0x2500 or 0x2700 so it can act
        // at the edge.
        if (GridWidget->Col() == c && GridWidget->Row() == r)
            SendToCell(c, r, key == Qt::Key_Left ? 0x2500 : 0x2700, 0, nullptr);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Up and Down with Ctrl alone (ignoring the keypad flag) do not move, but they are still
        // consumed.
        if ((Modifiers & ~Qt::KeypadModifier) != Qt::ControlModifier)
            MoveCursor(0, key == Qt::Key_Up ? -1 : 1);
        return true;
    default:
        break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        // Each function key is shifted into the high byte. For example, F1 sends 0x70 << 8 =
        // 0x7000 and F3 sends 0x7200.
        SendToCell(c, r, (0x70 + key - Qt::Key_F1) << 8, 0, nullptr);
        return true;
    }
    return false;
}

void cuiSheet::GridKeyUp(QKeyEvent* event)
{
    Modifiers = event->modifiers();
    PopupAuto = true;
    // The Menu key opens the popup menu at the centre of the current cell.
    if (event->key() == Qt::Key_Menu) {
        const QRect cell = GridWidget->CellRect(GridWidget->Col(), GridWidget->Row());
        OpenPopupMenu(GridWidget->viewport()->mapToGlobal(cell.center()));
    }
}

// Typed characters go to the current cell as its Key.
void cuiSheet::GridKeyPress(int character)
{
    SendToCell(GridWidget->Col(), GridWidget->Row(), character, 0, nullptr);
}

void cuiSheet::GridMouseDown(QMouseEvent* event)
{
    PopupAuto = false;
    Modifiers = event->modifiers();
    MousePos = event->position().toPoint();
    // Any button other than the right one only sets bit 4, so the selection extends while the
    // button is held.
    if (event->button() != Qt::RightButton) {
        StateBits |= 4;
        return;
    }
    // During a multi-selection, a right click keeps the selection and opens the menu at the
    // pointer. Otherwise it first selects the cell under the pointer and opens the menu only on a
    // hit.
    const int hit = (StateBits & 2) ? 0 : SelectAtPoint(MousePos.x(), MousePos.y(), false);
    if (hit || (StateBits & 2)) {
        UpdatePopupMenu(GridWidget->Col(), GridWidget->Row(), false);
        OpenPopupMenu(GridWidget->viewport()->mapToGlobal(MousePos));
    }
}

void cuiSheet::GridMouseUp(QMouseEvent* event)
{
    PopupAuto = false;
    StateBits &= ~4;
    // In a popup list, releasing the left button picks the item, as a double click does.
    if (IsPopupMode() && event->button() == Qt::LeftButton) GridDblClick(event);
}

void cuiSheet::GridDblClick(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    int c, r;
    GridWidget->MouseToCell(p.x(), p.y(), c, r);
    if (c < 0 || r < 0) return;
    FindOwnerCell(c, r);
    // A trail cell maps to its owner. Key 256 is sent only when that owner is the current cell.
    if (c == GridWidget->Col() && r == GridWidget->Row()) SendToCell(c, r, 256, 0, nullptr);
}

void cuiSheet::GridMouseMove(QMouseEvent* event)
{
    if (!IsPopupMode()) return;
    const QPoint p = event->position().toPoint();
    // The first event after LastMouse is reset only records the position. Later events that do not
    // really move are ignored, so hover selection starts with a real movement.
    if (LastMouse == QPoint(-1, -1)) {
        LastMouse = p;
        return;
    }
    if (p == LastMouse) return;
    LastMouse = p;
    if (!Editor || !Editor->isVisible()) SelectAtPoint(p.x(), p.y(), false);
}

// Walks left over trail cells until it finds a selectable owner. It returns 0 when it meets a cell
// that is neither, and col changes only on success.
int cuiSheet::FindOwnerCell(int& col, int row)
{
    for (int c = col; c >= 0; --c) {
        const cmcCellObj* cell = GetCell(c, row);
        if (cell->State & CELL_Selectable) {
            col = c;
            return 1;
        }
        if (!(cell->State & CELL_Trail)) return 0;
    }
    return 0;
}

void cuiSheet::GridSetFocus()
{
    // force rebuilds the menu even when the cell and the menu name are unchanged.
    UpdatePopupMenu(GridWidget->Col(), GridWidget->Row(), true);
    RedrawSelection();
}

void cuiSheet::GridKillFocus()
{
    // Forgets the popup state, so the next focus or cell change builds the menu anew.
    PopupName.clear();
    PopupCol = PopupRow = -1;
    PopupItems.reset();
    if (gEvMan) {
        gEvMan->Send(EV_SubMenuClear, 0, kEditMenuCellId);
        gEvMan->Send(EV_MenuRefresh, 0, 0);
    }
    RedrawSelection();
}

void cuiSheet::GridTimedScroll(int direction)
{
    // Bit 0 means left, bit 1 right, bit 2 up and bit 3 down. For example, direction 0b1010 gives
    // dc 1 and dr 1, and MoveCursor then moves right only.
    MoveCursor(((direction >> 1) & 1) - (direction & 1),
               ((direction >> 3) & 1) - ((direction >> 2) & 1));
}

void cuiSheet::UpdatePopupMenu(int col, int row, bool force)
{
    if (!gEvMan) return;
    // Every early return still sends EV_MenuRefresh.
    if (Printer || !GridWidget || !GridWidget->hasFocus() ||
        (col == PopupCol && row == PopupRow && !force) || Cells.empty()) {
        gEvMan->Send(EV_MenuRefresh, 0, 0);
        return;
    }
    // The cell is recorded before the name check, so a cell without a popup menu keeps the
    // previous menu while the cell is not asked again.
    PopupCol = col;
    PopupRow = row;
    const std::string name = GetCell(col, row)->GetPopupMenu();
    if (!force && (name == PopupName || name.empty())) {
        gEvMan->Send(EV_MenuRefresh, 0, 0);
        return;
    }
    PopupName = name;
    PopupItems.reset();
    gEvMan->Send(EV_SubMenuClear, 0, kEditMenuCellId);
    if (!name.empty() && PopupMenu) {
        PopupItems =
            std::make_unique<cuiMenu>(GridWidget, PopupMenu, Texts, name, [this](QAction* item) {
                if (const cmcCellObj* cell = cuiMenu::ItemCell(item)) PopupItemClick(cell->CellId);
            });
        PopupItems->Build();
        // The Edit menu shows the same items; their clicks come back here.
        gEvMan->SendText(EV_SubMenuBuild, reinterpret_cast<intptr_t>(PopupItems.get()),
                         kEditMenuCellId, name);
    }
    gEvMan->Send(EV_MenuRefresh, 0, 0);
}

void cuiSheet::OpenPopupMenu(const QPoint& globalPos)
{
    // Opens only when items were built and the menu has actions.
    if (!PopupMenu || !PopupItems || PopupMenu->actions().isEmpty()) return;
    PopupMenu->popup(globalPos);
}

void cuiSheet::PopupItemClick(int32_t cellId)
{
    // The command goes with Key 0, so the handler sees a menu command rather than a key.
    SendToCell(GridWidget->Col(), GridWidget->Row(), 0, cellId, nullptr);
}

void cuiSheet::OnEvent(const dst_EvMan_Event& event)
{
    // The six event types from EV_RedrawAll to EV_RedrawIndexFrom must be consecutive and in
    // kBits' order. The probe carries only the field the chosen bit tests; Index is -1 for the
    // non-index events.
    if (event.Type >= EV_RedrawAll && event.Type <= EV_RedrawIndexFrom) {
        static const int kBits[] = {CELL_RedrawAll,   CELL_RedrawCategory,  CELL_RedrawCellId,
                                    CELL_RedrawIndex, CELL_RedrawIndexDown, CELL_RedrawIndexUp};
        cmcCellObj probe;
        probe.Category = event.Type == EV_RedrawCategory ? event.Param2 : 0;
        probe.CellId = event.Type == EV_RedrawCellId ? event.Param2 : 0;
        probe.Index = event.Type >= EV_RedrawIndex ? event.Param2 : -1;
        cmcCellCapsule capsule;
        capsule.Cell = &probe;
        RedrawCells(&capsule, kBits[event.Type - EV_RedrawAll]);
    } else if (event.Type == EV_QueryCell) {
        // Answers only when Param1 is this sheet's popup menu and a current cell exists.
        if (PopupMenu && event.Param1 == reinterpret_cast<intptr_t>(PopupMenu) && GridWidget &&
            !Cells.empty())
            gEvMan->AnswerCell(*GetCell(GridWidget->Col(), GridWidget->Row()));
    } else if (event.Type == EV_EndEdit) {
        CommitEditor();
    }
}

void cuiSheet::GridDrawCell(QPainter& painter, int col, int row, const QRect& area)
{
    if (Cells.empty() || Building || !GridWidget) return;
    // Zero-width columns and zero-height rows draw nothing.
    if (GridWidget->ColWidth(col) < 1 || GridWidget->RowHeight(row) < 1) return;
    const bool printing = Printer != nullptr;
    const bool focused = GridWidget->hasFocus();
    const QPalette& pal = GridWidget->palette();

    QRect rect = area;
    int owner = col;
    // Walks left over cells that join left, widening rect by each column, so the owner draws
    // across the whole span. For example, if cols 5 and 4 join left, col 5's rect grows by the
    // widths of cols 4 and 3 and cell 3 is drawn.
    while (owner > 0 && (GetCell(owner, row)->Attr & CELL_JoinLeft)) {
        --owner;
        rect.setLeft(rect.left() - GridWidget->ColWidth(owner));
    }
    cmcCellObj* cell = GetCell(owner, row);

    bool highlighted = IsHighlighted(owner, row);
    // Trail cells in the current row also highlight when their owner is the current cell.
    if (!highlighted && (cell->State & CELL_Trail) && row == GridWidget->Row()) {
        int c = owner;
        highlighted = FindOwnerCell(c, row) && c == GridWidget->Col();
    }

    QColor text;
    QColor back;
    cmcColor backName = cell->Color;
    bool onHighlight = false;
    // On paper, a light cell prints black on white and any other colour prints white on dark grey.
    if (printing) {
        const bool light = cell->Color == kClWindow || cell->Color == kClWhite;
        back = light ? Qt::white : QColor(0x60, 0x60, 0x60);
        text = light ? Qt::black : Qt::white;
    } else {
        // While the editor shows, no cell highlights. Without focus (outside popup mode), the
        // highlight is button face.
        onHighlight = highlighted && !(Editor && Editor->isVisible());
        if (onHighlight) backName = focused || IsPopupMode() ? kClHighlight : kClBtnFace;
        back = cuiToQColor(backName, pal);
    }
    if (!printing || back != QColor(Qt::white)) painter.fillRect(rect, back);
    if (cell->Attr & CELL_BottomLine) {
        const bool light = cell->Color == kClWindow || cell->Color == kClWhite;
        const QColor color = printing ? QColor(Qt::black)
                             : light  ? QColor(0x80, 0x80, 0x80)
                                      : QColor(Qt::white);
        // One screen pixel; on paper a printer pixel would hardly show.
        const int width = printing ? PrintScale : 1;
        painter.fillRect(rect.left(), rect.bottom() + 1 - width, rect.width(), width, color);
    }

    QFont font;
    ApplyCellFont(cell, font);
    if (!printing) {
        // The text is highlight text on the highlight, or else the cell's font colour, the Basic
        // font's colour, or window text, in that order.
        const cmcFont* f = cell->Font ? cell->Font.get() : Basic ? Basic->Font.get() : nullptr;
        text = cuiToQColor(backName == kClHighlight ? kClHighlightText
                           : f                      ? f->color
                                                    : kClWindowText,
                           pal);
    }

    // Display texts draw their segments with the pen, so it holds the text
    // colour (the highlight's on the highlight) before the converter runs.
    painter.setFont(font);
    painter.setPen(text);
    painter.setBrush(Qt::NoBrush);
    const std::string shown = ShownText(painter, cell, rect, highlighted);
    // ShownText fills StateCapsule; DrawMark reads its flags, and the warning and error flags are
    // cleared afterwards.
    const cmcCellCapsule& capsule = *StateCapsule;

    // A converter may colour its text (row numbers, a setting the model type
    // does not use); paper stays black. Pale text on the grey highlight
    // would vanish, so it turns to the window colour there.
    if (!printing) {
        text = painter.pen().color();
        const auto is = [&](cmcColor name) { return text == cuiToQColor(name, pal); };
        if (backName == kClBtnFace && highlighted &&
            (is(kClBtnFace) || is(kClSilver) || is(kClGrayText)))
            text = cuiToQColor(kClWindow, pal);
        // The value the user works on stays readable on any palette's highlight.
        if (onHighlight && cuiContrast(text, back) < kReadableContrast) {
            // Each candidate replaces the text colour only when it beats the current one, so the
            // best contrast of the four colours wins.
            for (cmcColor name : {kClHighlightText, kClWindowText, kClWindow}) {
                const QColor other = cuiToQColor(name, pal);
                if (cuiContrast(other, back) > cuiContrast(text, back)) text = other;
            }
        }
    }
    painter.setPen(text);
    const QFontMetrics fm(font, painter.device());
    const QStringList lines = QString::fromUtf8(shown.c_str()).split('\n');
    const int lineHeight = fm.height();
    const int textHeight = lineHeight * static_cast<int>(lines.size());
    const int alignH = cell->Attr & CELL_AlignH;
    const int alignV = (cell->Attr & CELL_AlignV) >> 2;
    // Lines stack from a top given by the vertical alignment. For example, a rect from 0 to 39
    // holding two 15-pixel lines centres at y 5.
    int y = alignV == 1   ? rect.top() + (rect.bottom() + 1 - rect.top() - textHeight) / 2
            : alignV == 2 ? rect.bottom() - textHeight - PrintScale
                          : rect.top() + PrintScale;
    int textRight = rect.left();
    for (const QString& line : lines) {
        const int width = fm.horizontalAdvance(line);
        const int x = alignH == 1   ? rect.left() + (rect.right() + 1 - rect.left() - width) / 2
                      : alignH == 2 ? rect.right() - width - kTextMargin * PrintScale + 1
                                    : rect.left() + kTextMargin * PrintScale;
        painter.drawText(x, y + fm.ascent(), line);
        // textRight is the right end of the widest line, where DrawMark may place the mark.
        textRight = std::max(textRight, x + width);
        y += lineHeight;
    }
    // Cells with CellId CL_Count get no mark.
    if (cell->CellId != CL_Count) DrawMark(painter, capsule, rect, textRight, alignH == 2);
    StateCapsule->Flags &= ~(CELL_Warning | CELL_Error);
}

// Cells with CellId CL_Count give their own text without the handler. Other cells ask the handler
// in mode 0 with the painter and rect. The text is whatever the handler left in DispText, and it
// is empty without a handler.
std::string cuiSheet::ShownText(QPainter& painter, cmcCellObj* cell, const QRect& rect,
                                bool highlighted)
{
    cmcCellCapsule& capsule = *StateCapsule;
    capsule.Clear();
    if (cell->CellId == CL_Count) return cell->GetDispText();
    capsule.Parent = Caller.get();
    capsule.Cell = cell;
    capsule.Canvas = &painter;
    capsule.Rect = &rect;
    capsule.Flags = (highlighted ? CELL_Current : 0) | (Printer ? CELL_Printer : 0);
    if (Handler) Handler(HandlerData, &capsule, 0);
    return capsule.DispText;
}

// Draws nothing without Images or without a warning or error flag, and an error wins over a
// warning. On paper the mark is half the row height; on screen it is the image size.
void cuiSheet::DrawMark(QPainter& painter, const cmcCellCapsule& capsule, const QRect& rect,
                        int textRight, bool rightAligned)
{
    if (!Images || !(capsule.Flags & (CELL_Warning | CELL_Error))) return;
    const bool error = capsule.Flags & CELL_Error;
    const bool printing = Printer != nullptr;
    const int size = printing ? rect.height() / 2 : Images->Size();
    // Without MarkPos, right-aligned text puts the mark on the left (1) and other text puts it on
    // the right (3).
    const int pos = capsule.MarkPos ? capsule.MarkPos : rightAligned ? 1 : 3;
    int x = pos == 1 ? rect.left() + size / 8 : rect.right() - size - 1;
    // With pos 3, the mark moves left to sit right after the text. For example, rect 0..99 with
    // size 16 gives x 82, and text ending at 40 moves it to 40.
    if (pos == 3 && textRight < x) x = textRight;
    if (!printing) {
        const QPixmap image = Images->Image(error ? kErrorImage : kWarningImage);
        painter.drawPixmap(x, rect.bottom() - image.height() - 1, image);
        return;
    }
    const int top = rect.bottom() - size - size / 8;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (error) {
        // A cross of two bars size / 8 thick: a twelve-corner outline.
        const double s = size;
        // t is half the bar thickness. For example, size 16 gives bars 2 units thick (t = 1).
        const double t = std::max(size / 8, 1) / 2.0;
        QPainterPath path;
        const QPointF p[12] = {
            {0, t},     {t, 0},     {s / 2, s / 2 - t}, {s - t, 0}, {s, t},     {s / 2 + t, s / 2},
            {s, s - t}, {s - t, s}, {s / 2, s / 2 + t}, {t, s},     {0, s - t}, {s / 2 - t, s / 2}};
        path.moveTo(p[0]);
        for (int i = 1; i < 12; ++i)
            path.lineTo(p[i]);
        path.closeSubpath();
        painter.translate(x, top);
        painter.fillPath(path, Qt::black);
    } else {
        painter.translate(x, top);
        QPolygon triangle({QPoint(size / 2, 0), QPoint(size, size), QPoint(0, size)});
        // The triangle is outlined black and filled white, with a bar and a dot inside whose width
        // grows with size. For example, size 24 gives a bar 3 wide from y 8 to 16 and a dot at y
        // 18.
        painter.setPen(QPen(Qt::black, size / 16 + 1));
        painter.setBrush(Qt::white);
        painter.drawPolygon(triangle);
        const int bar = std::max(size / 8, 1);
        painter.fillRect(QRect(size / 2 - bar / 2, size / 3, bar, size / 3), Qt::black);
        painter.fillRect(QRect(size / 2 - bar / 2, size * 3 / 4, bar, bar), Qt::black);
    }
    // Restoring drops the translation and the render hint, so the next cell paints normally.
    painter.restore();
}
