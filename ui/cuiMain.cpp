/*
 * Ties the main window to the EEPROM image model: a splitter with the tree and the current sheet,
 * menus, tool bar and status bar, plus file saving. The constructor loads the overlays and the
 * model objects. CreateUI must then run with the window: it loads the initial image into Template,
 * copies it into Image, Saved and Snapshot, builds the panels and starts the periodic task. Image
 * is compared with Saved to detect edits. Each task tick opens the selected sheet when none is
 * open, runs the delayed data check, and steps printing. FormClose stops the task and drops the
 * tree before the window goes.
 */
#include "ui/cuiMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "common/cmcCellObj.h"
#include "common/cmcEvMan.h"
#include "common/cmcFCache.h"
#include "common/cmcFatal.h"
#include "common/cmcGTex.h"
#include "common/cmcHelpGTex.h"
#include "common/cmcQdxFile.h"
#include "common/cmcTask.h"
#include "common/cmcTick.h"
#include "model/Segchar.h"
#include "model/datClipCh.h"
#include "model/indActiveCell.h"
#include "model/indCloneMan.h"
#include "model/indConvHost.h"
#include "model/indEnviron.h"
#include "platform/MessageService.h"
#include "ui/cuiDebugWin.h"
#include "ui/cuiEeDebugWin.h"
#include "ui/cuiFileDialog.h"
#include "ui/cuiFontColor.h"
#include "ui/cuiGrid.h"
#include "ui/cuiImageList.h"
#include "ui/cuiMenu.h"
#include "ui/cuiPopups.h"
#include "ui/cuiStatusBar.h"
#include "ui/cuiToolBar.h"
#include "ui/cuiTree.h"
#include "ui/model/iuiDisplayText.h"
#include "ui/model/iuiSheet.h"

namespace
{

// Compared byte by byte, eight bytes from address 0x0100, when CheckImageIdentity is asked to
// check the maker.
const uint8_t kMakerId[] = {PRQX_MAKER_ID};

#if PRQX_SERIES == 2
// The first three bytes of an image must equal kIdentity and byte 0x0108 must equal kImageMapRev.
// kFileMapRev is written to saved files and is the only revision CheckMapRev accepts. Addresses 0
// to kBaseLastAddress form the clone map. The two comment addresses each start a 16-byte text
// field.
const uint8_t kIdentity[3] = {0x25, 0x26, 0x01};
const uint8_t kImageMapRev = 2;
const int32_t kFileMapRev = 2;
const int32_t kBaseLastAddress = 0x1FFF;
const int32_t kComment1Adr = 0x0188;
const int32_t kComment2Adr = 0x0198;
#else
const uint8_t kIdentity[3] = {0x27, 0x21, 0x01};
const uint8_t kImageMapRev = 1;
const int32_t kFileMapRev = 1;
const int32_t kBaseLastAddress = 8159;
const int32_t kComment1Adr = 0x0B18;
const int32_t kComment2Adr = 0x0B28;
#endif

// Set by SetProgramFolder; while empty, ProgramFolder answers the executable's own folder.
std::string gProgramFolderOverride;

// Text after the last '/', or the whole path when there is none: "/data/a.qdx" gives "a.qdx".
std::string FileNamePart(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only appends; an empty string becomes "/", which is why SetProgramFolder keeps an empty folder
// as it is.
std::string WithSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// Routes the main form's show and close and the application's activation to
// the frame.
class FormEventFilter : public QObject
{
public:
    FormEventFilter(cuiMain& main, QObject* parent) : QObject(parent), main(main) {}

    // A refused close is ignored and filtered out, so the window stays open. An accepted one runs
    // FormClose before the window handles the event. Returning false lets the form process every
    // event itself.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == main.Form()) {
            if (e->type() == QEvent::Show) {
                main.FormShow();
            } else if (e->type() == QEvent::Close) {
                if (!main.FormCloseQuery()) {
                    e->ignore();
                    return true;
                }
                main.FormClose();
            }
        }
        return false;
    }

private:
    cuiMain& main;
};

} // namespace

