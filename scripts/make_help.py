#!/usr/bin/env python3
"""Writes the help file of each programming program and the help overlay's
topic and context tables from the sheets of the text overlay.

Every tree node gets a topic and every cell a user can select gets an entry;
the help overlay maps each cell to a topic and each topic to a context number,
and the entry carries the anchor "context-<number>" that context help opens.

    scripts/make_help.py        rewrites data/series*/<help file> and the tables
"""
import html
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SERIES = {
    1: ("data/series1/PR52QX.OVL", "data/series1/PR52QXH.OVL"),
    2: ("data/series2/PR5200QX.OVL", "data/series2/PR52VQXH.OVL"),
}

# Topics that several cells share keep their numbers; every other cell and
# every sheet gets one of its own from these bases, in tree order.
CELL_CONTEXT_BASE = 2000
SHEET_CONTEXT_BASE = 5000

RANGES = {
    'CL_Aad_Atr': 'Choose a value from the list.',
    'CL_Aad_Text': 'Up to 8 characters of display text.',
    'CL_Aad_Type': 'Choose a value from the list.',
    'CL_CallEmer_EmergencySWONTimer': 'Range: 0 to 5.',
    'CL_CallEmer_SelectablEmergency': 'Choose Enabled or Disabled.',
    'CL_CallOp_AbbreviatedPSTN': 'Range: 0 to 49.',
    'CL_CallOp_AlertonGTC': 'Choose Enabled or Disabled.',
    'CL_CallOp_CallBack': 'Choose Enabled or Disabled.',
    'CL_CallOp_DirectDespatcher': 'Choose Yes or No.',
    'CL_CallOp_DisplayPressel': 'Choose Enabled or Disabled.',
    'CL_CallOp_Divert3rdParty': 'Choose Enabled or Disabled.',
    'CL_CallOp_DynRegroup': 'Choose a value from the list.',
    'CL_CallOp_FOACSU': 'Choose Enabled or Disabled.',
    'CL_CallOp_GroupCallCheckPfix_Cps': 'Choose On or Off.',
    'CL_CallOp_GroupCallMaint_Cps': 'Choose On or Off.',
    'CL_CallOp_IncludeCall': 'Choose Enabled or Disabled.',
    'CL_CallOp_InterFleet': 'Choose Enabled or Disabled.',
    'CL_CallOp_InterFleetGrp': 'Choose Enabled or Disabled.',
    'CL_CallOp_KilledEnable_Cps': 'Choose On or Off.',
    'CL_CallOp_LongPABX': 'Choose Enabled or Disabled.',
    'CL_CallOp_PSTNCall': 'Choose Enabled or Disabled.',
    'CL_CallOp_QueueDelete': 'Choose a value from the list.',
    'CL_CallOp_SDMCall': 'Choose Enabled or Disabled.',
    'CL_CallOp_Send8PABX_Cps': 'Choose a value from the list.',
    'CL_CallOp_ShortPABX': 'Choose Enabled or Disabled.',
    'CL_CallOp_StatusSelect': 'Choose Enabled or Disabled.',
    'CL_CallOp_SystemWide': 'Choose Enabled or Disabled.',
    'CL_CallOp_TechnicianCall': 'Choose Enabled or Disabled.',
    'CL_CallSC_Query': 'Choose a value from the list.',
    'CL_CallSC_Text': 'Up to 8 characters of display text.',
    'CL_Comm_BeepFreq_High1': 'Range: 400 to 3000.',
    'CL_Comm_BeepFreq_High2': 'Range: 400 to 3000.',
    'CL_Comm_BeepFreq_Low': 'Range: 400 to 3000.',
    'CL_Comm_CloneComment1': 'Up to 16 characters.',
    'CL_Comm_CloneComment2': 'Up to 16 characters.',
    'CL_Comm_CloneOutEnable': 'Choose Enabled or Disabled.',
    'CL_Comm_DTMFMic': 'Choose Enabled or Disabled.',
    'CL_Comm_DialledCallEnable': 'Choose Enabled or Disabled.',
    'CL_Comm_HornHonkAlerting': 'Choose Enabled or Disabled.',
    'CL_Comm_HornHonkStatus': 'Choose Enabled or Disabled.',
    'CL_Comm_HornTimer': 'A time, or Off.',
    'CL_Comm_Ignition': 'Choose Enabled or Disabled.',
    'CL_Comm_ManualHunt_Cps': 'Choose a value from the list.',
    'CL_Comm_OpeningText': 'Up to 8 characters of display text.',
    'CL_Comm_PasswordEnable': 'Choose Enabled or Disabled.',
    'CL_Comm_RSSIL0': 'Range: -120 to -100.',
    'CL_Comm_RSSIL0L2H': 'Choose a value from the list.',
    'CL_Comm_RSSIL0L2L': 'Choose a value from the list.',
    'CL_Comm_RSSIL2': 'Range: -100 to -70.',
    'CL_Comm_RxAfFilt': 'Choose a value from the list.',
    'CL_Comm_StartupScreen': 'Choose a value from the list.',
    'CL_Comm_TOTTimer': 'Range: 0 to 255.',
    'CL_Comm_TalkATimer': 'Range: 0 to 255.',
    'CL_Comm_Wide': 'Choose a value from the list.',
    'CL_ComprehensiveEnable': 'Choose Enabled or Disabled.',
    'CL_Ctcss_BurstTimer': 'A time, or Off.',
    'CL_Ctcss_CTCSSBurst': 'Choose a value from the list.',
    'CL_Ctcss_LockoutPenaltyTimer': 'A time, or Off.',
    'CL_Ctcss_UserCTCSS': 'Range: 600 to 3000.',
    'CL_DirM_Number': 'Dialled digits.',
    'CL_DirM_Text': 'Up to 8 characters of display text.',
    'CL_Dtmf1stDigitDurationTimer': 'A time, or Off.',
    'CL_DtmfAstaSharpDurationTimer': 'A time, or Off.',
    'CL_DtmfDTMFDurationTimer': 'A time, or Off.',
    'CL_Exp_PttSw': 'Choose Enabled or Disabled.',
    'CL_HuntHome': 'Choose a value from the list.',
    'CL_HuntHomeCnt': 'Range: 1 to 4.',
    'CL_HuntNCh': 'Range: 1 to 1023.',
    'CL_Key_Conve': 'Choose a value from the list.',
    'CL_Key_Trunk': 'Choose a value from the list.',
    'CL_MAP27_Enable': 'Choose Enabled or Disabled.',
    'CL_Maker_Attack': 'Range: 0 to 255.',
    'CL_Maker_Decode': 'Range: 1 to 12.',
    'CL_Maker_Let': 'A time, or Off.',
    'CL_Maker_PLLReference': 'Range: 0 to 99.',
    'CL_Maker_PS': 'Range: 0 to 255.',
    'CL_Maker_PSave_OffTimer': 'A time, or Off.',
    'CL_Maker_Pll_Type': 'Choose a value from the list.',
    'CL_Maker_RXPolarity': 'Choose a value from the list.',
    'CL_Maker_Release': 'Range: 0 to 255.',
    'CL_Maker_SQLDelay': 'Choose On or Off.',
    'CL_Maker_SetModeAccess': 'Choose Enabled or Disabled.',
    'CL_Maker_SignalDetectTimer': 'A time, or Off.',
    'CL_Maker_TXPolarity': 'Choose a value from the list.',
    'CL_Map27_ConnectionSpeed': 'Choose a value from the list.',
    'CL_Map27_N2': 'Range: 0 to 20.',
    'CL_Map27_N3': 'Range: 0 to 255.',
    'CL_Map27_T0': 'Range: 0 to 15000.',
    'CL_Map27_T2': 'Range: 0 to 15000.',
    'CL_Map27_T3': 'Range: 0 to 15000.',
    'CL_Ndd_Prio': 'Range: 1 to 10.',
    'CL_Ndd_Value': 'Range: 0 to 2.',
    'CL_NetBlock_FreqRx': 'A frequency in MHz on the channel raster.',
    'CL_NetBlock_FreqStep': 'Choose a value from the list.',
    'CL_NetId_ChSpacing': 'Choose a value from the list.',
    'CL_NetId_ControlCHCategory': 'Choose a value from the list.',
    'CL_NetId_FFSKModulation': 'Choose a value from the list.',
    'CL_NetId_FallBack_Ch': 'Range: 0 to 1023.',
    'CL_NetId_FallBack_Ndd': 'Range: 0 to 15.',
    'CL_NetId_HomeZone': 'Range: 0 to 15.',
    'CL_NetId_LA': 'Range: 0 to 4.',
    'CL_NetId_LZ': 'Range: 0 to 4.',
    'CL_NetId_NetworkType': 'Choose a value from the list.',
    'CL_NetId_OperatorID': 'Range: 0 to 127.',
    'CL_NetId_PwrOnHunt': 'Choose a value from the list.',
    'CL_NetId_PwrOnReg': 'Choose a value from the list.',
    'CL_NetId_RegistrationInformation': 'Range: 0 to 32767.',
    'CL_NetId_SyncWord': 'Choose a value from the list.',
    'CL_Pers5digit_pfix': 'Range: 200 to 327.',
    'CL_PersConv_FreqRx': 'A frequency in MHz on the channel raster.',
    'CL_PersConv_FreqTx': 'A frequency in MHz on the channel raster.',
    'CL_PersConv_Lockout': 'Choose a value from the list.',
    'CL_PersConv_Log': 'Choose a value from the list.',
    'CL_PersConv_Nar': 'Choose a value from the list.',
    'CL_PersConv_RfPower': 'Choose a value from the list.',
    'CL_PersConv_ScanTag': 'Choose On or Off.',
    'CL_PersConv_ToneRx': 'A CTCSS tone in Hz, a DCS code, or Off.',
    'CL_PersConv_ToneTx': 'A CTCSS tone in Hz, a DCS code, or Off.',
    'CL_PersConv_Tot': 'Choose On or Off.',
    'CL_PersConv_TxInh': 'Choose a value from the list.',
    'CL_Person_LastGrp': 'Range: 90 to 998.',
    'CL_Person_LastInd': 'Range: 20 to 899.',
    'CL_Person_RfPowerSelection': 'Choose a value from the list.',
    'CL_RSSIMarginLM1': 'Range: 0 to 30.',
    'CL_RSSIMarginLM4': 'Range: 0 to 30.',
    'CL_Scrm_Code': 'Range: 0 to 255.',
    'CL_Scrm_GroupCode': 'Range: 0 to 3.',
    'CL_Scrm_SynchronousCapture': 'Choose a value from the list.',
    'CL_Scrm_ToneStartTiming': 'Choose a value from the list.',
    'CL_Scrm_Type': 'Choose a value from the list.',
    'CL_SelGrp_Number': 'Dialled digits.',
    'CL_SelGrp_Text': 'Up to 8 characters of display text.',
    'CL_Set_AFMinLevel': 'Range: 0 to 255.',
    'CL_Set_Backlight': 'Choose a value from the list.',
    'CL_Set_Battv': 'Choose On or Off.',
    'CL_Set_BeepLevel': 'Choose On or Off.',
    'CL_Set_CompanderOn': 'Choose On or Off.',
    'CL_Set_Hook': 'Choose a value from the list.',
    'CL_Set_Horn': 'Choose On or Off.',
    'CL_Set_MicGain': 'Choose a value from the list.',
    'CL_Set_RingerLevel': 'Choose On or Off.',
    'CL_Set_Scrambler': 'Choose a value from the list.',
    'CL_Set_SquelchLevel': 'Range: 0 to 255.',
    'CL_SysMes_Aborted': 'Up to 8 characters of display text.',
    'CL_SysMes_Aborting': 'Up to 8 characters of display text.',
    'CL_SysMes_Alerting': 'Up to 8 characters of display text.',
    'CL_SysMes_Auto': 'Up to 3 characters of display text.',
    'CL_SysMes_Auto2': 'Up to 3 characters of display text.',
    'CL_SysMes_AutoRfPwr': 'Up to 5 characters of display text.',
    'CL_SysMes_CallBack': 'Up to 8 characters of display text.',
    'CL_SysMes_Calling': 'Up to 8 characters of display text.',
    'CL_SysMes_Cancelled': 'Up to 8 characters of display text.',
    'CL_SysMes_Ch': 'Up to 8 characters of display text.',
    'CL_SysMes_ClearDown': 'Up to 8 characters of display text.',
    'CL_SysMes_Connected': 'Up to 8 characters of display text.',
    'CL_SysMes_Despatcher': 'Up to 8 characters of display text.',
    'CL_SysMes_Diverted': 'Up to 8 characters of display text.',
    'CL_SysMes_DynamicGrp': 'Up to 8 characters of display text.',
    'CL_SysMes_Emergency': 'Up to 8 characters of display text.',
    'CL_SysMes_Engaged': 'Up to 8 characters of display text.',
    'CL_SysMes_Failed': 'Up to 8 characters of display text.',
    'CL_SysMes_Group': 'Up to 3 characters of display text.',
    'CL_SysMes_InterFleet': 'Up to 8 characters of display text.',
    'CL_SysMes_Invalid': 'Up to 8 characters of display text.',
    'CL_SysMes_Killed_Cps': 'Up to 8 characters of display text.',
    'CL_SysMes_Low': 'Up to 5 characters of display text.',
    'CL_SysMes_LowBattery': 'Up to 8 characters of display text.',
    'CL_SysMes_NoReply': 'Up to 8 characters of display text.',
    'CL_SysMes_OK': 'Up to 8 characters of display text.',
    'CL_SysMes_Off': 'Up to 3 characters of display text.',
    'CL_SysMes_On': 'Up to 3 characters of display text.',
    'CL_SysMes_OverVoltage': 'Up to 8 characters of display text.',
    'CL_SysMes_PABX': 'Up to 8 characters of display text.',
    'CL_SysMes_Password': 'Up to 8 characters of display text.',
    'CL_SysMes_Queue': 'Up to 3 characters of display text.',
    'CL_SysMes_Queued': 'Up to 8 characters of display text.',
    'CL_SysMes_Rejected': 'Up to 8 characters of display text.',
    'CL_SysMes_Ringing': 'Up to 8 characters of display text.',
    'CL_SysMes_SystemBusy': 'Up to 8 characters of display text.',
    'CL_SysMes_SystemWide': 'Up to 8 characters of display text.',
    'CL_SysMes_Telephone': 'Up to 8 characters of display text.',
    'CL_SysMes_Timeout': 'Up to 8 characters of display text.',
    'CL_SysMes_Timer': 'Up to 3 characters of display text.',
    'CL_SysMes_US_Afmin': 'Up to 4 characters of display text.',
    'CL_SysMes_US_Answer': 'Up to 3 characters of display text.',
    'CL_SysMes_US_Backlight': 'Up to 4 characters of display text.',
    'CL_SysMes_US_Battv': 'Up to 4 characters of display text.',
    'CL_SysMes_US_Beep': 'Up to 4 characters of display text.',
    'CL_SysMes_US_Clear': 'Up to 3 characters of display text.',
    'CL_SysMes_US_Compander': 'Up to 4 characters of display text.',
    'CL_SysMes_US_Contrast': 'Up to 4 characters of display text.',
    'CL_SysMes_US_Dimmer': 'Up to 3 characters of display text.',
    'CL_SysMes_US_Hook': 'Up to 4 characters of display text.',
    'CL_SysMes_US_Horn': 'Up to 4 characters of display text.',
    'CL_SysMes_US_Micgain': 'Up to 4 characters of display text.',
    'CL_SysMes_US_Ringer': 'Up to 4 characters of display text.',
    'CL_SysMes_US_Scrambler': 'Up to 4 characters of display text.',
    'CL_SysMes_US_Squelch': 'Up to 4 characters of display text.',
    'CL_SysMes_US_Voxdelay': 'Up to 4 characters of display text.',
    'CL_SysMes_US_Voxgain': 'Up to 4 characters of display text.',
    'CL_TE_CLIM': 'Range: 0 to 3599 seconds.',
    'CL_TE_CLIME': 'Choose a value from the list.',
    'CL_TE_CLIMG': 'Range: 0 to 3599 seconds.',
    'CL_TE_NC1': 'Range: 0 to 255.',
    'CL_TE_NC2': 'Range: 0 to 255.',
    'CL_TE_ND1': 'Range: 1 to 9.',
    'CL_TE_ND2': 'Range: 1 to 9.',
    'CL_TE_NE': 'Range: 1 to 64.',
    'CL_TE_NI': 'Range: 1 to 64.',
    'CL_TE_NPOFF': 'Range: 1 to 5.',
    'CL_TE_NPON': 'Range: 1 to 5.',
    'CL_TE_NR': 'Range: 1 to 64.',
    'CL_TE_NS': 'Range: 1 to 10.',
    'CL_TE_NT': 'Range: 103 to 1236.',
    'CL_TE_NV': 'Range: 1 to 16.',
    'CL_TE_NW': 'Range: 1 to 32.',
    'CL_TE_NX1': 'Range: 0 to 255.',
    'CL_TE_NX2': 'Range: 0 to 255.',
    'CL_TE_NZ1': 'Range: 0 to 255.',
    'CL_TE_NZ2': 'Range: 0 to 255.',
    'CL_TE_STEPCLIM': 'Choose a value from the list.',
    'CL_TE_TA': 'Range: 0 to 60 seconds.',
    'CL_TE_TB': 'Range: 0 to 60 seconds.',
    'CL_TE_TC': 'Range: 0 to 120 seconds.',
    'CL_TE_TGI': 'Range: 1 to 15 seconds.',
    'CL_TE_TH': 'Range: 0 to 100.',
    'CL_TE_TI': 'Range: 0 to 60 seconds.',
    'CL_TE_TJ': 'Range: 0 to 60 seconds.',
    'CL_TE_TN': 'Range: 0 to 10 seconds.',
    'CL_TE_TP': 'Range: 0 to 60 seconds.',
    'CL_TE_TS': 'Range: 0 to 10 seconds.',
    'CL_TE_TSCLIM': 'Choose a value from the list.',
    'CL_TE_TT': 'Range: 0 to 60 seconds.',
    'CL_TE_TW': 'Range: 0 to 60 seconds.',
}

