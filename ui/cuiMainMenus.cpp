// The main window's menu, tool bar and the tree's link to the cell dispatcher.
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <cstdlib>

#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"
#include "model/indActiveCell.h"
#include "model/indEnviron.h"
#include "ui/cuiMain.h"
#include "ui/cuiMenu.h"
#include "ui/cuiToolBar.h"
#include "ui/cuiTree.h"

void cuiMain::CreateMenus()
{
    DeleteMenus();
    MainMenu = new cuiMenu(MainForm, MainForm->menuBar(), gGTex, "GI_Menu_Main");
    MainMenu->Build();
    ToolBar = new cuiToolBar(MainForm, gGTex, "GI_ToolBar_Main", ToolImages);
    ToolBar->Build();
    ToolBar->SetVisible(gEnviron->ToolbarVisible != 0);
}

void cuiMain::DeleteMenus()
{
    delete ToolBar;
    ToolBar = nullptr;
    delete MainMenu;
    MainMenu = nullptr;
}

void cuiMain::ConnectTree()
{
    // A new selection opens its sheet after the change delay, so that
    // walking the tree with the arrow keys does not build every sheet.
    auto* delay = new QTimer(TreeView);
    delay->setSingleShot(true);
    delay->setInterval(std::atoi(gGTex->GetText("GI_Sys_TreeChangeDelay", 0).c_str()));
    QObject::connect(delay, &QTimer::timeout, TreeView, [this] { TreeChange(); });
    QObject::connect(TreeView, &QTreeWidget::currentItemChanged, delay,
                     [delay] { delay->start(); });
}

void cuiMain::TreeChange()
{
    cmcCellObj* cell = Tree ? Tree->GetSelectedCell() : nullptr;
    if (!cell) return;
    if (CurrentSheet && SheetDescriptor == cell->RefText) return;
    indSendCellKey(cell, 13);
}