std::string cuiMain::ProgramFolder()
{
    if (!gProgramFolderOverride.empty()) return gProgramFolderOverride;
    char path[4096];
    // readlink does not terminate the buffer, so only its n bytes are used. On failure the folder
    // is "./". The answer keeps the trailing '/': "/opt/app/prog" gives "/opt/app/".
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "./";
    std::string full(path, static_cast<size_t>(n));
    return full.substr(0, full.rfind('/') + 1);
}

void cuiMain::SetProgramFolder(const std::string& folder)
{
    gProgramFolderOverride = folder.empty() ? folder : WithSlash(folder);
}

cuiMain::cuiMain(const std::string& shortName, int32_t imageSize)
    : ImageSize(imageSize), ProgramShortName(shortName)
{
    const std::string folder = ProgramFolder();
    gGTex->SetFile(folder + shortName + ".OVL");
#if PRQX_SERIES == 2
    // In series 2 the help overlay has a fixed name; otherwise it is the short name plus "H".
    gHelpGTex->SetFile(folder + "PR52VQXH.OVL");
#else
    gHelpGTex->SetFile(folder + shortName + "H.OVL");
#endif
    // The display's segment shapes are read at once, so a missing overlay
    // ends the program here rather than in the middle of a session.
    FCache = new cmcFCache;
    SegChars = new Segchar;
    // The conversion host must know the cache and segment shapes before the drawing is installed.
    gConvHost.Cache = FCache;
    gConvHost.Segments = SegChars;
    iuiInstallConvDrawing();
    cuiInstallPopups();

    SetDefaultFolder();
    ClipBuffer = new datClipCh;

    CloneManager = std::make_unique<indCloneMan>();
    // Both clone hooks call back into this object's CheckIdentify and CheckReadImage, with this as
    // the user pointer.
    CloneManager->SetIdentifyHook(&cuiMain::CloneStep<&cuiMain::CheckIdentify>, this);
    CloneManager->SetReadHook(&cuiMain::CloneStep<&cuiMain::CheckReadImage>, this);

    Image.SetSize(ImageSize);
    // The cached data pointers are read again after every Assign in this file (CreateUI,
    // LoadInitialImage).
    ImageData = Image.Data();
    Template.Assign(Image);
    TemplateData = Template.Data();

    Task = new cmcTask;
    // Only prepares the callback; CreateUI starts it with Run(50) and FormClose stops it with
    // Run(-1).
    Task->SetProc([](void* user, cmcTask*) { static_cast<cuiMain*>(user)->TimerTick(); }, this);
    gEvMan->AddHandler<&cuiMain::OnEvent>(this);
    cuiMain::InitModelInfo();
}

cuiMain::~cuiMain()
{
    // The form lives on until the program ends; it must not call back here.
    delete FormEvents;
    // Everything below runs without the window: the task is disposed before the event handler is
    // removed, so no tick or event reaches a half-destroyed object. The conversion host forgets
    // the cache and segments before they are deleted.
    delete AboutBox;
    if (StatusBarGuard) {
        // Cleared so a bar that outlives this object no longer calls into it.
        StatusBarWidget->OnResize = nullptr;
        StatusBarWidget->OnDrawPanel = nullptr;
    }
    cmcTask::Dispose(Task);
    gEvMan->RemoveHandler<&cuiMain::OnEvent>(this);
    SheetHistory.clear();
    delete ClipBuffer;
    CloneManager.reset();
    DeleteTree();
    DeleteMenus();
    delete DelayedCheck;
    gConvHost.Cache = nullptr;
    gConvHost.Segments = nullptr;
    delete SegChars;
    delete FCache;
}

void cuiMain::InitModelInfo()
{
    LastAddress = 0;
    ModelCode = 0;
    SubCode = 0;
}

