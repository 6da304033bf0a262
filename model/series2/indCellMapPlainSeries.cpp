#include "common/cmcEeprom.h"
#include "model/indCellHost.h"
#include "model/indCellMapPlain.h"
#include "model/indConv.h"

namespace
{

// The data port bit is kept twice: bit 7 of the option byte and bit 5 of
// this one, which the radio reads at power-on.
constexpr int32_t kDataPortCopy = 0x014B;

void Scrambler(indCellCall& call, const indPlainRow& row)
{
    indPlainScrambler(call, row, false);
}

void DataPort(indCellCall& call, const indPlainRow& row)
{
    indPlainRow port = row;
    port.conv = PC_List;
    if (!indPlainConvert(call, port)) return;
    cmcEeprom& image = call.Host.CurrentImage();
    const int on = indPlainRead(image, indPlainAdr(call, row), row);
    const uint8_t b = image.GetByte(kDataPortCopy);
    image.SetByte(kDataPortCopy, static_cast<uint8_t>(on ? b | 0x20 : b & ~0x20));
}

// clang-format off
const indPlainRow kSeriesRows[] = {
    {.cell = CL_Set_RingerLevel, .conv = PC_List, .adr = 0x0110, .shift = 4, .bits = 4, .list = "GI_Sheet_Sel_Ringer"},
    {.cell = CL_Set_BeepLevel,   .conv = PC_List, .adr = 0x0110, .shift = 0, .bits = 4, .list = "GI_Sheet_Sel_Ringer"},
    {.cell = CL_Set_Scrambler,   .conv = PC_Custom, .adr = 0x011A, .list = "GI_Sheet_Sel_Scrambler", .logic = Scrambler},

    // Where the first series keeps its wide-band flag.
    {.cell = CL_Comm_NPDataPort, .conv = PC_Custom, .adr = 0x0140, .shift = 7, .bits = 1, .list = "GI_Sheet_Sel_Comm_NpData", .logic = DataPort},

    // This radio has no power-save timers to set.
    {.cell = CL_Maker_PSave_OffTimer, .conv = PC_None},
    {.cell = CL_Maker_PSave_OnTimer1, .conv = PC_None},
    {.cell = CL_Maker_PSave_OnTimer2, .conv = PC_None},
};
// clang-format on

} // namespace

const indPlainRows gIndPlainSeriesRows = {kSeriesRows,
                                          static_cast<int>(sizeof kSeriesRows / sizeof kSeriesRows[0])};