SHEET_INTRO = {
    "GI_Sheet_Person": "The radio's own identity on the trunked network and the fleets it belongs to. The network operator assigns these numbers; a radio with a wrong identity cannot register.",
    "GI_Sheet_CallRange": "Ranges of numbers the user may call. A number dialled outside every range is refused by the radio before it sends a call request.",
    "GI_Sheet_5Digit": "Five-digit dialling lets the user dial short codes that the radio turns into a prefix and a fleet ident. The list is kept sorted by code.",
    "GI_Sheet_CallOption": "Which kinds of call the radio may make and how it offers them to the user.",
    "GI_Sheet_Emergency": "How the radio raises an emergency call: the number called, the emergency switch and the man-down function.",
    "GI_Sheet_CallGroup": "The group numbers the radio listens to and may call.",
    "GI_Sheet_SelGroup": "Selective groups: named group numbers the user picks from a list.",
    "GI_Sheet_DirM": "The directory memory: named numbers the user calls from the radio's phone book.",
    "GI_Sheet_StatusCall": "Status messages the radio can send, each with its display text. The query column marks the status selected when the radio is switched on.",
    "GI_Sheet_NetId": "The network the radio works on: its type, operator identity, registration area and control channel rules.",
    "GI_Sheet_FleetPlan": "The fleet plan of a CPS network: how many large, middle and small fleets the network has.",
    "GI_Sheet_BlockFreq": "Blocks of channels: each block gives the first channel number, its receive and transmit frequencies and the channel step. The radio computes every channel of the network from these blocks.",
    "GI_Sheet_Aad": "The AAD list (area and zone data): the areas the radio may register in, with their names.",
    "GI_Sheet_Timers": "Timers and counters of the MPT 1327 signalling protocol. Use the values the network operator gives; wrong values make calls fail or load the network.",
    "GI_Sheet_Hunt": "How the radio hunts for a control channel: the channels it tries first, the home channels and the comprehensive hunt over channel banks.",
    "GI_Sheet_PrefNdd": "Preferred network dependent data (NDD): control channel numbers the radio tries first, with their priority.",
    "GI_Sheet_SysMess": "Texts the radio's display shows for call progress and set mode. Each text is limited to the width of its display field.",
    "GI_Sheet_SetMode": "The user settings of the radio: the value each starts with, and whether the user may change it in the radio's set mode.",
    "GI_Sheet_KeyAssign": "The functions of the radio's programmable keys, in trunked and in conventional mode.",
    "GI_Sheet_Common": "Settings that apply to the whole radio: clone comments, opening text, password, timers, signal levels and accessories.",
    "GI_Sheet_UserChar": "User characters: dot patterns the display texts may use for letters the display has no pattern for.",
    "GI_Sheet_Conv": "Conventional channels: frequencies, tones and the options of each channel.",
    "GI_Sheet_Ctcss": "CTCSS and DTMF signalling: tone burst, user tone and DTMF timing.",
    "GI_Sheet_Scrambler": "The voice scrambler option: its type, group code and codes.",
    "GI_Sheet_Map27": "The MAP27 data interface on the radio's accessory connector.",
    "GI_Sheet_Maker": "Factory settings. They are shown in maker mode only. Change them only on the maker's instruction: wrong values can make the radio unusable.",
}

