// Sheet construction: the layout language and the building of the grid.
#include "ui/cuiSheet.h"

#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/cmcEvMan.h"
#include "common/cmcFatal.h"
#include "common/cmcGTex.h"
#include "common/cmcStrUtil.h"
#include "model/indCellId.h"
#include "model/indEnviron.h"
#include "ui/cuiFontColor.h"
#include "ui/cuiGrid.h"
#include "ui/cuiMenu.h"
#include "ui/cuiTextMeasurer.h"

#include "model/indActiveCell.h"

namespace
{

// The default title background, a system colour index; the constructor turns it into TitleColor,
// and a TitleColor style item replaces it.
constexpr cmcColor kClGrayText = cmcColorSystem + 0x11;

// The default cell handler: the sheet's own dispatcher.
uint8_t Dispatch(void* data, cmcCellCapsule* capsule, int notify)
{
    // Show installs this function, with the sheet's own indActiveCell as data, only when no
    // handler was set; the action byte from Execute goes back to the sheet unchanged.
    return static_cast<indActiveCell*>(data)->Execute(capsule, notify);
}

bool StartsWith(const std::string& text, const char* word)
{
    // A prefix test, so "TitleColor=Red" matches "TitleColor". Any item that only begins with a
    // keyword matches too, so the order of the tests in ParseStyle and ParseDirective decides
    // which branch wins.
    return text.rfind(word, 0) == 0;
}

// Text after the first '=' ("" when none).
std::string ValueOf(const std::string& item)
{
    // "FixedCols=2" gives "2"; "NoPrint" gives "". A value that itself holds '=' keeps everything
    // after the first one.
    const size_t eq = item.find('=');
    return eq == std::string::npos ? std::string() : item.substr(eq + 1);
}

// Parenthesised items of a line; a parenthesis that is the second byte of a
// double-byte character does not count.
std::vector<std::string> ParenItems(const std::string& line)
{
    // "(FixedCols=1)x(NoPrint)" gives {"FixedCols=1", "NoPrint"}. Text outside the parentheses is
    // dropped, and so is an item still open at the end of the line. A second '(' inside an item is
    // kept as text, so "((a)" gives {"(a"}.
    std::vector<std::string> items;
    std::string item;
    bool inside = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        // Both bytes of a double-byte character are copied only inside an item and are skipped
        // outside it. A lead byte in the last position has no partner, so it is handled as a
        // single byte.
        if (cmcIsLeadByte(c) && i + 1 < line.size()) {
            if (inside) item += line.substr(i, 2);
            ++i;
            continue;
        }
        if (!inside) {
            if (c == '(') {
                inside = true;
                item.clear();
            }
        } else if (c == ')') {
            inside = false;
            items.push_back(item);
        } else {
            item += static_cast<char>(c);
        }
    }
    return items;
}

} // namespace

// "[List]Freq,1,2" gives Type "List", Name "Freq", Args "1,2". The args split at the first comma,
// even one inside the brackets. Without a complete "[...]" the whole head is the Name, and text
// before '[' is dropped: "x[T]N" gives Type "T", Name "N".
dst_SheetDescriptor cuiSplitSheetSpec(const std::string& descriptor)
{
    dst_SheetDescriptor parts;
    const size_t comma = descriptor.find(',');
    std::string head = descriptor.substr(0, comma);
    if (comma != std::string::npos) parts.Args = descriptor.substr(comma + 1);
    const size_t open = head.find('[');
    const size_t close = open == std::string::npos ? std::string::npos : head.find(']', open);
    if (close != std::string::npos) {
        parts.Type = head.substr(open + 1, close - open - 1);
        parts.Name = head.substr(close + 1);
    } else {
        parts.Name = head;
    }
    return parts;
}

