/*
 * Tests the data check that runs every line of the warning check list, counts errors and warnings,
 * and marks the tree nodes of the sheets concerned. The fixture replaces the check-cell runner
 * with Answer. Answer sets flags per cell name from gAnswers and counts each call in gRuns, so a
 * test sets gAnswers before CheckData and reads counts, run totals and node marks. One test
 * restores the real dispatcher path and drives it through a data-cell override. Another runs
 * against a copy of the shipped data whose check list has been emptied.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTreeWidget>
#include <map>

#include "app/ProgramFixture.h"
#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcEvMan.h"
#include "common/cmcGTex.h"
#include "model/indActiveCell.h"
#include "model/indCellId.h"
#include "model/indCellNames.h"
#include "platform/TimeSource.h"
#include "ui/cuiTree.h"

namespace
{

// The marks each check cell answers, by cell name; every call is counted.
std::map<std::string, uint8_t> gAnswers;
int gRuns = 0;

void Answer(cmcCellCapsule& capsule)
{
    ++gRuns;
    auto it = gAnswers.find(indCellNameOf(capsule.Cell->CellId));
    // Cells not named in gAnswers add no flags and count as clean.
    if (it != gAnswers.end()) capsule.Flags |= it->second;
}

class cuiMainCheckTest : public ProgramFixture
{
protected:
    cuiMain::CheckCellRunner old = nullptr;

    void SetUp() override
    {
        ProgramFixture::SetUp();
        gAnswers.clear();
        gRuns = 0;
        // The previous runner is kept so TearDown can restore it after the program stops.
        old = cuiMain::SetCheckCellRunner(&Answer);
    }
    void TearDown() override
    {
        ProgramFixture::TearDown();
        // The runner is restored after the fixture stops the program, so checks still running
        // during shutdown use Answer.
        cuiMain::SetCheckCellRunner(old);
    }

    // The mark a node shows: -1 none, 0 error, 1 warning.
    static int Mark(const QTreeWidgetItem* node) { return node->data(0, Qt::UserRole + 1).toInt(); }

    static QTreeWidgetItem* Node(const std::string& ref)
    {
        for (QTreeWidgetItemIterator it(gMain->TreeView); *it; ++it) {
            const cmcCellObj* cell = cuiMain::NodeCell(*it);
            if (cell && cell->RefText == ref) return *it;
        }
        return nullptr;
    }
    static int CheckListLines()
    {
        int n = 0;
        // The list ends at the first line starting with '#'; its line count is how many checks one
        // run makes.
        while (gGTex->GetText("GI_WarningCheckList", n)[0] != '#')
            ++n;
        return n;
    }
    static std::map<std::string, int> Marks()
    {
        std::map<std::string, int> marks;
        for (QTreeWidgetItemIterator it(gMain->TreeView); *it; ++it) {
            const cmcCellObj* cell = cuiMain::NodeCell(*it);
            // Nodes without a cell are collected under the empty name.
            if (Mark(*it) >= 0) marks[cell ? cell->RefText : ""] = Mark(*it);
        }
        return marks;
    }
};

TEST_F(cuiMainCheckTest, ErrorsAndWarningsAreCountedAndTheirNodesMarked)
{
    Store([](indEnviron& e) { e.ModelType = indModelMpt; });
    Start();
    gMain->TreeView->expandAll();
    // A cell flagged both error and warning counts as an error only: 3 errors (Call_Group,
    // Hunt_Normal, CallRange) and 2 warnings (SetMode, Identity).
    gAnswers = {{"CL_Check_Call_Group", CELL_Error},
                {"CL_Check_Hunt_Normal", CELL_Error | CELL_Warning},
                {"CL_Check_SetMode_Scrm", CELL_Warning},
                // One sheet named by a warning and by an error shows the error.
                {"CL_Check_Person_Identity_Mpt", CELL_Warning},
                {"CL_Check_Person_CallRange_Mpt", CELL_Error}};
    gRuns = 0;
    int errors = -1, warnings = -1;
    gMain->CheckData(&errors, &warnings);
    EXPECT_EQ(gRuns, CheckListLines()) << "every line of the check list";
    EXPECT_EQ(errors, 3);
    EXPECT_EQ(warnings, 2);
    const std::map<std::string, int> want = {{"[St_Common]GI_Sheet_CallGroup", 0},
                                             {"[St_Common]GI_Sheet_Hunt", 0},
                                             {"[St_Common]GI_Sheet_SetMode", 1},
                                             {"[St_Common]GI_Sheet_Person", 0}};
    EXPECT_EQ(Marks(), want);

    // Without counts asked for, the marks follow the image again.
    gAnswers = {{"CL_Check_SetMode_Scrm", CELL_Error}};
    // With null counts, the marks are still refreshed from the current answers and replace the
    // earlier ones.
    gMain->CheckData(nullptr, nullptr);
    EXPECT_EQ(Marks(), (std::map<std::string, int>{{"[St_Common]GI_Sheet_SetMode", 0}}));
    gAnswers.clear();
    gMain->CheckData(&errors, &warnings);
    EXPECT_EQ(errors + warnings, 0);
    EXPECT_TRUE(Marks().empty());
}

TEST_F(cuiMainCheckTest, CollapsedGroupShowsTheMarkOfItsSheet)
{
    Start();
    QTreeWidgetItem* sheet = Node("[St_Common]GI_Sheet_Aad");
    ASSERT_NE(sheet, nullptr);
    sheet->parent()->setExpanded(false); // checks again
    gAnswers = {{"CL_Check_Network_AAD", CELL_Warning}};
    gMain->CheckData(nullptr, nullptr);
    EXPECT_EQ(Mark(sheet), 1);
    // A collapsed group shows the mark of the sheet inside it.
    EXPECT_EQ(Mark(sheet->parent()), 1);
    sheet->parent()->setExpanded(true);
    // Expanding runs the check again and the group no longer shows its sheet's mark.
    EXPECT_EQ(Mark(sheet->parent()), -1) << "expanding checks again";
}

TEST_F(cuiMainCheckTest, CloneWriteStopsAtDataErrors)
{
    Start();
    gAnswers = {{"CL_Check_Call_Emergency", CELL_Error}};
    // With any data error present, the clone write stops at a single error box and goes no
    // further.
    gMain->CloneWrite();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, cmcGTexJoinLines(*gGTex, "GI_Mess_DataError"));
    EXPECT_EQ(boxes.shown[0].icon, plat::MsgIcon::Error);
}

TEST_F(cuiMainCheckTest, NormalizingRestartsTheDelayedCheck)
{
    plat::ManualTimeSource clock;
    plat::ScopedTimeSource useClock(clock);
    // The program's timers run on this manual clock, so Advance decides exactly when the delayed
    // check fires.
    Start();
    clock.Advance(1000);
    gRuns = 0;
    gMain->NormalizeImage(gMain->Image, 1);
    clock.Advance(240);
    // Normalizing restarts the delay; 240 ms is not yet enough for the check to run.
    EXPECT_EQ(gRuns, 0);
    clock.Advance(20);
    // By 260 ms the check has run once over the whole list.
    EXPECT_EQ(gRuns, CheckListLines());
    Stop(); // the timers belong to this clock
}

bool EmergencyNumberInError(indCellCall& call)
{
    // Only the emergency number cell reports an error; every other cell passes.
    if (call.Cell.CellId == CL_CallEmer_EmergencyNumber) call.Capsule.Flags |= CELL_Error;
    return true;
}

TEST_F(cuiMainCheckTest, CheckCellsRunThroughTheCellDispatcher)
{
    // Without a runner, check cells go through the cell dispatcher and so reach the data-cell
    // override.
    cuiMain::SetCheckCellRunner(nullptr);
    const indActiveCell::DataCellFn before =
        indActiveCell::SetDataCellOverride(&EmergencyNumberInError);
    Start();
    gMain->TreeView->expandAll();
    int errors = -1, warnings = -1;
    gMain->CheckData(&errors, &warnings);
    // The override is restored before the expectations so a failure cannot leave it installed.
    indActiveCell::SetDataCellOverride(before);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(warnings, 0);
    EXPECT_EQ(Marks(), (std::map<std::string, int>{{"[St_Common]GI_Sheet_Emergency", 0}}));
}

// A shipped program whose check list is empty.
class cuiMainEmptyCheckListTest : public cuiMainCheckTest
{
protected:
    QTemporaryDir copy;

    void SetUp() override
    {
        cuiMainCheckTest::SetUp();
        const QDir shipped(QString::fromStdString(ShippedDataFolder()));
        for (const QString& name : shipped.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), copy.filePath(name)));
        // The overlay file is named after indShortName in the copied folder.
        const QString ovl = copy.filePath(QString::fromStdString(indShortName) + ".OVL");
        QFile file(ovl);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        // 21 is the length of "#GI_WarningCheckList\n", so at points just past the header line.
        const qsizetype at = text.indexOf("#GI_WarningCheckList\n") + 21;
        // Removes everything up to and including the newline before the closing "#" line, leaving
        // "#" as the list's first line.
        text.remove(at, text.indexOf("\n#\n", at) + 1 - at);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        // The program then loads its data from the edited copy.
        cuiMain::SetProgramFolder(copy.path().toStdString());
    }
};

TEST_F(cuiMainEmptyCheckListTest, CountsAreZeroAndTheMarksStay)
{
    Start();
    ASSERT_EQ(gGTex->GetText("GI_WarningCheckList", 0), "#");
    QTreeWidgetItem* sheet = Node("[St_Common]GI_Sheet_Hunt");
    ASSERT_NE(sheet, nullptr);
    // A mark set by hand before the check must survive a check that runs no lines.
    gMain->Tree->MarkNodes(sheet, {"[St_Common]GI_Sheet_Hunt"}, 0);
    gRuns = 0;
    int errors = -1, warnings = -1;
    gMain->CheckData(&errors, &warnings);
    EXPECT_EQ(gRuns, 0);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(warnings, 0);
    EXPECT_EQ(Mark(sheet), 0);
}

} // namespace
