// The main object's parts that work on the main window.
#include <QPainter>
#include <QTreeWidget>

#include "common/cmcCellObj.h"
#include "common/cmcEvMan.h"
#include "common/cmcGTex.h"
#include "common/cmcQdxFile.h"
#include "model/indCloneMan.h"
#include "model/indEnviron.h"
#include "platform/MessageService.h"
#include "ui/cuiStatusBar.h"
#include "ui/model/indMain.h"
#include "ui/model/iuiCellHost.h"

indMain* gMain = nullptr;

indMain::indMain() : cuiMain(indShortName, indImageSize)
{
    // The query reports 1 only when gMain is set and its UIReady is nonzero, and 0 while gMain is
    // null.
    SetUIReadyQuery([] { return gMain && gMain->UIReady ? 1 : 0; });
    MakerStatusText.clear();
    InitModelInfo();
    CloneWritePhase = 0;
    // The handler is registered here and removed in the destructor, so OnImageChanged runs only
    // while this object lives.
    gEvMan->AddHandler<&indMain::OnImageChanged>(this);
    iuiInstallCellHost();
}

indMain::~indMain()
{
    // Teardown runs in the reverse order of the constructor: the cell host goes first, then the
    // event handler.
    iuiRemoveCellHost();
    gEvMan->RemoveHandler<&indMain::OnImageChanged>(this);
}

void indMain::InitModelInfo()
{
    cuiMain::InitModelInfo();
    LastAddress = indLastAddress;
    ModelCode = indModelCode;
    SubCode = indSubCode;
}

void indMain::CreateUI(QMainWindow* form, cuiImageList* treeImages, cuiImageList* toolImages)
{
    cuiMain::CreateUI(form, treeImages, toolImages);
    // Arguments are scanned only after the base UI exists, because EnterMakerMode rebuilds the
    // tree and adds a panel to the status bar.
    ScanProgramArguments();
}

void indMain::BuildTree()
{
    cuiMain::BuildTree();
    // A missing or empty tree has no root to label, so the method stops after the base build.
    if (!TreeView || TreeView->topLevelItemCount() == 0) return;
    QTreeWidgetItem* root = TreeView->topLevelItem(0);
    const std::string model = gGTex->GetText("GI_AppInd_Model", gEnviron->ModelType);
    // The model name, looked up by the current ModelType, is appended to the root's existing
    // label.
    root->setText(0, root->text(0) + QString::fromUtf8(model.c_str()));
}

int indMain::IsNewerData(const cmcEeprom& image)
{
    // atoi yields 0 for a missing or non-numeric text, which turns the lockout off.
    const int lockout = std::atoi(gGTex->GetText("GI_Sys_LockoutNewerData", 0).c_str());
    // Returns 1 only when the lockout is on and the image's data version byte is above
    // indNewestDataVersion; a version equal to the newest is accepted.
    return lockout != 0 && image.GetByte(indDataVersionAdr) > indNewestDataVersion ? 1 : 0;
}

void indMain::AfterImageLoad(cmcEeprom& image)
{
    // With ask set to 0, the model follows the loaded image without a question and without
    // replacing it by the template.
    ChangeModel(ModelTypeOfImage(image), 0);
    NormalizeImage(image, 0);
    // The change is sent after normalisation, so handlers see the normalised image.
    gEvMan->Send(EV_ImageChanged, 0, 0);
}

void indMain::CheckData(int* errors, int* warnings)
{
    cuiMain::CheckData(errors, warnings);
    gEvMan->Post(EV_StatesUpdated, 0, 0);
}

void indMain::CloneWrite()
{
    // A write already under way keeps its confirmation phase.
    if (CloneMan().IsBusy()) return;
    int errors = 0;
    // Only errors are counted; warnings do not stop the write.
    CheckData(&errors, nullptr);
    if (errors) {
        plat::ShowMessage({gGTex->GetText("GI_Sys_AppTitle", 0),
                           cmcGTexJoinLines(*gGTex, "GI_Mess_DataError"), plat::MsgIcon::Error,
                           plat::MsgButtons::Ok});
        return;
    }
    // Setting the phase to 0 makes the next CloneWriteStep ask for confirmation before anything is
    // written.
    CloneWritePhase = 0;
    cuiMain::CloneWrite();
}