cuiSheet::cuiSheet(QWidget* parent, const cmcCellCapsule* caller, int32_t preselectCellId,
                   int32_t preselectIndex, cmcGTex* texts, const std::string& name,
                   cuiImageList* images)
    : Parent(parent), Texts(texts), Name(name), Images(images), PreselectCellId(preselectCellId),
      PreselectIndex(preselectIndex), Descriptor(name), TitleColor(cuiToQColor(kClGrayText)),
      Basic(std::make_unique<cmcCellObj>()), StateCapsule(std::make_unique<cmcCellCapsule>())
{
    // The caller's capsule is copied into a capsule the sheet owns, so the sheet keeps no pointer
    // to the caller's object.
    if (caller) {
        Caller = std::make_unique<cmcCellCapsule>();
        Caller->Assign(*caller);
    }
    // The sheet owns this raw pointer and deletes it last in the destructor, after the cells are
    // gone.
    ActiveCell = new indActiveCell;
    if (gEvMan) gEvMan->AddHandler<&cuiSheet::OnEvent>(this);
}

cuiSheet::~cuiSheet()
{
    // The sheet's own event handler is removed before EV_Close is sent. When CreateGrid never ran,
    // the grid pointer sent is null.
    if (gEvMan) {
        gEvMan->RemoveHandler<&cuiSheet::OnEvent>(this);
        // Popups that belong to this grid close themselves.
        // The grid travels in both parameters: a 32-bit Param2 cannot hold a pointer here.
        const intptr_t grid = reinterpret_cast<intptr_t>(GridWidget);
        gEvMan->Send(EV_Close, grid, static_cast<int32_t>(grid));
    }
    if (Editor) {
        // Every connection of the editor is cut before it is deleted, so none of its signals
        // reaches this half-destroyed sheet.
        Editor->disconnect();
        delete Editor;
    }
    PopupItems.reset();
    delete TitlePanel;
    delete GridPanelWidget;
    Cells.clear();
    delete ActiveCell;
}

void cuiSheet::SetArgs(const std::string& args)
{
    Args = args;
}

void cuiSheet::SetCellHandler(cuiCellHandler code, void* data)
{
    Handler = code;
    HandlerData = data;
}

void cuiSheet::SetPopupMode(bool popup)
{
    // Bit 0 of SheetFlags; bit 1 (NoPrint) is left as it is.
    SheetFlags = popup ? SheetFlags | 1 : SheetFlags & ~1;
}

void cuiSheet::SetPrinter(QPrinter* printer)
{
    Printer = printer;
    // Printer pixels per screen pixel. A 600 dpi printer gives 600/120 = 5, a 96 dpi device gives
    // 0, which is raised to 1. Without a printer the scale is 1.
    PrintScale = printer ? std::max(printer->logicalDpiY() / 120, 1) : 1;
}

void cuiSheet::SetPosition(int col, int row, int leftCol, int topRow)
{
    // These values are only stored here. Show checks them against the grid and drops all four when
    // the column or row falls outside it.
    RestoreCol = col;
    RestoreRow = row;
    RestoreLeftCol = leftCol;
    RestoreTopRow = topRow;
}

int cuiSheet::ColCount() const
{
    return Cols;
}

int cuiSheet::RowCount() const
{
    return Rows;
}

QWidget* cuiSheet::GridPanel() const
{
    return GridPanelWidget;
}

clsSheetCellId& cuiSheet::GetCellId(int col, int row)
{
    // This is also fatal before LoadCells has sized Cells. Cells is row-major: with Cols 4, (col
    // 1, row 2) is entry 2*4+1 = 9.
    if (Cells.empty() || col < 0 || row < 0 || col >= Cols || row >= Rows)
        cmcFatal("Illegal Cell selection");
    return Cells[static_cast<size_t>(row) * Cols + col];
}

std::string cuiSheet::GetTitle()
{
    return TitleText;
}

bool cuiSheet::IsPrintable()
{
    // Bit 1 is set only by a NoPrint style item.
    return !(SheetFlags & 2);
}

// Empty hooks. FillCells calls BeginRow once per row and BeginCell before each cell is parsed; a
// derived sheet can override them.
void cuiSheet::BeginRow(int) {}

void cuiSheet::BeginCell(int, int) {}