void cuiMain::CreateUI(QMainWindow* form, cuiImageList* treeImages, cuiImageList* toolImages)
{
    // A stored type outside MPT..FWD (read as a signed byte) starts as MPT.
    int8_t type = static_cast<int8_t>(gEnviron->ModelType);
    if (type < 0 || type > 2) gEnviron->ModelType = 0;
    // The order matters: the initial image becomes Template, then Image, then Saved through
    // ClearModified, and finally Snapshot. A fresh session is therefore unmodified, and the debug
    // snapshot starts at the template.
    UIReady = 1;

    LoadInitialImage(gEnviron->ModelType);
    Image.Assign(Template);
    ImageData = Image.Data();
    ClearModified();
    CloseSheet();
    Snapshot.Assign(Template);

    MainForm = form;
    TreeImages = treeImages;
    ToolImages = toolImages;

    // Keeps the menus inside the window on every platform.
    form->menuBar()->setNativeMenuBar(false);
    CreateMenus();
    // Handled in OnEvent by refreshing the menus and the tool bar, so both reflect the stored tool
    // bar state.
    gEvMan->Send(EV_ToolBarToggled, 0, 0);

    auto makePanel = [](QWidget* parent) {
        auto* panel = new QFrame(parent);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setLineWidth(2);
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(0);
        return panel;
    };
    SplitterWidget = new QSplitter(Qt::Horizontal, form);
    SplitterWidget->setHandleWidth(3);
    SplitterWidget->setChildrenCollapsible(false);
    SplitterWidget->setOpaqueResize(true);
    TreePanelWidget = makePanel(SplitterWidget);
    TreePanelWidget->setMinimumWidth(8);
    SheetPanelWidget = makePanel(SplitterWidget);
    SplitterWidget->addWidget(TreePanelWidget);
    SplitterWidget->addWidget(SheetPanelWidget);
    // Only the sheet panel grows when the window is resized. The tree keeps its width and can
    // shrink to no less than 8 pixels.
    SplitterWidget->setStretchFactor(0, 0);
    SplitterWidget->setStretchFactor(1, 1);
    form->setCentralWidget(SplitterWidget);

    BuildTree();

    // The tree gets the stored width, but at least 8 pixels. The sheet gets the rest less the
    // 3-pixel handle, at least 1. For example, an 800-pixel form and a stored width of 200 give
    // sizes 200 and 597.
    int treeWidth = gEnviron->SplitterV > 8 ? gEnviron->SplitterV : 8;
    // On first start the tree panel shows its captions whole.
    if (gEnviron->Defaulted && TreeView) treeWidth = std::max(treeWidth, TreeWidthForCaptions());
    SplitterWidget->setSizes({treeWidth, std::max(form->width() - treeWidth - 3, 1)});

    StatusBarWidget = new cuiStatusBar(form);
    StatusBarGuard = StatusBarWidget;
    form->setStatusBar(StatusBarWidget);
    StatusBarWidget->InsertPanel(0, StatusBarWidget->sizeHint().height(), false);
    StatusBarWidget->InsertPanel(0, 0, true);
    StatusBarWidget->OnResize = [this](cuiStatusBar& bar) { StatusBarResize(bar); };
    StatusBarWidget->OnDrawPanel = [this](cuiStatusBar& bar, QPainter& p, int panel,
                                          const QRect& r) { DrawStatusPanel(bar, p, panel, r); };
    StatusTextColor = form->palette().color(QPalette::WindowText);
    StatusBackColor = form->palette().color(QPalette::Button);

    // The filter is parented to the form, and the activation connection uses it as context.
    // Deleting the filter in the destructor therefore also drops the lambda that captures this.
    FormEvents = new FormEventFilter(*this, form);
    form->installEventFilter(FormEvents);
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, FormEvents,
                     [this](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive)
                             AppActivate();
                         else
                             AppDeactivate();
                     });

    // An image smaller than the memory map ends the program before any session starts.
    if (ImageSize < cuiMemoryMapSize) cmcFatal("Self Check Error.\nEEPROM Map is too large.");

    Task->Run(50);
    form->show();
}

