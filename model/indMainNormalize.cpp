// The model's rules that make a memory image consistent before it is used
// or sent: what the user must not change comes from the template, derived
// bytes are computed again, texts and rows are cleaned.
#include <algorithm>

#include "common/cmcEeprom.h"
#include "common/cmcStrUtil.h"
#include "model/datCh.h"
#include "model/datChLayout.h"
#include "model/indConvMpt.h"
#include "model/indModelInfo.h"
#include "model/indNormalizeLayout.h"

namespace
{

void CopySpan(cmcEeprom& image, const cmcEeprom& templ, int32_t adr, int32_t len)
{
    for (int32_t i = 0; i < len; ++i)
        image.SetByte(adr + i, templ.GetByte(adr + i));
}

// Bits in the mask come from the template and the rest are the image's: with mask 0x0C, image 0xFF
// and template 0x00, the result is 0xF3.
void CopyBits(cmcEeprom& image, const cmcEeprom& templ, const indNormBits& bits)
{
    const uint8_t mine = image.GetByte(bits.adr) & ~bits.mask;
    image.SetByte(bits.adr, static_cast<uint8_t>(mine | (templ.GetByte(bits.adr) & bits.mask)));
}

void CopyBits(cmcEeprom& image, const cmcEeprom& templ, const std::vector<indNormBits>& list)
{
    for (const indNormBits& bits : list)
        CopyBits(image, templ, bits);
}

void CopySpans(cmcEeprom& image, const cmcEeprom& templ, const std::vector<indNormSpan>& list)
{
    for (const indNormSpan& span : list)
        CopySpan(image, templ, span.adr, span.len);
}

int32_t RowAddress(uint8_t kind, int row)
{
    const datChPlace& p = gDatChLayout.kind[kind];
    // Rows before split are at base, later ones in the extension: with base 0x100, stride 16,
    // split 10 and extBase 0x800, row 3 is at 0x130 and row 12 at 0x820.
    return row >= p.split ? p.extBase + p.stride * (row - p.split) : p.base + p.stride * row;
}

// Rows of a list at or beyond its count are the template's.
void ResetUnusedRows(cmcEeprom& image, const cmcEeprom& templ, uint8_t kind)
{
    const datChPlace& p = gDatChLayout.kind[kind];
    // Starts at the larger of the stored count and the first row, so a count beyond last copies
    // nothing.
    for (int row = std::max<int>(image.GetByte(p.countAdr), p.first); row <= p.last; ++row)
        CopySpan(image, templ, RowAddress(kind, row), p.stride);
}

// The radio's timing value for a MAP27 connection speed.
uint32_t Map27Timing(uint32_t speed)
{
    // Trace: 1200 gives 3960000 / 1200 + 100 = 3400; 9600 gives 400 + 100 = 500; 19200 and faster
    // give 300. Speeds below 300 count as 300.
    speed = std::max<uint32_t>(speed, 300);
    if (speed < 2400) return 3960000 / speed + 100;
    if (speed < 19200) return 3840000 / speed + 100;
    return 300;
}

#if PRQX_SERIES == 2
// Data of version 0 lacks the first individual and group call ranges.
void FillOlderData(cmcEeprom& image, bool fwd)
{
    const datChLayout& lay = gDatChLayout;
    const int32_t ind = lay.kind[CHK_CRange_I].base;
    const int32_t grp = lay.kind[CHK_CRange_G].base;
    image.SetValue(ind, 2, fwd ? 1 : 2);
    image.SetValue(ind + 2, 2, fwd ? 6999 : 8100);
    image.SetValue(grp, 2, fwd ? 7000 : 2);
    image.SetValue(grp + 2, 2, fwd ? 7999 : 8100);
    if (fwd) return;
    image.SetValue(lay.rangeLenI, 2, 2);
    image.SetValue(lay.rangeLenI + 2, 2, 8100);
    image.SetValue(lay.rangeLenG, 2, 2);
    image.SetValue(lay.rangeLenG + 2, 2, 8100);
}
#endif

} // namespace