void cuiSheet::ParseStyle(const std::string& item)
{
    if (StartsWith(item, "TitleString")) {
        const std::string value = ValueOf(item);
        if (!value.empty()) TitleText = value;
    } else if (StartsWith(item, "TitleColor")) {
        cmcColor color;
        const std::string value = ValueOf(item);
        // A colour name is tried first (0 means success). Otherwise the number is read with base
        // 0, so "0x8000" is hex and a leading 0 means octal. An empty value keeps the default
        // grey.
        if (cmcStrToColor(value, color) == 0)
            TitleColor = cuiToQColor(color);
        else if (!value.empty())
            TitleColor =
                cuiToQColor(static_cast<cmcColor>(std::strtoul(value.c_str(), nullptr, 0)));
    } else if (StartsWith(item, "TitleFont")) {
        // The font object is created once; later TitleFont items update the same object.
        if (!TitleFont) TitleFont = std::make_unique<cmcFont>();
        cmcStrToFont(ValueOf(item), *TitleFont);
    } else if (StartsWith(item, "FixedCols")) {
        // atoi turns a non-numeric value into 0. CreateGrid passes the count to the grid and reads
        // back what the grid accepted.
        FixedCols = std::atoi(ValueOf(item).c_str());
    } else if (StartsWith(item, "FixedRows")) {
        FixedRows = std::atoi(ValueOf(item).c_str());
    } else if (item == "NoPrint") {
        SheetFlags |= 2;
    } else if (StartsWith(item, "PrintFontRatio")) {
        PrintFontRatio = std::atoi(ValueOf(item).c_str());
    } else if (StartsWith(item, "MultiSelect")) {
        const std::string value = ValueOf(item);
        // "Cell" gives 1 and "Line" gives 2; any other value, or none, turns multi-select off.
        MultiSelect = value == "Cell" ? 1 : value == "Line" ? 2 : 0;
    }
}

void cuiSheet::ParseDirective(const std::string& item)
{
    if (StartsWith(item, "LoopFrom")) {
        // "LoopFrom 3" sets LoopCount 3 and makes the current layout line the loop's start.
        // Without a blank or a number the directive is ignored and no loop begins.
        const size_t blank = item.find(' ');
        if (blank == std::string::npos) return;
        const std::string number = std::string(cmcSkipBlanks(std::string_view(item).substr(blank)));
        // A leading sign or digit is required, since atoi would read anything else as 0. "LoopFrom
        // 0", a negative count, or a lone "+" all end up as a count of 1, which adds no copies.
        if (number.empty() || !(std::isdigit(static_cast<unsigned char>(number[0])) ||
                                number[0] == '-' || number[0] == '+'))
            return;
        LoopCount = std::max(std::atoi(number.c_str()), 1);
        LoopStart = LayoutLine;
    } else if (StartsWith(item, "LoopTo")) {
        LoopEnd = LayoutLine;
    } else if (StartsWith(item, "SelectON")) {
        SelectOn = true;
    } else if (StartsWith(item, "SelectOFF")) {
        SelectOn = false;
    }
}

void cuiSheet::LoadBasicCell()
{
    // The size items are appended after the layout's own basic cell text. An absolute print height
    // wins over the user's percentage; for example a FontSizePercentage of 120 appends
    // "{(Font=,,,%120,,,)}".
    std::string text = Texts->GetText(Name + "_BasicCell", 0);
    char size[48];
    if (PrintFontHeight)
        std::snprintf(size, sizeof size, "{(Font=,,,%d,,,)}", PrintFontHeight);
    else
        std::snprintf(size, sizeof size, "{(Font=,,,%%%d,,,)}",
                      gEnviron ? gEnviron->FontSizePercentage : 100);
    text += size;
    // When printing, a second percentage item follows for the print font ratio; a ratio of 100
    // appends nothing.
    if (Printer && PrintFontRatio != 100) {
        std::snprintf(size, sizeof size, "{(Font=,,,%%%d,,,)}", PrintFontRatio);
        text += size;
    }
    // Basic is rebuilt on every call, so a reload parses from scratch. FillCells parses each cell
    // against it, so it must exist before FillCells runs.
    Basic = std::make_unique<cmcCellObj>();
    Basic->Parse(text, Ch, nullptr);
    // Before CreateGrid has made the grid, only the basic cell itself is set up.
    if (GridWidget) {
        GridWidget->SetColor(cuiToQColor(Basic->Color, GridWidget->palette()));
        if (Basic->Font) GridPanelWidget->setFont(cuiToQFont(*Basic->Font));
    }
}

