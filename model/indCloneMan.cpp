// The clone manager's link set-up and messages; the job handling and the
// progress window are in iuiCloneMan.cpp.
#include "model/indCloneMan.h"

#include <cstdio>
#include <vector>

#include "common/cmcGTex.h"
#include "model/indEnviron.h"
#include "platform/MessageService.h"

namespace
{

// Speed-switch frame (sub-command 01) and clone-mode frame (sub-command 55),
// each taking the model code, 0 and two parameter bytes.
const char* const kSwitchFrame =
    "FEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFE EEEF E8 %04X%04X 01 %02X%02X FD";
const char* const kModeFrame = "FEFE EEEF E8 %04X%04X 55 %02X%02X FD";

std::string Frame(const char* format, int32_t modelCode, int p1, int p2)
{
    char text[160];
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(modelCode), 0u,
                  static_cast<unsigned>(p1), static_cast<unsigned>(p2));
    return text;
}

} // namespace

void indCloneMan::SetModel(int32_t code, int32_t subCode)
{
    modelCode = code;
    driver.SetModel(code, subCode);
}

void indCloneMan::SetImageSize(int32_t size)
{
    driver.SetImageSize(size);
}

void indCloneMan::SetIdentifyHook(indCloneManProc hook, void* arg)
{
    identifyHook = hook;
    identifyArg = arg;
}

void indCloneMan::SetReadHook(indCloneManProc hook, void* arg)
{
    readHook = hook;
    readArg = arg;
}

std::string indCloneMan::LinkScript(int32_t modelCode, bool highSpeed, bool write)
{
    // The radio listens at 38400 baud first, takes the clone mode at 9600,
    // then is switched to the speed the job runs at.
    std::string script = "(38400,N,8,1)" + Frame(kSwitchFrame, modelCode, 0x32, 0x37);
    script += "(9600,N,8,1)";
    script += Frame(kModeFrame, modelCode, 0x30, write ? 0x31 : 0x30);
    if (highSpeed)
        script += "(9600,N,8,1)" + Frame(kSwitchFrame, modelCode, 0x30, 0x39);
    else
        script += "(38400,N,8,1)" + Frame(kSwitchFrame, modelCode, 0x32, 0x37);
    return script;
}

void indCloneMan::SetupLinkForRead(bool highSpeed)
{
    SetupLink(highSpeed, false);
}

void indCloneMan::SetupLink(bool highSpeed, bool write)
{
    driver.SetPort(gEnviron->ComPort, highSpeed ? "38400,N,8,1" : "9600,N,8,1");
    driver.SetCmdPreamble(highSpeed ? 48 : 12);
    driver.SetDataPreamble(0);
    driver.SetScript(LinkScript(modelCode, highSpeed, write).c_str());
#if PRQX_SERIES == 2
    // The second series neither echoes nor paces, nor answers the write request.
    driver.SetEchoCheck(false);
    driver.SetFrameCount(true);
    driver.SetStartWait(false);
    driver.SetPacing(0, 0);
#else
    driver.SetEchoCheck(true);
    driver.SetFrameCount(true);
    driver.SetStartWait(true);
    driver.SetPacing(128, 96);
#endif
    driver.SetTimeOut(1000);
}

std::string indCloneMan::CloneErrorText(int result, int comPort, const std::string& portError)
{
    if (result == 0) return "";
    std::string text = gGTex->GetText("GI_Mess_CloneErr_Head", result);
    std::vector<int> details;
    switch (result) {
    case CDrv_Port: {
        const size_t at = text.find("%d");
        if (at != std::string::npos) text.replace(at, 2, std::to_string(comPort));
        // Which device the port number stands for, and why it did not open.
        if (!portError.empty()) text += "\n" + portError;
        details = {0, 1, 2, 3};
        break;
    }
    case CDrv_EndRefused:
        details = {0, 2, 3};
        break;
    case CDrv_Model:
        details = {0, 1, 2, 3, 4, 5};
        break;
    case CDrv_MapRev:
        details = {0, 4, 5};
        break;
    case CDrv_Lockout:
        break;
    default:
        details = {0, 1, 2, 3};
        break;
    }
    text += "\n\n";
    for (size_t i = 0; i < details.size(); ++i) {
        if (i) text += "\n";
        text += gGTex->GetText("GI_Mess_CloneErr_Check", details[i]);
    }
    return text;
}

void indCloneMan::ShowCloneError(int result)
{
    if (result == 0) return;
    plat::ShowMessage({gGTex->GetText("GI_Sys_AppTitle", 0),
                       CloneErrorText(result, gEnviron->ComPort, driver.PortError()),
                       plat::MsgIcon::Error, plat::MsgButtons::Ok});
}

int indCloneMan::ProgressFilled(int32_t dataBytes, int32_t total)
{
    return total == 0 ? 0 : static_cast<int>(int64_t{dataBytes} * 33 / total);
}

int32_t indCloneMan::MapTotal(const dst_AdrRange* map)
{
    int32_t sum = 0;
    for (const dst_AdrRange* r = map; r && !r->IsEnd(); ++r)
        sum += r->last - r->first + 1;
    return sum;
}
