/*
 * Handles one event on a sheet, menu or popup cell. Execute wraps the capsule, cell, host window
 * and a datCh bound to the current image in an indCellCall and runs four steps in turn. Prologue
 * finds the record kind and row, loads the row, clears the marks and turns commands into keys or
 * row commands. CategoryRules adjusts some lists and redirects keys away from unused rows.
 * CellSwitch routes by cell id range to the menu, check, clone-info, popup, misc or data handlers,
 * and Epilogue requests redraws and warning checks. Check cells read other cells' marks by calling
 * Execute again through GetCellState with notify 0.
 */
#include "model/indActiveCell.h"

#include <QPainter>
#include <QRect>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcEeprom.h"
#include "common/cmcEvMan.h"
#include "common/cmcFatal.h"
#include "common/cmcGTex.h"
#include "model/cmcClipCh.h"
#include "model/datChLayout.h"
#include "model/indCellHost.h"
#include "model/indCellMap.h"
#include "model/indCellNames.h"
#include "model/indConv.h"
#include "model/indConvMpt.h"
#include "model/indEnviron.h"
#include "model/indModelInfo.h"
#include "model/indRowCommand.h"

namespace
{

// A double click is handled as Enter; Prologue rewrites it.
constexpr int32_t kEnter = 13;
constexpr int32_t kDoubleClick = 256;
// Popup-menu commands: the cell ids of the popup items.
constexpr int32_t kCmdEdit = CL_PMenu_Edit;
// Commands from Copy through Insert form one id run that Prologue passes to indRowCommand.
constexpr int32_t kCmdFirstRow = CL_PMenu_Copy;
constexpr int32_t kCmdLastRow = CL_PMenu_Insert;
constexpr int32_t kCmdHelp = CL_PMenu_Help;

// The clone information block (the identify answer).
constexpr int kInfoComment1 = 2;
// Each comment is 16 bytes, so the second one follows right after the first.
constexpr int kInfoComment2 = 18;
constexpr int kInfoRevision = 34;
// The ESN is 8 characters, bytes 37..44, read by CloneInfoCell as hex digits.
constexpr int kInfoEsn = 37;
constexpr int kInfoOptions = 46;
constexpr int kInfoModel = 48;

// Formats into a 64-byte buffer; snprintf cuts longer output. It is mainly used for the "<id>
// *Yet*" placeholders.
std::string Printf(const char* format, int a)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a);
    return buf;
}

// Lists whose empty rows send a typed key to the list's main cell.
struct RowRedirect {
    int32_t category;
    int32_t numberCell; // CL_Null: the category has none, keys on it are not spared
    int32_t mainCell;
};
const RowRedirect kListRedirects[] = {
    {CT_5Digit, CL_Pers5digit_No, CL_Pers5digit_chars},
    {CT_HuntCh, CL_HuntNNo, CL_HuntNCh},
    {CT_PrefNdd, CL_Ndd_No, CL_Ndd_Length},
    {CT_Aad, CL_Aad_No, CL_Aad_Type},
};