int cuiMain::TreeWidthForCaptions() const
{
    // Every node counts, collapsed or not: the user opens them later.
    const QFontMetrics fm(TreeView->font());
    const int decoration = TreeView->rootIsDecorated() ? 1 : 0;
    int widest = 0;
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it) {
        int depth = 0;
        for (const QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++depth;
        // Per node: indentation times (depth + 1 when roots are decorated), plus icon width + 6
        // when it has an icon, plus text width + 12. For example, indentation 20, depth 1,
        // decorated, a 16-pixel icon and 100-pixel text give 40 + 22 + 100 + 12 = 174.
        const int icon = (*it)->icon(0).isNull() ? 0 : TreeView->iconSize().width() + 6;
        widest = std::max(widest, TreeView->indentation() * (depth + decoration) + icon +
                                      fm.horizontalAdvance((*it)->text(0)) + 12);
    }
    const QMargins margins = TreePanelWidget->layout()->contentsMargins();
    // Adds the view's frame on both sides, room for a vertical scroll bar and the panel's margins,
    // plus 4 pixels.
    return widest + 2 * TreeView->frameWidth() + TreeView->verticalScrollBar()->sizeHint().width() +
           margins.left() + margins.right() + 2 * 2;
}

void cuiMain::BuildTree()
{
    DeleteTree();
    if (TreePanelWidget) {
        Tree = new cuiTree(TreePanelWidget, gGTex, "GI_Tree_Main", TreeImages);
        TreeView = Tree->View();
        // Kept hidden while it is built, marked by CheckData and the sheet is closed, then shown.
        // The first top-level node becomes current, which lets the next tick open its sheet.
        TreeView->hide();
        TreePanelWidget->layout()->addWidget(TreeView);
        Tree->Build();
        ConnectTree();
        // Collapsed nodes show the marks of the nodes below them.
        QObject::connect(TreeView, &QTreeWidget::itemExpanded, TreeView,
                         [this] { CheckData(nullptr, nullptr); });
        QObject::connect(TreeView, &QTreeWidget::itemCollapsed, TreeView,
                         [this] { CheckData(nullptr, nullptr); });
    }
    CheckData(nullptr, nullptr);
    CloseSheet();
    if (TreeView) TreeView->show();
    gEvMan->Send(EV_ImageChanged, 0, 0);
    if (TreeView && TreeView->topLevelItemCount() > 0)
        TreeView->setCurrentItem(TreeView->topLevelItem(0));
}

int cuiMain::CheckImageIdentity(const cmcEeprom& image, int makerCheck)
{
    // Answers 0 for a matching image and 1 otherwise. The image must be longer than 0x0108 bytes
    // so that the revision byte at 0x0108 exists.
    if (image.GetSize() <= 0x0108) return 1;
    if (image.GetByte(0) != kIdentity[0] || image.GetByte(1) != kIdentity[1] ||
        image.GetByte(2) != kIdentity[2] || image.GetByte(0x0108) != kImageMapRev)
        return 1;
    if (makerCheck) {
        for (int i = 0; i < 8; ++i)
            if (image.GetByte(0x0100 + i) != kMakerId[i]) return 1;
    }
    return 0;
}

// Base behaviour: no data counts as newer, and loading, normalizing and the spare hook do nothing.
int cuiMain::IsNewerData(const cmcEeprom&)
{
    return 0;
}

void cuiMain::AfterImageLoad(cmcEeprom&) {}

void cuiMain::NormalizeImage(cmcEeprom&, int) {}

void cuiMain::SpareHook() {}

cuiSheet* cuiMain::CreateSheet(QWidget* parent, const std::string& descriptor)
{
    // Every sheet type is the model's sheet.
    const dst_SheetDescriptor parts = cuiSplitSheetSpec(descriptor);
    auto* sheet = new iuiSheet(parent, nullptr, 0, 0, gGTex, parts.Name, TreeImages);
    sheet->SetSpec(descriptor);
    sheet->SetArgs(parts.Args);
    return sheet;
}