void cuiSheet::LayoutCells(const std::string& entry)
{
    Rows = 0;
    WidestRow = 0;
    // The loop state is reset, so a loop left open by an earlier layout does not carry over.
    LoopStart = LoopEnd = LoopCount = -1;
    SelectOn = true;
    int blockRows = 0;
    cmcCellObj counter;
    for (int n = 0;; ++n) {
        const std::string line = Texts->GetText(entry, n);
        // Reading stops only at a line that starts with '#'. Lines counted by SkipLines are
        // consumed first and produce no rows.
        if (!line.empty() && line[0] == '#') break;
        if (SkipLines > 0) {
            --SkipLines;
            continue;
        }
        LayoutLine = n;
        // Lines that start with ':' hold only directives and never produce a row of their own.
        if (!line.empty() && line[0] == ':') {
            for (const std::string& item : ParenItems(line.substr(1)))
                ParseDirective(item);
            if (LoopStart >= 0 && LoopEnd >= 0 && LoopCount >= 0) {
                for (int k = 1; k < LoopCount; ++k) {
                    for (int b = 0; b < blockRows; ++b) {
                        dst_SheetRow& entryRow = RowAtr.Get(Rows++);
                        entryRow.Line = LoopStart + 1 + b;
                        // Copies take the SelectOn state in force at the LoopTo line, not the
                        // state the original rows had.
                        entryRow.Flags = SelectOn ? 1 : 0;
                    }
                }
                LoopStart = LoopEnd = LoopCount = -1;
                blockRows = 0;
            }
            continue;
        }
        int items = 0;
        std::string rest = line;
        do {
            // This parse only counts items. The body runs before rest is tested, so every cell
            // line counts at least one item.
            rest = counter.Parse(rest, nullptr, nullptr, true);
            ++items;
        } while (!rest.empty());
        WidestRow = std::max(WidestRow, items);
        dst_SheetRow& entryRow = RowAtr.Get(Rows++);
        entryRow.Line = n;
        entryRow.Flags = SelectOn ? 1 : 0;
        // Only rows between LoopFrom and LoopTo belong to the block that is repeated.
        if (LoopStart >= 0 && LoopEnd < 0) ++blockRows;
    }
    // Fatal when the layout gives no cell line at all. The widest line sets the column count for
    // every row.
    if (WidestRow == 0 || Rows == 0) cmcFatal("Illegal Cell assign");
    Cols = WidestRow;
}