// One group of cells a data check cell asks for their error marks.
struct CheckAsk {
    int32_t category;
    int32_t cells[3];
    int cellCount;
    int firstRow;
    int lastRow;
};
struct CheckCellDef {
    int32_t checkCell;
    int model; // -1 every model type
    CheckAsk asks[5];
    int askCount;
};
// CheckCell uses only the first entry whose check cell matches. The row limits here are fixed
// numbers and are not read from gDatChLayout.
const CheckCellDef kChecks[] = {
    {CL_Check_Person_Identity_Cps,
     indModelCps,
     {{CT_Null, {CL_Person_OwnNumber_Cps}, 1, 0, 0},
      {CT_Null, {CL_Person_DefaultIndFleet}, 1, 0, 0},
      {CT_Null, {CL_Person_DefaultGrpFleet}, 1, 0, 0}},
     3},
    {CL_Check_Person_Identity_Mpt,
     indModelMpt,
     {{CT_Null, {CL_Person_OwnNumber_Mpt}, 1, 0, 0},
      {CT_Null, {CL_Person_FleetInd}, 1, 0, 0},
      {CT_Null, {CL_Person_LastInd}, 1, 0, 0},
      {CT_Null, {CL_Person_FleetGrp}, 1, 0, 0},
      {CT_Null, {CL_Person_LastGrp}, 1, 0, 0}},
     5},
    {CL_Check_Person_CallRange_Mpt,
     indModelMpt,
     {{CT_Null, {CL_Person_FleetInd}, 1, 0, 0}, {CT_Null, {CL_Person_FleetGrp}, 1, 0, 0}},
     2},
    {CL_Check_Person_CallRange_Cps,
     indModelCps,
     {{CT_CRange_I, {CL_Person_CRangeInd_Min, CL_Person_CRangeInd_Max}, 2, 0, 5},
      {CT_CRange_G, {CL_Person_CRangeGrp_Min, CL_Person_CRangeGrp_Max}, 2, 0, 5}},
     2},
    {CL_Check_Person_5Digit_Mpt, indModelMpt, {{CT_5Digit, {CL_Pers5digit_fin}, 1, 0, 39}}, 1},
    {CL_Check_Call_Group, -1, {{CT_Groups, {CL_CallGroup_Number}, 1, 0, 15}}, 1},
    {CL_Check_Call_Option,
     -1,
     {{CT_Null, {CL_CallOp_DespatcherNumber}, 1, 0, 0}, {CT_Null, {CL_CallOp_SdmNumber}, 1, 0, 0}},
     2},
    {CL_Check_Call_Emergency, -1, {{CT_Null, {CL_CallEmer_EmergencyNumber}, 1, 0, 0}}, 1},
    {CL_Check_Network_BlockFreq,
     -1,
     {{CT_BlockFreq, {CL_NetBlock_FreqCH, CL_NetBlock_FreqRx, CL_NetBlock_FreqTx}, 3, 0, 39}},
     1},
    {CL_Check_Network_AAD, -1, {{CT_Aad, {CL_Aad_Value}, 1, 0, 99}}, 1},
    {CL_Check_Hunt_Normal, -1, {{CT_HuntCh, {CL_HuntNCh}, 1, 0, 63}}, 1},
    {CL_Check_Hunt_Bss,
     -1,
     {{CT_Null, {CL_ComprehensiveBankMin, CL_ComprehensiveBankMax}, 2, 0, 3}},
     1},
    {CL_Check_Hunt_Pref, -1, {{CT_PrefNdd, {CL_Ndd_Length, CL_Ndd_Value}, 2, 0, 9}}, 1},
    {CL_Check_SetMode_Scrm, -1, {{CT_Null, {CL_Set_Scrambler}, 1, 0, 0}}, 1},
};

// Consulted by CellSwitch only after every fixed id range, just before indDataCell.
indActiveCell::DataCellFn gDataCellOverride = nullptr;

} // namespace

int32_t indActiveCell::KindOfCategory(int32_t category)
{
    return indKindOfCategory(category);
}

indActiveCell::DataCellFn indActiveCell::SetDataCellOverride(DataCellFn fn)
{
    // The previous override is returned so the caller can put it back.
    DataCellFn old = gDataCellOverride;
    gDataCellOverride = fn;
    return old;
}

// A null capsule or cell returns CELL_ActNone before the host is used.
uint8_t indActiveCell::Execute(cmcCellCapsule* capsule, int notify)
{
    indCellHost* host = indGetCellHost();
    if (!capsule || !capsule->Cell) return CELL_ActNone;
    if (!host) cmcFatal("The cell dispatcher has no main window.");
    // Record is bound to the current image here, but its row is loaded by Prologue.
    indCellCall call{*capsule, *capsule->Cell, *host, datCh(&host->CurrentImage())};
    Prologue(call);
    CategoryRules(call);
    CellSwitch(call);
    Epilogue(call, notify);
    return call.Result;
}