void cuiMain::LoadInitialImage(int modelType)
{
    // The file name comes from the text entry's line indexed by model type, inside the program
    // folder. A load failure ends the program.
    const std::string path = ProgramFolder() + gGTex->GetText("GI_App_InitialFile", modelType);
    std::vector<dst_AdrRange> map = GetCloneMap(3);
    cmcQdxFile file;
    PrepareReader(file, Template);
    if (file.Load(path, map.data()) != 0) cmcFatal("Cannot open '" + path + "'.");
    TemplateData = Template.Data();
}

int cuiMain::CheckModelCode(int32_t code, int32_t subCode, int* error)
{
    if (code == ModelCode && subCode == SubCode) return 1;
    // Answers 1 only when both codes match. Otherwise error tells which differs: a matching model
    // code with another sub code gives FileErr_Extra.
    if (error) *error = code != ModelCode ? FileErr_Model : FileErr_Extra;
    return 0;
}

std::vector<dst_AdrRange> cuiMain::GetCloneMap(int)
{
    // One range, 0 to kBaseLastAddress, then the end marker, whatever map is asked for.
    return {{0, kBaseLastAddress}, cmcAdrRangeEnd};
}

void cuiMain::AboutKeyPress(QObject*, char) {}

void cuiMain::StatusBarResize(cuiStatusBar&) {}

void cuiMain::DrawStatusPanel(cuiStatusBar&, QPainter& painter, int panel, const QRect& rect)
{
    if (panel != 0) return;
    painter.fillRect(rect, StatusBackColor);
    painter.setPen(StatusTextColor);
    const QString text = QString::fromUtf8(StatusText.c_str());
    const int h = painter.fontMetrics().height();
    // The text is centred vertically on its baseline: top + (height - font height) / 2 + ascent. A
    // 20-pixel panel with a 14-pixel font of ascent 11 puts the baseline at top + 14.
    painter.drawText(rect.left(),
                     rect.top() + (rect.height() - h) / 2 + painter.fontMetrics().ascent(), text);
}

void cuiMain::SetDefaultFolder()
{
    // A folder that is gone would make the file dialogs fall back to the
    // process's folder, which is the program's own beside the initial images.
    auto exists = [](const std::string& folder) {
        std::error_code ec;
        return !folder.empty() && std::filesystem::is_directory(folder, ec);
    };
    // Tried in order: the stored current directory, then Documents. The home folder is taken
    // without a check.
    DataFolder = gEnviron->CurrentDirectory;
    if (exists(DataFolder)) return;
    DataFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    if (exists(DataFolder)) return;
    DataFolder = QDir::homePath().toStdString();
}

void cuiMain::UpdateTitle()
{
    if (!MainForm) return;
    const std::string title =
        FileNamePart(GetFilePath()) + " - " + gGTex->GetText("GI_Sys_AppTitle", 0);
    MainForm->setWindowTitle(QString::fromUtf8(title.c_str()));
}

std::string cuiMain::GetFilePath() const
{
    // Without a file name the path is "Untitled" in the data folder, so the title and Save As show
    // that name.
    return FileName.empty() ? WithSlash(DataFolder) + "Untitled" : FileName;
}

void cuiMain::SetFileName(const std::string& path)
{
    FileName = path;
    UpdateTitle();
}

int cuiMain::IsModified()
{
    // Image is compared with Saved only while the flag is clear. Once set, the flag stays until
    // ClearModified, even if the edits are undone.
    if (!Modified && Image.IsDiffer(Saved)) SetModified();
    return Modified;
}

void cuiMain::ClearModified()
{
    Saved.Assign(Image);
    Modified = 0;
    UpdateTitle();
}

void cuiMain::SetModified()
{
    Modified = 1;
    UpdateTitle();
}