void cuiSheet::FillCells(const std::string& entry)
{
    QFont font = GridPanelWidget ? GridPanelWidget->font() : QFont();
    auto measurer = [&](const QFont& f) {
        // When printing, texts are measured with the printer's metrics, so auto sizes match the
        // printed page.
        return Printer ? cuiTextMeasurer(QFontMetrics(f, Printer)) : cuiTextMeasurer(f);
    };
    int prevLine = -1;
    int prevCells = 0;
    for (int row = 0; row < Rows; ++row) {
        BeginRow(row);
        const int line = RowAtr.Get(row).Line;
        const bool joinable = MultiSelect != 0 && (RowAtr.Get(row).Flags & 1);
        // Two rows in a row with the same line only happen with a one-line loop block. Each copy
        // is the row above with Index one higher: three copies of a cell with Index 5 give 5, 6,
        // 7. Rows of a longer block are parsed again and keep their parsed Index.
        if (row > 0 && line == prevLine) {
            // A block of one line repeated by a loop: the row above, one index on.
            for (int col = 0; col < prevCells; ++col) {
                cmcCellObj* cell = GetCell(col, row);
                cell->Assign(*GetCell(col, row - 1));
                cell->Index += 1;
                if ((cell->State & CELL_Selectable)) {
                    FirstSelCol = std::min(FirstSelCol, col);
                    FirstSelRow = std::min(FirstSelRow, row);
                }
            }
            // A copied row takes the height the row above grew to.
            if (GridWidget) GridWidget->SetRowHeight(row, GridWidget->RowHeight(row - 1));
        } else {
            std::string rest = Texts->GetText(entry, line);
            int col = 0;
            do {
                BeginCell(col, row);
                cmcCellObj* cell = GetCell(col, row);
                rest = cell->Parse(rest, Ch, Basic.get());
                ApplyCellFont(cell, font);
                if ((cell->Attr & (CELL_AutoWidth | CELL_AutoHeight)) && GridWidget) {
                    int w = 0;
                    int h = 0;
                    cmcTextExtent(measurer(font), cell->GetDispText(), w, h);
                    // The size grows and never shrinks. Example: text 50 pixels wide on screen
                    // makes the column at least 50 + 2*4 = 58.
                    if (cell->Attr & CELL_AutoWidth)
                        GridWidget->SetColWidth(col, std::max(GridWidget->ColWidth(col),
                                                              w + 2 * kTextMargin * PrintScale));
                    if (cell->Attr & CELL_AutoHeight)
                        GridWidget->SetRowHeight(
                            row, std::max(GridWidget->RowHeight(row), h + 2 * PrintScale));
                }
                if (cell->State & CELL_Selectable) {
                    // Column and row are kept as separate minimums, so they need not name one
                    // cell. Selectable cells at (3,0) and (0,2) give (0,0).
                    FirstSelCol = std::min(FirstSelCol, col);
                    FirstSelRow = std::min(FirstSelRow, row);
                }
                ++col;
            } while (!rest.empty() && col < Cols);
            prevCells = col;
        }
        for (int col = 0; col < Cols; ++col) {
            clsSheetCellId& id = GetCellId(col, row);
            // Every cell of the row may join a multi-selection only when multi-select is on and
            // the row was laid out under SelectON. Otherwise the flag is cleared.
            id.Flags = joinable ? id.Flags | SHEET_CanJoin : id.Flags & ~SHEET_CanJoin;
        }
        prevLine = line;
    }
}

void cuiSheet::LoadCells()
{
    // The basic cell comes first because FillCells parses against it. LayoutCells must set Cols
    // and Rows before Cells is sized.
    LoadBasicCell();
    LayoutCells(Name + "_Cells");
    Cells.clear();
    Cells.resize(static_cast<size_t>(Cols) * Rows);
    if (GridWidget) {
        // Default sizes are 1 pixel, or the print scale when printing. Columns and rows then grow
        // from there through auto sizing.
        const int unit = Printer ? PrintScale : 1;
        GridWidget->SetDefaultColWidth(unit);
        GridWidget->SetDefaultRowHeight(unit);
        // The counts drop to zero first and are then set to the new ones.
        GridWidget->SetColCount(0);
        GridWidget->SetRowCount(0);
        GridWidget->SetColCount(Cols);
        GridWidget->SetRowCount(Rows);
    }
    // Cols and Rows mean no selectable cell was found. FillCells lowers them as it meets
    // selectable cells.
    FirstSelCol = Cols;
    FirstSelRow = Rows;
    FillCells(Name + "_Cells");
}