void indActiveCell::Prologue(indCellCall& call)
{
    cmcCellCapsule& c = call.Capsule;
    call.Kind = static_cast<uint8_t>(KindOfCategory(call.Cell.Category));
    call.Cps = indModelInfo::IsModelCps();
    call.Mpt = indModelInfo::IsModelMpt();
    call.Fwd = indModelInfo::IsModelFwd();
    call.Row = call.Cell.Index;

    // Each event starts with no text and no marks. The check loops rely on this, because they stop
    // as soon as CELL_Error appears.
    c.DispText.clear();
    c.Flags &= static_cast<uint8_t>(~(CELL_Warning | CELL_Error));
    // Kind 0 means the cell has no record row, and Epilogue then skips the index redraw.
    if (call.Kind != 0) call.Record.Load(call.Kind, call.Row);

    // Jump starts out as the cell itself; Redirect replaces it and sets Flag when it moves the key
    // elsewhere.
    c.Jump.Category = call.Cell.Category;
    c.Jump.CellId = call.Cell.CellId;
    c.Jump.Index = call.Cell.Index;

    if (c.Key == kDoubleClick) c.Key = kEnter;

    // Edit becomes a plain Enter with the command cleared, so later steps treat it like a typed
    // key.
    if (c.Command == kCmdEdit) {
        c.Key = kEnter;
        c.Command = 0;
    } else if (c.Command >= kCmdFirstRow && c.Command <= kCmdLastRow) {
        indRowCommand(&c, &call.Record, datCh::FirstIndexOf(call.Kind),
                      datCh::LastIndexOf(call.Kind));
        call.Redraw |= CELL_RedrawAll;
        call.Handled = true;
    } else if (c.Command == kCmdHelp) {
        const int context = call.Host.GetHelpContext(c);
        call.Host.ShowHelp(call.Host.ProgramFolder() + gGTex->GetText("GI_Sys_MyHelpFile", 0),
                           indHelpContextPopup, context);
        call.Handled = true;
    }
}

void indActiveCell::CategoryRules(indCellCall& call)
{
    cmcCellCapsule& c = call.Capsule;
    switch (call.Cell.Category) {
    case CT_PopupMenu:
        // Popup items act on the row of the sheet cell the popup belongs to.
        if (c.Parent && c.Parent->Cell) {
            const cmcCellObj& owner = *c.Parent->Cell;
            call.Kind = static_cast<uint8_t>(KindOfCategory(owner.Category));
            call.Row = owner.Index;
            call.Record.Load(call.Kind, call.Row);
        }
        break;
    case CT_StCall:
        // The selected status-call entry moves with a carried row.
        if (c.Jump.Flag) {
            cmcEeprom& image = call.Host.CurrentImage();
            const int selected = image.GetByte(gDatChLayout.stCallSelected);
            if (selected == call.Cell.Index)
                image.SetByte(gDatChLayout.stCallSelected, static_cast<uint8_t>(c.Jump.Index));
            else if (selected == c.Jump.Index)
                image.SetByte(gDatChLayout.stCallSelected, static_cast<uint8_t>(call.Cell.Index));
        }
        break;
    case CT_BlockFreq:
        // The mark stays after the text whatever the key, arrows included.
        c.MarkPos = 3;
        break;
    default:
        break;
    }
    // Row commands and help are already handled, so only keys that indIsNotArrowKey accepts are
    // redirected.
    if (indIsNotArrowKey(c.Key) && !call.Handled) Redirect(call);
}

