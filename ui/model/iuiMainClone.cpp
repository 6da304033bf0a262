// The model's clone write: the radio is identified, the user confirms, the
// radio is identified again and then written.
#include "common/cmcGTex.h"
#include "model/indCloneMan.h"
#include "platform/MessageService.h"
#include "ui/model/indMain.h"

namespace
{
const int kInfoMapRev = 35;             // map revision in the radio's information block
const int32_t kImageMapRevAdr = 0x0108; // where an image carries it
} // namespace

void indMain::CloneWriteStep(dst_CDrv_Result* result)
{
    if (result->Result != CDrv_Ok || CloneMan().IsBusy()) return;
    if (CloneWritePhase == 0) {
        if (MakerMode && ConfirmMakerMode() != plat::IdOk) return;
        if (plat::ShowMessage({gGTex->GetText("GI_Sys_AppTitle", 0),
                               cmcGTexJoinLines(*gGTex, "GI_Mess_Confirm_CloneWrite"),
                               plat::MsgIcon::Warning, plat::MsgButtons::OkCancel}) != plat::IdOk)
            return;
        // The radio may have changed while the question was open.
        CloneWritePhase = 1;
        CloneMan().SetModel(ModelCode, 0);
        CloneMan().StartIdentify(&CloneStep<&cuiMain::CloneWriteStep>, this);
        return;
    }
    CloneWritePhase = 0;
    cmcEeprom copy;
    copy.Assign(Image);
    CloneMan().SetImageSize(ImageSize);
    CloneMap = GetCloneMap(MakerMode ? 1 : 0);
    NormalizeImage(copy, 1);
    // The image goes to the radio with the radio's own memory layout revision.
    copy.SetByte(kImageMapRevAdr, CloneInfoBlock[kInfoMapRev]);
    CloneMan().StartWrite(copy, CloneMap.data(), &CloneStep<&cuiMain::CloneWriteDone>, this);
}
