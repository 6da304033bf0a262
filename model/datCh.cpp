/*
 * Converts rows of each record kind between the memory image and datCh's plain fields. A shared
 * layout gives each kind a base address, stride, row limits, an optional split into a second area
 * and an optional count byte. RowAddress turns a kind and a row into an address or -1, and Load
 * and Store go no further on -1 or without an image. LoadRow and StoreRow then move the kind's
 * bytes through the image's byte and big-endian value operations, and stores merge into bytes
 * shared with other fields so that bits they do not own are kept.
 */
#include "model/datCh.h"

#include <algorithm>

#include "common/cmcEeprom.h"
#include "model/datChLayout.h"

namespace
{
const datChLayout& L()
{
    return gDatChLayout;
}

bool IsKnownKind(uint8_t kind)
{
    // Bounds every index into the layout's per-kind table.
    return kind < CHK_Count;
}

bool IsListKind(uint8_t kind)
{
    // The list kinds are CHK_5Digit and CHK_Groups through CHK_Aad: groups, hunt channels,
    // preferred NDD and AAD.
    return kind == CHK_5Digit || (kind >= CHK_Groups && kind <= CHK_Aad);
}

// A table of fixed rows that exists in this series' image.
bool IsFixedTable(uint8_t kind)
{
    switch (kind) {
    case CHK_SelGrp:
    case CHK_SysMess:
    case CHK_DirM:
    case CHK_StCall:
    case CHK_BlockFreq:
    case CHK_Conv:
    case CHK_Scrm:
    case CHK_CEdit:
        // A negative base marks a table that this series' layout lacks.
        return L().kind[kind].base >= 0;
    default:
        return false;
    }
}

// Address of the row, or -1 when the kind has no such row in the image.
int32_t RowAddress(uint8_t kind, int row)
{
    if (!IsKnownKind(kind)) return -1;
    const datChPlace& p = L().kind[kind];
    if (p.base < 0 || row < p.first || row > p.last) return -1;
    // Rows from split on live in a second area: with split 100, stride 4 and extBase 0x2000, row
    // 102 sits at 0x2008. Rows below split count from base at row 0, whatever first is.
    if (row >= p.split) return p.extBase + p.stride * (row - p.split);
    return p.base + p.stride * row;
}

// Big-endian access through the image's checked byte operations.
uint32_t Get(const cmcEeprom& image, int32_t adr, int bytes)
{
    return image.GetValue(adr, bytes);
}

void Set(cmcEeprom& image, int32_t adr, int bytes, uint32_t v)
{
    image.SetValue(adr, bytes, v);
}

template <class Array> void GetBytes(const cmcEeprom& image, int32_t adr, Array& field)
{
    // Copies field.size() consecutive bytes, so the array's length sets how many bytes a field
    // takes.
    for (size_t i = 0; i < field.size(); ++i)
        field[i] = static_cast<typename Array::value_type>(image.GetByte(adr + i));
}

template <class Array> void SetBytes(cmcEeprom& image, int32_t adr, const Array& field)
{
    for (size_t i = 0; i < field.size(); ++i)
        image.SetByte(adr + i, static_cast<uint8_t>(field[i]));
}

// The call-range row's length words and length byte.
int32_t RangeBasesAddress(uint8_t kind, int row)
{
    // Individual and group ranges keep their length words in separate tables, datChRangeLenStride
    // bytes per row.
    return (kind == CHK_CRange_I ? L().rangeLenI : L().rangeLenG) + datChRangeLenStride * row;
}
int32_t RangeLengthAddress(int row)
{
    return L().rangeClass + datChRangeClassStride * row;
}
// Class bits and class-set bit of the kind; the rest belong to the other kind
// and to the call group of the same row.
uint8_t RangeClassBits(uint8_t kind)
{
    // Individual ranges own bits 0, 1 and 3; group ranges own bits 4, 5 and 7.
    return kind == CHK_CRange_I ? 0x0B : 0xB0;
}

bool Bit(uint8_t byte, int bit)
{
    return byte >> bit & 1;
}

uint8_t WithBit(uint8_t byte, int bit, bool on)
{
    return on ? byte | 1 << bit : byte & ~(1 << bit);
}

// Tone bytes T0, T1: T0 bit 7 off, bit 6 DCS, bit 5 DCS inverted, bit 0 bit 8
// of the DCS code; T1 the CTCSS index or the low 8 bits of the DCS code.
// Bits 1-4 of T0 belong to others.
datChTone LoadTone(const cmcEeprom& image, int32_t adr)
{
    const uint8_t t0 = image.GetByte(adr);
    const uint8_t t1 = image.GetByte(adr + 1);
    datChTone tone{};
    // A clear bit 7 means the tone is on, so it loads inverted as Flags bit 0.
    if (!Bit(t0, 7)) tone.Flags |= 0x01;
    if (Bit(t0, 6)) {
        tone.Flags |= 0x02;
        if (Bit(t0, 5)) tone.Flags |= 0x04;
        // Nine-bit code: T0 0x41 and T1 0x23 give 0x123.
        tone.DcsCode = static_cast<uint16_t>((t0 & 0x01) << 8 | t1);
    } else {
        tone.CtcssIndex = t1;
    }
    return tone;
}

void StoreTone(cmcEeprom& image, int32_t adr, const datChTone& tone)
{
    // Keeps T0 bits 1-4 and rebuilds bits 7, 6, 5 and 0, so a CTCSS tone leaves bits 6, 5 and 0
    // clear.
    uint8_t t0 = image.GetByte(adr) & 0x1E;
    uint8_t t1;
    t0 = WithBit(t0, 7, !(tone.Flags & 0x01));
    if (tone.Flags & 0x02) {
        t0 |= 0x40;
        t0 = WithBit(t0, 5, tone.Flags & 0x04);
        t0 = WithBit(t0, 0, tone.DcsCode >> 8 & 1);
        // T1 takes the low 8 bits; DcsCode bits above bit 8 are dropped.
        t1 = static_cast<uint8_t>(tone.DcsCode);
    } else {
        t1 = static_cast<uint8_t>(tone.CtcssIndex);
    }
    image.SetByte(adr, t0);
    image.SetByte(adr + 1, t1);
}
} // namespace