void cuiSheet::CreateGrid()
{
    // The style is read before any widget is built, because the title, the fixed counts and the
    // print settings all come from it.
    for (const std::string& item : ParenItems(Texts->GetText(Name + "_Style", 0)))
        ParseStyle(item);

    QLayout* layout = Parent->layout();
    if (!layout) {
        layout = new QVBoxLayout(Parent);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    if (!TitleText.empty()) {
        TitlePanel = new QFrame(Parent);
        TitlePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        TitlePanel->setLineWidth(2);
        auto* titleLayout = new QVBoxLayout(TitlePanel);
        titleLayout->setContentsMargins(2, 2, 2, 2);
        TitleLabel = new QLabel(QString::fromUtf8(TitleText.c_str()), TitlePanel);
        TitleLabel->setTextFormat(Qt::PlainText);
        TitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        TitleLabel->setAutoFillBackground(true);
        if (TitleFont) TitleLabel->setFont(cuiToQFont(*TitleFont));
        QPalette pal = TitleLabel->palette();
        pal.setColor(QPalette::Window, TitleColor);
        if (TitleFont) pal.setColor(QPalette::WindowText, cuiToQColor(TitleFont->color, pal));
        // A disabled window (an editor open) keeps the title readable: the
        // disabled text colour is the grey of the title bar itself.
        pal.setColor(QPalette::Disabled, QPalette::WindowText,
                     pal.color(QPalette::Active, QPalette::WindowText));
        TitleLabel->setPalette(pal);
        titleLayout->addWidget(TitleLabel);
        // The panel height is the label font's line height plus a fixed allowance for the frame
        // and margins.
        TitlePanel->setFixedHeight(QFontMetrics(TitleLabel->font()).height() + 2 + 8);
        // Both panels stay hidden until the cells are loaded and sized, and are shown together
        // further down.
        TitlePanel->hide();
        layout->addWidget(TitlePanel);
    }
    GridPanelWidget = new QFrame(Parent);
    auto* gridLayout = new QVBoxLayout(GridPanelWidget);
    gridLayout->setSpacing(0);
    // A popup gets a thin raised frame with an inner margin; a page gets a sunken frame of width
    // 2.
    if (IsPopupMode()) {
        GridPanelWidget->setFrameStyle(QFrame::Panel | QFrame::Raised);
        GridPanelWidget->setLineWidth(1);
        gridLayout->setContentsMargins(2, 2, 2, 2);
    } else {
        GridPanelWidget->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        GridPanelWidget->setLineWidth(2);
        gridLayout->setContentsMargins(0, 0, 0, 0);
    }
    GridPanelWidget->hide();
    layout->addWidget(GridPanelWidget);
    // Only the grid panel stretches, so the title keeps its fixed height and the grid takes the
    // rest.
    if (auto* box = qobject_cast<QBoxLayout*>(layout)) box->setStretchFactor(GridPanelWidget, 1);

    GridWidget = new cuiGrid(GridPanelWidget);
    gridLayout->addWidget(GridWidget);
    LoadCells();
    GridWidget->SetFixedCols(FixedCols);
    GridWidget->SetFixedRows(FixedRows);
    // The counts are read back because the grid may not accept what the style asked for.
    FixedCols = GridWidget->FixedCols();
    FixedRows = GridWidget->FixedRows();

    // Sizes are known before the cursor is placed, so scrolling is right.
    if (TitlePanel) TitlePanel->show();
    GridPanelWidget->show();
    layout->activate();
    GridPanelWidget->layout()->activate();

    // The cell's popup menu opens only when the sheet asks (right button, menu key).
    PopupMenu = new QMenu(GridWidget);
    QObject::connect(PopupMenu, &QMenu::aboutToShow, PopupMenu,
                     [this] { UpdatePopupMenu(GridWidget->Col(), GridWidget->Row(), false); });

    GridWidget->OnSelectCell = [this](int c, int r, bool& can) { GridSelectCell(c, r, can); };
    // Bit 0 marks the cursor move to (0,0) as the sheet's own move and is cleared right after it.
    StateBits |= 1;
    GridWidget->MoveColRow(0, 0, true, false);
    StateBits &= ~1;
    MemoCol = GridWidget->Col();
    MemoRow = GridWidget->Row();
    // The cursor is stepped down, up, right and left in turn, so the four steps cancel in
    // distance.
    MoveCursor(0, 1);
    MoveCursor(0, -1);
    MoveCursor(1, 0);
    MoveCursor(-1, 0);

    GridWidget->OnDrawCell = [this](QPainter& p, int c, int r, const QRect& rect) {
        GridDrawCell(p, c, r, rect);
    };
    GridWidget->OnKeyDown = [this](QKeyEvent* e) { return GridKeyDown(e); };
    GridWidget->OnKeyUp = [this](QKeyEvent* e) { GridKeyUp(e); };
    GridWidget->OnKeyPress = [this](int c) { GridKeyPress(c); };
    GridWidget->OnMouseDown = [this](QMouseEvent* e) { GridMouseDown(e); };
    GridWidget->OnMouseUp = [this](QMouseEvent* e) { GridMouseUp(e); };
    GridWidget->OnMouseMove = [this](QMouseEvent* e) { GridMouseMove(e); };
    GridWidget->OnDblClick = [this](QMouseEvent* e) { GridDblClick(e); };
    GridWidget->OnSetFocus = [this] { GridSetFocus(); };
    GridWidget->OnKillFocus = [this] { GridKillFocus(); };
    GridWidget->OnTimedScroll = [this](int d) { GridTimedScroll(d); };
}

void cuiSheet::Show()
{
    // A handler set before Show is kept; otherwise the sheet's own indActiveCell gets every
    // capsule.
    if (!Handler) SetCellHandler(&Dispatch, ActiveCell);
    Building = true;
    CreateGrid();

    // If the column or row is out of range, all four saved values are dropped, scroll positions
    // included.
    if (RestoreCol >= Cols || RestoreRow >= Rows || RestoreCol < 0 || RestoreRow < 0)
        RestoreCol = RestoreRow = RestoreLeftCol = RestoreTopRow = -1;
    if (RestoreCol < 0) {
        // The search is row-major and stops at the first selectable cell whose id and index both
        // match. A preselect id of 0 skips the search.
        if (PreselectCellId != 0) {
            bool found = false;
            for (int r = 0; r < Rows && !found; ++r) {
                for (int c = 0; c < Cols && !found; ++c) {
                    const cmcCellObj* cell = GetCell(c, r);
                    if ((cell->State & CELL_Selectable) && cell->CellId == PreselectCellId &&
                        cell->Index == PreselectIndex) {
                        SetCurrent(c, r);
                        found = true;
                    }
                }
            }
        }
    } else if (IsSelectable(RestoreCol, RestoreRow)) {
        if (RestoreLeftCol >= 0) GridWidget->SetLeftCol(RestoreLeftCol);
        if (RestoreTopRow >= 0) GridWidget->SetTopRow(RestoreTopRow);
        FocusCell(RestoreCol, RestoreRow);
    }
    // When the cursor does not stand on a selectable cell, for example a sheet of labels only, the
    // grid is disabled.
    if (!IsSelectable(GridWidget->Col(), GridWidget->Row())) GridWidget->setEnabled(false);

    // Building covers the whole construction. The grid is repainted and the popup menu updated
    // only after it is cleared.
    Building = false;
    GridWidget->InvalidateGrid();
    UpdatePopupMenu(GridWidget->Col(), GridWidget->Row(), false);
}

void cuiSheet::ResetScroll()
{
    // Before CreateGrid this does nothing.
    if (!GridWidget) return;
    GridWidget->SetTopRow(0);
    GridWidget->SetLeftCol(0);
    FocusCell(GridWidget->Col(), GridWidget->Row());
    GridWidget->MoveColRow(GridWidget->Col(), GridWidget->Row(), true, true);
}

namespace
{

// A hidden window keeps its children's old sizes until it is shown: the
// layouts from the window down to the grid are run again and the grid is
// told its size, so that its client area matches the parent as it is now.
void LayOutHidden(cuiGrid* grid)
{
    // A visible grid already has its true size and is left alone.
    if (grid->isVisible()) return;
    std::vector<QWidget*> chain;
    // The chain runs from the grid's parent up to the window, which is included.
    for (QWidget* w = grid->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        chain.push_back(w);
    // Layouts run from the window down, so each inner widget gets its size only after its
    // container has one.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (QLayout* layout = (*it)->layout()) {
            layout->invalidate();
            layout->activate();
        }
    }
    // The grid receives a resize event with its current size as both new and old size.
    QResizeEvent resized(grid->size(), grid->size());
    QCoreApplication::sendEvent(grid, &resized);
}

} // namespace