# Topics several cells share, with their own entry text.
SHARED = {
    "HID_OWN_IDENTITY": ("Own identity", "The radio's own prefix and number on the network. The form of the number follows the model type: a CPS number, an MPT 1343 prefix and ident, or a fleetwide number. The operator assigns it; two radios with the same identity disturb each other's calls."),
    "HID_FLEETS": ("Fleets", "The individual and group fleets of the radio: the base ident of each fleet and the last user number in it. Changing a fleet base moves the call numbers of the other sheets with it. The individual and the group ident ranges must not overlap; the cells are marked when they do."),
    "HID_CALL_RANGES": ("Call ranges", "Each range gives the first and the last number the user may call, for individual and for group calls. A range whose last number is below its first is turned round."),
    "HID_FIVE_DIGIT": ("Five-digit codes", "The code the user dials. The radio replaces it by the prefix and fleet ident of the same row."),
    "HID_CALL_GROUPS": ("Group numbers", "A group number the radio listens to. Type a number in the first empty row to add a group."),
    "HID_DIRECTORY": ("Directory entries", "The number and the name of a directory entry. The name is shown on the radio's display when the entry is called or calls in."),
    "HID_EMERGENCY": ("Emergency number", "The number the radio calls when an emergency call is raised, usually the despatcher."),
    "HID_NETWORK": ("Network type and operator", "The network type (the numbering of the operator identity) and the operator identity the radio looks for on a control channel. The allowed operator identities follow the type."),
    "HID_BLOCK_FREQ": ("Block frequencies", "The first channel number of the block and its receive and transmit frequencies. Frequencies must lie on the raster of the block's channel step; the cell is marked when they do not."),
    "HID_HUNTING": ("Hunt channels", "A channel number the radio tries first when it hunts for a control channel."),
    "HID_CONVENTIONAL": ("Channel frequencies", "The receive and transmit frequency of the conventional channel, in MHz. An empty receive frequency ends the list of channels."),
    "HID_TONES": ("Channel tones", "The CTCSS tone or DCS code the channel sends (transmit) or needs to open the squelch (receive)."),
    "HID_PASSWORD": ("Password", "The four-digit power-on password. The radio asks for it when it is switched on and the password is enabled."),
    "HID_DISPLAY_TEXT": ("Opening text", "The text the radio shows for a moment when it is switched on."),
    "HID_USER_CHARACTERS": ("User character patterns", "The dot pattern of a user character. Press Enter on the cell to draw the pattern."),
    "HID_ROW_NUMBERS": ("Row numbers", "The number of the row. Select rows by their numbers to copy, paste, move, clear, delete or insert whole rows with the commands of the Edit menu."),
}
SHARED_CELLS = {
    "CL_Misc_ChNo_0Base": "HID_ROW_NUMBERS", "CL_Misc_ChNo_1Base": "HID_ROW_NUMBERS",
    "CL_Pers5digit_No": "HID_ROW_NUMBERS", "CL_CallGroup_No": "HID_ROW_NUMBERS",
    "CL_SelGrp_ChNo": "HID_ROW_NUMBERS", "CL_DirM_ChNo": "HID_ROW_NUMBERS",
    "CL_Aad_No": "HID_ROW_NUMBERS", "CL_HuntNNo": "HID_ROW_NUMBERS", "CL_Ndd_No": "HID_ROW_NUMBERS",
}