void datCh::Clear()
{
    // The image pointer is saved across the reset, because assigning a fresh datCh would set it to
    // null.
    cmcEeprom* image = Image;
    *this = datCh();
    Image = image;
}

datCh& datCh::Load(uint8_t kind, int row)
{
    // Clears first so that fields left from an earlier kind or row do not linger.
    Clear();
    Kind = kind;
    Row = row;
    // CHK_None, CHK_Dtmf and unknown kinds load as cleared, with both flag bits still set.
    if (kind == CHK_None || kind == CHK_Dtmf || !IsKnownKind(kind)) return *this;
    const int32_t adr = RowAddress(kind, row);
    // Unlike the early return above, this path clears both flag bits.
    if (adr < 0 || !Image) {
        // No such row: nothing to show and nothing to act on.
        Flags = 0;
        return *this;
    }
    LoadRow(kind, row, adr);
    return *this;
}

void datCh::LoadRow(uint8_t kind, int row, int32_t adr)
{
    const cmcEeprom& im = *Image;
    const datChLayout& lay = L();
    const datChPlace& place = lay.kind[kind];
    // Only kinds with a count byte take Count, capped at the layout's cap; in a list of 3, row 3
    // is not in use but is the append row.
    if (place.countAdr >= 0) {
        Count = std::min<int>(im.GetByte(place.countAdr), place.cap);
        Flags = (row < Count ? kInUse : 0) | (row <= Count ? kUpToAppend : 0);
    }
    switch (kind) {
    case CHK_CRange_I:
    case CHK_CRange_G:
        // RangeKind is 1 for group ranges.
        RangeKind = kind == CHK_CRange_G;
        GetBytes(im, adr, RangeMin);
        GetBytes(im, adr + 2, RangeMax);
        GetBytes(im, RangeBasesAddress(kind, row), RangeBases);
        RangeLength = im.GetByte(RangeLengthAddress(row));
        // A range is in use when either ident is non-zero; only flag bit 0 is replaced.
        Flags = WithBit(Flags, 0, Get(im, adr, 2) || Get(im, adr + 2, 2));
        break;
    case CHK_5Digit:
        for (int i = 0; i < 3; ++i)
            Code[i] = static_cast<char>(im.GetByte(adr + i));
        Code[3] = 0;
        // The stored byte plus 200: a stored 0 shows as 200 and a stored 255 as 455.
        Prefix = im.GetByte(adr + 3) + 200;
        GetBytes(im, adr + 4, Fleet);
        break;
#if PRQX_SERIES != 2
    // Compiled only when PRQX_SERIES is not 2, matching the fields declared under the same
    // condition.
    case CHK_SelGrp:
        GetBytes(im, adr, SelGrpName);
        GetBytes(im, adr + 8, SelGrpDigits);
        break;
#endif
    case CHK_SysMess:
        GetBytes(im, adr, SysMessText);
        break;
    case CHK_DirM:
        GetBytes(im, adr, DirMName);
        // The number follows the name, which is datChTextWidth bytes wide: 10 in series 2, else 8.
        GetBytes(im, adr + datChTextWidth, DirMNumber);
        break;
    case CHK_StCall:
        GetBytes(im, adr, StCallText);
        // StCallSelected is one byte for the whole table and is read with every row.
        StCallSelected = im.GetByte(lay.stCallSelected);
        break;
    case CHK_Groups:
        GetBytes(im, adr, GroupEntry);
        break;
    case CHK_HuntCh:
        HuntChannel = static_cast<int>(Get(im, adr, 2));
        // The home flag is bit 2 of the byte after the channel word.
        HuntHome = Bit(im.GetByte(adr + 2), 2);
        break;
    case CHK_PrefNdd:
        // Only the low 10 bits of the big-endian word are kept.
        Value = static_cast<uint16_t>(Get(im, adr, 2) & 0x3FF);
        // A length above 9 loads as 9, and a priority outside 1..10 loads as the nearer limit.
        NddLength = std::min<uint8_t>(im.GetByte(adr + 2), 9);
        NddPrio = std::clamp<uint8_t>(im.GetByte(adr + 3), 1, 10);
        break;
    case CHK_Aad: {
        const uint8_t b0 = im.GetByte(adr);
        Value = static_cast<uint16_t>(Get(im, adr, 2) & 0x3FF);
        // The type is the top two bits of the first byte and is read only for rows in use; that
        // byte's low two bits are the channel's high bits.
        AadType = IsInUse() ? b0 >> 6 : 0;
        GetBytes(im, lay.aadText + 8 * row, AadText);
        // The home byte holds a 1-based row, with 0 for none: a byte of 3 marks row 2 as home.
        AadHome = im.GetByte(lay.aadHome) == row + 1 ? 2 : 0;
        break;
    }
    case CHK_BlockFreq:
        Channel = static_cast<int>(Get(im, adr, 2));
        RxFreq = static_cast<int>(Get(im, adr + 2, 4));
        TxFreq = static_cast<int>(Get(im, adr + 6, 4));
        Step = static_cast<int16_t>(Get(im, adr + 10, 2));
        // A row counts as used when its channel is above zero.
        Flags = WithBit(Flags, 0, Channel > 0);
        break;
    case CHK_Conv: {
        // Bit 31 of the receive word is masked off; the transmit word uses the layout's mask.
        RxFreq = static_cast<int>(Get(im, adr, 4) & 0x7FFFFFFF);
        TxFreq = static_cast<int>(Get(im, adr + 4, 4) & lay.txFreqMask);
        ToneRx = LoadTone(im, adr + 8);
        ToneTx = LoadTone(im, adr + 10);
        const uint8_t a = im.GetByte(adr + 12);
        const uint8_t b = im.GetByte(adr + 13);
        // A set bit 7 of byte a marks the channel absent, so in use is its inverse. ConvFlags
        // takes a bit 7 as bit 0, a bit 6 as bit 1, b bit 7 as bit 2, b bit 6 as bit 4 and b bit 5
        // as bit 5.
        Flags = WithBit(Flags, 0, !Bit(a, 7));
        // ScanTag is not kept in the image: every channel loads as tagged.
        ConvFlags = static_cast<uint8_t>(Bit(a, 7) | Bit(a, 6) << 1 | Bit(b, 7) << 2 | 1 << 3 |
                                         (Bit(b, 5) << 1 | Bit(b, 6)) << 4);
        Tot = Bit(a, 4);
        Lockout = static_cast<uint8_t>(Bit(a, 3) << 1 | Bit(a, 2));
        // Power is the low two bits, and a value of 3 loads as 2.
        RfPower = std::min(a & 0x03, 2);
        break;
    }
    case CHK_Scrm:
        ScrmCode = im.GetByte(adr);
        break;
    case CHK_CEdit:
        GetBytes(im, adr, CEditPattern);
        break;
    default:
        break;
    }
}

