// The trunked numbering cells: own identity and fleets, call ranges,
// five-digit dialling, the directory, status-call and call-group lists, and
// the despatcher, short data and emergency numbers. Each model type gets the
// converter of its own numbering; a converter of another numbering is never
// called, since a CPS number cannot be read as an MPT 1343 one or the other
// way round.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcEeprom.h"
#include "common/cmcEvMan.h"
#include "common/cmcGTex.h"
#include "model/datChLayout.h"
#include "model/datMptNum.h"
#include "model/indCellHost.h"
#include "model/indCellId.h"
#include "model/indCellMap.h"
#include "model/indCellMapMpt.h"
#include "model/indConv.h"
#include "model/indConvMpt.h"
#include "model/indDisplayText.h"

namespace
{

// Key the five-digit list sends to an entry it moved, so that it sorts on.
constexpr int32_t kSortKey = 90;
// The Delete key as the sheet sends it.
constexpr int32_t kDeleteKey = 0x2E00;

// All reads and writes go to the image the host is editing now.
cmcEeprom& Image(indCellCall& call)
{
    return call.Host.CurrentImage();
}

// n bytes at a first-series address, at this series' place.
uint8_t* Field(indCellCall& call, int32_t firstSeriesAdr, int n)
{
    // Returns a pointer to n bytes at the place indPlace gives for the first-series address.
    return indImageField(Image(call), indPlace(firstSeriesAdr), n);
}

int Word(const uint8_t* p)
{
    // High byte first: bytes 0x01, 0x02 give 258.
    return p[0] << 8 | p[1];
}
void PutWord(uint8_t* p, int value)
{
    // The reverse of Word: high byte first.
    p[0] = static_cast<uint8_t>(value >> 8);
    p[1] = static_cast<uint8_t>(value);
}

const uint8_t* UserChars(indCellCall& call)
{
    // The user character patterns that display text cells draw with.
    return Field(call, indUserCharsAt, 32);
}

// A record field changed by its converter goes back into the image.
void Stored(indCellCall& call, int changed)
{
    // Stores the record only when the converter reported a change.
    if (changed) call.Record.Update();
}

// ---- own identity and fleets

struct FleetSide {
    // Word holding the fleet base ident that this side's numbers build on.
    int32_t baseAdr; // fleet base ident
    int32_t lastAdr; // last user number, as shown
    // A last user number must lie in the short range or the long range; the gap between them is
    // not allowed.
    int shortFirst, shortLast, longFirst, longLast;
    // The numbering kind handed to datMptNum, individual or group.
    int kind;
};
// Individual last numbers take 20..89 or 200..899, group ones 90..99 or 900..998.
const FleetSide kIndSide = {0x0DF6, 0x0DFA, 20, 89, 200, 899, datMptNum::kIndividual};
const FleetSide kGrpSide = {0x0DF8, 0x0DFC, 90, 99, 900, 998, datMptNum::kGroup};

bool InLastRanges(const FleetSide& s, int v)
{
    return (v >= s.shortFirst && v <= s.shortLast) || (v >= s.longFirst && v <= s.longLast);
}

// The fleet ranges mean something only in MPT 1343 numbering; elsewhere they
// would mark the sheet for settings the model does not use.
void MarkOverlap(indCellCall& call)
{
    // The error is marked only when the model uses MPT 1343 numbering and the image reports
    // overlapping ranges.
    if (call.Mpt && indMptRangesOverlap(Image(call))) call.Capsule.Flags |= CELL_Error;
}

void FleetCell(indCellCall& call, const FleetSide& side)
{
    uint8_t* base = Field(call, side.baseAdr, 2);
    // The old base is read before the converter runs, so existing call numbers can be moved from
    // the old base to the new one.
    const int old = Word(base);
    if (indConvFleetNumber(&call.Capsule, base, &call.Result) && call.Mpt)
        indMptRebaseCallNumbers(Image(call), side.kind, old, Word(base));
    MarkOverlap(call);
    call.Redraw |= CELL_RedrawAll;
}

void LastUserCell(indCellCall& call, const FleetSide& side)
{
    uint8_t* last = Field(call, side.lastAdr, 2);
    // A stored value outside both ranges is shown and kept as the first short number; 95 on the
    // individual side becomes 20.
    if (!InLastRanges(side, Word(last))) PutWord(last, side.shortFirst);
    const int before = Word(last);
    // The converter allows shortFirst..longLast, which includes the gap between the ranges; a
    // value in the gap, such as 150, is put back to the previous value.
    if (indConvWord(&call.Capsule, last, side.shortFirst, side.longLast, &call.Result) &&
        !InLastRanges(side, Word(last)))
        PutWord(last, before);
    if (call.Mpt) {
        const int v = Word(last);
        // Values of 100 and above are taken in their long form when turned into a user number.
        const int offset = datMptNum::DispUNToUN(v, side.kind, v >= 100 ? 1 : 0);
        const int ident = datMptNum::FNUNToID(Word(Field(call, side.baseAdr, 2)), offset);
        // The error marks a base plus last user number that gives an ident datMptNum reports as
        // out of range.
        if (!datMptNum::IsIDInRange(ident)) call.Capsule.Flags |= CELL_Error;
    }
    MarkOverlap(call);
    call.Redraw |= CELL_RedrawAll;
}

void OwnPrefixCell(indCellCall& call, int32_t adr)
{
    uint8_t* prefix = Field(call, adr, 1);
    // The forward model edits a plain prefix; the other models edit a dial prefix that the
    // converter checks against the image.
    if (call.Fwd)
        indConvPrefix(&call.Capsule, prefix, &call.Result);
    else
        indConvDialPrefix(&call.Capsule, Image(call), prefix, &call.Result);
}

// ---- despatcher, short data and emergency numbers

struct CallNumber {
    int32_t prefixAdr;
    int32_t numberAdr;
    // Which two bits of the type byte hold this number's type.
    int typeShift; // two type bits in the type byte
};
const CallNumber kDespatcher = {0x0EF2, 0x0EF3, indTypeShiftDespatcher};
const CallNumber kSdm = {0x0EF8, 0x0EF9, indTypeShiftSdm};
const CallNumber kEmergency = {0x0EF5, 0x0EF6, indTypeShiftEmergency};

void CallPrefixCell(indCellCall& call, const CallNumber& n)
{
    // Returns without drawing when indNotForModel reports that this model is excluded by
    // indNotMpt.
    if (indNotForModel(call, indNotMpt)) return;
    OwnPrefixCell(call, n.prefixAdr);
}

void CallNumberCell(indCellCall& call, const CallNumber& n)
{
    cmcCellCapsule* c = &call.Capsule;
    uint8_t* number = Field(call, n.numberAdr, 2);
    // Exactly one converter runs, chosen by the model's numbering; MPT 1343 also reads the shared
    // type byte and uses this number's two bits in it.
    if (call.Cps)
        indConvCpsNumber(c, Image(call), number, datMptNum::kEither, 1, 0, &call.Result);
    else if (call.Mpt)
        indConvMptCallNumber(c, Image(call), number, Field(call, 0x11C9, 1), n.typeShift,
                             &call.Result);
    else
        indConvFwdNumber(c, Image(call), nullptr, number, 1, 1, 1, &call.Result);
}

// ---- call ranges

void CallRangeCell(indCellCall& call, bool group, bool max)
{
    cmcCellCapsule* c = &call.Capsule;
    datCh& rec = call.Record;
    const int row = call.Row;
    const int kind = rec.RangeKind;
    // Each row has its own pair of length words: the minimum's at lenWords and the maximum's 2
    // bytes after it.
    const int32_t lenWords =
        (group ? gDatChLayout.rangeLenG : gDatChLayout.rangeLenI) + datChRangeLenStride * row;
    uint8_t* ident = max ? rec.RangeMax.data() : rec.RangeMin.data();
    int changed = 0;
    if (call.Cps) {
        changed = indConvCpsNumber(c, Image(call), ident, kind, 0, 1, &call.Result);
    } else if (call.Mpt) {
        uint8_t* lengthByte =
            indImageField(Image(call), gDatChLayout.rangeClass + datChRangeClassStride * row, 1);
        changed = indConvMptRangeNumber(c, Image(call), ident,
                                        indImageField(Image(call), lenWords + (max ? 2 : 0), 2),
                                        lengthByte, kind, 0, 1, &call.Result);
    } else {
        changed = indConvFwdNumber(c, Image(call), nullptr, ident, !group, group, 0, &call.Result);
    }
    // Nothing changed, so nothing is stored and nothing is reordered.
    if (!changed) return;
    rec.Update();
    // Both ends are compared as high-first words; equal ends form a valid range.
    if (Word(rec.RangeMax.data()) >= Word(rec.RangeMin.data())) return;
    // A maximum below the minimum: the two change places, and the cursor
    // goes to the other end of the range.
    std::swap(rec.RangeMin, rec.RangeMax);
    if (call.Mpt) {
        uint8_t* lenMin = indImageField(Image(call), lenWords, 2);
        uint8_t* lenMax = indImageField(Image(call), lenWords + 2, 2);
        // In MPT 1343 numbering the length words travel with their idents, so each end keeps its
        // own length.
        std::swap_ranges(lenMin, lenMin + 2, lenMax);
    }
    rec.Update();
    // The jump goes to the opposite cell of the same row, which now holds the value just typed; an
    // edited maximum moves to the minimum cell.
    c->Jump.Flag = 1;
    c->Jump.Index = row;
    c->Jump.Key = 0;
    if (group)
        c->Jump.CellId = max ? CL_Person_CRangeGrp_Min : CL_Person_CRangeGrp_Max;
    else
        c->Jump.CellId = max ? CL_Person_CRangeInd_Min : CL_Person_CRangeInd_Max;
}

// ---- five-digit dialling

// Three-digit codes come before two-digit ones; codes of one length in
// character order.
bool SortsBefore(const std::array<char, 4>& a, const std::array<char, 4>& b)
{
    // Lengths are counted up to 3 characters; "100" sorts before "12" because it is longer, and
    // "123" before "124" by character order.
    const size_t la = strnlen(a.data(), 3), lb = strnlen(b.data(), 3);
    if (la != lb) return la > lb;
    return std::memcmp(a.data(), b.data(), la) < 0;
}

// One step of keeping the list sorted: the entry changes places with the
// first neighbour that is out of order and is sent the sort key there.
void SortFiveDigitStep(indCellCall& call)
{
    datCh& rec = call.Record;
    const int row = call.Row;
    // The row above is checked before the row below, and a row outside the list or at or past
    // Count is skipped.
    for (const int other : {row - 1, row + 1}) {
        if (other < datCh::FirstIndexOf(CHK_5Digit) || other > datCh::LastIndexOf(CHK_5Digit) ||
            other >= rec.Count)
            continue;
        datCh near(&Image(call));
        // An empty neighbour is never a swap partner.
        if (!near.Load(CHK_5Digit, other).IsInUse()) continue;
        const bool outOfOrder =
            other < row ? SortsBefore(rec.Code, near.Code) : SortsBefore(near.Code, rec.Code);
        if (!outOfOrder) continue;
        // The two entries change places in the image.
        rec.Store(CHK_5Digit, other);
        near.Store(CHK_5Digit, row);
        cmcCellCapsule& c = call.Capsule;
        c.Jump.Flag = 1;
        c.Jump.CellId = CL_Pers5digit_chars;
        c.Jump.Index = other;
        c.Jump.Key = kSortKey;
        // Both rows are redrawn through the event manager when one exists.
        if (gEvMan) {
            gEvMan->Post(EV_RedrawIndex, 0, row);
            gEvMan->Post(EV_RedrawIndex, 0, other);
        }
        // Only one swap per call; the jump key brings the entry back to be compared again from its
        // new row.
        return;
    }
}

void FiveDigitCodeCell(indCellCall& call)
{
    datCh& rec = call.Record;
    cmcCellCapsule& c = call.Capsule;
    if (!rec.IsUpToAppend()) return;
    const bool append = !rec.IsInUse();
    // The append row is converted in its own mode, flagged by passing 1.
    if (indConv5DigitCode(&c, reinterpret_cast<uint8_t*>(rec.Code.data()), append ? 1 : 0,
                          &call.Result)) {
        // The list grows by one when a code is entered on the row at Count.
        if (call.Row >= rec.Count) {
            ++rec.Count;
            call.Redraw |= CELL_RedrawAll;
        }
        rec.Update();
    }
    // Result 0 means no editor opened; the append row is blanked first, and every shown row gets a
    // trailing blank.
    if (call.Result == 0) {
        if (append) c.DispText.clear();
        c.DispText += ' ';
    }
    // Sorting runs only after a key or in mode 1, and only for an entry that is in use.
    if ((c.Key == 0 && c.Mode == 0) || !rec.IsInUse()) return;
    SortFiveDigitStep(call);
}

// A blank behind the value when no editor opens.
void PadWhenShown(indCellCall& call)
{
    // Result 0 means no editor opened, so only a shown value gets the blank.
    if (call.Result == 0) call.Capsule.DispText += ' ';
}

// ---- call groups

void CallGroupCell(indCellCall& call)
{
    datCh& rec = call.Record;
    cmcCellCapsule* c = &call.Capsule;
    // Reacts on every row up to the append row.
    if (!rec.IsUpToAppend()) return;
    uint8_t* entry = rec.GroupEntry.data();
    int changed = 0;
    if (call.Cps) {
        changed = indConvCpsGroupNumber(c, Image(call), entry, entry + 1, &call.Result);
    } else if (call.Mpt) {
        // Each row has four image bytes; the fleet base and the length byte sit at fixed offsets
        // inside them.
        uint8_t* bytes = indImageField(Image(call), indAdrGroupNumberBytes + 4 * call.Row, 4);
        changed = indConvMptGroupNumber(c, Image(call), entry, entry + 1, bytes + indGroupFleetBase,
                                        bytes + indGroupLengthByte, &call.Result);
    } else {
        changed = indConvFwdNumber(c, Image(call), entry, entry + 1, 0, 1, 0, &call.Result);
    }
    if (changed) {
        // An entry made on the row at Count appends it.
        if (call.Row >= rec.Count) ++rec.Count;
        call.Redraw |= CELL_RedrawAll;
        rec.Update();
        return;
    }
    // The empty append row shows no text when no editor is open and never keeps an error mark.
    if (!rec.IsInUse()) {
        if (call.Result == 0) c->DispText.clear();
        c->Flags &= static_cast<uint8_t>(~CELL_Error);
    }
}

// ---- status calls

void StatusQueryCell(indCellCall& call)
{
    datCh& rec = call.Record;
    cmcCellCapsule& c = call.Capsule;
    // An item of the drop-down (drawn for its calling cell) shows its own
    // text: it has no row behind it.
    if (c.Parent && c.Mode != 2) {
        c.DispText = call.Cell.DispText;
        return;
    }
    // Rows other than the selected one start at value 1.
    int value = call.Row != rec.StCallSelected ? 1 : 0;
    // Delete acts like Enter with value 1, which clears the selection.
    if (c.Key == kDeleteKey) {
        c.Key = 13;
        value = 1;
    }
    if (indConvListEx(&c, &value, "GI_Sheet_Sel_Query", CL_CallSC_Query, 0, &call.Result)) {
        // Value 1 stores 0, which means no row is selected; any other value selects this row.
        rec.StCallSelected = static_cast<uint8_t>(value == 1 ? 0 : call.Row);
        call.Redraw = CELL_RedrawCellId;
        rec.Update();
    }
    // When no row is selected, the cell shows the no-query text in olive.
    if (rec.StCallSelected == 0) {
        c.DispText = gGTex->GetText("GI_AppInd_NoQuery", 0);
        indCellColor(call, indColorOlive);
    }
}

void DisplayTextCell(indCellCall& call, uint8_t* field, int width)
{
    // The text is edited in place, drawn with the user character patterns, and stored only when
    // changed.
    Stored(call, indConvDisplayText(&call.Capsule, field, width, UserChars(call), 0, &call.Result));
}

} // namespace