int cuiSheet::GetFullWidth() const
{
    // Before the grid exists, only the parent's own size is given.
    if (!GridWidget) return Parent->width();
    LayOutHidden(GridWidget);
    int sum = 0;
    for (int c = 0; c < GridWidget->ColCount(); ++c)
        sum += GridWidget->ColWidth(c);
    // The parent's size grows by what the columns need beyond what the viewport shows. Example:
    // parent 400, viewport 380, columns summing to 500 give 520.
    return Parent->width() + sum - GridWidget->viewport()->width();
}

int cuiSheet::GetFullHeight() const
{
    if (!GridWidget) return Parent->height();
    LayOutHidden(GridWidget);
    int sum = 0;
    for (int r = 0; r < GridWidget->RowCount(); ++r)
        sum += GridWidget->RowHeight(r);
    return Parent->height() + sum - GridWidget->viewport()->height();
}

// A hidden box too small for the sheet's title and frames squeezes the grid
// to nothing and measures it short: the box first takes the size its layouts
// ask for, then the measured one until the measure holds there.
QSize cuiSheet::FitBox(QWidget* box, const QSize& chrome)
{
    // The size the layouts ask for is the starting point of the measuring.
    box->adjustSize();
    QSize full;
    // At most three passes. The first pass can never stop, since full starts as an invalid size.
    // If the measure never settles, the third measure is returned.
    for (int pass = 0; pass < 3; ++pass) {
        const QSize measured(GetFullWidth(), GetFullHeight());
        box->resize(measured + chrome);
        if (measured == full) break;
        full = measured;
    }
    return full;
}