# What a cell sets and what it changes in the radio. Cells of a kind share a
# sentence made from their caption (see what()).
WHAT = {
    "CL_Person_DefaultIndFleet": "The fleet the radio assumes when the user dials an individual number without a fleet.",
    "CL_Person_DefaultGrpFleet": "The fleet the radio assumes when the user dials a group number without a fleet.",
    "CL_Person_RfPowerSelection": "How the radio chooses its transmit power on the trunked network.",
    "CL_Pers5digit_pfix": "The prefix the five-digit code stands for.",
    "CL_Pers5digit_fin": "The fleet ident the five-digit code stands for.",
    "CL_GroupCalls_Number": "How many group numbers of the list are in use.",
    "CL_GroupCalls_Enable": "Whether the radio may make group calls.",
    "CL_SelGrp_Number": "The dialled digits of the selective group.",
    "CL_SelGrp_Text": "The name of the selective group on the radio's display.",
    "CL_CallSC_Query": "Marks the status the radio selects when it is switched on.",
    "CL_CallSC_Text": "The display text of the status message.",
    "CL_CallOp_DespatcherPfix_Cps": "The prefix of the despatcher's number.",
    "CL_CallOp_DespatcherNumber": "The despatcher's number, called by the despatcher key and by a direct despatcher call.",
    "CL_CallOp_DirectDespatcher": "Whether a press of the PTT without a dialled number calls the despatcher.",
    "CL_CallOp_StatusSelect": "Whether the user may select status messages.",
    "CL_CallOp_SdmPfix_Cps": "The prefix of the number short data messages go to.",
    "CL_CallOp_SdmNumber": "The number short data messages go to.",
    "CL_CallOp_AbbreviatedPSTN": "How many abbreviated telephone numbers the user may dial; 0 turns abbreviated dialling off.",
    "CL_CallOp_DynRegroup": "How the radio reacts when the network moves it into another group (dynamic regrouping).",
    "CL_CallOp_QueueDelete": "How a call waiting in the network's queue can be cancelled.",
    "CL_CallOp_DisplayPressel": "Whether the display stays lit and shows the call while the PTT is pressed.",
    "CL_CallOp_GroupCallMaint_Cps": "Whether the radio keeps a group call open while the group talks (group call maintenance).",
    "CL_CallOp_GroupCallCheckPfix_Cps": "Whether the radio checks the prefix of a dialled group number.",
    "CL_CallOp_Send8PABX_Cps": "Whether the radio sends an 8 before a PABX number.",
    "CL_CallOp_KilledEnable_Cps": "Whether the network may disable (kill) the radio, for example after a theft.",
    "CL_CallEmer_EmergencyCallEnable": "Whether the radio may raise emergency calls.",
    "CL_CallEmer_EmergencyPfix_Cps": "The prefix of the emergency number.",
    "CL_CallEmer_SelectablEmergency": "Whether the user may choose the emergency call from the radio's menu.",
    "CL_CallEmer_EmergencySWEnable": "Whether the emergency switch on the radio raises an emergency call.",
    "CL_CallEmer_EmergencySWONTimer": "How long the emergency switch must be held before the emergency call starts.",
    "CL_CallEmer_EmergencySWOFFTimer": "How long the emergency switch must be held to end an emergency.",
    "CL_CallEmer_EmergencyStartTimer": "The delay between the emergency switch and the first emergency call.",
    "CL_CallEmer_ManDownEnable": "Whether the radio raises an emergency when it lies still and tilted (man down).",
    "CL_CallEmer_ManDownTimer": "How long the radio must lie still before man down raises the emergency.",
    "CL_CallEmer_IntervalTimer": "The time between repeated emergency calls.",
    "CL_CallEmer_TransmissionTimer": "How long the radio transmits in each emergency call.",
    "CL_CallEmer_BeepLed": "Whether the radio beeps and lights its LED during an emergency; off makes the emergency silent.",
    "CL_NetId_NameNetOpid": "Shows how the operator identity is named for the network type; nothing to enter.",
    "CL_NetId_LA": "The length of the area part of the registration data.",
    "CL_NetId_LZ": "The length of the zone part of the registration data.",
    "CL_NetId_SILLength": "The length of the system identity.",
    "CL_NetId_PowerONRegistration": "Whether the radio registers when it is switched on.",
    "CL_NetId_RegistrationInformation": "The registration information the radio sends with its registration.",
    "CL_NetId_HomeZone": "The zone the radio regards as its home.",
    "CL_NetId_ControlCHCategory": "Which category of control channel the radio accepts.",
    "CL_NetId_FallBack_Ch": "The channel the radio falls back to when it loses the control channel; 0 turns fall-back off.",
    "CL_NetId_FallBack_Ndd": "The NDD the radio uses on the fall-back channel.",
    "CL_NetId_SyncWord": "The synchronisation codeword of the network's signalling.",
    "CL_NetId_FFSKModulation": "The FFSK modulation of the network's signalling.",
    "CL_NetId_ChSpacing": "The channel spacing of the network.",
    "CL_NetId_MinCHNumber": "The lowest channel number the radio hunts on.",
    "CL_NetId_MaxCHNumber": "The highest channel number the radio hunts on.",
    "CL_NetId_PwrOnReg": "Whether the radio registers on the network when it is switched on.",
    "CL_NetId_PwrOnHunt": "Where the radio starts to hunt for a control channel when it is switched on.",
    "CL_NetFleet_LargeFleet": "The number of large fleets in the network's fleet plan.",
    "CL_NetFleet_MiddleFleet": "The number of middle fleets in the network's fleet plan.",
    "CL_NetFleet_SmallFleet": "The number of small fleets in the network's fleet plan.",
    "CL_NetBlock_FreqStep": "The channel step of the block: the spacing between the block's channels.",
    "CL_Aad_Atr": "Marks the area the radio regards as home.",
    "CL_Aad_Type": "The kind of the AAD entry: area, zone or both. Choose a kind in the first empty row to add an entry.",
    "CL_Aad_Value": "The area or zone number of the entry. Its range follows the area and zone lengths of the network identity.",
    "CL_Aad_Text": "The name the display shows while the radio is in this area.",
    "CL_HuntHome": "Marks a hunt channel as a home channel.",
    "CL_HuntHomeCnt": "How many home channels the radio tries before the other hunt channels.",
    "CL_ComprehensiveEnable": "Whether the radio hunts over whole channel banks when the hunt channels fail.",
    "CL_ComprehensiveBankMin": "The first channel of a bank of the comprehensive hunt.",
    "CL_ComprehensiveBankMax": "The last channel of a bank of the comprehensive hunt.",
    "CL_RSSIMarginLM1": "A signal margin the radio needs before it changes to another control channel.",
    "CL_RSSIMarginLM2": "A signal margin the radio needs before it changes to another control channel.",
    "CL_RSSIMarginLM3": "A signal margin the radio needs before it changes to another control channel.",
    "CL_RSSIMarginLM4": "A signal margin the radio needs before it changes to another control channel.",
    "CL_Ndd_Length": "The number of bits of the NDD value. Enter a length in the first empty row to add an entry.",
    "CL_Ndd_Value": "The NDD value the radio prefers.",
    "CL_Ndd_Prio": "The priority of the NDD entry; 1 is tried first.",
    "CL_Set_SysInfoEnable": "Whether the user may look at the system information in set mode.",
    "CL_ScrmSel": "Shows the scrambler code used in set mode.",
    "CL_PersConv_Nar": "The bandwidth of the channel: wide, or narrow (12.5 kHz).",
    "CL_PersConv_Tot": "Whether the transmit time-out timer applies on this channel.",
    "CL_PersConv_RfPower": "The transmit power on this channel.",
    "CL_PersConv_Lockout": "When the radio refuses to transmit on a busy channel (busy channel lockout).",
    "CL_PersConv_ScanTag": "Whether the channel is scanned.",
    "CL_PersConv_TxInh": "Whether transmitting on this channel is forbidden (receive only).",
    "CL_PersConv_Log": "How calls on this channel are logged.",
    "CL_Comm_CloneComment1": "A comment stored in the radio; the clone information shows it. Also used as the comment of a saved clone file.",
    "CL_Comm_CloneComment2": "A second comment stored in the radio.",
    "CL_Comm_PasswordEnable": "Whether the radio asks for the power-on password.",
    "CL_Comm_CloneOutEnable": "Whether the radio's programming may be read out by cloning.",
    "CL_Comm_TalkATimer": "How long talk-around (direct mode) stays on.",
    "CL_Comm_TalkAIntervalTimer": "The interval of the talk-around reminder.",
    "CL_Comm_TOTTimer": "The longest time the radio transmits without a break (transmit time-out).",
    "CL_Comm_TOTPenaltyTimer": "How long the radio may not transmit after a time-out.",
    "CL_Comm_RSSIL0": "The signal level, in dBm, the radio takes as no signal.",
    "CL_Comm_RSSIL2": "The signal level, in dBm, the radio takes as a strong signal.",
    "CL_Comm_BeepFreq_Low": "The pitch of the low beep tone, in Hz.",
    "CL_Comm_BeepFreq_High1": "The pitch of the first high beep tone, in Hz.",
    "CL_Comm_BeepFreq_High2": "The pitch of the second high beep tone, in Hz.",
    "CL_Comm_DialledCallEnable": "Whether the user may dial numbers on the keypad.",
    "CL_Comm_StartupScreen": "What the display shows after the opening text.",
    "CL_Comm_ManualHunt_Cps": "Whether the user may start a hunt by hand.",
    "CL_Comm_RSSIL0L2H": "The transmit power used at a strong signal.",
    "CL_Comm_RSSIL0L2L": "The transmit power used at a weak signal.",
    "CL_Comm_HornTimer": "How long the vehicle horn sounds on a call alert.",
    "CL_Comm_HornHonkStatus": "Whether the horn sounds on a status message.",
    "CL_Comm_HornHonkAlerting": "Whether the horn sounds on an incoming call.",
    "CL_Comm_DTMFMic": "Whether a DTMF microphone may be used.",
    "CL_Comm_Ignition": "Whether the radio switches on and off with the vehicle's ignition.",
    "CL_Comm_RxAfFilt": "The receive audio filter.",
    "CL_Comm_Wide": "The bandwidth the radio works with: narrow or wide.",
    "CL_Comm_NPDataPort": "The data port of the radio's accessory connector.",
    "CL_Exp_BattTypeChange": "The battery type.",
    "CL_Exp_PttSw": "Whether the external PTT switch may be used.",
    "CL_MAP27_Enable": "Whether the MAP27 data interface is in use.",
    "CL_Map27_ConnectionSpeed": "The line speed of the MAP27 interface.",
    "CL_Map27_T0": "MAP27 timer T0, in milliseconds.",
    "CL_Map27_T2": "MAP27 timer T2, in milliseconds.",
    "CL_Map27_T3": "MAP27 timer T3, in milliseconds.",
    "CL_Map27_N2": "MAP27 retry counter N2.",
    "CL_Map27_N3": "MAP27 retry counter N3.",
    "CL_Scrm_Type": "The type of the scrambler unit fitted.",
    "CL_Scrm_GroupCode": "The scrambler group code.",
    "CL_Scrm_SynchronousCapture": "The synchronous capture mode of the scrambler.",
    "CL_Scrm_ToneStartTiming": "When the scrambler's start tone is sent.",
    "CL_Scrm_Code": "A scrambler code the user may select.",
    "CL_DtmfDTMFDurationTimer": "How long each DTMF digit is sent.",
    "CL_Dtmf1stDigitDurationTimer": "How long the first DTMF digit is sent.",
    "CL_DtmfAstaSharpDurationTimer": "How long the * and # digits are sent.",
    "CL_DtmfCode": "The DTMF digits the radio sends as its identity.",
    "CL_Ctcss_LockoutPenaltyTimer": "How long the radio waits after a busy channel lockout.",
    "CL_Ctcss_CTCSSBurst": "Whether the radio sends a tone burst at the end of a transmission.",
    "CL_Ctcss_BurstTimer": "How long the tone burst lasts.",
    "CL_Ctcss_UserCTCSS": "A CTCSS tone of the user's own choice.",
    "CL_Key_Trunk": "The function of the key in trunked mode.",
    "CL_Key_Conve": "The function of the key in conventional mode.",
}