void indActiveCell::Redirect(indCellCall& call)
{
    cmcCellCapsule& c = call.Capsule;
    const int32_t id = call.Cell.CellId;
    const int row = call.Row;
    // A row's number shows on every row, in use or not, and takes no key.
    if (id == CL_Misc_ChNo_0Base || id == CL_Misc_ChNo_1Base) return;
    // The jump carries the pressed key to the target cell and marks the event handled, so
    // CellSwitch leaves this cell alone.
    auto jump = [&](int32_t cellId, int index) {
        c.Jump.Flag = 1;
        c.Jump.CellId = cellId;
        c.Jump.Index = index;
        c.Jump.Key = c.Key;
        call.Handled = true;
    };

    switch (call.Cell.Category) {
    case CT_5Digit:
    case CT_HuntCh:
    case CT_PrefNdd:
    case CT_Aad:
        for (const RowRedirect& r : kListRedirects) {
            if (r.category != call.Cell.Category || id == r.numberCell) continue;
            // On an unused row, a key on any other cell moves to the main cell of the same row. On
            // the main cell, when IsUpToAppend is false, the key moves up one row, e.g. from row 5
            // to row 4.
            if (id != r.mainCell && !call.Record.IsInUse())
                jump(r.mainCell, row);
            else if (id == r.mainCell && !call.Record.IsUpToAppend())
                jump(r.mainCell, row - 1);
        }
        break;
    case CT_Groups:
        if (id == CL_CallGroup_Number && !call.Record.IsUpToAppend())
            jump(CL_CallGroup_Number, row - 1);
        break;
    case CT_BlockFreq:
        // Other cells of an unused row send the key to the channel cell. An unused channel cell
        // moves up one row only when the row above is also unused, so row 0 never moves.
        if (id != CL_NetBlock_FreqCH) {
            if (!call.Record.IsInUse()) jump(CL_NetBlock_FreqCH, row);
        } else if (!call.Record.IsInUse() && row >= 1) {
            datCh above(&call.Host.CurrentImage());
            if (!above.Load(call.Kind, row - 1).IsInUse()) jump(CL_NetBlock_FreqCH, row - 1);
        }
        break;
    case CT_Conv:
        c.DispText.clear();
        if (id != CL_PersConv_FreqRx && !call.Record.IsInUse()) jump(CL_PersConv_FreqRx, row);
        break;
    default:
        break;
    }
}

void indActiveCell::CellSwitch(indCellCall& call)
{
    cmcCellCapsule& c = call.Capsule;
    // A handled event maps to CL_Null and ends here without touching the cell.
    const int32_t id = call.Handled ? static_cast<int32_t>(CL_Null) : call.Cell.CellId;
    switch (id) {
    case CL_Null:
    case CL_PMenu_Edit:
    case CL_Count:
        return;
    case Flex1:
    case CL_Menu_Debug_Compare:
    case CL_CloneInfo_PllRef:
    case CL_PMenu_Help:
    case CL_PMenu_TxInh:
    case CL_FBits:
    case CL_GroupCalls_Number:
    case CL_GroupCalls_Enable:
    case CL_Set_Contrast:
    case CL_Set_ContrastEnable:
    case CL_Set_VoxGainEnable:
    case CL_Set_VoxGain:
    case CL_Set_VoxDelayEnable:
    case CL_Set_VoxDelay:
#if PRQX_SERIES != 2
    case CL_Exp_BattTypeChange:
#endif
        c.DispText = Printf("%d *Yet*", id);
        return;
    case Flex0:
    case FlexDtcs:
        c.DispText = call.Cell.DispText;
        return;
    default:
        break;
    }
    // The range tests rely on each group's CL_ ids being numbered in one run; an id numbered
    // inside a range goes to that range's handler.
    if (id > CL_Count) {
        c.DispText = Printf("%d *Yet*", id);
    } else if (id >= CL_Menu_File_New && id <= CL_Help_Contents) {
        MenuCell(call);
    } else if (id == CallSheet) {
        if (c.Key == kEnter && !call.Cell.RefText.empty()) call.Host.OpenSheet(call.Cell.RefText);
    } else if (id >= CL_Check_Person_Identity_Cps && id <= CL_Check_SetMode_Scrm) {
        CheckCell(call);
    } else if (id >= CL_CloneInfo_Model && id <= CL_CloneInfo_Esn) {
        CloneInfoCell(call);
    } else if (id >= CL_PMenu_NoItem && id <= CL_PMenu_Insert) {
        PopupItemCell(call);
    } else if (id >= CL_Misc_ChNo_0Base && id <= CL_Misc_QuarterPillar) {
        MiscCell(call);
    } else if (gDataCellOverride && gDataCellOverride(call)) {
        return;
    } else {
        indDataCell(call);
    }
}