void cuiSheet::GrowToShownTexts()
{
    // Does nothing before the grid exists or the cells are loaded.
    if (!GridWidget || Cells.empty()) return;
    // What a converter draws itself (segments) lands here and is dropped.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    for (int row = 0; row < Rows; ++row) {
        for (int col = 0; col < Cols; ++col) {
            cmcCellObj* cell = GetCell(col, row);
            // A cell drawn across its neighbours shares their widths.
            const bool joined = (cell->Attr & CELL_JoinLeft) ||
                                (col + 1 < Cols && (GetCell(col + 1, row)->Attr & CELL_JoinLeft));
            QFont font;
            ApplyCellFont(cell, font);
            painter.setFont(font);
            const QRect rect(0, 0, GridWidget->ColWidth(col), GridWidget->RowHeight(row));
            int w = 0;
            int h = 0;
            // The shown text is measured with screen metrics and drawn as not highlighted. The
            // scratch painter only catches what converters draw.
            cmcTextExtent(cuiTextMeasurer(font), ShownText(painter, cell, rect, false), w, h);
            if (!joined)
                GridWidget->SetColWidth(
                    col, std::max(GridWidget->ColWidth(col), w + 2 * kTextMargin * PrintScale));
            GridWidget->SetRowHeight(row, std::max(GridWidget->RowHeight(row), h + 2 * PrintScale));
        }
    }
}

bool cuiSheet::IsSelectable(int col, int row)
{
    // The range is checked first because GetCell is fatal outside the grid. Callers may pass -1,
    // as Show does with dropped positions.
    if (col < 0 || row < 0 || col >= Cols || row >= Rows) return false;
    return GetCell(col, row)->State & CELL_Selectable;
}

void cuiSheet::ApplyCellFont(const cmcCellObj* cell, QFont& font)
{
    // Font order: the cell's own font, then the basic cell's, then the grid panel's, then a
    // default QFont. A null cell is allowed and skips straight to the basic cell.
    const cmcFont* f = cell && cell->Font ? cell->Font.get() : Basic ? Basic->Font.get() : nullptr;
    font = f ? cuiToQFont(*f) : (GridPanelWidget ? GridPanelWidget->font() : QFont());
}