void cuiMain::EndEdit()
{
    gEvMan->Send(EV_EndEdit, 0, 0);
}

void cuiMain::RequestWarningCheck()
{
    if (!DelayedCheck) DelayedCheck = new cmcTick;
    // Each request restarts the 250 countdown, so a burst of edits leads to one check: TimerTick
    // runs it once Remain() reaches 0.
    DelayedCheck->Start(250);
}

void cuiMain::OpenSheet(const std::string& descriptor)
{
    CloseSheet();
    SheetDescriptor = descriptor;
    CurrentSheet = CreateSheet(SheetPanelWidget, descriptor);
    if (!CurrentSheet) return;
    int32_t col, row, leftCol, topRow;
    // A sheet seen before reopens at its remembered cell and scroll position, found by the name
    // part of its descriptor.
    if (FindHistory(cuiSplitSheetSpec(descriptor).Name, &col, &row, &leftCol, &topRow))
        CurrentSheet->SetPosition(col, row, leftCol, topRow);
    CurrentSheet->Show();
    cuiGrid* grid = CurrentSheet->Grid();
    // The focus returns to where it was when the last sheet closed. If that was the sheet but its
    // grid is disabled, the focus is left alone.
    if (SheetHadFocus && grid && grid->isEnabled())
        grid->setFocus();
    else if (!SheetHadFocus && TreeView)
        TreeView->setFocus();
}

void cuiMain::CloseSheet()
{
    cuiGrid* grid = CurrentSheet ? CurrentSheet->Grid() : nullptr;
    // Only a visible grid records its position and where the focus was. SheetHadFocus is 0 only
    // when the tree view had it.
    if (grid && grid->isVisible()) {
        RememberSheet(
            {CurrentSheet->GetName(), grid->Col(), grid->Row(), grid->LeftCol(), grid->TopRow()});
        SheetHadFocus = Tree && TreeView && QApplication::focusWidget() == TreeView ? 0 : 1;
    }
    delete CurrentSheet;
    CurrentSheet = nullptr;
}

void cuiMain::RememberSheet(const dst_SheetHistory& entry)
{
    // Newest first; the first older entry with the same name is removed, so each name appears at
    // most once. The list has no length limit.
    SheetHistory.push_front(entry);
    for (auto it = std::next(SheetHistory.begin()); it != SheetHistory.end(); ++it) {
        if (it->SheetName == entry.SheetName) {
            SheetHistory.erase(it);
            break;
        }
    }
}

int cuiMain::FindHistory(const std::string& name, int32_t* col, int32_t* row, int32_t* leftCol,
                         int32_t* topRow) const
{
    // The first match is the newest. Null out-pointers are skipped.
    for (const dst_SheetHistory& h : SheetHistory) {
        if (h.SheetName != name) continue;
        if (col) *col = h.Col;
        if (row) *row = h.Row;
        if (leftCol) *leftCol = h.LeftCol;
        if (topRow) *topRow = h.TopRow;
        return 1;
    }
    return 0;
}

void cuiMain::OpenSelectedSheet()
{
    if (!MainForm || !MainForm->isVisible()) return;
    // With a tree, the selected node's cell opens its sheet on Enter from
    // the cell dispatcher. A node that names no sheet is left alone: every
    // Enter restarts the delayed data check, which would then never run.
    if (Tree) {
        cmcCellObj* cell = Tree->GetSelectedCell();
        if (cell && !cell->RefText.empty()) indSendCellKey(cell, 13);
        return;
    }
    // Runs on every tick while no sheet is open. Without a tree, the most recently remembered
    // sheet reopens.
    if (!SheetHistory.empty()) OpenSheet(SheetHistory.front().SheetName);
}

void cuiMain::RebuildSheet()
{
    // Only closes; the next tick finds no current sheet and opens the selected one again.
    CloseSheet();
}