void indActiveCell::MenuCell(indCellCall& call)
{
    cmcCellCapsule& c = call.Capsule;
    cmcCellObj& cell = call.Cell;
    indCellHost& host = call.Host;
    const bool enter = c.Key == kEnter;
    // Sets CELL_Flag0 when on and clears it otherwise, so the flag follows the setting on every
    // event, not only on Enter.
    auto check = [&cell](bool on) {
        if (on)
            cell.State |= CELL_Flag0;
        else
            cell.State &= static_cast<uint8_t>(~CELL_Flag0);
    };

    switch (cell.CellId) {
    case CL_Menu_File_New:
        if (enter) host.FileNew();
        break;
    case CL_Menu_File_Open:
        if (enter) host.FileOpen();
        break;
    case CL_Menu_File_Save:
        if (!enter) break;
        // An untitled file has no path to save to, so Save falls back to Save As.
        if (host.IsUntitled())
            host.FileSaveAs();
        else
            host.SaveFile(host.GetFilePath());
        break;
    case CL_Menu_File_SaveAs:
        if (enter) host.FileSaveAs();
        break;
    case CL_Menu_File_Print_Current:
        // When nothing can be printed, the item gets CELL_Flag2, as the empty recent-file entries
        // do, and Enter does nothing.
        if (!host.CanPrintCurrent())
            cell.State |= CELL_Flag2;
        else if (enter)
            host.Print(0);
        break;
    case CL_Menu_File_Print_All:
        if (enter) host.Print(1);
        break;
    case CL_Menu_File_Recent: {
        const std::string name = gEnviron->Recent->GetDispName(cell.Index, host.DataFolder());
        if (name.empty()) {
            // The first entry stays in sight, disabled, so the menu shows
            // where recent files appear.
            cell.State |= CELL_Flag2;
            if (cell.Index > 0)
                cell.State |= CELL_Flag1;
            else
                cell.State &= static_cast<uint8_t>(~CELL_Flag1);
            break;
        }
        char buf[32];
        // Index 0 is shown as "&1 name".
        std::snprintf(buf, sizeof buf, "&%d ", cell.Index + 1);
        c.DispText = buf + name;
        cell.DispText = c.DispText;
        cell.State |= CELL_Flag3;
        // The file is opened by the name GetDispName gives for an empty folder, not by the shown
        // text.
        if (enter) host.OpenFile(gEnviron->Recent->GetDispName(cell.Index, ""));
        break;
    }
    case CL_Menu_File_Exit:
        if (enter) host.CloseMainForm();
        break;
    case CL_Menu_Edit_Top:
        // An empty Edit menu gets the placeholder items of the popup menus.
        if (host.MainMenuSubItems(CL_Menu_Edit_Top) == 0)
            gEvMan->PostText(EV_SubMenuBuild, host.MainMenu(), CL_Menu_Edit_Top, "GI_PMenu_NoItem");
        break;
    case CL_Menu_View_FontSize:
        if (enter) {
            gEnviron->FontSizePercentage = cell.Index;
            host.RebuildSheet();
        }
        check(cell.Index == gEnviron->FontSizePercentage);
        break;
    case CL_Menu_View_ToolBar:
        if (enter) host.ToggleToolBar();
        check(host.IsToolBarVisible() != 0);
        break;
    case CL_Menu_Port_Com:
        if (enter) {
            gEnviron->ComPort = cell.Index;
            gEvMan->Send(EV_ToolBarToggled, 0, 0);
        }
        check(cell.Index == gEnviron->ComPort);
        break;
    case CL_Menu_Port_Usb:
        if (enter) host.SelectComPort();
        // The USB item is checked for any port number from 5 up.
        check(gEnviron->ComPort >= 5);
        break;
    case CL_Menu_Port_SpeedHigh:
        if (enter) gEnviron->ComSpeedHigh = cell.Index;
        check(cell.Index == gEnviron->ComSpeedHigh);
        break;
    case CL_Menu_Clone_Read:
        if (enter) host.CloneRead();
        break;
    case CL_Menu_Clone_Write:
        if (enter) host.CloneWrite();
        break;
    case CL_Menu_Clone_Info:
        if (enter) host.CloneInfo();
        break;
    case CL_Model_Cps:
        if (enter) host.ChangeModel(indModelCps, 1);
        check(call.Cps != 0);
        break;
    case CL_Model_Mpt:
        if (enter) host.ChangeModel(indModelMpt, 1);
        check(call.Mpt != 0);
        break;
    case CL_Model_Fwd:
        if (enter) host.ChangeModel(indModelFwd, 1);
        check(call.Fwd != 0);
        break;
    case CL_Help_About:
        if (enter) host.ShowAbout();
        break;
    case CL_Help_Contents:
        if (enter)
            host.ShowHelp(host.ProgramFolder() + gGTex->GetText("GI_Sys_MyHelpFile", 0),
                          indHelpFinder, 0);
        break;
    default:
        break;
    }
}