void datCh::Store(uint8_t kind, int row)
{
    if (kind == CHK_None) kind = Kind;
    Row = row;
    // Row is updated even when nothing can be written, so Reload and Update then use the new row.
    const int32_t adr = RowAddress(kind, row);
    if (adr < 0 || !Image) return;
    StoreRow(kind, row, adr);
}

void datCh::StoreRangeNumbering(uint8_t kind, int row)
{
    if (kind == CHK_None) kind = Kind;
    // Only call-range kinds with a valid row and an image take numbering.
    if ((kind != CHK_CRange_I && kind != CHK_CRange_G) || RowAddress(kind, row) < 0 || !Image)
        return;
    cmcEeprom& im = *Image;
    SetBytes(im, RangeBasesAddress(kind, row), RangeBases);
    const int32_t at = RangeLengthAddress(row);
    const uint8_t mine = RangeClassBits(kind);
    // Merges only this kind's bits: with mine 0x0B, a stored 0xF0 and RangeLength 0x09, the byte
    // becomes 0xF9.
    im.SetByte(at, static_cast<uint8_t>((im.GetByte(at) & ~mine) | (RangeLength & mine)));
}

void datCh::StoreRow(uint8_t kind, int row, int32_t adr)
{
    cmcEeprom& im = *Image;
    const datChLayout& lay = L();
    const datChPlace& place = lay.kind[kind];
    // The record's Count is written back as the list length with each store of a row of a counted
    // kind.
    if (place.countAdr >= 0) im.SetByte(place.countAdr, static_cast<uint8_t>(Count));
    switch (kind) {
    case CHK_CRange_I:
    case CHK_CRange_G: {
        // A range with one limit set stands for that one ident: both limits
        // and their length words are made equal.
        const int32_t lenMin = RangeBasesAddress(kind, row);
        const int32_t lenMax = lenMin + 2;
        const bool minSet = RangeMin[0] || RangeMin[1];
        const bool maxSet = RangeMax[0] || RangeMax[1];
        // Only the length words are copied here; RangeBases itself is written only by
        // StoreRangeNumbering.
        if (!minSet && maxSet) {
            RangeMin = RangeMax;
            Set(im, lenMin, 2, Get(im, lenMax, 2));
        } else if (!maxSet && minSet) {
            RangeMax = RangeMin;
            Set(im, lenMax, 2, Get(im, lenMin, 2));
        }
        SetBytes(im, adr, RangeMin);
        SetBytes(im, adr + 2, RangeMax);
        break;
    }
    case CHK_5Digit:
        for (int i = 0; i < 3; ++i)
            im.SetByte(adr + i, static_cast<uint8_t>(Code[i]));
        im.SetByte(adr + 3, static_cast<uint8_t>(Prefix + 56)); // Prefix - 200, modulo 256
        SetBytes(im, adr + 4, Fleet);
        break;
#if PRQX_SERIES != 2
    case CHK_SelGrp:
        // The decoded prefix and ident behind the digits belong to the
        // selective-group decoders.
        SetBytes(im, adr, SelGrpName);
        SetBytes(im, adr + 8, SelGrpDigits);
        break;
#endif
    case CHK_SysMess:
        SetBytes(im, adr, SysMessText);
        break;
    case CHK_DirM:
        SetBytes(im, adr, DirMName);
        SetBytes(im, adr + datChTextWidth, DirMNumber);
        break;
    case CHK_StCall:
        SetBytes(im, adr, StCallText);
        im.SetByte(lay.stCallSelected, StCallSelected);
        break;
    case CHK_Groups:
        SetBytes(im, adr, GroupEntry);
        break;
    case CHK_HuntCh:
        Set(im, adr, 2, static_cast<uint32_t>(HuntChannel));
        // Only bit 2 of that byte changes; its other bits are kept.
        im.SetByte(adr + 2, WithBit(im.GetByte(adr + 2), 2, HuntHome & 1));
        break;
    case CHK_PrefNdd:
        // Byte 0 takes only the channel's top two bits, and its other bits are written as zero.
        im.SetByte(adr, Value >> 8 & 0x03);
        im.SetByte(adr + 1, static_cast<uint8_t>(Value));
        im.SetByte(adr + 2, NddLength);
        im.SetByte(adr + 3, NddPrio);
        break;
    case CHK_Aad:
        // The type goes to bits 6-7 and the channel's high bits to bits 0-1; bits 2-5 are written
        // as zero.
        im.SetByte(adr, static_cast<uint8_t>((Value >> 8 & 0x03) | (AadType & 0x03) << 6));
        im.SetByte(adr + 1, static_cast<uint8_t>(Value));
        SetBytes(im, lay.aadText + 8 * row, AadText);
        if (AadHome == 2) im.SetByte(lay.aadHome, static_cast<uint8_t>(row + 1));
        // Clearing happens only for 1, so storing another row with 0 leaves an existing home mark
        // in place.
        if (AadHome == 1) im.SetByte(lay.aadHome, 0);
        break;
    case CHK_BlockFreq:
        Set(im, adr, 2, static_cast<uint32_t>(Channel));
        Set(im, adr + 2, 4, static_cast<uint32_t>(RxFreq));
        Set(im, adr + 6, 4, static_cast<uint32_t>(TxFreq));
        Set(im, adr + 10, 2, static_cast<uint32_t>(Step));
        // Flags are recomputed so that the record matches the stored row without a reload.
        Flags = WithBit(Flags, 0, Channel > 0);
        break;
    case CHK_Conv: {
        Set(im, adr, 4, static_cast<uint32_t>(RxFreq));
        Set(im, adr + 4, 4, static_cast<uint32_t>(TxFreq));
        StoreTone(im, adr + 8, ToneRx);
        StoreTone(im, adr + 10, ToneTx);
        // Keeps bit 5 of byte a and bits 0-4 of byte b; every other bit is rebuilt from the
        // fields.
        uint8_t a = im.GetByte(adr + 12) & 0x20;
        // In use is written inverted, as the not-present bit; ConvFlags bits 0 and 3 are not
        // written.
        a = WithBit(a, 7, !IsInUse());
        a = WithBit(a, 6, ConvFlags & 0x02);
        a = WithBit(a, 4, Tot & 1);
        // Lockout goes to bits 2-3 and power to bits 0-1, as on load.
        a |= (Lockout & 0x03) << 2 | (RfPower & 0x03);
        uint8_t b = im.GetByte(adr + 13) & 0x1F;
        // The Log bits cross as on load: ConvFlags bit 5 goes to b bit 5 and bit 4 goes to b bit
        // 6.
        b = WithBit(b, 7, ConvFlags & 0x04);
        b = WithBit(b, 5, ConvFlags & 0x20);
        b = WithBit(b, 6, ConvFlags & 0x10);
        im.SetByte(adr + 12, a);
        im.SetByte(adr + 13, b);
        break;
    }
    case CHK_Scrm:
        im.SetByte(adr, ScrmCode);
        break;
    case CHK_CEdit:
        SetBytes(im, adr, CEditPattern);
        break;
    default:
        break;
    }
}

int datCh::FirstIndexOf(uint8_t kind)
{
    return IsKnownKind(kind) ? L().kind[kind].first : 0;
}

int datCh::LastIndexOf(uint8_t kind)
{
    return IsKnownKind(kind) ? L().kind[kind].last : 0;
}

bool datCh::IsClipKind(uint8_t kind)
{
    // Bit 0 of the layout's per-kind flags marks a clipboard kind.
    return IsKnownKind(kind) && (L().kind[kind].flags & 1);
}

int datCh::GetFirstRow(uint8_t kind) const
{
    return IsFixedTable(kind) ? FirstIndexOf(kind) : 0;
}

int datCh::GetLastRow(uint8_t kind) const
{
    // Uses Count from the last Load, so an empty list gives -1.
    if (IsListKind(kind)) return Count - 1;
    if (IsFixedTable(kind)) return LastIndexOf(kind);
    // Other kinds get an upper limit that is in effect unbounded.
    return 100000000;
}
