// Printing of the main frame: the current sheet or every tree node's sheet,
// each built again off screen at the printer's scale and shrunk to one page.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"
#include "platform/MessageService.h"
#include "ui/cuiGrid.h"
#include "ui/cuiMain.h"
#include "ui/cuiSheet.h"
#include "ui/cuiWindowPlace.h"

namespace
{

QString Utf8(const std::string& text)
{
    return QString::fromUtf8(text.c_str());
}

// Rectangles here keep the right and bottom edges outside, as the page
// arithmetic counts them.
QRect Edges(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

// One past the last pixel, unlike QRect::right(), which is x + width - 1.
int RightOf(const QRect& r)
{
    return r.x() + r.width();
}

int BottomOf(const QRect& r)
{
    return r.y() + r.height();
}

// The first text of the key read as an integer; text that is not a number gives 0.
int Number(const std::string& key)
{
    return std::atoi(gGTex->GetText(key, 0).c_str());
}

// Pixels of a font of the given points at the printer's resolution.
int PointsToPixels(int points, int dpi)
{
    // Rounded to the nearest pixel: 10 points at 600 dpi gives 6000 / 72 = 83.3, which becomes 83.
    return static_cast<int>(std::lround(points * static_cast<double>(dpi) / 72.0));
}

bool SystemHasPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool RunPrintDialog(QPrinter& printer, QWidget* owner)
{
    QPrintDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

cuiMain::PrintSetup gPrintSetup{&SystemHasPrinter, &RunPrintDialog};

} // namespace

// A null member restores that member's default. The previous setup is returned so a caller can put
// it back.
cuiMain::PrintSetup cuiMain::SetPrintSetup(const PrintSetup& setup)
{
    const PrintSetup old = gPrintSetup;
    gPrintSetup.HasPrinter = setup.HasPrinter ? setup.HasPrinter : &SystemHasPrinter;
    gPrintSetup.Choose = setup.Choose ? setup.Choose : &RunPrintDialog;
    return old;
}

// Millimetres become pixels through inches (1 / 25.4) and are truncated. With a 4800-pixel-wide
// page at 600 dpi and 10 mm side margins, each margin is 236 pixels, so the body spans 236 to
// 4564.
QRect cuiMain::PageBody(const QSize& page, int dpi, const int marginsMm[4])
{
    auto pixels = [dpi](int mm) { return static_cast<int>(mm * dpi * 0.03937007874015748); };
    return Edges(pixels(marginsMm[0]), pixels(marginsMm[1]), page.width() - pixels(marginsMm[2]),
                 page.height() - pixels(marginsMm[3]));
}

QWidget* cuiMain::PrintingBox() const
{
    return static_cast<QWidget*>(PrintBox.data());
}

// Only prepares the job and shows the printing box. PrintQueueStep prints the pages, one sheet per
// frame task tick. Nothing starts without a current sheet, or while another job is active.
void cuiMain::Print(int printAll)
{
    EndEdit();
    if (!CurrentSheet || !MainForm || PrintActive) return;
    const std::string caption = gGTex->GetText("GI_Sys_AppTitle", 0);
    if (!gPrintSetup.HasPrinter()) {
        // Without a printer the set-up dialog still offers a PDF file.
        if (plat::ShowMessage({caption, cmcGTexJoinLines(*gGTex, "GI_Sys_Printer_NoPrinter"),
                               plat::MsgIcon::Warning, plat::MsgButtons::YesNo}) != plat::IdYes)
            return;
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!gPrintSetup.Choose(*printer, MainForm)) return;

    // The main form stays disabled until PrintQueueStep ends the job. The box's Cancel button and
    // its Escape shortcut are the only way to stop the job.
    MainForm->setEnabled(false);
    auto* box = new QWidget(MainForm, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                          Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    PrintBox = box;
    box->setEnabled(true);
    box->setWindowTitle(Utf8(gGTex->GetText("GI_Sys_Printer_PrintingDialog", 0)));
    auto* label = new QLabel(Utf8(gGTex->GetText("GI_Sys_Printer_PrintingDialog", 1)), box);
    label->setTextFormat(Qt::PlainText);
    label->adjustSize();
    auto* button = new QPushButton(Utf8(gGTex->GetText("GI_Sys_Printer_PrintingDialog", 2)), box);
    button->setObjectName("Cancel");
    button->setDefault(true);
    button->resize(static_cast<int>(1.2 * label->width()), button->sizeHint().height());
    QObject::connect(button, &QPushButton::clicked, box, [this] { PrintCancelClick(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), box);
    QObject::connect(escape, &QShortcut::activated, box, [this] { PrintCancelClick(); });
    const int width = 2 * label->width();
    const int height = 3 * (label->height() + button->height());
    box->setFixedSize(width, height);
    label->move((width - label->width()) / 2, 2 * label->height());
    button->move((width - button->width()) / 2, height - static_cast<int>(1.5 * button->height()));
    cmcCenterControl(*box, *MainForm);
    box->show();
    button->setFocus();
    // Lets the box paint, without accepting user input, before the first page is built.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);

    printer->setCopyCount(1);
    const int dpi = printer->resolution();
    int margins[4] = {0, 0, 0, 0};
    const std::string fields = gGTex->GetText("GI_Sys_Printer_Margins", 0);
    size_t at = 0;
    // The margins text is comma-separated, left, top, right, bottom: "10,15,10,15" gives {10, 15,
    // 10, 15}. When there are fewer than four fields, the missing ones stay 0; fields after the
    // fourth are ignored.
    for (int i = 0; i < 4 && at != std::string::npos; ++i) {
        margins[i] = std::atoi(fields.c_str() + at);
        at = fields.find(',', at);
        if (at != std::string::npos) ++at;
    }
    const QSize page = printer->pageLayout().paintRectPixels(dpi).size();

    PageBodyRect = PageBody(page, dpi, margins);
    SheetIndex = 0;
    Printer = std::move(printer);
    PrintAll = printAll;
    PageStarted = 0;
    CancelRequested = 0;
    // PrintActive is set last, after all the job state it guards is in place.
    PrintActive = 1;
}

void cuiMain::PrintCancelClick()
{
    // Only sets the flag. PrintSheet checks it between passes and pages. In a print-all job the
    // queue still walks the remaining nodes, but each of their sheets then prints no page.
    CancelRequested = 1;
}

// The first step opens the painter on the printer, which starts the job. The node list is rebuilt
// on every call by walking the whole tree in order. When PrintAll is 0, only this first step runs,
// and it prints the current sheet's descriptor.
void cuiMain::PrintQueueStep()
{
    if (!PrintActive) return;
    bool failed = false;
    if (SheetIndex == 0) {
        PrintPainter = std::make_unique<QPainter>();
        failed = !PrintPainter->begin(Printer.get());
    }
    std::vector<QTreeWidgetItem*> nodes;
    if (TreeView) {
        for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
            nodes.push_back(*it);
    }
    const int count = static_cast<int>(nodes.size());
    if (!failed && SheetIndex < count) {
        if (const cmcCellObj* cell = NodeCell(nodes[static_cast<size_t>(SheetIndex)])) {
            // Folders name no sheet and print nothing.
            const std::string descriptor = PrintAll ? cell->RefText : SheetDescriptor;
            if (!descriptor.empty()) PrintSheet(*Printer, descriptor, PageBodyRect);
        }
    }
    ++SheetIndex;
    // More nodes remain, so the step waits for the next tick; otherwise it falls through and tears
    // the job down.
    if (!failed && PrintAll && SheetIndex < count) return;

    // Ending the painter finishes the job and sends it to the printer.
    if (PrintPainter && PrintPainter->isActive()) PrintPainter->end();
    PrintPainter.reset();
    Printer.reset();
    PrintActive = 0;
    PrintAll = 0;
    delete PrintBox;
    if (MainForm) {
        MainForm->setEnabled(true);
        MainForm->activateWindow();
        MainForm->setFocus();
    }
    // A job that could not start would otherwise end without a word.
    if (failed)
        plat::ShowMessage({gGTex->GetText("GI_Sys_AppTitle", 0),
                           cmcGTexJoinLines(*gGTex, "GI_Sys_Printer_Failed"), plat::MsgIcon::Error,
                           plat::MsgButtons::Ok});
}

// The sheet is rebuilt in a hidden window at the printer's font height. Each page block is
// measured up to three times, shrinking the font each time; after that it is printed even if it
// still overflows. Answers the number of pages printed.
int cuiMain::PrintSheet(QPrinter& printer, const std::string& descriptor, const QRect& pageBody)
{
    const std::unique_ptr<QWidget> hidden = std::make_unique<QWidget>(MainForm, Qt::Window);
    int height = PointsToPixels(Number("GI_Sys_Printer_FontPoints"), printer.resolution());
    std::unique_ptr<cuiSheet> sheet;
    // A new font height only takes effect in a newly built sheet, so every shrink discards the
    // sheet and builds it again.
    auto build = [&] {
        sheet.reset(CreateSheet(hidden.get(), descriptor));
        sheet->SetPrinter(&printer);
        // A negative height is the character height in printer pixels.
        sheet->SetPrintFontHeight(-height);
        sheet->Show();
    };
    build();

    std::vector<int> colBlocks;
    std::vector<int> rowBlocks;
    PrintPageSplit(*sheet, pageBody, colBlocks, rowBlocks);
    // The area for the cells is the page body minus the header and footer bands, measured without
    // drawing.
    QRect area = PrintFrame(printer, *sheet, pageBody, true);

    int pages = 0;
    bool stopped = false;
    int firstRow = sheet->FixedRowCount();
    for (int rows : rowBlocks) {
        int firstCol = sheet->FixedColCount();
        for (int cols : colBlocks) {
            if (stopped) break;
            for (int pass = 0; pass < 3; ++pass) {
                if (!sheet) build();
                if (!sheet->IsPrintable() || CancelRequested) break;
                QRect used =
                    PrintCells(printer, *sheet, area, firstCol, firstRow, cols, rows, true);
                // Forces at least one pixel, so that an empty table cannot divide by zero in the
                // ratio below.
                const int right = std::max(RightOf(used), used.x() + 1);
                const int bottom = std::max(BottomOf(used), used.y() + 1);
                if (right <= RightOf(area) && bottom <= BottomOf(area)) break;
                // The tighter of the two directions decides. For example, with an area 4000 high
                // and used cells 5000 high (width fitting), the ratio is 0.8 and a height of 83
                // becomes 66.
                const double ratio =
                    std::min(static_cast<double>(area.height()) / (bottom - used.y()),
                             static_cast<double>(area.width()) / (right - used.x()));
                // A font of no height would fall back to the screen size.
                height = std::max(static_cast<int>(std::abs(height) * ratio), 1);
                sheet.reset();
            }
            if (!sheet) build();
            if (!sheet->IsPrintable() || CancelRequested) {
                stopped = true;
                break;
            }
            // PageStarted lasts across the sheets of a job, so only the very first page skips
            // newPage.
            if (PageStarted) printer.newPage();
            area = PrintFrame(printer, *sheet, pageBody, false);
            PrintCells(printer, *sheet, area, firstCol, firstRow, cols, rows, false);
            PageStarted = 1;
            ++pages;
            firstCol += cols;
        }
        firstRow += rows;
    }
    sheet.reset();
    return pages;
}

// Fixed rows and columns are always included; the others only inside the requested block. Each
// drawn cell is clipped to its rectangle. Answers the extent that was used, so a measuring call
// gives the same size without drawing.
QRect cuiMain::PrintCells(QPrinter&, cuiSheet& sheet, const QRect& area, int firstCol, int firstRow,
                          int colCount, int rowCount, bool measureOnly)
{
    const cuiGrid* grid = sheet.Grid();
    const int left = area.x();
    int y = area.y();
    int x = left;
    for (int i = 0; i < sheet.RowCount(); ++i) {
        if (i >= sheet.FixedRowCount() && (i < firstRow || i >= firstRow + rowCount)) continue;
        x = left;
        const int rowHeight = grid->RowHeight(i);
        for (int j = 0; j < sheet.ColCount(); ++j) {
            if (j >= sheet.FixedColCount() && (j < firstCol || j >= firstCol + colCount)) continue;
            const int colWidth = grid->ColWidth(j);
            if (!measureOnly && PrintPainter) {
                const QRect cell(x, y, colWidth, rowHeight);
                PrintPainter->save();
                PrintPainter->setClipRect(cell);
                sheet.GridDrawCell(*PrintPainter, j, i, cell);
                PrintPainter->restore();
            }
            x += colWidth;
        }
        y += rowHeight;
    }
    return Edges(left, area.y(), x, y);
}

// The header shows the sheet title at the left and the revision text at the right, with a rule
// below. The footer shows the maker text at the bottom right, with a rule above. Answers the area
// between the two rules, less the gaps.
QRect cuiMain::PrintFrame(QPrinter& printer, cuiSheet& sheet, const QRect& body, bool measureOnly)
{
    const int hf = PointsToPixels(Number("GI_Sys_Printer_FrameFont"), printer.resolution());
    QFont font = sheet.GridPanel() ? sheet.GridPanel()->font() : QFont();
    font.setPixelSize(std::max(hf, 1));
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    QPainter* p = measureOnly ? nullptr : PrintPainter.get();
    const QFontMetrics fm(font, &printer);
    // drawText places the baseline at y, so the ascent turns the top edge into a baseline.
    auto text = [&](int x, int y, const QString& s) { p->drawText(x, y + fm.ascent(), s); };
    if (p) {
        p->setFont(font);
        p->setPen(Qt::black);
        p->setBrush(Qt::NoBrush);
        text(body.x(), body.y(), Utf8(sheet.GetTitle()));
        const QString rev = Utf8(gGTex->GetText("GI_Sys_AppTitleRev", 0));
        text(RightOf(body) - fm.horizontalAdvance(rev) - 1, body.y(), rev);
    }
    // The rule thickness is a. At hf = 83, a = 9 (8.3 + 1, truncated); with a body top of 236, the
    // rule spans 328 to 337, and the cells start at 328 + 45 = 373.
    const int a = static_cast<int>(hf * 0.1 + 1);
    int top = body.y() + hf + a;
    if (p) p->fillRect(Edges(body.x(), top, RightOf(body), top + a), Qt::black);
    top += 5 * a;
    if (p) {
        const QString maker = Utf8(gGTex->GetText("GI_Sys_Maker", 0));
        text(RightOf(body) - fm.horizontalAdvance(maker) - 1, BottomOf(body) - hf - 1, maker);
    }
    int bottom = BottomOf(body) - hf - a;
    if (p) p->fillRect(Edges(body.x(), bottom - a, RightOf(body), bottom), Qt::black);
    bottom -= 5 * a;
    return Edges(body.x(), top, RightOf(body), bottom);
}

// The column block counts every column, fixed ones included. Starting from FixedColCount, it
// therefore reaches past the last column, and PrintCells draws the whole sheet.
void cuiMain::PrintPageSplit(cuiSheet& sheet, const QRect&, std::vector<int>& colBlocks,
                             std::vector<int>& rowBlocks)
{
    // Every sheet goes on one page, shrunk to fit.
    colBlocks.assign(1, sheet.ColCount());
    rowBlocks.assign(1, sheet.RowCount());
}
