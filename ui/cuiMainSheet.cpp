// The main frame's road from the tree to the sheets.
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>

#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"
#include "model/indCellId.h"
#include "ui/cuiMain.h"
#include "ui/cuiSheet.h"
#include "ui/cuiTree.h"

void cuiMain::ConnectTreeChange()
{
    if (!TreeView) return;
    // Walking through the tree with the cursor keys builds no sheet per step.
    auto* delay = new QTimer(TreeView);
    delay->setSingleShot(true);
    delay->setInterval(std::max(std::atoi(gGTex->GetText("GI_Sys_TreeChangeDelay", 0).c_str()), 0));
    QObject::connect(delay, &QTimer::timeout, TreeView, [this] { TreeChange(); });
    QObject::connect(TreeView, &QTreeWidget::currentItemChanged, delay,
                     [delay] { delay->start(); });
}

void cuiMain::TreeChange()
{
    if (!Tree) return;
    cmcCellObj* cell = Tree->GetSelectedCell();
    if (!cell) return;
    if (CurrentSheet && CurrentSheet->GetSpec() == cell->RefText) return;
    SendNodeEnter(cell);
}

void cuiMain::SendNodeEnter(cmcCellObj* cell)
{
    // Enter on a sheet node opens the sheet its reference names.
    if (cell && cell->CellId == CallSheet && !cell->RefText.empty()) OpenSheet(cell->RefText);
}
