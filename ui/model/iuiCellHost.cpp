// The main object as the cell dispatcher's host.
#include "ui/model/iuiCellHost.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QUrl>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"
#include "common/cmcStrUtil.h"
#include "model/datClipCh.h"
#include "model/indCellHost.h"
#include "model/indCellMapPlain.h"
#include "model/indCellNames.h"
#include "model/indEnviron.h"
#include "model/indHelpLink.h"
#include "platform/MessageService.h"
#include "ui/cuiMenu.h"
#include "ui/cuiSheet.h"
#include "ui/model/indMain.h"

namespace
{

// The desktop's browser shows the help file.
iuiUrlOpener gHelpOpener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

// Shows a warning box under the application title with only an OK button.
void HelpWarning(const std::string& text)
{
    plat::ShowMessage(
        {gGTex->GetText("GI_Sys_AppTitle", 0), text, plat::MsgIcon::Warning, plat::MsgButtons::Ok});
}

// Answers each cell host request by forwarding it to the global main object, so gMain must exist
// whenever the dispatcher calls in.
class MainHost : public indCellHost
{
public:
    cmcEeprom& CurrentImage() override { return gMain->Image; }
    cmcEeprom& TemplateImage() override { return gMain->Template; }
    const uint8_t* CloneInfoBlock() override { return gMain->CloneInfoBlock; }
    std::string DataFolder() override { return gMain->DataFolder; }
    std::string ProgramFolder() override { return cuiMain::ProgramFolder(); }
    cmcClipCh* ClipBuffer() override { return gMain->ClipBuffer; }

    void FileNew() override { gMain->FileNew(); }
    void FileOpen() override { gMain->FileOpen(); }
    void OpenFile(const std::string& path) override { gMain->OpenFile(path); }
    int IsUntitled() override { return gMain->IsUntitled(); }
    int FileSaveAs() override { return gMain->FileSaveAs(); }
    std::string GetFilePath() override { return gMain->GetFilePath(); }
    int SaveFile(const std::string& path) override { return gMain->SaveFile(path); }
    int CanPrintCurrent() override
    {
        // Printing is offered only while a sheet is open and reports itself printable.
        return gMain->CurrentSheet && gMain->CurrentSheet->IsPrintable() ? 1 : 0;
    }
    void Print(int allSheets) override { gMain->Print(allSheets); }
    void CloseMainForm() override
    {
        // Form() may be null before the UI exists; then nothing is closed.
        if (gMain->Form()) gMain->Form()->close();
    }
    void RebuildSheet() override { gMain->RebuildSheet(); }
    void ToggleToolBar() override { gMain->ToggleToolBar(); }
    // Visibility comes from the saved environment setting, not from the tool bar widgets.
    int IsToolBarVisible() override { return gEnviron->ToolbarVisible; }
    void SelectComPort() override { gMain->SelectComPort(); }
    void CloneRead() override { gMain->CloneRead(); }
    void CloneWrite() override { gMain->CloneWrite(); }
    void CloneInfo() override { gMain->CloneInfo(); }
    void ChangeModel(int modelType, int ask) override { gMain->ChangeModel(modelType, ask); }
    void ShowAbout() override { gMain->ShowAbout(); }
    void OpenSheet(const std::string& descriptor) override { gMain->OpenSheet(descriptor); }
    void RequestWarningCheck() override { gMain->RequestWarningCheck(); }
    int IsModified() override { return gMain->IsModified(); }
    int GetHelpContext(cmcCellCapsule& capsule) override
    {
        const cmcCellObj* cell = capsule.Cell;
        // A capsule without a cell gives help context 0.
        return cell ? indCellHelpContext(*cell, gMain->Image) : 0;
    }
    void ShowHelp(const std::string& file, int command, int context) override
    {
        const QString path = QString::fromUtf8(file.c_str());
        // A missing help file is reported with its path, and nothing is opened.
        if (!QFileInfo(path).isFile()) {
            HelpWarning(cmcStrFillFormat(gGTex->GetText("GI_Mess_NoHelpFile", 0), {file}));
            return;
        }
        QUrl url = QUrl::fromLocalFile(path);
        const std::string fragment = indHelpFragment(command, context);
        // An empty fragment opens the file at its start; otherwise the address ends in "#" plus
        // the fragment.
        if (!fragment.empty()) url.setFragment(QString::fromStdString(fragment));
        // A null opener, or one that answers false, falls through to the manual-help warning
        // below.
        if (gHelpOpener && gHelpOpener(url)) return;
        // Without a browser the user can still open the file by hand and find
        // the topic by the title it shows there.
        std::string topic =
            fragment.empty() ? gGTex->GetText("GI_AppInd_HelpContents", 0) : fragment;
        QFile help(path);
        // A topic title is looked up only for a fragment and only if the file can be read.
        // Otherwise the topic stays the fragment itself, or the contents title when there is no
        // fragment.
        if (!fragment.empty() && help.open(QIODevice::ReadOnly)) {
            const std::string title = indHelpTopicTitle(help.readAll().toStdString(), fragment);
            if (!title.empty()) topic = title;
        }
        HelpWarning(
            cmcStrFillFormat(cmcGTexJoinLines(*gGTex, "GI_Mess_NoHelpViewer"), {file, topic}));
    }
    // The menu's address is handed out as an integer; a null menu gives 0.
    intptr_t MainMenu() override { return reinterpret_cast<intptr_t>(gMain->MainMenu); }
    int MainMenuSubItems(int32_t cellId) override
    {
        // -1 means there is no menu or no item with that cell id; otherwise the answer is the
        // item's sub-item count, which can be 0.
        if (!gMain->MainMenu) return -1;
        QAction* item = gMain->MainMenu->FindItemByCellId(nullptr, cellId);
        return item ? static_cast<int>(gMain->MainMenu->SubItems(item).size()) : -1;
    }
};

MainHost gHost;
// Holds the host installed before this one so that removal can put it back.
indCellHost* gReplaced = nullptr;

} // namespace

void iuiInstallCellHost()
{
    gReplaced = indSetCellHost(&gHost);
}

void iuiRemoveCellHost()
{
    // The earlier host returns only if this host is still installed; a host installed since then
    // stays in place.
    if (indGetCellHost() == &gHost) indSetCellHost(gReplaced);
    gReplaced = nullptr;
}

iuiUrlOpener iuiSetHelpOpener(iuiUrlOpener opener)
{
    // The old opener is handed back so the caller can restore it later, for example a test putting
    // the browser opener back.
    iuiUrlOpener old = std::move(gHelpOpener);
    gHelpOpener = std::move(opener);
    return old;
}