void indActiveCell::CheckCell(indCellCall& call)
{
    cmcCellCapsule& c = call.Capsule;
    const int32_t id = call.Cell.CellId;
    // Cps is tested before Mpt, and a model that is neither counts as Fwd.
    const int model = call.Cps ? indModelCps : call.Mpt ? indModelMpt : indModelFwd;

    if (id == CL_Check_SelGrp_Error) {
        // Decoding also refreshes each entry's decoded number; the first
        // entry that fails ends the check.
        const datChPlace& groups = gDatChLayout.kind[CHK_SelGrp];
        // A base below 0 means this image has no such rows, so a placeholder is shown instead.
        if (groups.base < 0) {
            c.DispText = Printf("%d *Yet*", id);
            return;
        }
        for (int row = groups.first; row <= groups.last; ++row) {
            if (!indDecodeDialledEntry(call.Host.CurrentImage(), CHK_SelGrp, row, model)) {
                c.Flags |= CELL_Error;
                break;
            }
        }
        return;
    }
    for (const CheckCellDef& def : kChecks) {
        if (def.checkCell != id) continue;
        // A definition for another model finds no error, so the mark stays clear.
        if (def.model >= 0 && def.model != model) break;
        // Each HasError runs a full Execute on the target cell, and the loops stop at the first
        // error.
        for (int a = 0; a < def.askCount && !(c.Flags & CELL_Error); ++a) {
            const CheckAsk& ask = def.asks[a];
            for (int row = ask.firstRow; row <= ask.lastRow && !(c.Flags & CELL_Error); ++row)
                for (int k = 0; k < ask.cellCount && !(c.Flags & CELL_Error); ++k)
                    if (HasError(ask.category, ask.cells[k], row)) c.Flags |= CELL_Error;
        }
        break;
    }
    // The scrambler check also turns a horn warning into a warning of its own.
    if (id == CL_Check_SetMode_Scrm && !(c.Flags & CELL_Warning) &&
        (HasWarning(CT_Null, CL_Set_Horn, 0) || HasWarning(CT_Null, CL_Set_HornEnable, 0)))
        c.Flags |= CELL_Warning;
}

