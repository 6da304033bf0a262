// The data check: the check cells of the warning check list count the
// errors and warnings of the image and mark the tree nodes that hold them.
#include <QMainWindow>
#include <QStringList>
#include <QTreeWidget>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"
#include "model/indActiveCell.h"
#include "ui/cuiMain.h"
#include "ui/cuiTree.h"

namespace
{

cuiMain::CheckCellRunner gCheckCellRunner = nullptr;

void RunCheckCell(cmcCellCapsule& capsule)
{
    if (gCheckCellRunner)
        gCheckCellRunner(capsule);
    else
        indActiveCell().Execute(&capsule, 0);
}

} // namespace

cuiMain::CheckCellRunner cuiMain::SetCheckCellRunner(CheckCellRunner runner)
{
    CheckCellRunner old = gCheckCellRunner;
    gCheckCellRunner = runner;
    return old;
}

void cuiMain::CheckData(int* errors, int* warnings)
{
    if (errors) *errors = 0;
    if (warnings) *warnings = 0;
    if (!Tree || !TreeView) return;
    QStringList errorList;
    QStringList warningList;
    std::string lastRef;
    for (int i = 0;; ++i) {
        const std::string line = gGTex->GetText("GI_WarningCheckList", i);
        if (!line.empty() && line[0] == '#') break;
        cmcCellObj cell;
        cell.Parse(line, nullptr, nullptr);
        cmcCellCapsule capsule;
        capsule.Sender = MainForm;
        capsule.Cell = &cell;
        RunCheckCell(capsule);
        lastRef = cell.RefText;
        const QString ref = QString::fromUtf8(cell.RefText.c_str());
        if (capsule.Flags & CELL_Error) {
            errorList << ref;
            if (errors) ++*errors;
        } else if (capsule.Flags & CELL_Warning) {
            warningList << ref;
            if (warnings) ++*warnings;
        }
    }
    if (lastRef.empty()) return;
    for (int i = 0; i < TreeView->topLevelItemCount(); ++i)
        Tree->ClearMarks(TreeView->topLevelItem(i));
    // The error mark goes on last, so it wins over a warning mark.
    for (int i = TreeView->topLevelItemCount() - 1; i >= 0; --i) {
        Tree->MarkNodes(TreeView->topLevelItem(i), warningList, 1);
        Tree->MarkNodes(TreeView->topLevelItem(i), errorList, 0);
    }
}
