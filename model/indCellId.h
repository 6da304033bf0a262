/*
 * Numbers the cell categories and builds this build's cell identifiers from one name list that
 * both series share. The list is an X-macro: each entry calls X, X1 or X2 on its name.
 * IND_CELL_THIS_SERIES passes the caller's macro as X and as one of X1 or X2, and IND_CELL_SKIP_
 * as the other, so the other series' entries vanish. Any other one-argument macro given to
 * IND_CELL_THIS_SERIES sees the same names in the same order, which keeps a name table and the
 * enum in step. Nine entries are first-series only and two second-series only, which gives the gap
 * of seven between the two CL_Count values.
 */
#pragma once
#include <cstdint>

// Cell category numbers: the position in the category name table. CT_Count
// (18) means no category.
enum indCategoryId : int32_t {
    // CT_Null is 0, the first position of the category name table. The numbers follow declaration
    // order, so an entry added anywhere but just before CT_Count renumbers every category after
    // it, and the name table must move with it. The int32_t base type matches the int32_t category
    // parameters of the dispatcher's functions.
    CT_Null,
    // CT_PopupMenu is 1, the first category after CT_Null; CT_CRange_I and CT_CRange_G follow as 2
    // and 3.
    CT_PopupMenu,
    CT_CRange_I,
    CT_CRange_G,
    CT_5Digit,
    CT_SelGrp,
    CT_SysMess,
    CT_DirM,
    CT_StCall,
    // CT_Groups is 9, so nine categories come before it, counting CT_Null.
    CT_Groups,
    CT_HuntCh,
    CT_PrefNdd,
    CT_Aad,
    CT_BlockFreq,
    CT_Conv,
    CT_Scrm,
    CT_Dtmf,
    // CT_CEdit is 17, the last real category, so every category number from 0 to 17 names a table
    // entry and anything else names none.
    CT_CEdit,
    // Stays last so that its value always equals the number of categories above it. A new category
    // goes above this line, with its name at the same position in the table, and CT_Count then
    // rises to 19.
    CT_Count
};

