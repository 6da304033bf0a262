/*
 * Drives most settings cells of the sheet from one table of row descriptions; each kRows entry
 * names a cell, a converter kind and where its value sits in the image. indPlainCell looks the
 * cell up through RowsById, where the series table overrides common rows. It then either runs the
 * row's custom logic, or lets indPlainConvert read the field, hand it to the matching converter,
 * write any change back and run the row's rule. The handlers above the table cover settings that
 * depend on other bytes: network-type limits, horn warnings, channel bounds and scattered bits.
 * Every value is read from and written to the host's current image.
 */
#include "model/indCellMapPlain.h"

#include <array>
#include <cstdio>
#include <string>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcEeprom.h"
#include "common/cmcFCache.h"
#include "common/cmcGTex.h"
#include "model/indCellHost.h"
#include "model/indCellNames.h"
#include "model/indConv.h"
#include "model/indConvDtmf.h"
#include "model/indConvHost.h"
#include "model/indDisplayText.h"
#include "model/indModelInfo.h"

namespace
{

// Places the rules below read besides their own cell's.
constexpr int32_t kHornBits = 0x011F; // bit 4 horn, bit 1 honk on status, bit 2 on alerting
// 0x011F and 0x0141 are the places that the CL_Set_Horn, CL_Comm_HornHonk and CL_Comm_HornTimer
// rows edit, so the warnings below follow those cells; like every raw place here, they pass
// through indPlace before use.
constexpr int32_t kHornTimer = 0x0141;
// The ManualHunt row sets no adr in the table, so ManualHunt reads this place directly.
constexpr int32_t kManualHunt = 0x112B; // bits 3 and 5

// A type 1 network has operator IDs 0..3 only.
void NormalizeNetwork(cmcEeprom& image)
{
    // Bit 7 is the type-1 flag and bits 0..6 the operator ID, as in the NetworkType and OperatorID
    // rows. A byte 0x85 (type 1, ID 5) becomes 0x80, which is type 1 with ID 0; 0x83, or any byte
    // with bit 7 clear, stays as it is.
    const int32_t adr = indPlace(indNetworkAt);
    const uint8_t b = image.GetByte(adr);
    if ((b & 0x80) && (b & 0x7F) > 3) image.SetByte(adr, 0x80);
}

// The horn sounds only when it honks on status or alerting for a time.
bool HornUnheard(const cmcEeprom& image)
{
    // Bits 1 and 2 (mask 0x06) are honk on status and honk on alerting; either one with a nonzero
    // timer makes the horn heard. Bits 0x02 with timer 0 give true, and 0x04 with timer 5 gives
    // false.
    const uint8_t bits = image.GetByte(indPlace(kHornBits));
    return !((bits & 0x06) && image.GetByte(indPlace(kHornTimer)) != 0);
}

// Flags the horn-enable cell when set-mode enable bit 5 is on but the horn could not sound. The
// changed flag is ignored, so the warning is rechecked on every call.
void HornEnableWarning(indCellCall& call, const indPlainRow&, int)
{
    const cmcEeprom& image = call.Host.CurrentImage();
    if (indGetEnableBit(image, 5) && HornUnheard(image)) call.Capsule.Flags |= CELL_Warning;
}

// Flags the horn on/off cell when bit 4 (0x10) is on but the horn could not sound.
void HornWarning(indCellCall& call, const indPlainRow&, int)
{
    const cmcEeprom& image = call.Host.CurrentImage();
    if ((image.GetByte(indPlace(kHornBits)) & 0x10) && HornUnheard(image))
        call.Capsule.Flags |= CELL_Warning;
    // Set on every call, changed or not, so cells whose warnings read these horn bytes are drawn
    // again too.
    call.Redraw = CELL_RedrawAll;
}

// A new network type or operator ID changes the limits of the whole sheet.
void NetworkChanged(indCellCall& call, const indPlainRow&, int changed)
{
    // Nothing to do when the converter left the value alone.
    if (!changed) return;
    // Runs before the redraw request, so cells drawn afterwards find an operator ID within 0..3 on
    // a type-1 network.
    NormalizeNetwork(call.Host.CurrentImage());
    // Needed because every PC_Int row with maxNet1 picks its maximum from the network type at
    // conversion time, across the whole sheet.
    call.Redraw = CELL_RedrawAll;
}

// Read-only label: the network type is passed as the index into the GI_AppInd_NameNetOpid text, so
// switching type changes the label at the next redraw.
void NetworkName(indCellCall& call, const indPlainRow&)
{
    call.Capsule.DispText =
        gGTex->GetText("GI_AppInd_NameNetOpid", indNetworkType(call.Host.CurrentImage()));
    indSelectAll(&call.Capsule);
}

// The lowest and the highest channel number limit each other.
void ChannelLimit(indCellCall& call, const indPlainRow& row)
{
    const cmcEeprom& image = call.Host.CurrentImage();
    // Both bounds are read fresh from the image on each call, so a change to one limit takes
    // effect on the other at its next conversion. With highest at 500 the lowest may range 1..500;
    // with lowest at 20 the highest may range 20..1023.
    const int lowest = indImageWord(image, indMinChannelAt);
    const int highest = indImageWord(image, indMaxChannelAt);
    // A copy lets the PC_Custom table row go through the ordinary integer path without altering
    // the shared table entry.
    indPlainRow limited = row;
    limited.conv = PC_Int;
    if (row.adr == indMinChannelAt) {
        limited.min = 1;
        limited.max = highest;
    } else {
        limited.min = lowest;
        limited.max = 1023;
    }
    // The changed value is written at row.adr, which the table sets to the min or the max channel
    // place.
    indPlainConvert(call, limited);
}

// Two scattered bits: bit 3 of the byte is the value's bit 1, bit 5 its bit 0.
void ManualHunt(indCellCall& call, const indPlainRow& row)
{
    cmcEeprom& image = call.Host.CurrentImage();
    const int32_t adr = indPlace(kManualHunt);
    const uint8_t b = image.GetByte(adr);
    // Gathers the value: for b = 0x28 both bits are set and v is 3; for b = 0x08 only bit 3 is set
    // and v is 2.
    int v = (b >> 3 & 1) << 1 | (b >> 5 & 1);
    if (indConvList(&call.Capsule, &v, indPlainList(call, row), &call.Result)) {
        // Clears only bits 3 and 5 (0x28) and keeps the other six. Writing v = 1 into b = 0xFF
        // gives 0xD7 | 0x20 = 0xF7.
        const uint8_t kept = b & ~0x28;
        image.SetByte(adr, static_cast<uint8_t>(kept | (v >> 1 & 1) << 3 | (v & 1) << 5));
    }
}

// The code of each scrambler row, beside its item in the scrambler list.
void ScramblerCode(indCellCall& call, const indPlainRow& row)
{
    // Read-only: the code byte is shown and never edited here. Row 0 reads the place of CL_ScrmSel
    // itself and each later row the next byte, since its rowStride is 1.
    const int code = call.Host.CurrentImage().GetByte(indPlainAdr(call, row));
    char buf[32];
    std::snprintf(buf, sizeof buf, "Code=%d", code);
    call.Capsule.DispText = buf;
    // A zero code is marked as an error and the off text is appended, giving "Code=0" followed by
    // that text.
    if (code == 0) {
        call.Capsule.Flags |= CELL_Error;
        call.Capsule.DispText += gGTex->GetText("GI_AppInd_ScrmCodeOff", 0);
    }
    indSelectAll(&call.Capsule);
}

// The scrambler settings do not apply to the type whose low bit is set.
void GreyForScramblerType(indCellCall& call, const indPlainRow&, int)
{
    // Only greys the cell after the converter has already run, so the value is still converted and
    // stored as usual. The test is bit 3 (0x08) of the scrambler byte.
    if (call.Host.CurrentImage().GetByte(indPlace(indScramblerAt)) & 0x08)
        indCellColor(call, indColorGrey);
}

// clang-format off
const indPlainRow kRows[] = {
    // Display messages: slot n of the display text array, width by class.
    {.cell = CL_Comm_OpeningText,    .conv = PC_Text, .slot = 0},
    {.cell = CL_SysMes_Killed_Cps,   .conv = PC_Text, .slot = 1},
    {.cell = CL_SysMes_Connected,    .conv = PC_Text, .slot = 2},
    {.cell = CL_SysMes_OK,           .conv = PC_Text, .slot = 3},
    {.cell = CL_SysMes_Aborted,      .conv = PC_Text, .slot = 4},
    {.cell = CL_SysMes_Failed,       .conv = PC_Text, .slot = 5},
    {.cell = CL_SysMes_SystemBusy,   .conv = PC_Text, .slot = 6},
    {.cell = CL_SysMes_NoReply,      .conv = PC_Text, .slot = 7},
    {.cell = CL_SysMes_Engaged,      .conv = PC_Text, .slot = 8},
    {.cell = CL_SysMes_CallBack,     .conv = PC_Text, .slot = 9},
    {.cell = CL_SysMes_ClearDown,    .conv = PC_Text, .slot = 10},
    {.cell = CL_SysMes_Diverted,     .conv = PC_Text, .slot = 11},
    {.cell = CL_SysMes_Invalid,      .conv = PC_Text, .slot = 12},
    {.cell = CL_SysMes_Rejected,     .conv = PC_Text, .slot = 13},
    {.cell = CL_SysMes_Cancelled,    .conv = PC_Text, .slot = 14},
    {.cell = CL_SysMes_Timeout,      .conv = PC_Text, .slot = 15},
    {.cell = CL_SysMes_Calling,      .conv = PC_Text, .slot = 16},
    {.cell = CL_SysMes_Aborting,     .conv = PC_Text, .slot = 17},
    {.cell = CL_SysMes_Queued,       .conv = PC_Text, .slot = 19},
    {.cell = CL_SysMes_Ringing,      .conv = PC_Text, .slot = 20},
    {.cell = CL_SysMes_AutoRfPwr,    .conv = PC_Text, .slot = 21, .width = TW_Five},
    {.cell = CL_SysMes_Despatcher,   .conv = PC_Text, .slot = 22},
    {.cell = CL_SysMes_Queue,        .conv = PC_Text, .slot = 23, .width = TW_Three},
    {.cell = CL_SysMes_Low,          .conv = PC_Text, .slot = 24, .width = TW_Five},
    {.cell = CL_SysMes_Timer,        .conv = PC_Text, .slot = 25, .width = TW_Word},
    {.cell = CL_SysMes_Alerting,     .conv = PC_Text, .slot = 26},
    {.cell = CL_SysMes_OverVoltage,  .conv = PC_Text, .slot = 27},
    {.cell = CL_SysMes_SystemWide,   .conv = PC_Text, .slot = 28},
    {.cell = CL_SysMes_Group,        .conv = PC_Text, .slot = 29, .width = TW_Word},
    {.cell = CL_SysMes_DynamicGrp,   .conv = PC_Text, .slot = 30},
    {.cell = CL_SysMes_InterFleet,   .conv = PC_Text, .slot = 31},
    {.cell = CL_SysMes_PABX,         .conv = PC_Text, .slot = 32},
    {.cell = CL_SysMes_Telephone,    .conv = PC_Text, .slot = 33},
    {.cell = CL_SysMes_Password,     .conv = PC_Text, .slot = 34},
    {.cell = CL_SysMes_Ch,           .conv = PC_Text, .slot = 35},
    {.cell = CL_SysMes_LowBattery,   .conv = PC_Text, .slot = 36},
    {.cell = CL_SysMes_Off,          .conv = PC_Text, .slot = 37, .width = TW_Word},
    {.cell = CL_SysMes_On,           .conv = PC_Text, .slot = 38, .width = TW_Word},
    {.cell = CL_SysMes_Auto,         .conv = PC_Text, .slot = 39, .width = TW_Word},
    {.cell = CL_SysMes_US_Dimmer,    .conv = PC_Text, .slot = 40, .width = TW_Word},
    {.cell = CL_SysMes_US_Clear,     .conv = PC_Text, .slot = 41, .width = TW_Word},
    {.cell = CL_SysMes_US_Answer,    .conv = PC_Text, .slot = 42, .width = TW_Word},
    {.cell = CL_SysMes_US_Backlight, .conv = PC_Text, .slot = 43, .width = TW_SetMode},
    {.cell = CL_SysMes_US_Ringer,    .conv = PC_Text, .slot = 44, .width = TW_SetMode},
    {.cell = CL_SysMes_US_Beep,      .conv = PC_Text, .slot = 45, .width = TW_SetMode},
    {.cell = CL_SysMes_US_Contrast,  .conv = PC_Text, .slot = 46, .width = TW_SetMode},
    {.cell = CL_SysMes_US_Squelch,   .conv = PC_Text, .slot = 47, .width = TW_SetMode},
    {.cell = CL_SysMes_US_Afmin,     .conv = PC_Text, .slot = 48, .width = TW_SetMode},
    {.cell = CL_SysMes_US_Compander, .conv = PC_Text, .slot = 49, .width = TW_SetMode},
    {.cell = CL_SysMes_US_Micgain,   .conv = PC_Text, .slot = 50, .width = TW_SetMode},
    {.cell = CL_SysMes_US_Voxgain,   .conv = PC_Text, .slot = 51, .width = TW_SetMode},
    {.cell = CL_SysMes_US_Voxdelay,  .conv = PC_Text, .slot = 52, .width = TW_SetMode},
    {.cell = CL_SysMes_US_Scrambler, .conv = PC_Text, .slot = 53, .width = TW_SetMode},
    {.cell = CL_SysMes_US_Hook,      .conv = PC_Text, .slot = 54, .width = TW_SetMode},
    {.cell = CL_SysMes_US_Horn,      .conv = PC_Text, .slot = 55, .width = TW_SetMode},
    {.cell = CL_SysMes_Emergency,    .conv = PC_Text, .slot = 56},

    // Own identity.
    {.cell = CL_Person_RfPowerSelection, .conv = PC_List, .adr = 0x112C, .shift = 0, .bits = 2, .list = "GI_Sheet_Sel_Pers_RfPower"},

    // Call options; the bits of 0x10F7..0x10F8 form one big-endian word.
    {.cell = CL_CallOp_DirectDespatcher,  .conv = PC_List, .adr = 0x112A, .shift = 7, .bits = 1, .list = "GI_Sheet_Sel_Misc_YesNo"},
    {.cell = CL_CallOp_StatusSelect,      .conv = PC_List, .adr = 0x112A, .shift = 6, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable"},
    {.cell = CL_CallOp_CallBack,          .conv = PC_List, .adr = 0x112A, .shift = 5, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable"},
    {.cell = CL_CallOp_AlertonGTC,        .conv = PC_List, .adr = 0x112A, .shift = 4, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable"},
    {.cell = CL_CallOp_FOACSU,            .conv = PC_List, .adr = 0x10F7, .bytes = 2, .shift = 8, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable_I"},
    {.cell = CL_CallOp_DynRegroup,        .conv = PC_List, .adr = 0x0DB4, .list = "GI_Sheet_Sel_DynGrp_Cps", .listMpt = "GI_Sheet_Sel_DynGrp_Mpt"},
    {.cell = CL_CallOp_QueueDelete,       .conv = PC_List, .adr = 0x112C, .shift = 5, .bits = 1, .list = "GI_Sheet_Sel_QueueDel"},
    {.cell = CL_CallOp_AbbreviatedPSTN,   .conv = PC_Int,  .adr = 0x1141, .min = 0, .max = 49, .zeroText = "GI_AppInd_AbbreviatedPSTN_Disable"},
    {.cell = CL_CallOp_PSTNCall,          .conv = PC_List, .adr = 0x10F7, .bytes = 2, .shift = 0, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable_I"},
    {.cell = CL_CallOp_LongPABX,          .conv = PC_List, .adr = 0x10F7, .bytes = 2, .shift = 1, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable_I"},
    {.cell = CL_CallOp_ShortPABX,         .conv = PC_List, .adr = 0x10F7, .bytes = 2, .shift = 2, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable_I"},
    {.cell = CL_CallOp_InterFleet,        .conv = PC_List, .models = indMptOnly, .adr = 0x10F7, .bytes = 2, .shift = 3, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable_I"},
    {.cell = CL_CallOp_InterFleetGrp,     .conv = PC_List, .models = indMptOnly, .adr = 0x10F7, .bytes = 2, .shift = 9, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable_I"},
    {.cell = CL_CallOp_SystemWide,        .conv = PC_List, .adr = 0x10F7, .bytes = 2, .shift = 4, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable_I"},
    {.cell = CL_CallOp_TechnicianCall,    .conv = PC_List, .adr = 0x112A, .shift = 3, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable"},
    {.cell = CL_CallOp_Divert3rdParty,    .conv = PC_List, .adr = 0x10F7, .bytes = 2, .shift = 5, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable_I"},
    {.cell = CL_CallOp_SDMCall,           .conv = PC_List, .adr = 0x10F7, .bytes = 2, .shift = 6, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable_I"},
    {.cell = CL_CallOp_IncludeCall,       .conv = PC_List, .adr = 0x10F7, .bytes = 2, .shift = 7, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable_I"},
    {.cell = CL_CallOp_DisplayPressel,    .conv = PC_List, .adr = 0x112A, .shift = 0, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable"},
    {.cell = CL_CallOp_GroupCallMaint_Cps,     .conv = PC_List, .models = indNotMpt, .adr = 0x112A, .shift = 2, .bits = 1, .list = "GI_Sheet_Sel_Misc_OnOff"},
    {.cell = CL_CallOp_GroupCallCheckPfix_Cps, .conv = PC_List, .models = indNotMpt, .adr = 0x112A, .shift = 1, .bits = 1, .list = "GI_Sheet_Sel_Misc_OnOff_I"},
    {.cell = CL_CallOp_Send8PABX_Cps,     .conv = PC_List, .models = indNotMpt, .adr = 0x112B, .shift = 7, .bits = 1, .list = "GI_Sheet_Sel_Send8PABX"},
    {.cell = CL_CallOp_KilledEnable_Cps,  .conv = PC_List, .adr = 0x1098, .shift = 1, .bits = 1, .list = "GI_Sheet_Sel_Misc_OnOff"},

    // Emergency.
    {.cell = CL_CallEmer_SelectablEmergency,  .conv = PC_List, .adr = 0x112B, .shift = 4, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable"},
    {.cell = CL_CallEmer_EmergencySWONTimer,  .conv = PC_Int, .adr = 0x0144, .min = 0, .max = 5},
    {.cell = CL_CallEmer_EmergencyCallEnable, .conv = PC_None},
    {.cell = CL_CallEmer_EmergencySWEnable,   .conv = PC_None},
    {.cell = CL_CallEmer_EmergencySWOFFTimer, .conv = PC_None},
    {.cell = CL_CallEmer_EmergencyStartTimer, .conv = PC_None},
    {.cell = CL_CallEmer_ManDownEnable,       .conv = PC_None},
    {.cell = CL_CallEmer_ManDownTimer,        .conv = PC_None},
    {.cell = CL_CallEmer_IntervalTimer,       .conv = PC_None},
    {.cell = CL_CallEmer_TransmissionTimer,   .conv = PC_None},
    {.cell = CL_CallEmer_BeepLed,             .conv = PC_None},

    // Network identity; several limits grow on a network of type 1.
    {.cell = CL_NetId_NetworkType,     .conv = PC_List, .adr = indNetworkAt, .shift = 7, .bits = 1, .list = "GI_Sheet_Sel_NetworkType", .rule = NetworkChanged},
    {.cell = CL_NetId_NameNetOpid,     .conv = PC_Custom, .logic = NetworkName},
    {.cell = CL_NetId_OperatorID,      .conv = PC_Int, .adr = indNetworkAt, .shift = 0, .bits = 7, .min = 0, .max = 127, .maxNet1 = 3, .rule = NetworkChanged},
    {.cell = CL_NetId_LA,              .conv = PC_Int, .adr = 0x0FCC, .min = 0, .max = 4, .maxNet1 = 9, .clamp = true},
    {.cell = CL_NetId_LZ,              .conv = PC_Int, .adr = 0x0FCB, .min = 0, .max = 4, .maxNet1 = 9, .clamp = true},
    {.cell = CL_NetId_SILLength,       .conv = PC_None},
    {.cell = CL_NetId_PowerONRegistration, .conv = PC_None},
    {.cell = CL_NetId_RegistrationInformation, .conv = PC_Int, .adr = 0x10F9, .bytes = 2, .min = 0, .max = 32767},
    {.cell = CL_NetId_HomeZone,        .conv = PC_Int, .adr = 0x10FD, .bytes = 2, .min = 0, .max = 15, .maxNet1 = 511, .clamp = true},
    {.cell = CL_NetId_ControlCHCategory, .conv = PC_List, .adr = 0x1097, .list = "GI_Sheet_Sel_ControlCategory"},
    {.cell = CL_NetId_FallBack_Ch,     .conv = PC_Int, .adr = 0x110C, .bytes = 2, .min = 0, .max = 1023, .zeroText = "GI_AppInd_FallbackChOff", .zeroAppend = true},
    {.cell = CL_NetId_FallBack_Ndd,    .conv = PC_Int, .adr = 0x110E, .bytes = 2, .min = 0, .max = 15, .maxNet1 = 511, .clamp = true},
    {.cell = CL_NetId_SyncWord,        .conv = PC_List, .adr = 0x0EFB, .list = "GI_Sheet_Sel_SyncCodeword"},
    {.cell = CL_NetId_FFSKModulation,  .conv = PC_List, .adr = 0x112C, .shift = 7, .bits = 1, .list = "GI_Sheet_Sel_FFSK_Modulation"},
    {.cell = CL_NetId_ChSpacing,       .conv = PC_List, .adr = 0x112C, .shift = 6, .bits = 1, .list = "GI_Sheet_Sel_ChSpacing"},
    {.cell = CL_NetId_MinCHNumber,     .conv = PC_Custom, .adr = indMinChannelAt, .bytes = 2, .logic = ChannelLimit},
    {.cell = CL_NetId_MaxCHNumber,     .conv = PC_Custom, .adr = indMaxChannelAt, .bytes = 2, .logic = ChannelLimit},
    {.cell = CL_NetId_PwrOnReg,        .conv = PC_List, .adr = 0x112C, .shift = 4, .bits = 1, .list = "GI_Sheet_Sel_PwrOnReg"},
    {.cell = CL_NetId_PwrOnHunt,       .conv = PC_List, .adr = 0x112C, .shift = 2, .bits = 2, .list = "GI_Sheet_Sel_PwrOnHunt"},

    // Protocol timers, stored in milliseconds and shown in seconds.
    {.cell = CL_TE_TA,    .conv = PC_Int, .adr = 0x10D8, .bytes = 4, .scale = 1000, .min = 0, .max = 60},
    {.cell = CL_TE_TB,    .conv = PC_Int, .adr = 0x1142, .bytes = 4, .scale = 1000, .min = 0, .max = 60},
    {.cell = CL_TE_TC,    .conv = PC_Int, .adr = 0x1146, .bytes = 4, .scale = 1000, .min = 0, .max = 120},
    {.cell = CL_TE_TD,    .conv = PC_None},
    {.cell = CL_TE_TGI,   .conv = PC_Int, .adr = 0x10DC, .bytes = 4, .scale = 1000, .min = 1, .max = 15},
    {.cell = CL_TE_TI,    .conv = PC_Int, .adr = 0x114A, .bytes = 4, .scale = 1000, .min = 0, .max = 60},
    {.cell = CL_TE_TJ,    .conv = PC_Int, .adr = 0x10FB, .bytes = 2, .scale = 1000, .min = 0, .max = 60},
    {.cell = CL_TE_TL,    .conv = PC_Int, .adr = 0x10AA, .bytes = 4, .scale = 1000, .min = 0, .max = 320, .step = 5},
    {.cell = CL_TE_TN,    .conv = PC_Int, .adr = 0x10E0, .bytes = 4, .scale = 1000, .min = 0, .max = 10},
    {.cell = CL_TE_TP,    .conv = PC_Int, .adr = 0x114E, .bytes = 2, .scale = 1000, .min = 0, .max = 60},
    {.cell = CL_TE_TS,    .conv = PC_Int, .adr = 0x1106, .bytes = 4, .scale = 1000, .min = 0, .max = 10},
    {.cell = CL_TE_TT,    .conv = PC_Int, .adr = 0x10E4, .bytes = 4, .scale = 1000, .min = 0, .max = 60},
    {.cell = CL_TE_TW,    .conv = PC_Int, .adr = 0x10E8, .bytes = 4, .scale = 1000, .min = 0, .max = 60},
    {.cell = CL_TE_CLIM,  .conv = PC_Int, .adr = 0x10EC, .bytes = 4, .scale = 1000, .min = 0, .max = 3599, .zeroText = "GI_AppInd_CLIM_NoLimit"},
    {.cell = CL_TE_CLIMG, .conv = PC_Int, .adr = 0x1112, .bytes = 4, .scale = 1000, .min = 0, .max = 3599, .zeroText = "GI_AppInd_CLIM_NoLimit"},
    {.cell = CL_TE_CLIME, .conv = PC_List, .adr = 0x10F0, .bytes = 4, .list = "GI_Sheet_Sel_CLIME"},
    {.cell = CL_TE_TSCLIM, .conv = PC_List, .adr = 0x1166, .shift = 7, .bits = 1, .list = "GI_Sheet_Sel_TSCLIM"},
    {.cell = CL_TE_STEPCLIM, .conv = PC_List, .adr = 0x10F4, .list = "GI_Sheet_Sel_StepCLIM_Cps", .listMpt = "GI_Sheet_Sel_StepCLIM_Mpt"},

    // Protocol counters.
    {.cell = CL_TE_NC1,   .conv = PC_Int, .adr = 0x1100, .min = 0, .max = 255},
    {.cell = CL_TE_NC2,   .conv = PC_Int, .adr = 0x1101, .min = 0, .max = 255},
    {.cell = CL_TE_ND1,   .conv = PC_Int, .adr = 0x1150, .min = 1, .max = 9},
    {.cell = CL_TE_ND2,   .conv = PC_Int, .adr = 0x1151, .min = 1, .max = 9},
    {.cell = CL_TE_NE,    .conv = PC_Int, .adr = 0x1152, .min = 1, .max = 64},
    {.cell = CL_TE_NI,    .conv = PC_Int, .adr = 0x1153, .min = 1, .max = 64},
    {.cell = CL_TE_NR,    .conv = PC_Int, .adr = 0x1154, .min = 1, .max = 64},
    {.cell = CL_TE_NS,    .conv = PC_Int, .adr = 0x10AE, .min = 1, .max = 10},
    {.cell = CL_TE_NV,    .conv = PC_Int, .adr = 0x10FF, .min = 1, .max = 16},
    {.cell = CL_TE_NW,    .conv = PC_Int, .adr = 0x1155, .min = 1, .max = 32},
    {.cell = CL_TE_NX1,   .conv = PC_Int, .adr = 0x1102, .min = 0, .max = 255},
    {.cell = CL_TE_NX2,   .conv = PC_Int, .adr = 0x1103, .min = 0, .max = 255},
    {.cell = CL_TE_NZ1,   .conv = PC_Int, .adr = 0x1104, .min = 0, .max = 255},
    {.cell = CL_TE_NZ2,   .conv = PC_Int, .adr = 0x1105, .min = 0, .max = 255},
    {.cell = CL_TE_NPON,  .conv = PC_Int, .adr = 0x10F5, .min = 1, .max = 5},
    {.cell = CL_TE_NPOFF, .conv = PC_Int, .adr = 0x10F6, .min = 1, .max = 5},

    // Hunting.
    {.cell = CL_HuntHomeCnt,         .conv = PC_Int, .adr = 0x1116, .min = 1, .max = 4},
    {.cell = CL_ComprehensiveEnable, .conv = PC_List, .adr = 0x1099, .shift = 0, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable_I"},
    {.cell = CL_RSSIMarginLM1,       .conv = PC_Int, .adr = 0x109C, .min = 0, .max = 30, .step = 3},
    {.cell = CL_RSSIMarginLM2,       .conv = PC_Int, .adr = 0x109D, .min = 0, .max = 30, .step = 3},
    {.cell = CL_RSSIMarginLM3,       .conv = PC_Int, .adr = 0x109E, .min = 0, .max = 30, .step = 3},
    {.cell = CL_RSSIMarginLM4,       .conv = PC_Int, .adr = 0x109F, .min = 0, .max = 30, .step = 3},

    // Key assignment: one byte a key.
    {.cell = CL_Key_Trunk, .conv = PC_List, .adr = 0x0120, .rowStride = 1, .list = "GI_Sheet_Sel_KeyAssign_Trunk", .listFwd = "GI_Sheet_Sel_KeyAssign_TrunkFWD"},
    {.cell = CL_Key_Conve, .conv = PC_List, .adr = 0x0128, .rowStride = 1, .list = "GI_Sheet_Sel_KeyAssign_Conve"},

    // Set mode: whether the user may change an item, and its value.
    {.cell = CL_Set_SysInfoEnable,       .conv = PC_Enable, .bit = 0},
    {.cell = CL_Set_BacklightEnable,     .conv = PC_Enable, .bit = 1},
    {.cell = CL_Set_Backlight,           .conv = PC_List, .adr = 0x011E, .shift = 0, .bits = 2, .list = "GI_Sheet_Sel_Backlight"},
    {.cell = CL_Set_RingerSetEnable,     .conv = PC_Enable, .bit = 2},
    {.cell = CL_Set_BeepLevelSetEnable,  .conv = PC_Enable, .bit = 3},
    {.cell = CL_Set_HookEnable,          .conv = PC_Enable, .bit = 4},
    {.cell = CL_Set_HornEnable,          .conv = PC_Enable, .bit = 5, .rule = HornEnableWarning},
    {.cell = CL_Set_SquelchSetEnable,    .conv = PC_Enable, .bit = 7},
    {.cell = CL_Set_SquelchLevel,        .conv = PC_Int, .adr = 0x0113, .min = 0, .max = 255},
    {.cell = CL_Set_AFMinLevelSetEnable, .conv = PC_Enable, .bit = 8},
    {.cell = CL_Set_AFMinLevel,          .conv = PC_Int, .adr = 0x0114, .min = 0, .max = 255},
    {.cell = CL_Set_CompanderEnable,     .conv = PC_Enable, .bit = 9},
    {.cell = CL_Set_CompanderOn,         .conv = PC_List, .adr = 0x011E, .shift = 7, .bits = 1, .list = "GI_Sheet_Sel_Misc_OnOff"},
    {.cell = CL_Set_MicGainEnable,       .conv = PC_Enable, .bit = 10},
    {.cell = CL_Set_MicGain,             .conv = PC_List, .adr = 0x0115, .list = "GI_Sheet_Sel_MicGain"},
    {.cell = CL_Set_ScramblerEnable,     .conv = PC_Enable, .bit = 13},
    {.cell = CL_Set_Hook,                .conv = PC_List, .adr = 0x011E, .shift = 2, .bits = 2, .list = "GI_Sheet_Sel_Hook"},
    {.cell = CL_Set_Horn,                .conv = PC_List, .adr = 0x011F, .shift = 4, .bits = 1, .list = "GI_Sheet_Sel_Misc_OnOff", .rule = HornWarning},
    {.cell = CL_ScrmSel,                 .conv = PC_Custom, .adr = 0x0B7E, .rowStride = 1, .logic = ScramblerCode},

    // Common settings and options.
    {.cell = CL_Comm_CloneComment1,      .conv = PC_FixedText, .adr = 0x0B18, .length = 16},
    {.cell = CL_Comm_CloneComment2,      .conv = PC_FixedText, .adr = 0x0B28, .length = 16},
    {.cell = CL_Comm_PasswordEnable,     .conv = PC_List, .adr = 0x013F, .shift = 6, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable"},
    {.cell = CL_Comm_Password,           .conv = PC_HexPassword, .adr = 0x0137, .bytes = 2, .length = 4},
    {.cell = CL_Comm_CloneOutEnable,     .conv = PC_List, .adr = 0x013F, .shift = 7, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable_I"},
    {.cell = CL_Comm_TalkATimer,         .conv = PC_Int, .adr = 0x0139, .min = 0, .max = 255, .zeroText = "GI_AppInd_TimerOff2", .zeroAppend = true},
    {.cell = CL_Comm_TalkAIntervalTimer, .conv = PC_Int, .adr = 0x013A, .min = 0, .max = 255, .zeroText = "GI_AppInd_TimerOff2", .zeroAppend = true},
    {.cell = CL_Comm_TOTTimer,           .conv = PC_Int, .adr = 0x013B, .min = 0, .max = 255},
    {.cell = CL_Comm_TOTPenaltyTimer,    .conv = PC_Int, .adr = 0x013C, .min = 0, .max = 255, .zeroText = "GI_AppInd_TimerOff2", .zeroAppend = true},
    {.cell = CL_Comm_RSSIL0,             .conv = PC_Int, .adr = 0x118F, .sign = true, .min = -120, .max = -100},
    {.cell = CL_Comm_RSSIL2,             .conv = PC_Int, .adr = 0x1190, .sign = true, .min = -100, .max = -70},
    {.cell = CL_Comm_BeepFreq_Low,       .conv = PC_Int, .adr = 0x0130, .bytes = 2, .min = 400, .max = 3000},
    {.cell = CL_Comm_BeepFreq_High1,     .conv = PC_Int, .adr = 0x0132, .bytes = 2, .min = 400, .max = 3000},
    {.cell = CL_Comm_BeepFreq_High2,     .conv = PC_Int, .adr = 0x0134, .bytes = 2, .min = 400, .max = 3000},
    {.cell = CL_Comm_DialledCallEnable,  .conv = PC_List, .adr = 0x112B, .shift = 6, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable"},
    {.cell = CL_Comm_StartupScreen,      .conv = PC_List, .adr = 0x013F, .shift = 3, .bits = 1, .list = "GI_Sheet_Sel_Comm_StartScr"},
    {.cell = CL_Comm_ManualHunt_Cps,     .conv = PC_Custom, .list = "GI_Sheet_Sel_ManualHunt", .logic = ManualHunt},
    {.cell = CL_Comm_RSSIL0L2H,          .conv = PC_List, .adr = 0x1191, .shift = 6, .bits = 2, .list = "GI_Sheet_Sel_Comm_RfPower"},
    {.cell = CL_Comm_RSSIL0L2L,          .conv = PC_List, .adr = 0x1191, .shift = 4, .bits = 2, .list = "GI_Sheet_Sel_Comm_RfPower"},
    {.cell = CL_Comm_HornTimer,          .conv = PC_Timer, .adr = 0x0141, .min = 0, .max = 255, .units = 10, .off = true},
    {.cell = CL_Comm_HornHonkStatus,     .conv = PC_List, .adr = 0x011F, .shift = 1, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable"},
    {.cell = CL_Comm_HornHonkAlerting,   .conv = PC_List, .adr = 0x011F, .shift = 2, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable"},
    {.cell = CL_Comm_DTMFMic,            .conv = PC_List, .adr = 0x013F, .shift = 1, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable_I"},
    {.cell = CL_Comm_Ignition,           .conv = PC_List, .adr = 0x011F, .shift = 3, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable"},
    {.cell = CL_Comm_RxAfFilt,           .conv = PC_List, .adr = 0x013F, .shift = 2, .bits = 1, .list = "GI_Sheet_Sel_Comm_RxAfSw"},

    // MAP27 data interface.
    {.cell = CL_MAP27_Enable,          .conv = PC_List, .adr = 0x1110, .list = "GI_Sheet_Sel_Misc_Enable_I"},
    {.cell = CL_Map27_ConnectionSpeed, .conv = PC_List, .adr = 0x116C, .bytes = 2, .list = "GI_Sheet_Sel_Map27Baud"},
    {.cell = CL_Map27_T0,              .conv = PC_Int, .adr = 0x116E, .bytes = 4, .min = 0, .max = 15000},
    {.cell = CL_Map27_T2,              .conv = PC_Int, .adr = 0x1176, .bytes = 4, .min = 0, .max = 15000},
    {.cell = CL_Map27_T3,              .conv = PC_Int, .adr = 0x117A, .bytes = 4, .min = 0, .max = 15000},
    {.cell = CL_Map27_N2,              .conv = PC_Int, .adr = 0x1183, .min = 0, .max = 20},
    {.cell = CL_Map27_N3,              .conv = PC_Int, .adr = 0x1184, .min = 0, .max = 255},

    // Scrambler settings that one scrambler type lacks.
    {.cell = CL_Scrm_GroupCode,          .conv = PC_Int, .adr = indScramblerAt, .shift = 0, .bits = 2, .min = 0, .max = 3, .offset = 1, .rule = GreyForScramblerType},
    {.cell = CL_Scrm_SynchronousCapture, .conv = PC_List, .adr = indScramblerAt, .shift = 6, .bits = 2, .list = "GI_Sheet_Sel_Scrm_Syn", .rule = GreyForScramblerType},
    {.cell = CL_Scrm_ToneStartTiming,    .conv = PC_List, .adr = indScramblerAt, .shift = 4, .bits = 2, .list = "GI_Sheet_Sel_Scrm_Timing", .rule = GreyForScramblerType},

    // DTMF and CTCSS.
    {.cell = CL_DtmfDTMFDurationTimer,      .conv = PC_Timer, .adr = 0x0B41, .min = 0, .max = 255, .units = 100},
    {.cell = CL_Dtmf1stDigitDurationTimer,  .conv = PC_Timer, .adr = 0x0B42, .min = 0, .max = 255, .units = 100},
    {.cell = CL_DtmfAstaSharpDurationTimer, .conv = PC_Timer, .adr = 0x0B43, .min = 0, .max = 255, .units = 100},
    {.cell = CL_DtmfCode,                   .conv = PC_Dtmf, .adr = 0x0B48, .rowStride = 13, .length = 24},
    {.cell = CL_Ctcss_LockoutPenaltyTimer,  .conv = PC_Timer, .adr = 0x0B38, .min = 0, .max = 255, .units = 1, .off = true},
    {.cell = CL_Ctcss_CTCSSBurst,           .conv = PC_List, .adr = 0x0B3A, .shift = 7, .bits = 1, .list = "GI_Sheet_Sel_Ctcss_Burst"},
    {.cell = CL_Ctcss_BurstTimer,           .conv = PC_Timer, .adr = 0x0B39, .min = 0, .max = 255, .units = 100, .off = true},
    {.cell = CL_Ctcss_UserCTCSS,            .conv = PC_Timer, .adr = 0x0B3B, .bytes = 2, .min = 600, .max = 3000, .units = 10, .strip = 2},

    // Maker settings.
    {.cell = CL_Maker_SQLDelay,           .conv = PC_List, .adr = 0x000B, .shift = 7, .bits = 1, .list = "GI_Sheet_Sel_Misc_OnOff_I"},
    {.cell = CL_Maker_TXPolarity,         .conv = PC_List, .adr = 0x000B, .shift = 6, .bits = 1, .list = "GI_Sheet_Sel_Maker_DtcsPolarity"},
    {.cell = CL_Maker_RXPolarity,         .conv = PC_List, .adr = 0x000B, .shift = 5, .bits = 1, .list = "GI_Sheet_Sel_Maker_DtcsPolarity"},
    {.cell = CL_Maker_SetModeAccess,      .conv = PC_List, .adr = 0x000B, .shift = 3, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable"},
    {.cell = CL_Maker_Pll_Type,           .conv = PC_List, .adr = 0x000B, .shift = 0, .bits = 2, .list = "GI_Sheet_Sel_Maker_PllType"},
    {.cell = CL_Maker_IFFrequency,        .conv = PC_FixedPoint, .adr = 0x0010, .bytes = 4, .sign = true, .step = 12500, .exponent = 6, .decimals = 4, .lo = -99.975, .hi = 99.975},
    {.cell = CL_Maker_PLLReference,       .conv = PC_FixedPoint, .adr = 0x0014, .bytes = 4, .step = 12500, .exponent = 6, .decimals = 4, .lo = 0, .hi = 99.975},
    {.cell = CL_Maker_SignalDetectTimer,  .conv = PC_Timer, .adr = 0x0018, .min = 0, .max = 255, .units = 1000},
    {.cell = CL_Maker_NoiseDetectTimer,   .conv = PC_Timer, .adr = 0x0019, .min = 0, .max = 255, .units = 1000},
    {.cell = CL_Maker_SQLDelayResetTimer, .conv = PC_Timer, .adr = 0x001A, .min = 0, .max = 255, .units = 1000},
    {.cell = CL_Maker_TXPLLFastTimer,     .conv = PC_Timer, .adr = 0x001B, .min = 0, .max = 255, .units = 1000},
    {.cell = CL_Maker_RXPLLFastTimer,     .conv = PC_Timer, .adr = 0x001C, .min = 0, .max = 255, .units = 1000},
    {.cell = CL_Maker_TXMuteTimer,        .conv = PC_Timer, .adr = 0x001D, .min = 0, .max = 255, .units = 1000},
    {.cell = CL_Maker_RXMuteTimer,        .conv = PC_Timer, .adr = 0x001E, .min = 0, .max = 255, .units = 1000},
    {.cell = CL_Maker_Attack,             .conv = PC_Int, .adr = 0x0020, .min = 0, .max = 255},
    {.cell = CL_Maker_Release,            .conv = PC_Int, .adr = 0x0021, .min = 0, .max = 255},
    {.cell = CL_Maker_PS,                 .conv = PC_Int, .adr = 0x0022, .min = 0, .max = 255},
    {.cell = CL_Maker_Decode,             .conv = PC_Int, .adr = 0x0023, .min = 1, .max = 12, .offset = 11},
    {.cell = CL_Maker_Let,                .conv = PC_Timer, .adr = 0x0024, .min = 0, .max = 255, .units = 1000},
};
// clang-format on

// The row of every cell id: this series' rows over the common ones.
const std::array<const indPlainRow*, CL_Count>& RowsById()
{
    // Built once on first use by a function-local static, whose initialisation C++ runs only once
    // even across threads. Common rows go in first and series rows after, so a series row with the
    // same cell id replaces the common one, and a later duplicate within either table also wins.
    // Ids with no row stay nullptr.
    static const std::array<const indPlainRow*, CL_Count> byId = [] {
        std::array<const indPlainRow*, CL_Count> a{};
        for (const indPlainRow& r : kRows)
            a[r.cell] = &r;
        for (int i = 0; i < gIndPlainSeriesRows.count; ++i)
            a[gIndPlainSeriesRows.rows[i].cell] = &gIndPlainSeriesRows.rows[i];
        return a;
    }();
    return byId;
}

const indPlainRow* FindRow(int32_t cellId)
{
    // Ids outside 0..CL_Count-1 get nullptr instead of indexing past the array, so indPlainCell
    // reports them as not handled.
    return cellId >= 0 && cellId < CL_Count ? RowsById()[cellId] : nullptr;
}

// A place outside the image ends the program (checked byte access).
uint32_t ReadRaw(const cmcEeprom& image, int32_t adr, int bytes)
{
    return image.GetValue(adr, bytes);
}

// The number of a row as its converter sees it: scaled down, with the offset
// left to the converter.
int Shown(uint32_t stored, const indPlainRow& row)
{
    // Integer division drops the remainder: a stored 2500 with scale 1000 shows as 2 and, if
    // changed, is written back as a multiple of 1000. Bit-field and signed rows bypass this and
    // are never scaled on read.
    return row.scale > 1 ? static_cast<int>(stored / static_cast<uint32_t>(row.scale))
                         : static_cast<int>(stored);
}

} // namespace

// Row n of a row with rowStride s lies n * s bytes after the start translated by indPlace, and a
// row with rowStride 0 puts every row at the same place. For CL_DtmfCode (stride 13), row 2 starts
// 26 bytes in.
int32_t indPlainAdr(const indCellCall& call, const indPlainRow& row)
{
    // Rows lie side by side in this series too; only the start moves.
    return indPlace(row.adr) + row.rowStride * call.Row;
}

int indPlainRead(const cmcEeprom& image, int32_t adr, const indPlainRow& row)
{
    // A bit field takes precedence over sign: the field is shifted down and masked, so shift 6
    // with bits 2 on 0xD0 gives 3.
    uint32_t v = ReadRaw(image, adr, row.bytes);
    if (row.bits) return static_cast<int>(v >> row.shift & ((1u << row.bits) - 1));
    // Sign-extends one- and two-byte fields by flipping and subtracting the top bit. A byte 0x88
    // gives 8 - 128 = -120, the low end of CL_Comm_RSSIL0; four-byte fields come back through the
    // plain int cast.
    if (row.sign && row.bytes < 4) {
        const uint32_t top = 1u << (8 * row.bytes - 1);
        return static_cast<int>(v ^ top) - static_cast<int>(top);
    }
    return static_cast<int>(v);
}

void indPlainWrite(cmcEeprom& image, int32_t adr, const indPlainRow& row, int value)
{
    // For a bit field, the whole field is read back and only the masked bits replaced, so other
    // settings sharing the byte survive. Shift 4 with bits 2 gives mask 0x30, and value 2 into
    // 0xFF yields 0xEF; any bits of value above the field's width are dropped by the mask.
    uint32_t v = static_cast<uint32_t>(value);
    if (row.bits) {
        const uint32_t mask = ((1u << row.bits) - 1) << row.shift;
        v = (ReadRaw(image, adr, row.bytes) & ~mask) | (v << row.shift & mask);
    }
    image.SetValue(adr, row.bytes, v);
}

// The MPT list is checked before the FWD list, so a row with both uses listMpt when the call is
// MPT even if FWD is also set. Rows without the matching variant fall back to list.
const char* indPlainList(const indCellCall& call, const indPlainRow& row)
{
    if (call.Mpt && row.listMpt) return row.listMpt;
    if (call.Fwd && row.listFwd) return row.listFwd;
    return row.list;
}

int indPlainConvert(indCellCall& call, const indPlainRow& row)
{
    // Returns the converter's changed flag. PC_None and PC_Custom rows return 0 and read or write
    // nothing here.
    cmcCellCapsule& c = call.Capsule;
    cmcEeprom& image = call.Host.CurrentImage();
    uint8_t* act = &call.Result;
    switch (row.conv) {
    case PC_None:
    case PC_Custom:
        return 0;
    case PC_Enable:
        // Set-mode enable rows are addressed by bit number through indConvEnableBit; row.adr is
        // not used.
        return indConvEnableBit(&c, image, row.bit, act);
    case PC_FixedText:
        // Fixed text is converted directly inside the image field of row.length bytes at this
        // row's place.
        return indConvFixedText(&c, indImageField(image, indPlainAdr(call, row), row.length),
                                row.length, act);
    case PC_Text: {
        // Text slots are located by slot number and width class, not by row.adr, and the 32 user
        // characters at indUserCharsAt are passed along with the field.
        const int width = indTextWidth(row.width);
        uint8_t* field = indImageField(image, indTextSlot(row.slot), width);
        const uint8_t* user = indImageField(image, indPlace(indUserCharsAt), 32);
        return indConvDisplayText(&c, field, width, user, 1, act);
    }
    case PC_Dtmf: {
        // One length byte is followed by the digits packed two to a byte, rounded up, so both a
        // length of 24 and one of 23 take 12 bytes after the length byte.
        const int32_t adr = indPlainAdr(call, row);
        uint8_t* length = indImageField(image, adr, 1);
        uint8_t* digits = indImageField(image, adr + 1, (row.length + 1) / 2);
        return indConvDtmfCode(&c, digits, length, row.length, act);
    }
    default:
        break;
    }

    // The remaining kinds share one path: read the field, convert it, write it back on change,
    // then apply any zero text.
    const int32_t adr = indPlainAdr(call, row);
    // The raw value is kept for Shown and for plain rows; bit and signed rows are decoded again
    // through indPlainRead.
    const uint32_t stored = ReadRaw(image, adr, row.bytes);
    int v = row.bits || row.sign ? indPlainRead(image, adr, row) : Shown(stored, row);
    int changed = 0;
    switch (row.conv) {
    case PC_Int: {
        // maxNet1 applies only when it is non-negative and the image's network type is nonzero.
        // CL_NetId_LA allows 0..4 normally and 0..9 on a type-1 network; row.clamp is passed on as
        // 1 or 0.
        const int maximum = row.maxNet1 >= 0 && indNetworkType(image) ? row.maxNet1 : row.max;
        changed = indConvInt(&c, &v, row.min, maximum, row.offset, row.step, nullptr,
                             row.clamp ? 1 : 0, act);
        break;
    }
    case PC_List:
        changed = indConvList(&c, &v, indPlainList(call, row), act);
        break;
    case PC_Timer:
        changed =
            indConvTimer(&c, &v, row.units, row.min, row.max, row.off ? 1 : 0, row.strip, act);
        break;
    case PC_FixedPoint:
        // Step, exponent, decimals and the double bounds come from the row; CL_Maker_IFFrequency
        // passes step 12500, exponent 6, decimals 4 and the range -99.975..99.975.
        changed = indConvFixedPoint(&c, &v, row.exponent, row.decimals, row.lo, row.hi, row.step, 0,
                                    0, act);
        break;
    case PC_HexPassword:
        changed = indConvHexPassword(&c, &v, row.length, 0, act);
        break;
    default:
        break;
    }
    // Writes only on change and scales back up, so a shown 5 on a scale-1000 row is stored as
    // 5000. For bit rows, indPlainWrite keeps the byte's other bits.
    if (changed) indPlainWrite(image, adr, row, row.scale > 1 ? v * row.scale : v);

    // The image is read again after any write, so the zero text follows the new value, and it is
    // applied only when the converter reported CELL_ActNone. With zeroAppend the text follows the
    // converter's own display text; otherwise it replaces it, as with CL_CallOp_AbbreviatedPSTN at
    // 0.
    if (row.zeroText && *act == CELL_ActNone && ReadRaw(image, adr, row.bytes) == 0) {
        const std::string text = gGTex->GetText(row.zeroText, 0);
        c.DispText = row.zeroAppend ? c.DispText + text : text;
        indSelectAll(&c);
    }
    return changed;
}

// Turns a scrambler selection row into a list cell. When typeHighBit is given and bit 7 of the
// byte before the codes is set, the choice is limited to off and on.
void indPlainScrambler(indCellCall& call, const indPlainRow& row, bool typeHighBit)
{
    cmcEeprom& image = call.Host.CurrentImage();
    // The codes of scrambler rows 1..5 follow the byte in front of them.
    const int32_t codes = indPlace(0x0B7D);
    // The selection is one byte at the row's place, which the code check below reads again.
    const int32_t adr = indPlainAdr(call, row);
    indPlainRow selection = row;
    selection.conv = PC_List;
    // Selections of 2 and above are forced to 1 before conversion, so the two-item on/off list
    // never receives an index beyond its items.
    if (typeHighBit && (image.GetByte(codes) & 0x80)) {
        // This type knows only off and on.
        if (image.GetByte(adr) >= 2) image.SetByte(adr, 1);
        selection.list = "GI_Sheet_Sel_Misc_OnOff";
        indPlainConvert(call, selection);
        // Returning here keeps the code check below from running on an on/off value.
        return;
    }
    indPlainConvert(call, selection);
    // Read again after conversion, so the check uses the new selection. v = 3 checks the code byte
    // at codes + 3, and v = 0 is never an error.
    const int v = image.GetByte(adr);
    // A selection beyond the five rows names no code at all.
    if (v != 0 && (v > 5 || image.GetByte(codes + v) == 0)) call.Capsule.Flags |= CELL_Error;
}

// Returns false only for cell ids with no row, leaving those cells to other cell maps; every
// tabled cell counts as handled, including ones skipped for the model.
bool indPlainCell(indCellCall& call)
{
    const indPlainRow* row = FindRow(call.Cell.CellId);
    if (!row) return false;
    // Never a converter for a setting this model type lacks.
    if (indNotForModel(call, row->models)) return true;
    // Custom logic replaces both the converter and the rule; the rows in the table that have logic
    // carry no rule.
    if (row->logic) {
        row->logic(call, *row);
        return true;
    }
    const int changed = indPlainConvert(call, *row);
    // Rules run after every conversion, changed or not, and receive the changed flag to decide for
    // themselves.
    if (row->rule) row->rule(call, *row, changed);
    return true;
}

// Chooses the help topic for a cell: most cells by their cell name, and the two key-assignment
// cells by the function currently assigned to the key.
int indCellHelpContext(const cmcCellObj& cell, const cmcEeprom& image)
{
    const int32_t id = cell.CellId;
    if (id != CL_Key_Trunk && id != CL_Key_Conve)
        return indModelInfo::HelpContextOf(indCellNameOf(id), false);
    // The topic of the function assigned to the key.
    const indPlainRow& row = *FindRow(id);
    // Finds the same place as indPlainAdr, but from the cell's Index rather than a call's Row, and
    // takes the FWD choice from the model info rather than from a call.
    const int value = image.GetByte(indPlace(row.adr) + row.rowStride * cell.Index);
    const char* list = indModelInfo::IsModelFwd() && row.listFwd ? row.listFwd : row.list;
    // The list item text for the assigned value names the topic, passed with true where cell names
    // pass false.
    return indModelInfo::HelpContextOf(gConvHost.Lists().GetText(list, 1, value), true);
}
