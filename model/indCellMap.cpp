/*
 * Shared helpers of the cell map: the data-cell lookup over its areas, the model of a call, the
 * scheme-only refusal, and byte, word and bit access to the memory image.
 */
#include "model/indCellMap.h"

#include "common/cmcCellCapsule.h"
#include "common/cmcEeprom.h"
#include "common/cmcFatal.h"
#include "common/cmcGTex.h"
#include "model/indConvHost.h"
#include "model/indModelInfo.h"
#include "model/indPlace.h"

bool indDataCell(indCellCall& call)
{
    // The areas are asked left to right and the first true ends the search, so a cell id that two
    // areas both claim goes to the earlier one.
    return indPlainCell(call) || indNumberingCell(call) || indListCell(call);
}

int indModelOf(const indCellCall& call)
{
    // Cps is tested before Fwd, so both set gives CPS, and neither set gives MPT.
    return call.Cps ? indModelCps : call.Fwd ? indModelFwd : indModelMpt;
}

bool indNotForModel(indCellCall& call, indCellModels models)
{
    const char* text = nullptr;
    switch (models) {
    case indAllModels:
        return false;
    case indNotMpt:
        if (call.Mpt) text = "GI_AppInd_CpsOnly";
        break;
    case indMptOnly:
        if (!call.Mpt) text = "GI_AppInd_MptOnly";
        break;
    case indCpsOnly:
        if (!call.Cps) text = "GI_AppInd_CpsOnly";
        break;
    }
    if (!text) return false;
    // Refused: the text is wholly selected and, while painting, coloured olive.
    cmcCellCapsule& c = call.Capsule;
    c.DispText = gGTex->GetText(text, 0);
    c.SelStart = 0;
    c.SelLength = static_cast<int32_t>(c.DispText.size());
    indCellColor(call, indColorOlive);
    return true;
}

int indImageWord(const cmcEeprom& image, int32_t firstSeriesAdr)
{
    const int32_t adr = indPlace(firstSeriesAdr);
    // High byte first: 0x12 then 0x34 read as 0x1234.
    return image.GetByte(adr) << 8 | image.GetByte(adr + 1);
}

int indNetworkType(const cmcEeprom& image)
{
    return image.GetByte(indPlace(indNetworkAt)) >> 7;
}

int indGetBits(const cmcEeprom& image, int32_t adr, int shift, int bits)
{
    return (image.GetByte(adr) >> shift) & ((1 << bits) - 1);
}

void indSetBits(cmcEeprom& image, int32_t adr, int shift, int bits, int value)
{
    // Shift 4, bits 3 gives mask 0x70; value 9 keeps only its low three bits and stores 1.
    const int mask = ((1 << bits) - 1) << shift;
    const int b = image.GetByte(adr);
    image.SetByte(adr, static_cast<uint8_t>((b & ~mask) | ((value << shift) & mask)));
}

uint8_t* indImageField(cmcEeprom& image, int32_t adr, int n)
{
    if (n <= 0 || !image.IsValidAdr(adr) || !image.IsValidAdr(adr + n - 1))
        cmcFatal("A setting lies outside the memory image.");
    return image.Data() + adr;
}

void indCellColor(indCellCall& call, cmcColor color)
{
    if (call.Capsule.Canvas && gConvHost.SetFontColor) gConvHost.SetFontColor(&call.Capsule, color);
}