// The one list of cell names for both series, in table order. X names a cell
// of both series, X1 a cell of the first series only, X2 one of the second
// series only (CL_TE_CLIMG stands in a different place in each).
#define IND_CELL_LIST(X, X1, X2) \
    X(CL_Null) X(Flex0) X(Flex1) X(FlexDtcs) X(CL_Menu_File_New) X(CL_Menu_File_Open) \
    X(CL_Menu_File_Save) X(CL_Menu_File_SaveAs) X(CL_Menu_File_Print_Current) \
    X(CL_Menu_File_Print_All) X(CL_Menu_File_Recent) X(CL_Menu_File_Exit) X(CL_Menu_Edit_Top) \
    X(CL_Menu_View_FontSize) X(CL_Menu_View_ToolBar) X(CL_Menu_Port_Com) X(CL_Menu_Port_Usb) \
    X(CL_Menu_Port_SpeedHigh) X(CL_Menu_Clone_Read) X(CL_Menu_Clone_Write) X(CL_Menu_Clone_Info) \
    X(CL_Model_Cps) X(CL_Model_Mpt) X(CL_Model_Fwd) X(CL_Help_About) X(CL_Help_Contents) \
    X(CL_Menu_Debug_Compare) X(CallSheet) X(CL_Check_Person_Identity_Cps) \
    X(CL_Check_Person_Identity_Mpt) X(CL_Check_Person_CallRange_Mpt) \
    X(CL_Check_Person_CallRange_Cps) X(CL_Check_Person_5Digit_Mpt) X(CL_Check_SelGrp_Error) \
    X(CL_Check_Call_Group) X(CL_Check_Call_Option) X(CL_Check_Call_Emergency) \
    X(CL_Check_Network_BlockFreq) X(CL_Check_Network_AAD) X(CL_Check_Hunt_Normal) \
    X(CL_Check_Hunt_Bss) X(CL_Check_Hunt_Pref) X(CL_Check_SetMode_Scrm) X(CL_CloneInfo_Model) \
    X(CL_CloneInfo_Revision) X(CL_CloneInfo_Comment) X(CL_CloneInfo_PllRef) \
    X(CL_CloneInfo_Option) X(CL_CloneInfo_OverVolt) X(CL_CloneInfo_Esn) X(CL_PMenu_NoItem) \
    X(CL_PMenu_Edit) X(CL_PMenu_Copy) X(CL_PMenu_Paste) X(CL_PMenu_CarryUp) \
    X(CL_PMenu_CarryDown) X(CL_PMenu_Clear) X(CL_PMenu_Delete) X(CL_PMenu_Insert) \
    X(CL_PMenu_Help) X(CL_PMenu_TxInh) X(CL_Misc_ChNo_0Base) X(CL_Misc_ChNo_1Base) \
    X(CL_Misc_QuarterPillar) X(CL_FBits) X(CL_Person_OwnPrefix) X(CL_Person_OwnNumber_Cps) \
    X(CL_Person_OwnNumber_Mpt) X(CL_Person_OwnNumber_Fwd) X(CL_Person_DefaultIndFleet) \
    X(CL_Person_DefaultGrpFleet) X(CL_Person_RfPowerSelection) X(CL_Person_FleetInd) \
    X(CL_Person_LastInd) X(CL_Person_FleetGrp) X(CL_Person_LastGrp) X(CL_Person_CRangeInd_Min) \
    X(CL_Person_CRangeInd_Max) X(CL_Person_CRangeGrp_Min) X(CL_Person_CRangeGrp_Max) \
    X(CL_Pers5digit_No) X(CL_Pers5digit_chars) X(CL_Pers5digit_pfix) X(CL_Pers5digit_fin) \
    X(CL_GroupCalls_Number) X(CL_GroupCalls_Enable) X(CL_SysMes_Aborted) X(CL_SysMes_Aborting) \
    X(CL_SysMes_Alerting) X(CL_SysMes_AutoRfPwr) X(CL_SysMes_CallBack) X(CL_SysMes_Calling) \
    X(CL_SysMes_Cancelled) X(CL_SysMes_Ch) X(CL_SysMes_ClearDown) X(CL_SysMes_Connected) \
    X(CL_SysMes_Despatcher) X(CL_SysMes_Diverted) X(CL_SysMes_DynamicGrp) X(CL_SysMes_Emergency) \
    X(CL_SysMes_Engaged) X(CL_SysMes_Failed) X(CL_SysMes_Group) X(CL_SysMes_InterFleet) \
    X(CL_SysMes_Invalid) X(CL_SysMes_Killed_Cps) X(CL_SysMes_Low) X(CL_SysMes_LowBattery) \
    X(CL_SysMes_NoReply) X(CL_SysMes_OK) X(CL_SysMes_OverVoltage) X(CL_SysMes_PABX) \
    X(CL_SysMes_Password) X(CL_SysMes_Queue) X(CL_SysMes_Queued) X(CL_SysMes_Rejected) \
    X(CL_SysMes_Ringing) X(CL_SysMes_SystemBusy) X(CL_SysMes_SystemWide) X(CL_SysMes_Telephone) \
    X(CL_SysMes_Timeout) X(CL_SysMes_Timer) X(CL_SysMes_Off) X(CL_SysMes_On) X(CL_SysMes_Auto) \
    X1(CL_SysMes_Auto2) X(CL_SysMes_US_Answer) X(CL_SysMes_US_Clear) X(CL_SysMes_US_Dimmer) \
    X(CL_SysMes_US_Backlight) X(CL_SysMes_US_Ringer) X(CL_SysMes_US_Beep) \
    X(CL_SysMes_US_Contrast) X(CL_SysMes_US_Squelch) X(CL_SysMes_US_Afmin) \
    X(CL_SysMes_US_Compander) X(CL_SysMes_US_Micgain) X(CL_SysMes_US_Voxgain) \
    X(CL_SysMes_US_Voxdelay) X(CL_SysMes_US_Scrambler) X(CL_SysMes_US_Hook) X(CL_SysMes_US_Horn) \
    X1(CL_SysMes_US_Battv) X1(CL_SelGrp_ChNo) X(CL_SelGrp_Number) X(CL_SelGrp_Text) \
    X(CL_DirM_ChNo) X(CL_DirM_Number) X(CL_DirM_Text) X(CL_CallSC_Query) X(CL_CallSC_Text) \
    X(CL_CallGroup_No) X(CL_CallGroup_Number) X(CL_CallOp_DespatcherPfix_Cps) \
    X(CL_CallOp_DespatcherNumber) X(CL_CallOp_DirectDespatcher) X(CL_CallOp_StatusSelect) \
    X(CL_CallOp_SdmPfix_Cps) X(CL_CallOp_SdmNumber) X(CL_CallOp_CallBack) \
    X(CL_CallOp_AlertonGTC) X(CL_CallOp_FOACSU) X(CL_CallOp_DynRegroup) X(CL_CallOp_QueueDelete) \
    X(CL_CallOp_AbbreviatedPSTN) X(CL_CallOp_PSTNCall) X(CL_CallOp_LongPABX) \
    X(CL_CallOp_ShortPABX) X(CL_CallOp_InterFleet) X(CL_CallOp_InterFleetGrp) \
    X(CL_CallOp_SystemWide) X(CL_CallOp_TechnicianCall) X(CL_CallOp_Divert3rdParty) \
    X(CL_CallOp_SDMCall) X(CL_CallOp_IncludeCall) X(CL_CallOp_DisplayPressel) \
    X(CL_CallOp_GroupCallMaint_Cps) X(CL_CallOp_GroupCallCheckPfix_Cps) \
    X(CL_CallOp_Send8PABX_Cps) X(CL_CallOp_KilledEnable_Cps) X(CL_CallEmer_EmergencyCallEnable) \
    X(CL_CallEmer_EmergencyPfix_Cps) X(CL_CallEmer_EmergencyNumber) \
    X(CL_CallEmer_SelectablEmergency) X(CL_CallEmer_EmergencySWEnable) \
    X(CL_CallEmer_EmergencySWONTimer) X(CL_CallEmer_EmergencySWOFFTimer) \
    X(CL_CallEmer_EmergencyStartTimer) X(CL_CallEmer_ManDownEnable) X(CL_CallEmer_ManDownTimer) \
    X(CL_CallEmer_IntervalTimer) X(CL_CallEmer_TransmissionTimer) X(CL_CallEmer_BeepLed) \
    X(CL_NetId_NetworkType) X(CL_NetId_NameNetOpid) X(CL_NetId_OperatorID) X(CL_NetId_LA) \
    X(CL_NetId_LZ) X(CL_NetId_SILLength) X(CL_NetId_PowerONRegistration) \
    X(CL_NetId_RegistrationInformation) X(CL_NetId_HomeZone) X(CL_NetId_ControlCHCategory) \
    X(CL_NetId_FallBack_Ch) X(CL_NetId_FallBack_Ndd) X(CL_NetId_SyncWord) \
    X(CL_NetId_FFSKModulation) X(CL_NetId_ChSpacing) X(CL_NetId_MinCHNumber) \
    X(CL_NetId_MaxCHNumber) X(CL_NetId_PwrOnReg) X(CL_NetId_PwrOnHunt) X(CL_NetFleet_LargeFleet) \
    X(CL_NetFleet_MiddleFleet) X(CL_NetFleet_SmallFleet) X(CL_NetBlock_FreqCH) \
    X(CL_NetBlock_FreqRx) X(CL_NetBlock_FreqTx) X(CL_NetBlock_FreqStep) X(CL_Aad_No) \
    X(CL_Aad_Atr) X(CL_Aad_Type) X(CL_Aad_Value) X(CL_Aad_Text) X(CL_TE_TA) X(CL_TE_TB) \
    X(CL_TE_TC) X(CL_TE_TD) X(CL_TE_TGI) X(CL_TE_TH) X(CL_TE_TI) X(CL_TE_TJ) X(CL_TE_TL) \
    X(CL_TE_TN) X(CL_TE_TP) X(CL_TE_TS) X(CL_TE_TT) X(CL_TE_TW) X(CL_TE_CLIM) X2(CL_TE_CLIMG) \
    X(CL_TE_CLIME) X1(CL_TE_CLIMG) X(CL_TE_TSCLIM) X(CL_TE_STEPCLIM) X(CL_TE_NC1) X(CL_TE_NC2) \
    X(CL_TE_ND1) X(CL_TE_ND2) X(CL_TE_NE) X(CL_TE_NI) X(CL_TE_NR) X(CL_TE_NS) X(CL_TE_NT) \
    X(CL_TE_NV) X(CL_TE_NW) X(CL_TE_NX1) X(CL_TE_NX2) X(CL_TE_NZ1) X(CL_TE_NZ2) X(CL_TE_NPON) \
    X(CL_TE_NPOFF) X(CL_HuntNNo) X(CL_HuntNCh) X(CL_HuntHome) X(CL_HuntHomeCnt) \
    X(CL_ComprehensiveEnable) X(CL_ComprehensiveBankMin) X(CL_ComprehensiveBankMax) \
    X(CL_RSSIMarginLM1) X(CL_RSSIMarginLM2) X(CL_RSSIMarginLM3) X(CL_RSSIMarginLM4) X(CL_Ndd_No) \
    X(CL_Ndd_Length) X(CL_Ndd_Value) X(CL_Ndd_Prio) X(CL_Key_Trunk) X(CL_Key_Conve) \
    X(CL_Set_BacklightEnable) X(CL_Set_Backlight) X(CL_Set_RingerSetEnable) \
    X(CL_Set_RingerLevel) X(CL_Set_BeepLevelSetEnable) X(CL_Set_BeepLevel) X(CL_Set_Contrast) \
    X(CL_Set_ContrastEnable) X(CL_Set_SquelchSetEnable) X(CL_Set_SquelchLevel) \
    X(CL_Set_AFMinLevelSetEnable) X(CL_Set_AFMinLevel) X(CL_Set_CompanderEnable) \
    X(CL_Set_CompanderOn) X(CL_Set_MicGainEnable) X(CL_Set_MicGain) X(CL_Set_VoxGainEnable) \
    X(CL_Set_VoxGain) X(CL_Set_VoxDelayEnable) X(CL_Set_VoxDelay) X(CL_Set_Scrambler) \
    X(CL_Set_Hook) X(CL_Set_Horn) X(CL_Set_ScramblerEnable) X(CL_Set_HookEnable) \
    X(CL_Set_HornEnable) X(CL_Set_SysInfoEnable) X(CL_ScrmSel) X1(CL_Set_Battv) \
    X1(CL_Set_BattvEnable) X(CL_PersConv_FreqRx) X(CL_PersConv_FreqTx) X(CL_PersConv_Nar) \
    X(CL_PersConv_ToneRx) X(CL_PersConv_ToneTx) X(CL_PersConv_Tot) X(CL_PersConv_RfPower) \
    X(CL_PersConv_Lockout) X(CL_PersConv_ScanTag) X(CL_PersConv_TxInh) X(CL_PersConv_Log) \
    X(CL_Comm_CloneComment1) X(CL_Comm_CloneComment2) X(CL_Comm_OpeningText) \
    X(CL_Comm_PasswordEnable) X(CL_Comm_Password) X(CL_Comm_CloneOutEnable) \
    X(CL_Comm_TalkATimer) X(CL_Comm_TalkAIntervalTimer) X(CL_Comm_TOTTimer) \
    X(CL_Comm_TOTPenaltyTimer) X(CL_Comm_RSSIL0) X(CL_Comm_RSSIL2) X(CL_Comm_BeepFreq_Low) \
    X(CL_Comm_BeepFreq_High1) X(CL_Comm_BeepFreq_High2) X(CL_Comm_DialledCallEnable) \
    X(CL_Comm_StartupScreen) X(CL_Comm_ManualHunt_Cps) X(CL_Comm_RSSIL0L2H) X(CL_Comm_RSSIL0L2L) \
    X(CL_Comm_HornTimer) X(CL_Comm_HornHonkStatus) X(CL_Comm_HornHonkAlerting) \
    X(CL_Comm_DTMFMic) X(CL_Comm_Ignition) X(CL_Comm_RxAfFilt) X2(CL_Comm_NPDataPort) \
    X1(CL_Comm_Wide) X1(CL_Exp_BattTypeChange) X1(CL_Exp_PttSw) X(CL_MAP27_Enable) \
    X(CL_Map27_ConnectionSpeed) X(CL_Map27_T0) X(CL_Map27_T2) X(CL_Map27_T3) X(CL_Map27_N2) \
    X(CL_Map27_N3) X(CL_Scrm_Type) X(CL_Scrm_GroupCode) X(CL_Scrm_SynchronousCapture) \
    X(CL_Scrm_ToneStartTiming) X(CL_Scrm_Code) X(CL_DtmfDTMFDurationTimer) \
    X(CL_Dtmf1stDigitDurationTimer) X(CL_DtmfAstaSharpDurationTimer) X(CL_DtmfCode) \
    X(CL_Ctcss_LockoutPenaltyTimer) X(CL_Ctcss_CTCSSBurst) X(CL_Ctcss_BurstTimer) \
    X(CL_Ctcss_UserCTCSS) X(CL_CEdit) X(CL_Maker_SQLDelay) X(CL_Maker_SQLDelayResetTimer) \
    X(CL_Maker_SignalDetectTimer) X(CL_Maker_NoiseDetectTimer) X(CL_Maker_Attack) \
    X(CL_Maker_Release) X(CL_Maker_PS) X(CL_Maker_TXPolarity) X(CL_Maker_RXPolarity) \
    X(CL_Maker_Decode) X(CL_Maker_IFFrequency) X(CL_Maker_PLLReference) \
    X(CL_Maker_TXPLLFastTimer) X(CL_Maker_RXPLLFastTimer) X(CL_Maker_TXMuteTimer) \
    X(CL_Maker_RXMuteTimer) X(CL_Maker_Let) X(CL_Maker_PSave_OffTimer) \
    X(CL_Maker_PSave_OnTimer1) X(CL_Maker_PSave_OnTimer2) X(CL_Maker_Pll_Type) \
    X(CL_Maker_SetModeAccess)