FALLBACK = "Sets the {label} of the radio."

# What a key does, by the function's name in the key lists.
KEY_TEXT = {
    "Not used": "The key does nothing.",
    "Emergency": "The key raises an emergency call.",
    "Scan": "The key starts and stops scanning.",
    "Monitor": "The key opens the squelch, so that the user hears the channel.",
    "Status": "The key sends the selected status message.",
    "Channel up": "The key steps to the next or the previous channel.",
    "Channel down": "The key steps to the next or the previous channel.",
}


def what(cell, label):
    if cell in WHAT:
        return WHAT[cell]
    label = MODEL_TAG.sub("", label).strip()
    if cell.startswith("CL_SysMes_"):
        return "The text the radio's display shows for the \u201c%s\u201d indication." % label
    if cell.startswith("CL_TE_"):
        return "%s of the MPT 1327 signalling protocol." % label
    if cell.startswith("CL_Maker_"):
        return "Factory setting: %s." % label.lower()
    if cell.startswith("CL_Set_") and cell.endswith("Enable"):
        return "Whether the user may change this setting (%s) in the radio's set mode." % label.lower()
    if cell.startswith("CL_Set_"):
        return "The %s the radio starts with." % label.lower()
    if cell.startswith("CL_CallOp_"):
        return "Whether the radio may make %s." % label[0].lower() + label[1:] if False else \
            "Allows %s on this radio." % (label[0].lower() + label[1:])
    return FALLBACK.format(label=label.lower())