void indActiveCell::CloneInfoCell(indCellCall& call)
{
    cmcCellCapsule& c = call.Capsule;
    const uint8_t* info = call.Host.CloneInfoBlock();
    switch (call.Cell.CellId) {
    case CL_CloneInfo_Model:
        // Bits 4-5 of the model byte pick one of four texts.
        c.DispText = gGTex->GetText("GI_AppInd_Model", (info[kInfoModel] >> 4) & 3);
        break;
    case CL_CloneInfo_Revision: {
        char buf[16];
        // The high and low nibbles give the version, e.g. 0x12 shows as "1.2".
        std::snprintf(buf, sizeof buf, "%d.%d", info[kInfoRevision] >> 4,
                      info[kInfoRevision] & 0x0F);
        c.DispText = buf;
        break;
    }
    case CL_CloneInfo_Comment: {
        // Shown, never edited: the converter works on a copy of the block.
        c.Key = 0;
        uint8_t comment[16];
        // Row 0 shows the first comment; any other row shows the second.
        std::memcpy(comment, info + (call.Row == 0 ? kInfoComment1 : kInfoComment2), 16);
        indConvFixedText(&c, comment, 16, &call.Result);
        break;
    }
    case CL_CloneInfo_PllRef:
        break;
    case CL_CloneInfo_Option: {
        const uint8_t options = info[kInfoOptions];
        // Bit 5 adds one of two texts, chosen by bit 4; bit 3 adds a third text. Each text ends
        // with a line break.
        if (options & 0x20) {
            c.DispText += gGTex->GetText(
                options & 0x10 ? "GI_Mess_CloneInfo_Opt_Kp542" : "GI_Mess_CloneInfo_Opt_Kp541", 0);
            c.DispText += "\n";
        }
        if (options & 0x08) {
            c.DispText += gGTex->GetText("GI_Mess_CloneInfo_Opt_Kp545", 0);
            c.DispText += "\n";
        }
        break;
    }
    case CL_CloneInfo_OverVolt:
        if (info[kInfoModel] & 0x08) c.DispText = gGTex->GetText("GI_Mess_CloneInfo_OverVolt", 0);
        break;
    case CL_CloneInfo_Esn: {
        char digits[9] = {};
        bool hex = true;
        for (int i = 0; i < 8; ++i) {
            digits[i] = static_cast<char>(info[kInfoEsn + i]);
            hex = hex && std::isxdigit(static_cast<unsigned char>(digits[i]));
        }
        unsigned a = 0, b = 0, d = 0;
        // Only when all 8 characters are hex are they read as 2, 1 and 5 hex digits and shown in
        // decimal, e.g. "0A3000FF" gives "010/03/000255".
        if (hex && std::sscanf(digits, "%02X%01X%05X", &a, &b, &d) == 3) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%03u/%02u/%06u", a, b, d);
            c.DispText = buf;
        } else {
            c.DispText = "---/--/------";
        }
        break;
    }
    default:
        break;
    }
}

void indActiveCell::PopupItemCell(indCellCall& call)
{
    cmcCellObj& cell = call.Cell;
    const int32_t id = cell.CellId;
    // The placeholder is always disabled, and it gets CELL_Flag1 as well unless it is the Edit
    // menu's only item.
    if (id == CL_PMenu_NoItem) {
        cell.State |= CELL_Flag2;
        if (call.Host.MainMenuSubItems(CL_Menu_Edit_Top) != 1) cell.State |= CELL_Flag1;
        return;
    }
    // Without the sheet cell the popup belongs to there is no row to act on.
    if (!call.Capsule.Parent || !call.Capsule.Parent->Cell) {
        cell.State |= CELL_Flag2;
        return;
    }
    // The Edit menu's copies of the items are no popup-menu cells: they too
    // take the row of the sheet cell.
    const cmcCellObj& owner = *call.Capsule.Parent->Cell;
    const auto kind = static_cast<uint8_t>(KindOfCategory(owner.Category));
    const int row = owner.Index;
    datCh record(&call.Host.CurrentImage());
    record.Load(kind, row);
    const int first = record.GetFirstRow(kind);
    const int last = record.GetLastRow(kind);
    bool enabled = true;
    switch (id) {
    case CL_PMenu_Copy:
    case CL_PMenu_Clear:
    case CL_PMenu_Delete:
    case CL_PMenu_Insert:
        // With rows 0..15, every command is allowed on rows 0..15, but row 0 cannot carry up and
        // row 15 cannot carry down.
        enabled = first <= row && row <= last;
        break;
    case CL_PMenu_Paste: {
        const cmcClipCh* clip = call.Host.ClipBuffer();
        enabled = clip && clip->CanPaste(kind) && first <= row && row <= last;
        break;
    }
    case CL_PMenu_CarryUp:
        enabled = first < row && row <= last;
        break;
    case CL_PMenu_CarryDown:
        enabled = first <= row && row < last;
        break;
    default:
        break;
    }
    // indRowCommandApplies can still veto any item for this kind, and a disabled item gets
    // CELL_Flag2.
    if (!indRowCommandApplies(id, kind)) enabled = false;
    if (!enabled) cell.State |= CELL_Flag2;
}

