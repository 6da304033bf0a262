#include <gtest/gtest.h>

#include <QFile>
#include <QMainWindow>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include "app/ProgramFixture.h"
#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"
#include "ui/cuiMain.h"
#include "ui/cuiSheet.h"

namespace
{

// Where the set-up dialog's stand-in sends the job, and on what paper.
QString gPdfPath;
QPageSize::PageSizeId gPaper = QPageSize::A4;
// Counts calls to the set-up dialog, so a test can tell whether printing got as far as the dialog.
int gChooseCalls = 0;
// Answer of the printer check; false makes Print show the no-printer message first.
bool gHasPrinter = true;
bool gChoose = true;

bool HasPrinter()
{
    return gHasPrinter;
}

// Points the printer at the path and paper size the test chose, in place of a real dialog.
bool ChoosePdf(QPrinter& printer, QWidget*)
{
    ++gChooseCalls;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(gPdfPath);
    printer.setPageSize(QPageSize(gPaper));
    printer.setCopyCount(3); // the job prints one copy whatever is chosen
    return gChoose;
}

// Answers the tool's standard output, or an empty string if it has not finished within 20 seconds.
QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

class cuiMainPrintTest : public ProgramFixture
{
protected:
    // The set-up hooks that were in place before the test, put back on TearDown so later tests see
    // them.
    cuiMain::PrintSetup replaced;

    void SetUp() override
    {
        ProgramFixture::SetUp();
        gPdfPath = dir.filePath("sheets.pdf");
        gPaper = QPageSize::A4;
        gChooseCalls = 0;
        gHasPrinter = true;
        gChoose = true;
        replaced = cuiMain::SetPrintSetup({&HasPrinter, &ChoosePdf});
    }

    void TearDown() override
    {
        cuiMain::SetPrintSetup(replaced);
        ProgramFixture::TearDown();
    }

    void StartOn(const std::string& descriptor)
    {
        Start();
        // Opens the sheet named by the descriptor and requires that it became the current sheet.
        gMain->OpenSheet(descriptor);
        ASSERT_NE(gMain->CurrentSheet, nullptr);
    }

    // The frame task's work, one tick at a time; answers the ticks taken.
    int RunQueue(const std::function<void(int)>& afterTick = {})
    {
        int ticks = 0;
        // The 1000-tick cap ends a job that never finishes instead of hanging the test; afterTick
        // runs after each step with the count so far, so tick 1 follows the first step.
        while (gMain->IsPrinting() && ticks < 1000) {
            gMain->PrintQueueStep();
            ++ticks;
            if (afterTick) afterTick(ticks);
        }
        return ticks;
    }