int indMain::CheckModelCode(int32_t code, int32_t subCode, int* error)
{
    // The model code must match exactly; error is written only when the caller gives a pointer.
    if (code != ModelCode) {
        if (error) *error = FileErr_Model;
        return 0;
    }
    // Either of the two known sub codes is accepted, and anything else reports FileErr_Extra.
    if (subCode != indSubCode && subCode != indSubCodeAlt) {
        if (error) *error = FileErr_Extra;
        return 0;
    }
    return 1;
}

std::vector<dst_AdrRange> indMain::GetCloneMap(int mode)
{
    // Outside the maker mode the maker's area (0x0000-0x00FF) never goes to the radio.
    const int32_t first = mode == 0 ? 0x0100 : 0x0000;
    // Mode 0 gives the single range 0x0100 to indLastAddress and any other mode gives 0x0000 to
    // indLastAddress; the list is closed by cmcAdrRangeEnd.
    return {{first, indLastAddress}, cmcAdrRangeEnd};
}

void indMain::StatusBarResize(cuiStatusBar& bar)
{
    int others = 0;
    for (int i = 1; i < bar.PanelCount(); ++i)
        others += bar.PanelWidth(i);
    // Panel 0 takes the width the other panels leave, but never less than 100: a bar of 600 with
    // 350 used gives 250, and a bar of 400 gives 100.
    bar.SetPanelWidth(0, std::max(bar.width() - others, 100));
}

void indMain::DrawStatusPanel(cuiStatusBar& bar, QPainter& painter, int panel, const QRect& rect)
{
    // A negative MakerStatusPanel means there is no maker panel, so every panel goes to the base
    // drawing.
    if (panel != MakerStatusPanel || MakerStatusPanel < 0) {
        cuiMain::DrawStatusPanel(bar, painter, panel, rect);
        return;
    }
    painter.fillRect(rect, QColor(128, 0, 0));
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, QString::fromUtf8(MakerStatusText.c_str()));
}

void indMain::ChangeModel(int modelType, int ask)
{
    // Asking for the current model does nothing, not even a question.
    if (modelType == gEnviron->ModelType) return;
    // When asking, a cancel returns before the model or the image changes.
    if (ask &&
        plat::ShowMessage({gGTex->GetText("GI_Sys_AppTitle", 0),
                           cmcGTexJoinLines(*gGTex, "GI_AppMess_ChangeModel"),
                           plat::MsgIcon::Warning, plat::MsgButtons::OkCancel}) != plat::IdOk)
        return;
    gEnviron->ModelType = static_cast<uint8_t>(modelType);
    LoadInitialImage(modelType);
    // Only an asked change replaces the image with a fresh template and drops its file name and
    // modified state; an unasked one keeps the loaded image.
    if (ask) {
        Image.Assign(Template);
        ImageData = Image.Data();
        ClearModified();
        SetFileName("");
    }
    BuildTree();
}

void indMain::OnImageChanged(const dst_EvMan_Event& event)
{
    // Only image-change events are handled, and only once a tree exists.
    if (event.Type != EV_ImageChanged || !TreeView) return;
    auto refText = [](const QTreeWidgetItem* node) {
        const cmcCellObj* cell = NodeCell(node);
        return cell ? cell->RefText : std::string();
    };
    // The selected node's RefText is kept so the code can tell whether the deletions removed that
    // node.
    const std::string selected = refText(TreeView->currentItem());
    // Flag 0 marks maker nodes, and flags 1 to 3 mark the nodes of the CPS, MPT and FWD model
    // types.
    if (!MakerMode) DeleteFlaggedNodes(TreeView, 0);
    if (!IsModelCps()) DeleteFlaggedNodes(TreeView, 1);
    if (!IsModelMpt()) DeleteFlaggedNodes(TreeView, 2);
    if (!IsModelFwd()) DeleteFlaggedNodes(TreeView, 3);
    // When the selected node went, the view chose another; move on to the
    // node after it.
    QTreeWidgetItem* now = TreeView->currentItem();
    if (now && refText(now) != selected) {
        QTreeWidgetItemIterator it(TreeView);
        while (*it && *it != now)
            ++it;
        // The iterator walks to the new current item and steps once; when no item follows, the
        // view's own choice stays.
        if (*it && *++it) TreeView->setCurrentItem(*it);
    }
    gEvMan->Send(EV_StatesUpdated, 0, 0);
}