// Each kept name becomes an enumerator followed by a comma, so the expansion ends with a comma and
// CL_Count takes the next number, one past the last cell.
#define IND_CELL_ENUM_(name) name,
// Takes the name and yields nothing, so an entry of the other series leaves neither an enumerator
// nor a gap. Every cell before CL_SysMes_Auto2, the first series-only entry, has the same number
// in both series. From there on the numbers differ, so an id from one series' build names a
// different cell, or none, in the other.
#define IND_CELL_SKIP_(name)
#if PRQX_SERIES == 2
// Second series: X1 entries are dropped and X2 entries kept, so CL_TE_CLIMG comes before
// CL_TE_CLIME and CL_Comm_NPDataPort exists, while CL_SelGrp_ChNo, CL_Set_Battv and the other
// first-series names do not.
#define IND_CELL_THIS_SERIES(X) IND_CELL_LIST(X, IND_CELL_SKIP_, X)
#else
// Any other value builds the first series, including a build where PRQX_SERIES is not defined,
// because an unknown name in #if counts as 0. Here X1 entries are kept, so CL_TE_CLIMG comes after
// CL_TE_CLIME.
#define IND_CELL_THIS_SERIES(X) IND_CELL_LIST(X, X, IND_CELL_SKIP_)
#endif

// Cell identifiers of this build's series: the position in its cell name
// table. CL_Count (390 in the first series, 383 in the second) means no cell.
enum indCellId : int32_t { IND_CELL_THIS_SERIES(IND_CELL_ENUM_) CL_Count };