    int Pages()
    {
        const QString info = RunTool("pdfinfo", {gPdfPath});
        // pdfinfo prints a line such as "Pages: 3"; when there is no such line, for example
        // because the file is missing or the tool timed out, the answer is -1.
        const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    QString PageText(int page)
    {
        // -f and -l name the same page, so only that page is extracted, with its layout kept; "-"
        // sends the text to standard output.
        return RunTool("pdftotext", {"-layout", "-f", QString::number(page), "-l",
                                     QString::number(page), gPdfPath, "-"});
    }

    static QString Text(const char* key, int line = 0)
    {
        return QString::fromUtf8(gGTex->GetText(key, line).c_str());
    }

    // Tree nodes whose cells name a printable sheet, in tree order.
    static std::vector<std::string> PrintableSheets()
    {
        std::vector<std::string> titles;
        // Each sheet is built on a parent that is never shown, and the unique_ptr deletes it
        // before the next node is visited.
        QWidget hidden;
        for (QTreeWidgetItemIterator it(gMain->TreeView); *it; ++it) {
            const cmcCellObj* cell = cuiMain::NodeCell(*it);
            // Folders and other nodes without a reference text open no sheet and are skipped.
            if (!cell || cell->RefText.empty()) continue;
            std::unique_ptr<cuiSheet> sheet(gMain->CreateSheet(&hidden, cell->RefText));
            sheet->Show();
            if (sheet->IsPrintable()) titles.push_back(sheet->GetTitle());
        }
        return titles;
    }
};

TEST(cuiMainPrint, PageBodyLiesInsideTheMarginsAtThePrinterResolution)
{
    struct Case {
        int margins[4];
        int dpi;
        QRect body;
    };
    // At 600 dpi this page is 8 by 11 inches.
    const QSize page(4800, 6600);
    for (const Case& c : {
             // Margins are millimetres in the order left, top, right, bottom, truncated to pixels:
             // 10 mm at 600 dpi is 236.2, so 236 comes off each side; at 300 dpi 15 mm is 177.2,
             // giving 177.
             Case{{10, 10, 10, 10}, 600, QRect(236, 236, 4800 - 472, 6600 - 472)},
             Case{{0, 0, 0, 0}, 600, QRect(0, 0, 4800, 6600)},
             // 25.4 mm is one inch less the truncation of the factor.
             Case{{25, 5, 0, 15}, 300, QRect(295, 59, 4800 - 295, 6600 - 59 - 177)},
         }) {
        EXPECT_EQ(cuiMain::PageBody(page, c.dpi, c.margins), c.body)
            << c.margins[0] << "," << c.margins[1] << " at " << c.dpi;
    }
}

TEST_F(cuiMainPrintTest, CurrentSheetWiderThanThePageIsShrunkOntoOnePageWithHeaderAndFooter)
{
    StartOn("[St_Common]GI_Sheet_Conv");
    gPaper = QPageSize::A5; // the channel table is wider than this paper
    gMain->Print(0);
    ASSERT_TRUE(gMain->IsPrinting());
    EXPECT_FALSE(form->isEnabled()) << "no other command runs while printing";
    ASSERT_NE(gMain->PrintingBox(), nullptr);
    EXPECT_TRUE(gMain->PrintingBox()->isVisible());
    EXPECT_TRUE(gMain->PrintingBox()->isEnabled());
    EXPECT_EQ(gMain->PrintingBox()->windowTitle(), Text("GI_Sys_Printer_PrintingDialog", 0));

    EXPECT_EQ(RunQueue(), 1) << "the current sheet alone takes one tick";
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(gMain->PrintingBox(), nullptr);
    ASSERT_EQ(Pages(), 1);

    const QString text = PageText(1);
    EXPECT_TRUE(text.contains("Conventional Channels")) << text.toStdString();
    EXPECT_TRUE(text.contains(Text("GI_Sys_AppTitleRev"))) << text.toStdString();
    EXPECT_TRUE(text.contains(Text("GI_Sys_Maker"))) << text.toStdString();
    // The first and the last column heading: the whole width is on the page.
    EXPECT_TRUE(text.contains("Receive MHz")) << text.toStdString();
    EXPECT_TRUE(text.contains("Log")) << text.toStdString();

    // No word lies outside the body (A5 is 419.5 x 595.3 pt; 15 mm margins), and
    // the table's 9-point text came out smaller.
    const QString boxes = RunTool("pdftotext", {"-bbox", gPdfPath, "-"});
    // Each -bbox word element yields yMin, xMax, yMax and the word; only the right and bottom
    // edges are checked against the body, with one point of slack.
    const QRegularExpression word(
        "yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)<");
    int words = 0;
    double headHeight = 0;
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        ++words;
        EXPECT_LE(m.captured(2).toDouble(), 419.5 - 42.5 + 1) << m.captured(0).toStdString();
        EXPECT_LE(m.captured(3).toDouble(), 595.3 - 42.5 + 1) << m.captured(0).toStdString();
        // A box height below 8 points for this heading, which is less than its 9-point type, shows
        // the table was scaled down.
        if (m.captured(4) == "Bandwidth")
            headHeight = m.captured(3).toDouble() - m.captured(1).toDouble();
    }
    EXPECT_GT(words, 20);
    EXPECT_GT(headHeight, 0);
    EXPECT_LT(headHeight, 8.0);
}

TEST_F(cuiMainPrintTest, PrintAllPrintsEveryShownNodesSheetOneATick)
{
    StartOn("[St_Common]GI_Sheet_Person");
    const std::vector<std::string> titles = PrintableSheets();
    ASSERT_GT(titles.size(), 3u);
    // Every node is counted, folders included, because the queue spends one tick on each.
    int nodes = 0;
    for (QTreeWidgetItemIterator it(gMain->TreeView); *it; ++it)
        ++nodes;

    gMain->Print(1);
    EXPECT_EQ(RunQueue(), nodes) << "one tick per tree node, folders included";
    // One set-up dialog serves the whole job, not one per sheet.
    EXPECT_EQ(gChooseCalls, 1);
    ASSERT_EQ(Pages(), static_cast<int>(titles.size()));
    // Pages follow tree order: page i+1 carries the i-th printable title together with the header
    // and footer texts.
    for (size_t i = 0; i < titles.size(); ++i) {
        const QString text = PageText(static_cast<int>(i) + 1);
        EXPECT_TRUE(text.contains(QString::fromStdString(titles[i])))
            << i << ": " << titles[i] << "\n"
            << text.toStdString();
        EXPECT_TRUE(text.contains(Text("GI_Sys_AppTitleRev"))) << i;
        EXPECT_TRUE(text.contains(Text("GI_Sys_Maker"))) << i;
    }
    // The document beside the test program, for a look by eye.
    const QString copy = QString("%1/printed-sheets-s%2.pdf")
                             .arg(QCoreApplication::applicationDirPath())
                             .arg(PRQX_SERIES);
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(gPdfPath, copy));
    // The maker's node is not in the tree outside the maker mode.
    for (const std::string& t : titles)
        EXPECT_NE(t, "Maker Settings");
}