void indActiveCell::MiscCell(indCellCall& call)
{
    cmcCellCapsule& c = call.Capsule;
    switch (call.Cell.CellId) {
    case CL_Misc_ChNo_0Base:
        c.DispText = std::to_string(call.Row);
        break;
    case CL_Misc_ChNo_1Base:
        c.DispText = std::to_string(call.Row + 1);
        break;
    case CL_Misc_QuarterPillar:
        if (c.Canvas && c.Rect) {
            const QRect& r = *c.Rect;
            // Windows-style rectangle: right and bottom lie outside the cell.
            const int left = r.left(), right = r.right() + 1, bottom = r.bottom() + 1;
            // The fill covers the bottom three tenths of the cell. For a cell spanning rows 0..9,
            // bottom is 10 and top is 10 - 30/10 = 7, so rows 7..9 are filled.
            const int top = bottom - (3 * (bottom - r.top())) / 10;
            c.Canvas->fillRect(QRect(left, top, right - left, bottom - top),
                               QColor(0x80, 0x80, 0x80));
        }
        break;
    default:
        break;
    }
}

void indActiveCell::Epilogue(indCellCall& call, int notify)
{
    cmcCellCapsule& c = call.Capsule;
    // Record cells always ask for their index to be redrawn. OnRedraw runs only with notify set,
    // so the check calls made through GetCellState never redraw.
    if (call.Kind != 0) call.Redraw |= CELL_RedrawIndex;
    if (notify && call.Redraw && c.OnRedraw) c.OnRedraw(&c, call.Redraw);
    // Any key, mode or command asks the host to recheck warnings and its modified state.
    if (c.Key || c.Mode || c.Command) {
        call.Host.RequestWarningCheck();
        call.Host.IsModified();
    }
}

void indActiveCell::GetCellState(int32_t category, int32_t cellId, int32_t index, int* error,
                                 int* warning)
{
    // The throwaway cell and capsule carry no key, so the target's handler only evaluates.
    // Prologue clears the flags first, so the answer comes from this run alone. Either out pointer
    // may be null.
    cmcCellObj cell;
    cell.Category = category;
    cell.CellId = cellId;
    cell.Index = index;
    cmcCellCapsule capsule;
    capsule.Cell = &cell;
    indActiveCell().Execute(&capsule, 0);
    if (error) *error = capsule.Flags & CELL_Error ? 1 : 0;
    if (warning) *warning = capsule.Flags & CELL_Warning ? 1 : 0;
}

int indActiveCell::HasError(int32_t category, int32_t cellId, int32_t index)
{
    int error = 0;
    GetCellState(category, cellId, index, &error, nullptr);
    return error;
}

int indActiveCell::HasWarning(int32_t category, int32_t cellId, int32_t index)
{
    int warning = 0;
    GetCellState(category, cellId, index, nullptr, &warning);
    return warning;
}

uint8_t indSendCellKey(cmcCellObj* cell, int32_t key)
{
    // The key is sent as if typed, with notify 0, so no redraw callback fires; a null cell returns
    // CELL_ActNone.
    if (!cell) return CELL_ActNone;
    cmcCellCapsule capsule;
    capsule.Cell = cell;
    capsule.Key = key;
    return indActiveCell().Execute(&capsule, 0);
}