def entries(path):
    """The overlay's entries: name -> value lines (up to the next header)."""
    out = {}
    name = None
    for line in open(path, encoding="utf-8").read().split("\n"):
        if line.startswith("#") and len(line) > 1:
            name = line[1:]
            out[name] = []
            if name == "End_Of_Ovl":
                break
        elif name is not None:
            out[name].append(line)
    return out


def upto_hash(lines):
    for line in lines:
        if line.startswith("#"):
            return
        yield line


def split_items(line):
    items, cur, i = [], "", 0
    while i < len(line):
        c = line[i]
        if c == "\\" and i + 1 < len(line):
            cur += line[i:i + 2]
            i += 2
            continue
        if c == "|":
            items.append(cur)
            cur = ""
        else:
            cur += c
        i += 1
    items.append(cur)
    return items


def parse_item(item):
    attrs = "".join(re.findall(r"\{([^}]*)\}", item))
    text = re.sub(r"\{[^}]*\}", "", item).strip().replace("\\_", " ")
    text = re.sub(r"\\(.)", r"\1", text)
    ref = re.search(r"%(?:CT_\w*\.)?(CL_\w+|Flex\w*|CallSheet)(?:\[[^\]]*\])?(?::([^)]*))?", attrs)
    bare = re.sub(r"\([^)]*\)", "", attrs)
    selectable = ("$Value" in attrs or ("$No" in attrs and "!S" not in bare)
                  or re.search(r"(?<!!)S", bare) is not None)
    return {
        "attrs": attrs,
        "text": text,
        "cell": ref.group(1) if ref else None,
        "ref": ref.group(2) if ref and ref.group(2) else "",
        "label": "$Label" in attrs,
        "head": "$Head" in attrs,
        "selectable": selectable,
    }


