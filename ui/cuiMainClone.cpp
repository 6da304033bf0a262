// The main frame's commands that talk to the radio, and its checks of every
// identify answer and every image read.
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <cstring>

#include "common/cmcEvMan.h"
#include "common/cmcGTex.h"
#include "model/indCloneMan.h"
#include "model/indEnviron.h"
#include "platform/MessageService.h"
#include "ui/cuiMain.h"
#include "ui/cuiInformation.h"
#include "ui/cuiWindowPlace.h"

namespace
{
// Highest map revision of the radio's memory layout this program knows.
#if PRQX_SERIES == 2
const uint8_t kMaxMapRev = 2;
#else
const uint8_t kMaxMapRev = 1;
#endif
// Length in bytes of the radio's information block; CheckIdentify also requires the block's first
// byte to equal this value.
const int kInfoSize = 52;
// Offset inside the information block of the map revision byte that CheckIdentify compares with
// kMaxMapRev.
const int kInfoMapRev = 35;
} // namespace

// Runs a modal dialog that is laid out in multiples of the font's line height. PortDialog and
// PortEdit point at it only while exec() runs, so the OK and Cancel handlers act only while it is
// open. Both are cleared before the stack dialog is destroyed.
void cuiMain::SelectComPort()
{
    QDialog dialog(MainForm, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(
        QString::fromUtf8(gGTex->GetText("GI_AppInd_Opt_ComSel_Caption", 0).c_str()));
    const QFontMetrics fm(dialog.font());
    const int w = fm.height();

    auto* label = new QLabel(
        QString::fromUtf8(cmcGTexJoinLines(*gGTex, "GI_AppInd_Opt_ComSel_Notice").c_str()),
        &dialog);
    label->setTextFormat(Qt::PlainText);
    label->adjustSize();
    label->move(w, w);

    auto* edit = new QLineEdit(QString::number(gEnviron->ComPort), &dialog);
    edit->setMaxLength(4);
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setFixedSize(fm.horizontalAdvance("255WWWW"), edit->sizeHint().height());
    edit->move(label->x() + fm.horizontalAdvance("WW"), label->geometry().bottom() + 1 + w / 2);

    const QString okText =
        QString::fromUtf8(gGTex->GetText("GI_AppInd_Opt_ComSel_Buttons", 0).c_str());
    const QString cancelText =
        QString::fromUtf8(gGTex->GetText("GI_AppInd_Opt_ComSel_Buttons", 1).c_str());
    const int buttonWidth = fm.horizontalAdvance(
        QString::fromUtf8(gGTex->GetText("GI_AppInd_Opt_ComSel_SizeOfButtons", 0).c_str()));
    const int buttonHeight = 2 * fm.height();
    auto* ok = new QPushButton(okText, &dialog);
    auto* cancel = new QPushButton(cancelText, &dialog);
    ok->setFixedSize(buttonWidth, buttonHeight);
    cancel->setFixedSize(buttonWidth, buttonHeight);
    // The buttons sit four edit heights below the edit's top. Cancel is flush with the label's
    // right edge, and OK is half a button height to its left.
    const int top = edit->y() + 4 * edit->height();
    cancel->move(label->geometry().right() + 1 - buttonWidth, top);
    ok->move(cancel->x() - buttonHeight / 2 - buttonWidth, top);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [this] { ComPortOkClick(); });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [this] { ComPortCancelClick(); });

    // The width adds the label's left margin again on the right. The height leaves half a button
    // height below the buttons.
    dialog.setFixedSize(label->width() + 2 * label->x(), top + buttonHeight * 3 / 2);
    if (MainForm) cmcCenterControl(dialog, *MainForm);
    PortDialog = &dialog;
    PortEdit = edit;
    edit->setFocus();
    dialog.exec();
    PortDialog = nullptr;
    PortEdit = nullptr;
}

// Accepts ports 1 to 256 only. Text that does not parse becomes 0, so "abc", "0" and "300" all
// show the out-of-range message. In that case the dialog stays open and focus returns to the edit.
void cuiMain::ComPortOkClick()
{
    if (!PortDialog || !PortEdit) return;
    bool numeric = false;
    int port = PortEdit->text().trimmed().toInt(&numeric, 10);
    if (!numeric) port = 0;
    if (port >= 1 && port <= 256) {
        gEnviron->ComPort = port;
        PortDialog->accept();
        return;
    }
    plat::ShowMessage({gGTex->GetText("GI_Sys_AppTitle", 0),
                       cmcGTexJoinLines(*gGTex, "GI_AppInd_Opt_ComSel_OutofRange"),
                       plat::MsgIcon::Error, plat::MsgButtons::Ok});
    PortEdit->setFocus();
}

void cuiMain::ComPortCancelClick()
{
    if (PortDialog) PortDialog->reject();
}

// The read runs as a chain of clone manager completions: identify, then CloneReadStep, then the
// read, then CloneReadDone. Cancelling the save question stops it before the radio is contacted.
void cuiMain::CloneRead()
{
    // No question while a job runs: the command does nothing then.
    if (CloneManager->IsBusy()) return;
    if (ConfirmSave(0) == plat::IdCancel) return;
    CloneManager->SetModel(ModelCode, 0);
    CloneManager->StartIdentify(&CloneStep<&cuiMain::CloneReadStep>, this);
}

