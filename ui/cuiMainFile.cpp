// The main frame's New and Open commands; the save question and saving are
// in cuiMain.cpp.
#include <QGuiApplication>
#include <QMainWindow>
#include <filesystem>

#include "common/cmcEvMan.h"
#include "common/cmcGTex.h"
#include "common/cmcQdxFile.h"
#include "model/indEnviron.h"
#include "platform/MessageService.h"
#include "ui/cuiFileDialog.h"
#include "ui/cuiMain.h"

namespace
{

// The mouse cursor shows the hourglass while a file is read.
struct BusyCursor {
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// Two names of one file: Linux names are case-sensitive, so links and
// relative parts are resolved and the rest compared exactly.
bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ea, eb;
    const auto pa = std::filesystem::weakly_canonical(a, ea);
    const auto pb = std::filesystem::weakly_canonical(b, eb);
    return ea || eb ? a == b : pa == pb;
}

} // namespace

void cuiMain::PrepareReader(cmcQdxFile& file, cmcEeprom& image)
{
    file.SetImage(&image);
    file.SetModelCode(ModelCode);
    file.SetSubCode(SubCode);
    file.SetMapRevCheck([this](int32_t rev) { return CheckMapRev(rev); });
    file.SetModelCheck(
        [this](int32_t code, int32_t sub, int* error) { return CheckModelCode(code, sub, error); });
}

void cuiMain::FileNew()
{
    if (ConfirmSave(0) == plat::IdCancel) return;
    Image.Assign(Template);
    ImageData = Image.Data();
    ClearModified();
    SetFileName("");
    CloseSheet();
}

void cuiMain::FileOpen()
{
    cuiFileDialog::Request request;
    request.defaultExt = gGTex->GetText("GI_Sys_Dialog_FOpen", 0);
    request.filter = gGTex->GetText("GI_Sys_Dialog_FOpen", 1);
    request.folder = DataFolder;
    EndEdit();
    const std::optional<std::string> path = cuiFileDialog::Run(MainForm, request);
    if (path) OpenFile(*path);
}

void cuiMain::OpenFile(const std::string& given)
{
    std::error_code ec;
    std::string path = std::filesystem::absolute(given, ec).string();
    if (ec) path = given;
    // Re-opening the file being edited offers to keep the changes elsewhere.
    if (ConfirmSave(SameFile(path, GetFilePath()) ? 1 : 0) == plat::IdCancel) return;

    cmcEeprom work;
    work.SetSize(Image.GetSize());
    BusyCursor busy;
    cmcQdxFile file;
    PrepareReader(file, work);
    if (file.Load(path, nullptr) != 0) return;
    if (CheckImageIdentity(work, 0) != 0) {
        cmcQdxFile::ShowError(FileErr_Data);
        return;
    }
    if (IsNewerData(work)) {
        cmcQdxFile::ShowError(FileErr_Newer);
        return;
    }
    const std::vector<dst_AdrRange> map = GetCloneMap(3);
    if (const int coverage = file.CheckCoverage(map.data())) {
        cmcQdxFile::ShowError(coverage);
        return;
    }

    DataFolder = std::filesystem::path(path).parent_path().string();
    gEnviron->CurrentDirectory = DataFolder;
    SetFileName(path);
    gEnviron->Recent->AddTop(path);
    Image.Assign(work);
    ImageData = Image.Data();
    AfterImageLoad(Image);
    ClearModified();
    CloseSheet();
    gEvMan->Send(EV_ImageChanged, 0, 0);
}