TEST_F(cuiMainPrintTest, CancelBetweenTwoSheetsEndsTheJobAfterThePageInPrint)
{
    StartOn("[St_Common]GI_Sheet_Person");
    // The tick that prints the first node with a sheet.
    int first = 0;
    // first ends as the number of nodes ahead of the first one with a sheet, so the tick that
    // prints that sheet is first + 1.
    for (QTreeWidgetItemIterator it(gMain->TreeView); *it; ++it, ++first) {
        const cmcCellObj* cell = cuiMain::NodeCell(*it);
        if (cell && !cell->RefText.empty()) break;
    }
    gMain->Print(1);
    int pagesAtCancel = -1;
    // Cancel is clicked between two queue steps, right after the first page was printed, so the
    // job must end before the next sheet.
    RunQueue([&](int tick) {
        if (tick != first + 1) return;
        QWidget* box = gMain->PrintingBox();
        ASSERT_NE(box, nullptr);
        // The button is found by its object name; its caption is the third line of the printing
        // dialog's text.
        auto* cancel = box->findChild<QPushButton*>("Cancel");
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), Text("GI_Sys_Printer_PrintingDialog", 2));
        QTest::mouseClick(cancel, Qt::LeftButton);
        pagesAtCancel = 1;
    });
    EXPECT_EQ(pagesAtCancel, 1);
    EXPECT_FALSE(gMain->IsPrinting());
    EXPECT_TRUE(form->isEnabled()) << "the main window is enabled again at the end";
    EXPECT_EQ(Pages(), 1);
}

TEST_F(cuiMainPrintTest, NoPrinterSaysSoAndOffersTheFileOtherwiseNothingHappens)
{
    StartOn("[St_Common]GI_Sheet_Person");
    gHasPrinter = false;
    boxes.answers = {plat::IdNo};
    gMain->Print(0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, cmcGTexJoinLines(*gGTex, "GI_Sys_Printer_NoPrinter"));
    EXPECT_EQ(boxes.shown[0].caption, gGTex->GetText("GI_Sys_AppTitle", 0));
    EXPECT_EQ(gChooseCalls, 0);
    EXPECT_FALSE(gMain->IsPrinting());

    // Yes goes on to the set-up dialog and a normal one-page job.
    boxes.answers = {plat::IdYes};
    gMain->Print(0);
    EXPECT_EQ(gChooseCalls, 1);
    RunQueue();
    EXPECT_EQ(Pages(), 1);
}

TEST_F(cuiMainPrintTest, CancelledSetUpOrNoSheetPrintsNothing)
{
    Start(); // the root node opens no sheet
    gMain->Print(1);
    EXPECT_EQ(gChooseCalls, 0);
    EXPECT_FALSE(gMain->IsPrinting());

    gMain->OpenSheet("[St_Common]GI_Sheet_Person");
    // A declined set-up leaves no job, an enabled window and no PDF.
    gChoose = false;
    gMain->Print(0);
    EXPECT_EQ(gChooseCalls, 1);
    EXPECT_FALSE(gMain->IsPrinting());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(QFile(gPdfPath).exists());
}

TEST_F(cuiMainPrintTest, AJobThatCannotStartIsReportedAndEnds)
{
    StartOn("[St_Common]GI_Sheet_Person");
    // The folder does not exist, so the PDF cannot be written and the job ends on its first tick.
    gPdfPath = dir.filePath("missing folder/sheets.pdf");
    gMain->Print(0);
    EXPECT_EQ(RunQueue(), 1);
    EXPECT_FALSE(gMain->IsPrinting());
    EXPECT_TRUE(form->isEnabled());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, plat::MsgIcon::Error);
    EXPECT_EQ(boxes.shown[0].text, cmcGTexJoinLines(*gGTex, "GI_Sys_Printer_Failed"));
}

} // namespace