def tree(ovl):
    nodes = []
    for line in upto_hash(ovl["GI_Tree_Main_Body"]):
        depth = len(line) - len(line.lstrip(" "))
        item = parse_item(line.strip()[1:])
        flags = [f for f in range(4) if "(Flag%d=1)" % f in item["attrs"]]
        nodes.append({"depth": depth, "caption": item["text"], "sheet":
                      item["ref"].split("]")[-1] if item["cell"] == "CallSheet" else "",
                      "flags": flags})
    return nodes


MODELS = ("MPT", "CPS", "FWD")
# A caption may end in the model types that use the setting, e.g. "(CPS, FWD)".
MODEL_TAG = re.compile(r"\((%s)(?:, (%s))*\)$" % ("|".join(MODELS), "|".join(MODELS)))


def model_tag(label):
    """The model types a caption's tag names, or None without a tag."""
    m = MODEL_TAG.search(label)
    return set(re.findall(r"[A-Z]{3}", m.group(0))) if m else None


def sheet_cells(ovl, name):
    """(cell, label, models) of every cell a user can select, in layout order;
    models: the model types whose page shows the cell's line."""
    out = []
    heads = []
    skip, skip_models = 0, set(MODELS)
    for line in upto_hash(ovl[name + "_Cells"]):
        if line.startswith(":"):
            # Lines that the FWD type leaves out, or that only it shows.
            m = re.search(r"\((Not_Fwd|Only_Fwd) (\d+)\)", line)
            if m:
                skip = int(m.group(2))
                skip_models = {"MPT", "CPS"} if m.group(1) == "Not_Fwd" else {"FWD"}
            continue
        models = set(skip_models) if skip > 0 else set(MODELS)
        if skip > 0:
            skip -= 1
        items = [parse_item(i) for i in split_items(line)]
        if any(i["head"] for i in items):
            heads = [i["text"] for i in items]
            continue
        row_label = next((i["text"] for i in items if i["label"]), "")
        for col, item in enumerate(items):
            if not item["selectable"] or not item["cell"] or not item["cell"].startswith("CL_"):
                continue
            head = heads[col] if col < len(heads) else ""
            if row_label and head and col > 1:
                label = "%s, %s" % (row_label, head.lower())
            else:
                label = row_label or head or item["cell"][3:].replace("_", " ")
            out.append((item["cell"], label, models))
    return out


def title_of(ovl, name):
    m = re.search(r"\(TitleString=([^)]*)\)", ovl[name + "_Style"][0])
    return m.group(1) if m else name


def joined(models):
    names = [m for m in MODELS if m in models]
    return names[0] if len(names) == 1 else ", ".join(names[:-1]) + " and " + names[-1]


def model_note(label, shown):
    """What the model types whose page shows the setting do with it; the
    caption's tag names those that use it."""
    used = model_tag(label)
    if used is None or not shown - used:
        return ""
    return " Used by %s radios only; %s radios show it as not available." % (
        joined(used & shown), joined(shown - used))


def table(lines):
    rows = []
    for line in upto_hash(lines):
        fields = line.split("\t")
        if len(fields) >= 2:
            rows.append((fields[0], fields[1]))
    return rows


