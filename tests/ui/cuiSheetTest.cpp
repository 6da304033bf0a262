/*
 * Tests cuiSheet from its descriptor parsing through to drawing and input. The layout tests check
 * how a style string and cell lines become rows, columns, fixed lines, loops, selection modes,
 * fonts, widths and the preselected position, and which bad definitions exit the program. The
 * interaction tests open a shown sheet built from the fixture's Layout and Make and drive it with
 * QTest key and mouse events. They then read the cursor, the cell flags and the fixture's records:
 * calls holds the capsules the handler received and drawn the (cell id, index) pairs painted. The
 * answer and show hooks let a test script the handler's reply and a cell's display.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>

#include "SheetFixture.h"
#include "model/indActiveCell.h"
#include "model/indCellId.h"
#include "ui/cuiMenu.h"

namespace
{

using cuiSheetLayoutTest = SheetFixture;

// A descriptor is "[Type]Name,args". The bracketed type counts only when it is closed and comes
// first, and the first comma splits off the arguments, so "A,[T]B" keeps "[T]B" as args and "[Open
// only" stays a name.
TEST(cuiSplitSheetSpec, TypeNameAndArgs)
{
    struct Case {
        std::string descriptor, type, name, args;
    };
    const Case cases[] = {
        {"[St_Common]GI_Sheet_Person", "St_Common", "GI_Sheet_Person", ""},
        {"[St_Common]GI_Sheet_Conv,5,x", "St_Common", "GI_Sheet_Conv", "5,x"},
        {"GI_Sheet_Conv", "", "GI_Sheet_Conv", ""},
        {"Plain,a", "", "Plain", "a"},
        {"[Open only", "", "[Open only", ""},
        {"A,[T]B", "", "A", "[T]B"},
    };
    for (const Case& c : cases) {
        const dst_SheetDescriptor parts = cuiSplitSheetSpec(c.descriptor);
        EXPECT_EQ(parts.Type, c.type) << c.descriptor;
        EXPECT_EQ(parts.Name, c.name) << c.descriptor;
        EXPECT_EQ(parts.Args, c.args) << c.descriptor;
    }
}

TEST_F(cuiSheetLayoutTest, RowsColumnsFixedLinesAndSelectionModeFromTheLayout)
{
    struct Case {
        const char* what;
        std::string style;
        std::vector<std::string> cells;
        int rows, cols, fixedRows, fixedCols, multi;
        std::vector<int> lines;
    };
    const std::string a = "{S(%CL_DirM_Number)}a";
    // Each case gives the style string, the cell lines (with | separating columns), the expected
    // grid shape, the selection mode, and the source line that each row comes from.
    const Case cases[] = {
        {"plain rows, widest row sets the columns",
         "",
         {"x|y", "x|y|z", "x"},
         3,
         3,
         0,
         0,
         0,
         {0, 1, 2}},
        {"fixed rows at most count - 1",
         "(FixedRows=5)(FixedCols=1)",
         {"x|y", a + "|y", "x|y"},
         3,
         2,
         2,
         1,
         0,
         {0, 1, 2}},
        {"one-line loop",
         "(MultiSelect=Line)",
         {"h", ":(LoopFrom 3)", a, ":(LoopTo)"},
         4,
         1,
         0,
         0,
         2,
         {0, 2, 2, 2}},
        {"two-line loop",
         "(MultiSelect=Cell)",
         {":(LoopFrom 3)", a, a, ":(LoopTo)", "end"},
         7,
         1,
         0,
         0,
         1,
         {1, 2, 1, 2, 1, 2, 4}},
        {"loop of 0 stands once",
         "(MultiSelect=Cells)",
         {":(LoopFrom 0)", a, ":(LoopTo)"},
         1,
         1,
         0,
         0,
         0,
         {1}},
        {"negative loop stands once", "", {":(LoopFrom -2)", a, ":(LoopTo)"}, 1, 1, 0, 0, 0, {1}},
        {"loop without a number is ignored",
         "",
         {":(LoopFrom)", a, ":(LoopTo)"},
         1,
         1,
         0,
         0,
         0,
         {1}},
        {"style items outside parentheses are ignored",
         "FixedRows=1 (Bogus=3)",
         {"x", "y"},
         2,
         1,
         0,
         0,
         0,
         {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout(c.style, c.cells);
        auto sheet = Make();
        EXPECT_EQ(sheet->RowCount(), c.rows);
        EXPECT_EQ(sheet->ColCount(), c.cols);
        EXPECT_EQ(sheet->Grid()->RowCount(), c.rows);
        EXPECT_EQ(sheet->Grid()->ColCount(), c.cols);
        EXPECT_EQ(sheet->Grid()->FixedRows(), c.fixedRows);
        EXPECT_EQ(sheet->Grid()->FixedCols(), c.fixedCols);
        EXPECT_EQ(sheet->MultiSelectMode(), c.multi);
        std::vector<int> lines;
        for (int r = 0; r < sheet->RowCount(); ++r)
            lines.push_back(sheet->RowLine(r));
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(cuiSheetLayoutTest, RepeatedLinesCountIndexesOrParseAgainWithTheChannelVariables)
{
    // Within a loop, an indexed reference counts up with each pass, so [2] gives indexes 2, 3 and
    // 4. In the second loop each pass runs (@ch0++) and parses the lines again, so the text and
    // the [@ch0] index take 1 and then 2.
    Layout("", {":(LoopFrom 3)", "{S(%CT_DirM.CL_DirM_Number[2])}n|{T}t", ":(LoopTo)",
                ":(LoopFrom 2)", "{(@ch0++)}R\\(@ch0)", "{(%CL_DirM_Text[@ch0])S}x", ":(LoopTo)"});
    auto sheet = Make();
    ASSERT_EQ(sheet->RowCount(), 7);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(sheet->GetCell(0, r)->CellId, CL_DirM_Number);
        EXPECT_EQ(sheet->GetCell(0, r)->Index, 2 + r);
        EXPECT_EQ(sheet->GetCell(0, r)->Category, CT_DirM);
        // A T flag marks the cell as a trail of the selectable cell in its row.
        EXPECT_TRUE(sheet->GetCell(1, r)->State & CELL_Trail);
    }
    EXPECT_EQ(sheet->GetCell(0, 3)->GetDispText(), "R1");
    EXPECT_EQ(sheet->GetCell(0, 4)->Index, 1);
    EXPECT_EQ(sheet->GetCell(0, 5)->GetDispText(), "R2");
    EXPECT_EQ(sheet->GetCell(0, 6)->Index, 2);
}

TEST_F(cuiSheetLayoutTest, StyleTitleNoPrintRatioAndSelectOff)
{
    // TitleColor takes a colour name such as clRed. The lines between SelectOFF and SelectON
    // cannot join a selection, which is why row 1 lacks SHEET_CanJoin.
    Layout("(TitleString=Call Groups)(TitleColor=clRed)(NoPrint)(PrintFontRatio=80)"
           "(MultiSelect=Line)",
           {"{S(%CL_DirM_Number)}a", ":(SelectOFF)", "{S(%CL_DirM_Text)}b", ":(SelectON)",
            "{S(%CL_DirM_ChNo)}c"});
    auto sheet = Make();
    EXPECT_EQ(sheet->GetTitle(), "Call Groups");
    EXPECT_FALSE(sheet->IsPrintable());
    EXPECT_EQ(sheet->PrintFontRatioValue(), 80);
    EXPECT_EQ(sheet->TitleColorValue(), QColor(255, 0, 0));
    auto* title = parent.findChild<QLabel*>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Call Groups");
    EXPECT_TRUE(sheet->GetCellId(0, 0).Flags & SHEET_CanJoin);
    EXPECT_FALSE(sheet->GetCellId(0, 1).Flags & SHEET_CanJoin);
    EXPECT_TRUE(sheet->GetCellId(0, 2).Flags & SHEET_CanJoin);

    // An empty TitleString leaves no title, and NoPrints is not the NoPrint item, so the sheet
    // stays printable.
    Layout("(TitleString=)(NoPrints)", {"a"});
    auto plain = Make();
    EXPECT_EQ(plain->GetTitle(), "");
    EXPECT_TRUE(plain->IsPrintable());
}

TEST_F(cuiSheetLayoutTest, BasicFontFollowsTheViewSizeAndOnPaperThePrintRatio)
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.path() + "/ratio.pdf");
    gEnviron->FontSizePercentage = 200;
    // The base cell font is 11 high (stored as -11), the view scale is 200 percent and the print
    // ratio is 50 percent.
    Layout("(PrintFontRatio=50)", {"a"}, "{(Font=,,,-11,,,)}");
    struct Case {
        const char* what;
        bool paper;
        int printHeight;
        int height;
    };
    // On screen, -11 at 200 percent gives -22. On paper the ratio follows as well, -22 at 50
    // percent giving -11, and a print font height of 30 replaces the scaled height before the
    // ratio halves it to 15.
    const Case cases[] = {
        {"screen: the view's percentage only", false, 0, -22},
        {"paper: the percentage, then the ratio", true, 0, -11},
        {"paper with a print font height, then the ratio", true, 30, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto sheet = Make(false);
        if (c.paper) sheet->SetPrinter(&printer);
        sheet->SetPrintFontHeight(c.printHeight);
        sheet->Show();
        ASSERT_TRUE(sheet->BasicCell().Font);
        EXPECT_EQ(sheet->BasicCell().Font->height, c.height);
    }
}

TEST_F(cuiSheetLayoutTest, AutoSizedColumnsFitTheirTextOthersAreOnePixel)
{
    // The W flag sizes column 0 to its text plus padding, and columns without it get 1 pixel. The
    // H flag makes row 0 tall enough for the two lines of "x\ny".
    Layout("", {"{W}A long caption|{H}x\\ny|z"}, "{}");
    auto sheet = Make();
    const QFontMetrics fm(sheet->GridPanel()->font());
    EXPECT_GE(sheet->Grid()->ColWidth(0), fm.horizontalAdvance("A long caption") + 8);
    EXPECT_EQ(sheet->Grid()->ColWidth(1), 1);
    EXPECT_EQ(sheet->Grid()->ColWidth(2), 1);
    EXPECT_GE(sheet->Grid()->RowHeight(0), 2 * fm.height() + 2);
}

TEST_F(cuiSheetLayoutTest, PreselectionAndRestoredPosition)
{
    Layout("", {":(LoopFrom 30)",
                "{WH}L|{WHS(%CT_DirM.CL_DirM_Number[0])}0000|"
                "{WHS(%CT_DirM.CL_DirM_Text[0])}0000",
                ":(LoopTo)"});
    // Passing CL_DirM_Text with index 4 preselects that cell; with no fixed rows, index 4 sits on
    // row 4 in column 2.
    cuiSheet pre(&parent, nullptr, CL_DirM_Text, 4, texts.get(), "S", &images);
    pre.SetCellHandler(&SheetFixture::Handler, this);
    pre.Show();
    EXPECT_EQ(pre.Grid()->Col(), 2);
    EXPECT_EQ(pre.Grid()->Row(), 4);

    auto restored = Make(false);
    // The position is given as column, row, then top row in the last argument; a position outside
    // the grid is dropped, and the cursor falls back to the first selectable cell (1, 0), because
    // column 0 holds only labels.
    restored->SetPosition(1, 20, 0, 15);
    restored->Show();
    EXPECT_EQ(restored->Grid()->Col(), 1);
    EXPECT_EQ(restored->Grid()->Row(), 20);
    EXPECT_EQ(restored->Grid()->TopRow(), 15);

    // A position outside the grid is forgotten.
    auto outside = Make(false);
    outside->SetPosition(7, 99, 0, 0);
    outside->Show();
    EXPECT_EQ(outside->Grid()->Col(), 1);
    EXPECT_EQ(outside->Grid()->Row(), 0);
}

TEST_F(cuiSheetLayoutTest, ASheetWithoutSelectableCellsOnlyShows)
{
    Layout("", {"Label|Other"});
    auto sheet = Make();
    // With no selectable cell the grid is disabled and only displays.
    EXPECT_FALSE(sheet->Grid()->isEnabled());
}

TEST_F(cuiSheetLayoutTest, IllegalSheetDefinitionsEndTheProgram)
{
    struct Case {
        const char* what;
        std::vector<std::string> cells;
    };
    const Case cases[] = {
        {"no rows at all", {}},
        {"only directives", {":(SelectOFF)", ":(LoopFrom 2)", ":(LoopTo)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout("", c.cells);
        // A definition that yields no rows makes the program exit with code 3 and an "Illegal Cell
        // assign" message.
        EXPECT_EXIT(Make(), ::testing::ExitedWithCode(3), "Illegal Cell assign");
    }
    Layout("", {"a|b"});
    auto sheet = Make();
    // A cell outside the grid, or any cell of a sheet that has not been shown, exits with code 3
    // and "Illegal Cell selection".
    EXPECT_EXIT(sheet->GetCellId(2, 0), ::testing::ExitedWithCode(3), "Illegal Cell selection");
    EXPECT_EXIT(sheet->GetCellId(0, 1), ::testing::ExitedWithCode(3), "Illegal Cell selection");
    auto unshown = Make(false);
    EXPECT_EXIT(unshown->GetCellId(0, 0), ::testing::ExitedWithCode(3), "Illegal Cell selection");
}

// Pixels of one cell drawn by the sheet's painter into an image.
QImage DrawCell(cuiSheet& sheet, int col, int row, QSize size)
{
    // The white fill gives a known background, so the tests can count the pixels that GridDrawCell
    // painted in other colours.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    sheet.GridDrawCell(painter, col, row, QRect(QPoint(0, 0), size));
    return image;
}

int CountPixels(const QImage& image, QRgb colour, QRect area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    return n;
}

// A shown sheet of rows and columns: labels, selectable values, a header.
class cuiSheetInteractionTest : public SheetFixture
{
protected:
    std::unique_ptr<cuiSheet> sheet;

    void Open(const std::string& style, std::vector<std::string> cells)
    {
        Layout(style, cells);
        sheet = Make();
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
        // calls is cleared after opening, so records made while the sheet was first shown do not
        // count.
        calls.clear();
    }

    QPoint Cursor() const { return {sheet->Grid()->Col(), sheet->Grid()->Row()}; }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(sheet->Grid(), static_cast<Qt::Key>(key), mods);
    }
    QPoint Centre(int col, int row) const { return sheet->Grid()->CellRect(col, row).center(); }
};

// A header row followed by 20 looped rows, each with a channel number, a number and a name bound
// to indexes 0 to 19; row r carries index r - 1.
const std::vector<std::string> kTable = {
    "{WH}No.|{WH}Number|{WH}Name",
    ":(LoopFrom 20)",
    "{WHS(%CT_DirM.CL_DirM_ChNo[0])}000|{WHS(%CT_DirM.CL_DirM_Number[0])}00000000|"
    "{WHS(%CT_DirM.CL_DirM_Text[0])}00000000",
    ":(LoopTo)",
};

TEST_F(cuiSheetInteractionTest, CursorKeysMoveOverSelectableCellsAndSendEdgeKeys)
{
    Open("(FixedRows=1)", kTable);
    // The header is fixed and not selectable, so the cursor starts at row 1.
    EXPECT_EQ(Cursor(), QPoint(0, 1)); // the first selectable cell near the top left

    struct Step {
        int key;
        Qt::KeyboardModifiers mods;
        QPoint at;
        int sentKey; // 0: nothing sent to the cell
    };
    // A move that cannot go further left or right sends a key code to the cell instead. PageDown
    // and PageUp move 10 rows, and PageDown stops on row 20. Function keys, letters and Return go
    // to the cell without moving the cursor; letters arrive lower case.
    const Step steps[] = {
        {Qt::Key_Down, Qt::NoModifier, {0, 2}, 0},
        {Qt::Key_Right, Qt::NoModifier, {1, 2}, 0},
        {Qt::Key_Up, Qt::ControlModifier, {1, 2}, 0}, // Ctrl+Up does not move
        {Qt::Key_Up, Qt::NoModifier, {1, 1}, 0},
        {Qt::Key_Up, Qt::NoModifier, {1, 1}, 0}, // the header is not selectable
        {Qt::Key_Left, Qt::NoModifier, {0, 1}, 0},
        {Qt::Key_Left, Qt::NoModifier, {0, 1}, 0x2500},
        {Qt::Key_Right, Qt::NoModifier, {1, 1}, 0},
        {Qt::Key_Right, Qt::NoModifier, {2, 1}, 0},
        {Qt::Key_Right, Qt::NoModifier, {2, 1}, 0x2700},
        {Qt::Key_PageDown, Qt::NoModifier, {2, 11}, 0},
        {Qt::Key_PageDown, Qt::NoModifier, {2, 20}, 0}, // stops on the last row
        {Qt::Key_PageUp, Qt::NoModifier, {2, 10}, 0},
        {Qt::Key_Home, Qt::NoModifier, {2, 10}, 0},
        {Qt::Key_F1, Qt::NoModifier, {2, 10}, 0x7000},
        {Qt::Key_F12, Qt::NoModifier, {2, 10}, 0x7B00},
        {Qt::Key_A, Qt::NoModifier, {2, 10}, 'a'},
        {Qt::Key_Return, Qt::NoModifier, {2, 10}, 13},
    };
    for (const Step& s : steps) {
        calls.clear();
        Key(s.key, s.mods);
        EXPECT_EQ(Cursor(), s.at) << "key " << std::hex << s.key;
        if (s.sentKey) {
            ASSERT_EQ(calls.size(), 1u) << "key " << std::hex << s.key;
            EXPECT_EQ(calls[0].Key, s.sentKey);
            EXPECT_EQ(calls[0].CellId, sheet->GetCell(s.at.x(), s.at.y())->CellId);
        } else {
            EXPECT_TRUE(calls.empty()) << "key " << std::hex << s.key;
        }
    }
}

TEST_F(cuiSheetInteractionTest, DownThroughARowWithoutTheColumnTakesItsNearestCell)
{
    Open("", {"{WHS(%CL_DirM_ChNo)}a|{WH}b|{WHS(%CL_DirM_Text)}c|{WH}d",
              "{WH}e|{WHS(%CL_DirM_Number)}f|{WH}g|{WHS(%CL_DirM_Number[1])}h",
              "{WHS(%CL_DirM_ChNo[2])}i|{WH}j|{WH}k|{WHS(%CL_DirM_Text[2])}l"});
    // The first Right skips the label in column 1 and lands on column 2.
    Key(Qt::Key_Right);
    EXPECT_EQ(Cursor(), QPoint(2, 0));
    Key(Qt::Key_Down);
    EXPECT_EQ(Cursor(), QPoint(1, 1)); // nearest to column 2: 1 and 3 tie, the first wins
    Key(Qt::Key_Down);
    // Vertical moves aim at the column remembered from the last horizontal move, not at the column
    // the cursor last passed through.
    EXPECT_EQ(Cursor(), QPoint(3, 2)); // nearest to the remembered column 2, not to 1
    Key(Qt::Key_Up);
    EXPECT_EQ(Cursor(), QPoint(3, 1)); // straight up where the column has a cell
}

TEST_F(cuiSheetInteractionTest, ShiftDownSelectsLinesInALineSheet)
{
    Open("(FixedRows=1)(FixedCols=0)(MultiSelect=Line)", kTable);
    Key(Qt::Key_Right);
    // In a Line sheet, Shift+Down extends the selection from the anchor row 1, and every column of
    // each selected row is flagged and highlighted.
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Cursor(), QPoint(1, 3));
    EXPECT_TRUE(sheet->IsSelectionShown());
    for (int r = 1; r <= 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            const uint8_t flags = sheet->GetCellId(c, r).Flags;
            EXPECT_EQ(bool(flags & SHEET_LineSelected), r <= 3) << c << "," << r;
            EXPECT_EQ(sheet->IsHighlighted(c, r), r <= 3) << c << "," << r;
        }
    }
    // A plain move clears the selection.
    Key(Qt::Key_Down);
    EXPECT_FALSE(sheet->IsSelectionShown());
    EXPECT_FALSE(sheet->GetCellId(0, 1).Flags & SHEET_LineSelected);
    EXPECT_FALSE(sheet->IsHighlighted(1, 1));
}

TEST_F(cuiSheetInteractionTest, ShiftSelectsARectangleOfCellsInACellSheet)
{
    Open("(FixedRows=1)(MultiSelect=Cell)", kTable);
    // In a Cell sheet, Shift moves span a rectangle from the anchor (0, 1) to the cursor, and only
    // SHEET_Selected is set, never the line flag.
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Cursor(), QPoint(1, 2));
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(bool(sheet->GetCellId(c, r).Flags & SHEET_Selected), c <= 1 && r <= 2)
                << c << "," << r;
    EXPECT_FALSE(sheet->GetCellId(2, 1).Flags & SHEET_LineSelected);
    // Back up shrinks the rectangle to the anchor's row.
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_TRUE(sheet->GetCellId(1, 1).Flags & SHEET_Selected);
    EXPECT_FALSE(sheet->GetCellId(1, 2).Flags & SHEET_Selected);
    // The handler's answer "select the moved rows" selects them by index.
    answer = [](cmcCellCapsule& c) -> uint8_t {
        c.Jump.Flag = 1;
        c.Jump.Category = CT_DirM;
        c.Jump.CellId = CL_DirM_Number;
        c.Jump.Index = 4;
        c.Sheet.LineSelect |= 2;
        c.Sheet.First = 4;
        c.Sheet.Last = 6;
        return CELL_ActNone;
    };
    // The plain Down clears the rectangle first, so only the handler's selection remains after F5.
    Key(Qt::Key_Down);
    Key(Qt::Key_F5);
    EXPECT_TRUE(sheet->IsSelectionShown());
    for (int r = 1; r <= 10; ++r)
        EXPECT_EQ(bool(sheet->GetCellId(1, r).Flags & SHEET_Selected), r >= 5 && r <= 7) << r;
    EXPECT_FALSE(sheet->GetCellId(0, 5).Flags & SHEET_Selected);
    EXPECT_EQ(Cursor(), QPoint(1, 5));
}

TEST_F(cuiSheetInteractionTest, ScrollingIsByWholeCellsAndFixedRowsStay)
{
    // The 120-pixel height leaves room for only a few rows, so twelve Downs must scroll.
    parent.resize(300, 120);
    Open("(FixedRows=1)", kTable);
    cuiGrid* grid = sheet->Grid();
    const int header = grid->RowHeight(0);
    for (int i = 0; i < 12; ++i)
        Key(Qt::Key_Down);
    EXPECT_GT(grid->TopRow(), 1);
    // The header stays at the top; the first scrolled row starts right below it.
    EXPECT_EQ(grid->CellRect(0, 0).top(), 0);
    EXPECT_EQ(grid->CellRect(0, grid->TopRow()).top(), header);
    // Rows scrolled off above the top row have an empty rectangle, so nothing draws between the
    // header and the top row.
    EXPECT_TRUE(grid->CellRect(0, grid->TopRow() - 1).isEmpty());
    // The current row is wholly visible.
    EXPECT_LE(grid->CellRect(0, 13).bottom(), grid->viewport()->height() - 1);
    // The scroll bar counts rows.
    grid->verticalScrollBar()->setValue(0);
    EXPECT_EQ(grid->TopRow(), 1);
    // The scroll bar counts scrolled rows below the fixed header, so value v makes row v + 1 the
    // top row.
    grid->verticalScrollBar()->setValue(3);
    EXPECT_EQ(grid->TopRow(), 4);
    EXPECT_EQ(grid->CellRect(0, 4).top(), header);
    // Back to the first selectable row scrolls fully up.
    Key(Qt::Key_PageUp);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(grid->TopRow(), 1);
}

TEST_F(cuiSheetInteractionTest, EditAnswerOpensTheEditorEnterStoresEscapeDrops)
{
    Open("(FixedRows=1)", kTable);
    // Only Return in Mode 0 opens the editor; the other handler calls, such as the store in Mode
    // 1, answer nothing.
    answer = [](cmcCellCapsule& c) -> uint8_t {
        if (c.Key != 13 || c.Mode != 0) return CELL_ActNone;
        c.DispText = "12345";
        c.SelStart = 1;
        c.SelLength = 2;
        return CELL_ActEdit;
    };
    Key(Qt::Key_Return);
    QPlainTextEdit* editor = sheet->EditorWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->toPlainText(), "12345");
    // SelStart 1 with SelLength 2 selects "23", so typing "9" replaces it and gives "1945".
    EXPECT_EQ(editor->textCursor().selectedText(), "23");
    const QRect cell = sheet->Grid()->CellRect(0, 1);
    EXPECT_EQ(editor->geometry().left(),
              sheet->Grid()->viewport()->mapTo(sheet->GridPanel(), cell.topLeft()).x());

    QTest::keyClicks(editor, "9");
    calls.clear();
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    ASSERT_FALSE(calls.empty());
    // Return in the editor stores by calling the handler in Mode 1 with the edited text and Key 0.
    EXPECT_EQ(calls[0].Mode, 1);
    EXPECT_EQ(calls[0].EditText, "1945");
    EXPECT_EQ(calls[0].Key, 0);
    EXPECT_EQ(calls[0].CellId, CL_DirM_ChNo);

    Key(Qt::Key_Return);
    ASSERT_TRUE(editor->isVisible());
    QTest::keyClicks(editor, "77");
    calls.clear();
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(calls.empty());
    // After Escape there is nothing left to commit, so CommitEditor makes no handler call.
    sheet->CommitEditor();
    EXPECT_TRUE(calls.empty());

    // A converter's edit callback reopens the editor on the current cell.
    cmcCellCapsule restart;
    sheet->PrepareCapsule(0, 1, restart);
    restart.DispText = "A";
    // OnEdit on a capsule prepared for the current cell reopens the editor with the capsule's
    // DispText.
    restart.OnEdit(&restart, 0);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->toPlainText(), "A");
    QTest::keyClick(editor, Qt::Key_Escape);

    // Down in the editor stores and moves on.
    Key(Qt::Key_Return);
    calls.clear();
    QTest::keyClick(editor, Qt::Key_Down);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].Mode, 1);
    EXPECT_EQ(Cursor(), QPoint(0, 2));
}

TEST_F(cuiSheetInteractionTest, JumpMovesTheCursorAndRepeatsTheKey)
{
    Open("(FixedRows=1)", kTable);
    int passes = 0;
    // Each pass jumps to the name one index further and repeats 'x' until the third pass. Starting
    // from index 0 in row 1, the passes reach indexes 1, 2 and 3, so the cursor ends in column 2,
    // row 4.
    answer = [&](cmcCellCapsule& c) -> uint8_t {
        if (c.Key == 0) return CELL_ActNone;
        ++passes;
        c.Jump.Flag = 1;
        c.Jump.Category = CT_DirM;
        c.Jump.CellId = CL_DirM_Text;
        c.Jump.Index = c.Cell->Index + 1;
        c.Jump.Key = passes < 3 ? 'x' : 0;
        return CELL_ActNone;
    };
    Key(Qt::Key_X);
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(Cursor(), QPoint(2, 4));
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].CellId, CL_DirM_Text);
    EXPECT_EQ(calls[1].Index, 1);
    EXPECT_EQ(calls[2].Index, 2);
}

TEST_F(cuiSheetInteractionTest, AKeyRepeatedForeverEnds)
{
    Open("(FixedRows=1)", kTable);
    int passes = 0;
    // The handler asks for the key again on every pass and never stops by itself.
    answer = [&](cmcCellCapsule& c) -> uint8_t {
        if (c.Key == 0) return CELL_ActNone;
        ++passes;
        c.Jump.Key = 'x';
        return CELL_ActNone;
    };
    Key(Qt::Key_X);
    EXPECT_GT(passes, 1);
    // The repetition is cut off after at most one pass per cell plus the first.
    EXPECT_LE(passes, 1 + sheet->RowCount() * sheet->ColCount());
}

TEST_F(cuiSheetInteractionTest, RedrawEventsRepaintTheCellsTheyName)
{
    Open("(FixedRows=1)", kTable);
    QApplication::processEvents();
    struct Case {
        uint8_t type;
        int32_t param;
        std::vector<std::pair<int32_t, int32_t>> expected; // sorted (cell id, index)
    };
    auto all = [](std::vector<int32_t> ids, std::vector<int32_t> indexes) {
        std::vector<std::pair<int32_t, int32_t>> v;
        for (int32_t id : ids)
            for (int32_t i : indexes)
                v.emplace_back(id, i);
        std::sort(v.begin(), v.end());
        return v;
    };
    // Only visible rows repaint; rows 1 to lastRow carry indexes 0 to lastRow - 1.
    const int lastRow = sheet->Grid()->LastVisibleRow();
    std::vector<int32_t> visible;
    for (int r = 1; r <= lastRow; ++r)
        visible.push_back(r - 1);
    std::vector<int32_t> upTo2 = {0, 1, 2};
    // RedrawIndex repaints every cell with that index, RedrawCellId repaints that id in the
    // visible rows, RedrawIndexTo repaints indexes 0 through the parameter, and RedrawAll repaints
    // the visible rows.
    const Case cases[] = {
        {EV_RedrawIndex, 3, all({CL_DirM_ChNo, CL_DirM_Number, CL_DirM_Text}, {3})},
        {EV_RedrawCellId, CL_DirM_Number, all({CL_DirM_Number}, visible)},
        {EV_RedrawIndexTo, 2, all({CL_DirM_ChNo, CL_DirM_Number, CL_DirM_Text}, upTo2)},
        {EV_RedrawAll, 0, all({CL_DirM_ChNo, CL_DirM_Number, CL_DirM_Text}, visible)},
    };
    for (const Case& c : cases) {
        QApplication::processEvents();
        drawn.clear();
        gEvMan->Send(c.type, 0, c.param);
        QApplication::processEvents();
        auto got = drawn;
        std::sort(got.begin(), got.end());
        // A cell may paint more than once per event, so duplicates are removed before comparing.
        got.erase(std::unique(got.begin(), got.end()), got.end());
        EXPECT_EQ(got, c.expected) << int(c.type);
    }
    // A capsule's redraw callback with "same cell" repaints that cell only.
    cmcCellCapsule capsule;
    // Cell (1, 5) is the number with index 4, and CELL_RedrawSame repaints that cell only.
    sheet->PrepareCapsule(1, 5, capsule);
    QApplication::processEvents();
    drawn.clear();
    capsule.OnRedraw(&capsule, CELL_RedrawSame);
    QApplication::processEvents();
    EXPECT_EQ(drawn, (std::vector<std::pair<int32_t, int32_t>>{{CL_DirM_Number, 4}}));
}

TEST_F(cuiSheetInteractionTest, MouseSelectsActivatesAndRightClickMakesCurrent)
{
    Open("(FixedRows=1)", kTable);
    QTest::mouseClick(sheet->Grid()->viewport(), Qt::LeftButton, {}, Centre(1, 3));
    EXPECT_EQ(Cursor(), QPoint(1, 3));
    QTest::mouseClick(sheet->Grid()->viewport(), Qt::LeftButton, {}, Centre(1, 0));
    EXPECT_EQ(Cursor(), QPoint(1, 3)); // the header row is not selectable
    calls.clear();
    // A double-click sends key 256 to the cell.
    QTest::mouseDClick(sheet->Grid()->viewport(), Qt::LeftButton, {}, Centre(1, 3));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Key, 256);
    QTest::mouseClick(sheet->Grid()->viewport(), Qt::RightButton, {}, Centre(2, 5));
    EXPECT_EQ(Cursor(), QPoint(2, 5));
}

TEST_F(cuiSheetInteractionTest, APopupListWrapsAndHandsThePickToTheCallingCell)
{
    Layout("", {"{WHS(%CL_DirM_Text[0])}One", "{WHS(%CL_DirM_Text[1])}Two",
                "{WHS(%CL_DirM_Text[2])}Three"});
    QWidget popup;
    popup.resize(200, 200);
    cmcCellObj calling;
    calling.CellId = CL_DirM_Number;
    calling.Index = 7;
    cmcCellCapsule caller;
    caller.Cell = &calling;
    // The popup list preselects the name with index 1 and works for the caller capsule's cell, not
    // for its own cells.
    cuiSheet list(&popup, &caller, CL_DirM_Text, 1, texts.get(), "S", &images);
    list.SetCellHandler(&SheetFixture::Handler, this);
    list.SetPopupMode(true);
    list.Show();
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    EXPECT_EQ(list.Grid()->Row(), 1);
    QTest::keyClick(list.Grid(), Qt::Key_Down);
    QTest::keyClick(list.Grid(), Qt::Key_Down);
    // From the last row, Down wraps to row 0.
    EXPECT_EQ(list.Grid()->Row(), 0); // wrapped
    calls.clear();
    QTest::keyClick(list.Grid(), Qt::Key_A);
    EXPECT_TRUE(calls.empty()); // typing does nothing in a popup
    QTest::keyClick(list.Grid(), Qt::Key_Return);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Mode, 2);
    // The pick goes to the calling cell in Mode 2, and the popup hides.
    EXPECT_EQ(calls[0].CellId, CL_DirM_Number); // the calling cell gets it
    EXPECT_FALSE(popup.isVisible());

    // The mouse points at items (after its first move) and a click picks one.
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    QWidget* area = list.Grid()->viewport();
    // The first move only starts tracking; the second one moves the cursor to the row under the
    // mouse.
    QTest::mouseMove(area, list.Grid()->CellRect(0, 1).center());
    QTest::mouseMove(area, list.Grid()->CellRect(0, 2).center());
    EXPECT_EQ(list.Grid()->Row(), 2);
    calls.clear();
    QTest::mouseClick(area, Qt::LeftButton, {}, list.Grid()->CellRect(0, 2).center());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Mode, 2);
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(cuiSheetInteractionTest, TrailCellsShowTheCurrentCellsHighlight)
{
    Open("", {"{WHS(%CL_DirM_Text)}a|{WHT}b|{WH}c", "{WHS(%CL_DirM_Text[1])}d|{WHT}e|{WH}f"});
    // The current cell is drawn in Highlight while the grid has focus and in Button otherwise.
    const QColor highlight = sheet->Grid()->palette().color(
        sheet->Grid()->hasFocus() ? QPalette::Highlight : QPalette::Button);
    const QColor plain = sheet->Grid()->palette().color(QPalette::Base);
    ASSERT_NE(highlight, plain);
    auto background = [&](int col, int row) {
        return QColor(DrawCell(*sheet, col, row, QSize(40, 20)).pixel(1, 1));
    };
    EXPECT_EQ(background(0, 0), highlight); // the current cell
    EXPECT_EQ(background(1, 0), highlight); // its trail
    EXPECT_EQ(background(2, 0), plain);
    EXPECT_EQ(background(1, 1), plain);
}

TEST_F(cuiSheetInteractionTest, ErrorAndWarningMarksOnScreenAndOnPaper)
{
    // The > flag right-aligns the second cell, which moves its mark to the left edge.
    Open("", {"{WHS(%CL_DirM_Text)}x|{WH>S(%CL_DirM_Number)}y"});
    uint8_t flags = CELL_Error;
    show = [&](cmcCellCapsule& c) {
        c.DispText = "v";
        c.Flags |= flags;
    };
    const QSize size(120, 40);
    // Screen: image 5 (red) for an error, 4 (yellow) for a warning, at the bottom.
    QImage error = DrawCell(*sheet, 0, 0, size);
    // On screen an error draws a 16 by 16 image 2 pixels above the bottom edge, red here, and a
    // warning draws a yellow one.
    EXPECT_EQ(CountPixels(error, qRgb(255, 0, 0), QRect(0, 40 - 18, 120, 16)), 16 * 16);
    flags = CELL_Warning;
    QImage warning = DrawCell(*sheet, 0, 0, size);
    EXPECT_EQ(CountPixels(warning, qRgb(255, 255, 0), QRect(0, 0, 120, 40)), 16 * 16);
    flags = 0;
    QImage none = DrawCell(*sheet, 0, 0, size);
    EXPECT_EQ(CountPixels(none, qRgb(255, 0, 0), QRect(0, 0, 120, 40)), 0);
    // A right-aligned cell shows its mark at the left edge.
    flags = CELL_Error;
    QImage right = DrawCell(*sheet, 1, 0, size);
    EXPECT_EQ(CountPixels(right, qRgb(255, 0, 0), QRect(2, 40 - 18, 16, 16)), 16 * 16);

    // Paper: a black cross for an error, no image (here at the right edge).
    show = [&](cmcCellCapsule& c) {
        c.DispText = "v";
        c.Flags |= flags;
        c.MarkPos = 2;
    };
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.path() + "/marks.pdf");
    Layout("", {"{WHS(%CL_DirM_Text)}x"});
    auto paper = Make(false);
    paper->SetPrinter(&printer);
    paper->Show();
    QImage cross = DrawCell(*paper, 0, 0, QSize(160, 64));
    const int mark = 32;
    // A 64-pixel-high paper cell gets a 32-pixel mark placed 4 pixels above the bottom: top = 63 -
    // 32 - 4 = 27. With MarkPos 2 it sits at the right, starting at x = 159 - 33 = 126.
    const int top = 63 - mark - mark / 8;
    EXPECT_EQ(CountPixels(cross, qRgb(255, 0, 0), QRect(0, 0, 160, 64)), 0);
    // The centre of the cross is black, the middle of its edges are not.
    const int x = 159 - mark - 1;
    EXPECT_EQ(cross.pixel(x + mark / 2, top + mark / 2) & 0xFFFFFF, 0u);
    EXPECT_NE(cross.pixel(x + mark / 2, top + 1) & 0xFFFFFF, 0u);
    // The diagonals pass through the corner and the centre of the mark but not through the middle
    // of its top edge.
    EXPECT_EQ(cross.pixel(x + 1, top + 1) & 0xFFFFFF, 0u);
    flags = CELL_Warning;
    QImage triangle = DrawCell(*paper, 0, 0, QSize(160, 64));
    EXPECT_EQ(triangle.pixel(x + mark / 2, top + mark / 2) & 0xFFFFFF, 0u); // the "!" bar
    // A point left of the warning triangle's bar, below its centre, stays white.
    EXPECT_EQ(triangle.pixel(x + mark / 2 - 5, top + mark * 3 / 4 - 3) & 0xFFFFFF, 0xFFFFFFu);
}

} // namespace
