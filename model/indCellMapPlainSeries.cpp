/*
 * Lists the plain cell rows that this series adds to or changes from the common rows, built only
 * when PRQX_SERIES is not 2, and publishes them with their count for the plain cell engine.
 */
#include "model/indCellMapPlain.h"

#if PRQX_SERIES != 2

namespace
{

// The scrambler type's high bit turns the selection into off and on.
void Scrambler(indCellCall& call, const indPlainRow& row)
{
    // Adapts the shared scrambler routine to the indPlainLogic signature, which carries no flag of
    // its own.
    indPlainScrambler(call, row, true);
}

// clang-format off
const indPlainRow kSeriesRows[] = {
    {.cell = CL_SysMes_US_Battv, .conv = PC_Text, .slot = 57, .width = TW_SetMode},
    {.cell = CL_SysMes_Auto2,    .conv = PC_Text, .slot = 58, .width = TW_Word},

    {.cell = CL_Set_RingerLevel, .conv = PC_List, .adr = 0x0110, .shift = 4, .bits = 4, .list = "GI_Sheet_Sel_Misc_OnOff"},
    {.cell = CL_Set_BeepLevel,   .conv = PC_List, .adr = 0x0110, .shift = 0, .bits = 4, .list = "GI_Sheet_Sel_Misc_OnOff"},
    {.cell = CL_Set_Scrambler,   .conv = PC_Custom, .adr = 0x011A, .list = "GI_Sheet_Sel_Scrambler", .logic = Scrambler},
    {.cell = CL_Set_BattvEnable, .conv = PC_Enable, .bit = 14},
    {.cell = CL_Set_Battv,       .conv = PC_List, .adr = 0x011D, .shift = 7, .bits = 1, .list = "GI_Sheet_Sel_Misc_OnOff"},

    {.cell = CL_Comm_Wide,       .conv = PC_List, .adr = 0x0140, .shift = 7, .bits = 1, .list = "GI_Sheet_Sel_Comm_Wide"},
    {.cell = CL_Exp_PttSw,       .conv = PC_List, .adr = 0x0140, .shift = 6, .bits = 1, .list = "GI_Sheet_Sel_Misc_Enable_D"},

    {.cell = CL_Maker_PSave_OffTimer, .conv = PC_Timer, .adr = 0x0025, .min = 0, .max = 255, .units = 100},
    {.cell = CL_Maker_PSave_OnTimer1, .conv = PC_Timer, .adr = 0x0026, .min = 0, .max = 255, .units = 100},
    {.cell = CL_Maker_PSave_OnTimer2, .conv = PC_Timer, .adr = 0x0027, .min = 0, .max = 255, .units = 100},
};
// clang-format on

} // namespace

// The count follows the array size, so a row added above needs no other change.
const indPlainRows gIndPlainSeriesRows = {kSeriesRows,
                                          static_cast<int>(sizeof kSeriesRows / sizeof kSeriesRows[0])};

#endif