def build(series):
    ovl_path, help_path = (os.path.join(ROOT, p) for p in SERIES[series])
    ovl = entries(ovl_path)
    hov = entries(help_path)
    app = ovl["GI_Sys_AppTitle"][0]
    help_file = ovl["GI_Sys_MyHelpFile"][0]

    topic_of = dict(table(hov["GI_AppItem_Topic_ID"]))
    contexts = dict(table(hov["GI_AppItem_Context_ID"]))
    key_topics = table(hov["GI_AppItem_Key_Assign_Topic_ID"])
    for cell, topic in SHARED_CELLS.items():
        topic_of.setdefault(cell, topic)
    used = {int(v) for v in contexts.values()}

    def number(topic, base):
        if topic not in contexts:
            n = base
            while n in used:
                n += 1
            used.add(n)
            contexts[topic] = str(n)
        return contexts[topic]

    nodes = tree(ovl)
    sheets = [n["sheet"] for n in nodes if n["sheet"]]
    topic_cells = []
    for name in sheets:
        number("HID_SHEET_" + name[len("GI_Sheet_"):].upper(), SHEET_CONTEXT_BASE)
        for cell, _, _ in sheet_cells(ovl, name):
            if cell in ("CL_Key_Trunk", "CL_Key_Conve"):
                continue  # found by the key's function
            topic = topic_of.setdefault(cell, "HID_" + cell[3:].upper())
            if topic not in [t for _, t in topic_cells]:
                topic_cells.append((cell, topic))
            number(topic, CELL_CONTEXT_BASE)
    for topic in SHARED:
        number(topic, CELL_CONTEXT_BASE)
    for _, topic in key_topics:
        number(topic, CELL_CONTEXT_BASE)
    ranges = RANGES if series == 1 else {k: v for k, v in RANGES.items()
                                        if "characters" not in v}

    def e(text):
        return html.escape(text, quote=False)

    out = ['<!DOCTYPE html>', '<html lang="en">', '<head>', '<meta charset="utf-8">',
           '<title>%s Help</title>' % e(app), '<style>',
           'body { font-family: sans-serif; max-width: 50em; margin: 1em auto; padding: 0 1em; }',
           'dt { font-weight: bold; margin-top: 0.6em; }',
           'dd { margin-left: 1.5em; }',
           '.range { color: #444; }',
           ':target { background: #ffe; }',
           '</style>', '</head>', '<body>',
           '<h1 id="top">%s Help</h1>' % e(app),
           '<p>This help describes every page of settings that the tree of the %s shows. '
           'In a page, press the right mouse button on a setting and choose '
           '<em>Help on This Setting</em> to come to its entry here. Settings that a model '
           'type does not use show that they are not available and accept nothing.</p>' % e(app),
           '<h2 id="contents">Contents</h2>', '<ul>']
    for n in nodes[1:]:
        if n["sheet"]:
            out.append('<li><a href="#%s">%s</a></li>' % (n["sheet"], e(n["caption"])))
        else:
            out.append('<li>%s</li>' % e(n["caption"]))
    out += ['<li><a href="#working">Working with the pages</a></li>',
            '<li><a href="#keys">Key functions</a></li>', '</ul>']
    done = set()
    for n in nodes[1:]:
        if not n["sheet"]:
            out.append('<h2>%s</h2>' % e(n["caption"]))
            continue
        name = n["sheet"]
        topic = "HID_SHEET_" + name[len("GI_Sheet_"):].upper()
        out.append('<section id="%s">' % name)
        out.append('<h3 id="context-%s">%s</h3>' % (contexts[topic], e(title_of(ovl, name))))
        note = ""
        page_models = set(MODELS)
        if 0 in n["flags"]:
            note = " This page is shown in maker mode only."
        elif 1 in n["flags"]:
            note = " This page is shown for the CPS model type only."
            page_models = {"CPS"}
        elif 2 in n["flags"]:
            note = " This page is shown for the MPT model type only."
            page_models = {"MPT"}
        elif 3 in n["flags"]:
            note = " This page is shown for the FWD model type only."
            page_models = {"FWD"}
        out.append('<p>%s%s</p>' % (e(SHEET_INTRO.get(name, "")), note))
        out.append('<dl>')
        for cell, label, shown in sheet_cells(ovl, name):
            if cell in ("CL_Key_Trunk", "CL_Key_Conve"):
                if cell not in done:
                    done.add(cell)
                    out.append('<dt>%s</dt><dd>%s See <a href="#keys">Key functions</a>.</dd>'
                               % (e(label), e(WHAT[cell])))
                continue
            topic = topic_of[cell]
            if topic == "HID_ROW_NUMBERS":
                if name + topic not in done:
                    done.add(name + topic)
                    out.append('<dt>%s</dt><dd>See <a href="#context-%s">%s</a>.</dd>'
                               % (e(label), contexts[topic], e(SHARED[topic][0])))
                continue
            if topic in done:
                continue
            done.add(topic)
            if topic in SHARED:
                head, text = SHARED[topic]
            else:
                head, text = label, what(cell, label)
            text += model_note(label, shown & page_models)
            rng = ranges.get(cell, "")
            out.append('<dt id="context-%s">%s</dt>' % (contexts[topic], e(head)))
            out.append('<dd>%s%s</dd>' % (e(text), ' <span class="range">%s</span>' % e(rng)
                                          if rng else ""))
        out.append('</dl>')
        out.append('<p><a href="#contents">Contents</a></p>')
        out.append('</section>')
    out += ['<h2 id="working">Working with the pages</h2>', '<dl>']
    for topic, (head, text) in SHARED.items():
        if topic not in done:
            done.add(topic)
            out.append('<dt id="context-%s">%s</dt><dd>%s</dd>' % (contexts[topic], e(head),
                                                                  e(text)))
    out += ['<dt>Marks</dt><dd>A red mark shows a setting in error, a yellow mark a setting '
            'to check. The tree carries the marks of the pages below it. The radio is written '
            'only when no setting is in error.</dd>', '</dl>',
            '<h2 id="keys">Key functions</h2>',
            '<p>The functions a programmable key can have. Choose them in the Key Assignment '
            'page.</p>', '<dl>']
    seen = set()
    for key, topic in key_topics:
        if topic in seen:
            continue
        seen.add(topic)
        names = [k for k, t in key_topics if t == topic]
        text = KEY_TEXT.get(names[0], "The key gives the \u201c%s\u201d function." % names[0])
        out.append('<dt id="context-%s">%s</dt><dd>%s</dd>'
                   % (contexts[topic], e(" / ".join(names)), e(text)))
    out += ['</dl>', '<p><a href="#top">Top</a></p>', '</body>', '</html>', '']
    with open(os.path.join(os.path.dirname(ovl_path), help_file), "w", encoding="utf-8") as f:
        f.write("\n".join(out))

    # The help overlay's tables: every cell's topic, every topic's context.
    text = open(help_path, encoding="utf-8").read()
    topic_lines = ["%s\t%s" % (c, t) for c, t in table(hov["GI_AppItem_Topic_ID"])]
    listed = {c for c, _ in table(hov["GI_AppItem_Topic_ID"])}
    for name in sheets:
        for cell, _, _ in sheet_cells(ovl, name):
            if cell not in listed and cell not in ("CL_Key_Trunk", "CL_Key_Conve"):
                listed.add(cell)
                topic_lines.append("%s\t%s" % (cell, topic_of[cell]))
    ctx_lines = ["%s\t%s" % (t, n) for t, n in contexts.items()]
    text = re.sub(r"(#GI_AppItem_Topic_ID\n)(.*?)(\n#\n)",
                  lambda m: m.group(1) + "\n".join(topic_lines) + m.group(3), text, flags=re.S)
    text = re.sub(r"(#GI_AppItem_Context_ID\n)(.*?)(\n#\n)",
                  lambda m: m.group(1) + "\n".join(ctx_lines) + m.group(3), text, flags=re.S)
    with open(help_path, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    for s in (sys.argv[1:] or ["1", "2"]):
        build(int(s))