cmcCellObj* cuiMain::NodeCell(const QTreeWidgetItem* node)
{
    // Each node keeps its cell as an integer in column 0 under Qt::UserRole.
    return node ? reinterpret_cast<cmcCellObj*>(node->data(0, Qt::UserRole).value<quintptr>())
                : nullptr;
}

void cuiMain::DeleteFlaggedNodes(QTreeWidget* treeView, int flag)
{
    if (!treeView || flag < 0 || flag > 3) return;
    // flag 0 to 3 picks one state bit: flag 2 tests CELL_Flag0 << 2. Any other flag does nothing.
    const uint8_t bit = static_cast<uint8_t>(CELL_Flag0 << flag);
    // Deleting a node takes its children along, so every deletion starts the
    // scan afresh.
    for (bool deleted = true; deleted;) {
        deleted = false;
        for (QTreeWidgetItemIterator it(treeView); *it; ++it) {
            const cmcCellObj* cell = NodeCell(*it);
            if (cell && (cell->State & bit)) {
                delete *it;
                deleted = true;
                break;
            }
        }
    }
}

void cuiMain::ToggleToolBar()
{
    gEnviron->ToolbarVisible = gEnviron->ToolbarVisible ? 0 : 1;
    // The stored flag changes even when there is no tool bar.
    if (ToolBar) ToolBar->SetVisible(gEnviron->ToolbarVisible != 0);
}

int cuiMain::CheckMapRev(int32_t mapRev) const
{
    return mapRev == kFileMapRev ? 1 : 0;
}

int cuiMain::ConfirmSave(int askForAnotherFile)
{
    EndEdit();
    const std::string another = gGTex->GetText("GI_Mess_Confirm_WriteAnother", 0);
    std::string question = gGTex->GetText("GI_Mess_Confirm_WriteFile", 0);
    // Only the first "%s" is replaced by the file's name.
    const size_t at = question.find("%s");
    if (at != std::string::npos) question.replace(at, 2, FileNamePart(GetFilePath()));
    // An unmodified image answers Yes without asking.
    if (!Modified) return plat::IdYes;
    int answer = plat::ShowMessage({gGTex->GetText("GI_Sys_AppTitle", 0),
                                    askForAnotherFile ? another : question, plat::MsgIcon::Warning,
                                    plat::MsgButtons::YesNoCancel});
    // Untitled images, or a request to ask for another file, go through Save As. If that dialog is
    // cancelled or the save fails, the answer becomes Cancel, so callers stop.
    if (answer == plat::IdYes &&
        (IsUntitled() || askForAnotherFile ? FileSaveAs() : SaveFile(GetFilePath())))
        answer = plat::IdCancel;
    return answer;
}

int cuiMain::FileSaveAs()
{
    const std::optional<std::string> path =
        cuiFileDialog::Run(MainForm, {true, gGTex->GetText("GI_Sys_Dialog_FOpen", 0),
                                      gGTex->GetText("GI_Sys_Dialog_FOpen", 1), DataFolder,
                                      FileNamePart(GetFilePath())});
    // A cancelled dialog answers 1, like a failed save.
    if (!path) return 1;
    return SaveFile(*path);
}

int cuiMain::SaveFile(const std::string& given)
{
    // A relative name would leave the data folder empty.
    std::error_code ec;
    // If the path cannot be made absolute, the given one is used as it is.
    std::string path = std::filesystem::absolute(given, ec).string();
    if (ec) path = given;
    EndEdit();
    NormalizeImage(Image, 1);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    cmcQdxFile file;
    file.SetImage(&Image);
    file.SetModelCode(ModelCode);
    file.SetSubCode(SubCode);
    file.SetMapRev(kFileMapRev);
    // Each field is 16 bytes; bytes outside printable ASCII become spaces and trailing spaces are
    // cut. The two fields are joined and cut again. "AB" and "CD" give "ABCD", and an all-space
    // field gives an empty string, since npos + 1 is 0.
    auto comment = [this](int32_t adr) {
        std::string text;
        for (int i = 0; i < 16; ++i) {
            const uint8_t c = Image.GetByte(adr + i);
            text += c >= 0x20 && c <= 0x7E ? static_cast<char>(c) : ' ';
        }
        return text.erase(text.find_last_not_of(' ') + 1);
    };
    std::string text = comment(kComment1Adr) + comment(kComment2Adr);
    file.SetComment(text.erase(text.find_last_not_of(' ') + 1));
    const std::vector<dst_AdrRange> map = GetCloneMap(2);
    const int result = file.Save(path, map.data());
    QGuiApplication::restoreOverrideCursor();
    // Answers 1 on failure, leaving the folder, name, recent list and modified state as they were.
    if (result != 0) return 1;
    DataFolder = std::filesystem::path(path).parent_path().string();
    gEnviron->CurrentDirectory = DataFolder;
    SetFileName(path);
    gEnviron->Recent->AddTop(path);
    ClearModified();
    return 0;
}