void cuiMain::CloneReadStep(dst_CDrv_Result* result)
{
    // The step goes on only when the identify succeeded and the manager is idle again.
    if (result->Result != CDrv_Ok || CloneManager->IsBusy()) return;
    // The map lives in the CloneMap member because StartRead gets only a pointer to its ranges. It
    // is cleared in CloneReadDone.
    CloneMap = GetCloneMap(1);
    CloneManager->SetImageSize(ImageSize);
    CloneManager->StartRead(CloneMap.data(), &CloneStep<&cuiMain::CloneReadDone>, this);
}

void cuiMain::CloneReadDone(dst_CDrv_Result* result)
{
    if (result->Result == CDrv_Ok) {
        // A read image replaces the current one and is marked modified and untitled, since no file
        // holds it yet.
        Image.Assign(result->Image);
        ImageData = Image.Data();
        AfterImageLoad(Image);
        SetModified();
        SetFileName("");
        CloseSheet();
        gEvMan->Send(EV_ImageChanged, 0, 0);
    }
    // Cleared whether the read succeeded or failed.
    CloneMap.clear();
}

// EndEdit first, so that a cell edit still in progress reaches Image before it is sent. Unlike
// CloneRead, there is no save question.
void cuiMain::CloneWrite()
{
    EndEdit();
    if (CloneManager->IsBusy()) return;
    CloneManager->SetModel(ModelCode, 0);
    CloneManager->StartIdentify(&CloneStep<&cuiMain::CloneWriteStep>, this);
}

void cuiMain::CloneWriteStep(dst_CDrv_Result* result)
{
    if (result->Result != CDrv_Ok || CloneManager->IsBusy()) return;
    // The image is normalized for output before it is written. Maker mode writes with map mode 1,
    // other users with mode 0.
    NormalizeImage(Image, 1);
    CloneMap = GetCloneMap(MakerMode ? 1 : 0);
    CloneManager->SetImageSize(ImageSize);
    CloneManager->StartWrite(Image, CloneMap.data(), &CloneStep<&cuiMain::CloneWriteDone>, this);
}

void cuiMain::CloneWriteDone(dst_CDrv_Result* result)
{
    if (result->Result == CDrv_Ok) {
        CloseSheet();
        plat::ShowMessage({gGTex->GetText("GI_Sys_AppTitle", 0),
                           cmcGTexJoinLines(*gGTex, "GI_Mess_CloneWrite_Succeeded"),
                           plat::MsgIcon::Information, plat::MsgButtons::Ok});
    }
    CloneMap.clear();
}

void cuiMain::CloneInfo()
{
    if (CloneManager->IsBusy()) return;
    CloneManager->SetModel(ModelCode, 0);
    CloneManager->StartIdentify(&CloneStep<&cuiMain::CloneInfoDone>, this);
}

void cuiMain::CloneInfoDone(dst_CDrv_Result* result)
{
    // The dialog's cells show the block CheckIdentify stored.
    if (result->Result != 0) return;
    new cuiInformation(MainForm, gGTex->GetText("GI_Sys_AppTitle", 0), gGTex,
                       "GI_Sheet_CloneInfo", TreeImages);
}

// Only successful Info-mode answers are checked. A rejection rewrites result->Result, which the
// clone manager then reports. The codes are stored high byte first: model code 0x1234 becomes
// {0x12, 0x34}. They are stored before the block check, so a malformed block still updates them.
void cuiMain::CheckIdentify(dst_CDrv_Result* result)
{
    if (result->Result != CDrv_Ok || result->Mode != CDrvMode_Info) return;
    if (result->ModelCode != ModelCode) {
        result->Result = CDrv_Model;
        return;
    }
    IdentModel[0] = static_cast<uint8_t>(result->ModelCode >> 8);
    IdentModel[1] = static_cast<uint8_t>(result->ModelCode);
    IdentSubCode[0] = static_cast<uint8_t>(result->SubCode >> 8);
    IdentSubCode[1] = static_cast<uint8_t>(result->SubCode);
    if (result->Info.Length() != kInfoSize || result->Info.Data()[0] != kInfoSize) {
        result->Result = CDrv_Model;
        return;
    }
    std::memcpy(CloneInfoBlock, result->Info.Data(), kInfoSize);
    // The block is kept even when its map revision is too new, so CloneInfo can still show it.
    if (CloneInfoBlock[kInfoMapRev] > kMaxMapRev) result->Result = CDrv_MapRev;
}

// Only Read-mode results are checked. Identity is tested first, with makerCheck 1; only an image
// that passes is then tested for newer data.
void cuiMain::CheckReadImage(dst_CDrv_Result* result)
{
    if (result->Result != CDrv_Ok || result->Mode != CDrvMode_Read) return;
    if (CheckImageIdentity(result->Image, 1) != 0)
        result->Result = CDrv_Identity;
    else if (IsNewerData(result->Image))
        result->Result = CDrv_Lockout;
}