bool indNumberingCell(indCellCall& call)
{
    cmcCellCapsule* c = &call.Capsule;
    datCh& rec = call.Record;
    uint8_t* act = &call.Result;
    switch (call.Cell.CellId) {
    case CL_Person_OwnPrefix:
        OwnPrefixCell(call, 0x0D68);
        break;
    case CL_Person_OwnNumber_Cps:
        // The three own-number cells share one word; each converter runs only for its own
        // numbering.
        if (!indNotForModel(call, indCpsOnly))
            indConvCpsNumber(c, Image(call), Field(call, 0x0D69, 2), datMptNum::kIndividual, 0, 0,
                             act);
        break;
    case CL_Person_OwnNumber_Mpt:
        if (!indNotForModel(call, indMptOnly))
            indConvMptOwnNumber(c, Image(call), Field(call, 0x0D69, 2), datMptNum::kIndividual,
                                act);
        break;
    case CL_Person_OwnNumber_Fwd:
        indConvFwdNumber(c, Image(call), nullptr, Field(call, 0x0D69, 2), 1, 0, 0, act);
        break;
    case CL_Person_DefaultIndFleet:
    case CL_Person_DefaultGrpFleet: {
        // The other model types take these from their initial data.
        if (indNotForModel(call, indCpsOnly)) break;
        const bool group = call.Cell.CellId == CL_Person_DefaultGrpFleet;
        indConvCpsDefaultFleet(c, Image(call), Field(call, group ? 0x118E : 0x118D, 1),
                               group ? datMptNum::kGroup : datMptNum::kIndividual, act);
        break;
    }
    case CL_Person_FleetInd:
        FleetCell(call, kIndSide);
        break;
    case CL_Person_FleetGrp:
        FleetCell(call, kGrpSide);
        break;
    case CL_Person_LastInd:
        LastUserCell(call, kIndSide);
        break;
    case CL_Person_LastGrp:
        LastUserCell(call, kGrpSide);
        break;

    case CL_Person_CRangeInd_Min:
    case CL_Person_CRangeInd_Max:
    case CL_Person_CRangeGrp_Min:
    case CL_Person_CRangeGrp_Max: {
        const int32_t id = call.Cell.CellId;
        CallRangeCell(call, id == CL_Person_CRangeGrp_Min || id == CL_Person_CRangeGrp_Max,
                      id == CL_Person_CRangeInd_Max || id == CL_Person_CRangeGrp_Max);
        break;
    }

    case CL_Pers5digit_No:
        indConvRowNo(c, 1, rec.Count, act);
        break;
    case CL_Pers5digit_chars:
        FiveDigitCodeCell(call);
        break;
    case CL_Pers5digit_pfix:
        if (!rec.IsInUse()) break;
        // The prefix runs 200..327.
        Stored(call, indConvIntValue(c, &rec.Prefix, 200, 327, act));
        PadWhenShown(call);
        break;
    case CL_Pers5digit_fin:
        if (!rec.IsInUse()) break;
        Stored(call, indConvFleetNumber(c, rec.Fleet.data(), act));
        PadWhenShown(call);
        break;

    case CL_DirM_ChNo:
        // A row the image marks as dynamic shows the dynamic label; any other row shows its number
        // counted from 1.
        c->DispText = indDirMDynamicRow(Image(call).GetByte(indPlace(0x0DB4)), call.Row)
                          ? gGTex->GetText("GI_AppInd_DirM_Dyn_Cps", 0)
                          : std::to_string(call.Row + 1);
        indSelectAll(c);
        break;
    case CL_DirM_Number:
        // Up to 16 dial digits.
        Stored(call, indConvDialDigits(c, rec.DirMNumber.data(), 16, 16, 1, act));
        break;
    case CL_DirM_Text:
        DisplayTextCell(call, rec.DirMName.data(), datChTextWidth);
        break;

    case CL_CallSC_Query:
        StatusQueryCell(call);
        break;
    case CL_CallSC_Text:
        DisplayTextCell(call, rec.StCallText.data(), datChTextWidth);
        break;

    case CL_CallGroup_No:
        indConvRowNo(c, 1, rec.Count, act);
        break;
    case CL_CallGroup_Number:
        CallGroupCell(call);
        break;

    case CL_CallOp_DespatcherPfix_Cps:
        CallPrefixCell(call, kDespatcher);
        break;
    case CL_CallOp_DespatcherNumber:
        CallNumberCell(call, kDespatcher);
        break;
    case CL_CallOp_SdmPfix_Cps:
        CallPrefixCell(call, kSdm);
        break;
    case CL_CallOp_SdmNumber:
        CallNumberCell(call, kSdm);
        break;
    case CL_CallEmer_EmergencyPfix_Cps:
        CallPrefixCell(call, kEmergency);
        break;
    case CL_CallEmer_EmergencyNumber:
        CallNumberCell(call, kEmergency);
        break;

    default:
        // Cell ids not handled here go on to indSelGrpCell, and its answer is returned.
        return indSelGrpCell(call);
    }
    return true;
}