void indModelInfo::NormalizeBytes(cmcEeprom& image, const cmcEeprom& templ, int modelType)
{
    const indNormalizeLayout& n = gNormalizeLayout;
    const bool mpt = modelType == indModelMpt;
    const bool cps = modelType == indModelCps;
    const bool fwd = modelType == indModelFwd;
    datCh rec(&image);

    CopySpans(image, templ, n.headerBytes);
    CopyBits(image, templ, n.headerBits);

    // Stays 0xFF when no conventional channel is in use.
    image.SetByte(n.firstConv, 0xFF);
    for (int row = 0; row <= datCh::LastIndexOf(CHK_Conv); ++row) {
        if (rec.Load(CHK_Conv, row).IsInUse()) {
            image.SetByte(n.firstConv, static_cast<uint8_t>(row));
            break;
        }
    }
    // The decoded prefix and ident of every dialled entry follow its digits.
    // Decoding also ends each digit string at its first place that is no
    // digit, so the first entry with digits is looked for after it.
    indDecodeDialledEntries(image, modelType);
    // Here the no-entry value is 0, not 0xFF. A high nibble of 0xF in a row's first digit byte
    // marks it as empty.
    image.SetByte(n.firstDirM, 0);
    for (int row = 0; row <= datCh::LastIndexOf(CHK_DirM); ++row) {
        if (image.GetByte(RowAddress(CHK_DirM, row) + n.dirMDigits) >> 4 != 0x0F) {
            image.SetByte(n.firstDirM, static_cast<uint8_t>(row));
            break;
        }
    }

    const uint8_t selected = templ.GetByte(n.stCallSelected);
    image.SetByte(n.stCallSelected, selected);
    image.SetByte(n.stCallMode, selected == 1 ? 2 : 1);
    CopyBits(image, templ, n.optionBits);
    CopySpan(image, templ, n.optionByte.adr, n.optionByte.len);

    for (const indNormSpan& text : n.comments) {
        // Every byte that is not printable becomes a blank.
        for (int32_t a = text.adr; a < text.adr + text.len; ++a)
            if (!cmcIsPrintable(image.GetByte(a))) image.SetByte(a, 0x20);
    }

    // A channel in use is written back in its canonical form.
    for (int row = 0; row <= datCh::LastIndexOf(CHK_Conv); ++row) {
        if (rec.Load(CHK_Conv, row).IsInUse()) rec.Update();
        // The 0x20 bit at offset 12 comes from the template for every row, whether it is in use or
        // not.
        CopyBits(image, templ, indNormBits{RowAddress(CHK_Conv, row) + 12, 0x20});
    }
    CopyBits(image, templ, n.afterConvBits);

    image.SetByte(n.map27Byte, templ.GetByte(n.map27Byte));
    image.SetValue(n.map27Timing, 4, Map27Timing(image.GetValue(n.map27Speed, 2)));
    // Trace: a T3 of 200 with N3 of 3 gives 200 * 3 + 1000 = 1600.
    image.SetValue(n.map27T3Total, 4,
                   image.GetValue(n.map27T3, 4) * image.GetByte(n.map27N3) + 1000);
    // The class is the high nibble of the byte copied from the template, minus one: 0x30 gives 2,
    // and a nibble of 0 gives 0xFF.
    image.SetByte(n.map27Class, static_cast<uint8_t>((image.GetByte(n.map27Byte) >> 4) - 1));

    if (mpt) CopyBits(image, templ, n.mptBits);
    if (mpt || fwd) CopySpan(image, templ, n.defaultFleets.adr, n.defaultFleets.len);

    const datChPlace& groups = gDatChLayout.kind[CHK_Groups];
    for (int row = 0; row <= groups.last; ++row)
        CopySpan(image, templ, RowAddress(CHK_Groups, row) + 3, 1);
    ResetUnusedRows(image, templ, CHK_Groups);

    for (int32_t a = n.cleared.adr; a < n.cleared.adr + n.cleared.len; ++a)
        image.SetByte(a, 0);
    image.SetByte(n.modelType, templ.GetByte(n.modelType));
    if (cps) CopySpan(image, templ, n.cpsFleetBases.adr, n.cpsFleetBases.len);

    if (mpt) {
        // MPT keeps its used five-digit rows; the other types take the whole table and its count
        // from the template.
        ResetUnusedRows(image, templ, CHK_5Digit);
    } else {
        const datChPlace& codes = gDatChLayout.kind[CHK_5Digit];
        CopySpan(image, templ, codes.countAdr, 1);
        CopySpan(image, templ, codes.base, codes.stride * (codes.last + 1));
    }
    if (mpt || fwd) CopySpan(image, templ, n.fleetSizes.adr, n.fleetSizes.len);
    if (mpt) {
        // Under MPT every call prefix becomes the own prefix.
        for (int32_t adr : n.callPrefixes)
            image.SetByte(adr, image.GetByte(n.ownPrefix));
    }

    ResetUnusedRows(image, templ, CHK_HuntCh);
    ResetUnusedRows(image, templ, CHK_Aad);
    CopyBits(image, templ, n.huntBit);

    // Storing each preferred NDD row limits the count and the row's fields.
    for (int row = 0; row <= datCh::LastIndexOf(CHK_PrefNdd); ++row)
        rec.Load(CHK_PrefNdd, row).Store(CHK_PrefNdd, row);
    ResetUnusedRows(image, templ, CHK_PrefNdd);

    // Bit 0x0400 is always cleared; outside MPT, bits 0x0208 come from the template.
    uint32_t options = image.GetValue(n.callOptions, 2) & ~0x0400u;
    if (!mpt) options = (options & ~0x0208u) | (templ.GetValue(n.callOptions, 2) & 0x0208u);
    image.SetValue(n.callOptions, 2, options);
    const uint8_t stepClim = image.GetByte(n.stepClim);
    // Keeps the step value only when it is 0 or the model's own value (1 for MPT, 2 otherwise).
    if (stepClim != 0 && stepClim != (mpt ? 1 : 2)) image.SetByte(n.stepClim, 0);

    CopySpan(image, templ, n.netWords.adr, n.netWords.len);
    // Truncated: a source of 10 gives 1067 + 500 = 1567.
    image.SetValue(n.nvValue, 2, static_cast<uint32_t>(image.GetByte(n.nvSource) * 106.7 + 500));
    CopySpan(image, templ, n.timerBytes.adr, n.timerBytes.len);

#if PRQX_SERIES == 2
    // Must run before the data version takes the template's value below, so that it sees the
    // image's own version.
    if ((mpt || fwd) && image.GetByte(n.dataVersion) < 1) FillOlderData(image, fwd);
#endif
    image.SetByte(n.clearedMark, 0);
    image.SetByte(n.dataVersion, templ.GetByte(n.dataVersion));
}