void cuiMain::FormShow()
{
    UpdateTitle();
}

bool cuiMain::FormCloseQuery()
{
    // A disabled window, such as one whose modal dialog is open, refuses to close.
    if (!MainForm || !MainForm->isEnabled()) return false;
    if (ConfirmSave(0) == plat::IdCancel) return false;
    // The normal geometry keeps a maximized window's restored size for the next start.
    const QRect r =
        MainForm->normalGeometry().isValid() ? MainForm->normalGeometry() : MainForm->geometry();
    gEnviron->Left = r.left();
    gEnviron->Top = r.top();
    gEnviron->Width = r.width();
    gEnviron->Height = r.height();
    if (TreePanelWidget) gEnviron->SplitterV = TreePanelWidget->width();
    return true;
}

void cuiMain::DeleteTree()
{
    delete Tree;
    Tree = nullptr;
    TreeView = nullptr;
}

void cuiMain::FormClose()
{
    // The task stops first so no tick opens a sheet while the tree is deleted. With MainForm null,
    // UpdateTitle and OpenSelectedSheet return at once.
    Task->Run(-1);
    CloseSheet();
    DeleteTree();
    MainForm = nullptr;
}

void cuiMain::TimerTick()
{
    // Steps run in this order: reopen the sheet, then the delayed check once its countdown is
    // over, then printing.
    if (!CurrentSheet) OpenSelectedSheet();
    if (DelayedCheck && DelayedCheck->Remain() == 0) {
        delete DelayedCheck;
        DelayedCheck = nullptr;
        CheckData(nullptr, nullptr);
        gEvMan->Post(EV_EeDebugRedraw, 0, 0);
    }
    if (PrintActive) PrintQueueStep();
}

void cuiMain::OnEvent(const dst_EvMan_Event& event)
{
    switch (event.Type) {
    case EV_ToolBarToggled:
        gEvMan->Send(EV_MenuRefresh, 0, 0);
        gEvMan->Send(EV_ToolBarRefresh, 0, 0);
        break;
    case EV_StatusText:
        // Param1 and Param2 carry the text and background colours of the status text.
        StatusTextColor = cuiToQColor(static_cast<cmcColor>(event.Param1));
        StatusBackColor = cuiToQColor(static_cast<cmcColor>(event.Param2));
        StatusText = event.Text();
        if (StatusBarWidget) StatusBarWidget->RepaintPanels();
        break;
    case EV_About:
        ShowAbout();
        break;
    case EV_FreeDebugWin:
        // The debug windows are not kept here.
        if (MainForm) new cuiDebugWin(MainForm); // lives as long as its window
        break;
    case EV_EeDebugWin:
        if (MainForm) // lives as long as its window
            new cuiEeDebugWin(MainForm, gGTex->GetText("GI_Sys_AppTitle", 0), gGTex,
                              "GI_Sheet_EeDebugWin", TreeImages);
        break;
    case EV_DebugCompare:
        DebugCompare();
        break;
    case EV_DebugSnapshot:
        Snapshot.Assign(Image);
        break;
    default:
        break;
    }
}
