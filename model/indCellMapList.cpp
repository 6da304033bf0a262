// The cells that work on the rows of a list or on a plan spanning several
// cells: fleet plan, block frequencies, AAD, hunting, preferred NDDs,
// conventional channels, scrambler type and codes, user characters, and the
// two protocol counters whose shown unit is not the stored one.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcEeprom.h"
#include "common/cmcGTex.h"
#include "model/datMptNum.h"
#include "model/indCellHost.h"
#include "model/indCellId.h"
#include "model/indCellMap.h"
#include "model/indConv.h"
#include "model/indConvFreq.h"
#include "model/indConvMpt.h"
#include "model/indConvTone.h"
#include "model/indDisplayText.h"
#include "model/indListPlace.h"
#include "model/indPlace.h"
#include "platform/MessageService.h"

namespace
{

// First-series places; indPlace gives this build's.
constexpr int32_t kLz = 0x0FCB;
constexpr int32_t kLa = 0x0FCC;
// Stored as a word at the place indPlace gives; the shown value is scaled from it in TimerThCell.
constexpr int32_t kTimerTh = 0x10A8;
constexpr int32_t kCounterNt = 0x110A;
// A bank's minimum and maximum words sit 2 bytes apart, and each bank takes 4 bytes, so row 2 uses
// kBankMin + 8 and kBankMax + 8.
constexpr int32_t kBankMin = 0x1156; // + 4 x bank
constexpr int32_t kBankMax = 0x1158;

constexpr int kAadTextWidth = 8;
// A stored NDD or AAD value has ten bits.
constexpr int kValueMax = 1023;
// Put into the jump of a block row that moved, so the moved entry comes back to this cell at its
// new row and is compared again.
constexpr int32_t kSortKey = 65;

// Every cell here reads and writes the image the host is editing now, so a change is seen by every
// cell drawn after it.
cmcEeprom& Image(indCellCall& call)
{
    return call.Host.CurrentImage();
}

// Stores high byte first at the place indPlace maps to; value 0x1234 puts 0x12 at adr and 0x34 at
// adr + 1.
void SetWord(cmcEeprom& image, int32_t firstSeriesAdr, int value)
{
    const int32_t adr = indPlace(firstSeriesAdr);
    image.SetByte(adr, static_cast<uint8_t>(value >> 8));
    image.SetByte(adr + 1, static_cast<uint8_t>(value));
}

// Both limits are inclusive words read from the image, so a channel equal to either limit passes.
bool ChannelInLimits(const cmcEeprom& image, int channel)
{
    return channel >= indImageWord(image, indMinChannelAt) &&
           channel <= indImageWord(image, indMaxChannelAt);
}

// Only ever sets the flag and never clears it, so an error marked earlier in the same call stays
// marked.
void MarkError(indCellCall& call, bool error)
{
    if (error) call.Capsule.Flags |= CELL_Error;
}

// True when a key came in or the capsule is in mode 1; cells use it to decide whether an empty row
// should react at all.
bool Typed(const cmcCellCapsule& c)
{
    return c.Key != 0 || c.Mode == 1;
}

// A list value kept in a field of the row record; the record is stored when
// the converter changed it.
template <typename T> int RecordList(indCellCall& call, T& field, const char* list)
{
    int v = field;
    if (!indConvList(&call.Capsule, &v, list, &call.Result)) return 0;
    field = static_cast<T>(v);
    call.Record.Update();
    return 1;
}

// A flag field of ConvFlags shown as a list.
int ConvFlagList(indCellCall& call, int shift, int bits, const char* list)
{
    // With shift 4 and bits 2 the mask is 0x30, v runs 0..3, and the write keeps every ConvFlags
    // bit outside the mask.
    const int mask = ((1 << bits) - 1) << shift;
    int v = (call.Record.ConvFlags & mask) >> shift;
    if (!indConvList(&call.Capsule, &v, list, &call.Result)) return 0;
    call.Record.ConvFlags =
        static_cast<uint8_t>((call.Record.ConvFlags & ~mask) | ((v << shift) & mask));
    call.Record.Update();
    return 1;
}

// The append row of a list took its first value: the list grows by it.
void Append(indCellCall& call)
{
    // Only the append row is not in use, so Count grows only when that row takes its first value;
    // the whole sheet redraws because a new append row appears below.
    if (!call.Record.IsInUse()) {
        call.Record.Count += 1;
        call.Redraw |= CELL_RedrawAll;
    }
    call.Record.Update();
}

// ---- Fleet plan ----------------------------------------------------------

// While the confirmation box of a changed plan is open, every cell of the
// sheet shows the proposed plan.
struct FleetPending {
    // Set only while the confirmation box is open; FleetCell then reads counts from here instead
    // of from the image.
    bool pending = false;
    std::array<int, 3> counts{};
};
// Shared by the three fleet cells, so a proposal typed in one is shown by all of them while the
// box is open.
FleetPending gFleetPending;

// Passes the three counts through datMptNum's fleet plan setter and getter, so the result is the
// plan in the form that class returns.
std::array<int, 3> NormalPlan(int a, int b, int c)
{
    datMptNum plan(datMptNum::kCps, 0, 1);
    plan.SetFleetPlan(a, b, c);
    return plan.GetFleetPlan();
}

// The three counts are read as single bytes from consecutive addresses and normalised before use.
std::array<int, 3> StoredPlan(cmcEeprom& image)
{
    const int32_t adr = indAdrFleetPlan;
    return NormalPlan(image.GetByte(adr), image.GetByte(adr + 1), image.GetByte(adr + 2));
}

void WritePlan(cmcEeprom& image, const std::array<int, 3>& counts)
{
    const int32_t adr = indAdrFleetPlan;
    for (int i = 0; i < 3; ++i)
        image.SetByte(adr + i, static_cast<uint8_t>(counts[i]));
}

// which picks the count: 0 large, 1 middle, 2 small, the order used by indListCell.
void FleetCell(indCellCall& call, int which)
{
    cmcCellCapsule& c = call.Capsule;
    cmcEeprom& image = Image(call);
    std::array<int, 3> counts;
    if (gFleetPending.pending) {
        counts = gFleetPending.counts;
    } else {
        counts = StoredPlan(image);
        // The normalised stored plan is written back, so the image holds what the cells show.
        WritePlan(image, counts);
    }

    if (c.Mode == 1) {
        // The typed count is clamped to 0..10 before the plan is normalised; typing 12 gives 10.
        counts[which] = std::clamp(indParseNumber(c.EditText), 0, 10);
        counts = NormalPlan(counts[0], counts[1], counts[2]);
        // Asks only when the normalised plan differs from the stored one, so retyping the same
        // count raises no box.
        if (counts != StoredPlan(image)) {
            gFleetPending.counts = counts;
            gFleetPending.pending = true;
            // The redraw runs before the box opens, so every fleet cell already shows the proposed
            // plan behind it.
            if (c.OnRedraw) c.OnRedraw(&c, CELL_RedrawAll);
            const int answer = indConfirmBox("GI_AppMess_Confirm_CpsFleet");
            // Cleared before anything is written, so later redraws read the image again and not
            // the proposal.
            gFleetPending.pending = false;
            if (answer == plat::IdOk) WritePlan(image, counts);
            // After Cancel the cell shows the plan that stays.
            counts = StoredPlan(image);
        }
    }

    char buf[16];
    // Right-aligned to two places, so 7 shows as " 7".
    std::snprintf(buf, sizeof buf, "%2d", counts[which]);
    c.DispText = buf;
    indSelectAll(&c);

    if (c.Editor) {
        int key = c.Key;
        // Space and Backspace act like Enter: the editor opens on the plain number with all of it
        // selected.
        if (key == 32 || key == 8) key = 13;
        if (key == 13) {
            c.DispText = std::to_string(counts[which]);
            indSelectAll(&c);
            call.Result = CELL_ActEdit;
        } else if (key >= '0' && key <= '9') {
            indEditChar(&c, &call.Result);
        }
    }
    // One count can change the others when the plan is normalised, so every cell redraws.
    call.Redraw = CELL_RedrawAll;
}

// ---- Block frequencies ---------------------------------------------------

void BlockChannelCell(indCellCall& call)
{
    cmcCellCapsule& c = call.Capsule;
    cmcEeprom& image = Image(call);
    datCh& rec = call.Record;
    const int row = call.Row;
    // The neighbour rows are loaded only when they exist; every later read of above or below sits
    // behind the same row checks.
    const int last = datCh::LastIndexOf(call.Kind);
    datCh above(&image), below(&image);
    if (row >= 1) above.Load(call.Kind, row - 1);
    if (row < last) below.Load(call.Kind, row + 1);

    const bool inUse = rec.IsInUse();
    if (inUse) {
        // An in-use row is in error when it repeats a neighbour's channel, lies outside the
        // channel limits, or is row 0 and does not equal the minimum channel.
        MarkError(call, (row >= 1 && above.Channel == rec.Channel) ||
                            (row < last && below.Channel == rec.Channel) ||
                            !ChannelInLimits(image, rec.Channel) ||
                            (row == 0 && rec.Channel != indImageWord(image, indMinChannelAt)));
    } else {
        // An empty first row is an error, since the list then has no first channel.
        MarkError(call, row == 0);
    }

    // Editable are rows in use, the first row, and the row right after an in-use one, which is the
    // append row.
    const bool editable = inUse || row == 0 || (row >= 1 && above.IsInUse());
    if (editable && (inUse || Typed(c))) {
        int v = rec.Channel;
        if (indConvInt(&c, &v, 1, 1023, 0, 1, inUse ? nullptr : "", 0, &call.Result)) {
            rec.Channel = v;
            rec.Update();
            call.Redraw |= CELL_RedrawAll;
            // When the converter left nothing to show and opened no editor, the cell shows the
            // stored channel.
            if (c.DispText.empty() && call.Result == CELL_ActNone)
                c.DispText = std::to_string(rec.Channel);
        }
        // A trailing blank follows a shown value; an unused row with no action shows nothing, so
        // the append row looks empty.
        if (rec.IsInUse() || call.Result != CELL_ActNone)
            c.DispText += " ";
        else
            c.DispText.clear();
    }

    // A channel lower than the row above, or higher than the row below,
    // moves one row a step; the jump key brings it back here for the next.
    if (rec.IsInUse() && Typed(c)) {
        int target = -1;
        datCh* other = nullptr;
        // Only one neighbour is swapped per call, the upper one first; with rows 100, 120, 110,
        // editing row 2 swaps it with row 1, and the jump then checks row 1 against 100.
        if (row >= 1 && above.Channel > rec.Channel) {
            target = row - 1;
            other = &above;
        } else if (row < last && below.IsInUse() && below.Channel < rec.Channel) {
            target = row + 1;
            other = &below;
        }
        if (other) {
            // The two records change places in the image: this entry goes to target and the
            // neighbour to this row.
            rec.Store(call.Kind, target);
            other->Store(call.Kind, row);
            c.Jump.Flag = 1;
            c.Jump.Index = target;
            c.Jump.Key = kSortKey;
            call.Redraw |= CELL_RedrawNear;
        }
    }
    // Any key redraws every cell with this id.
    if (c.Key) call.Redraw |= CELL_RedrawCellId;
}

void BlockFreqCell(indCellCall& call, int rx)
{
    datCh& rec = call.Record;
    // An unused row shows nothing and takes no input.
    if (!rec.IsInUse()) return;
    if (indConvFreq(&call.Capsule, &rec, rx, &call.Result)) rec.Update();
    // Error when the frequency's raster set and the step's raster set, taken as bit masks, have no
    // bit in common.
    MarkError(call, !(indFreqRaster(rx ? rec.RxFreq : rec.TxFreq) & indFreqRaster(rec.Step)));
}

// ---- AAD list --------------------------------------------------------------

// Highest value an AAD entry of its type may hold.
int AadMaximum(const cmcEeprom& image, int type)
{
    // Types 2 and 3 take a bit width from the low five bits of a byte; every other type gets a
    // fixed maximum chosen by network type.
    int bits;
    if (type == 2)
        bits = image.GetByte(indPlace(kLa)) & 0x1F;
    else if (type == 3)
        bits = image.GetByte(indPlace(kLz)) & 0x1F;
    else
        return indNetworkType(image) ? 511 : 15;
    // The stored value has ten bits: wider limits would be cut on storing.
    return bits >= 10 ? kValueMax : (1 << bits) - 1;
}

void AadCell(indCellCall& call)
{
    cmcCellCapsule& c = call.Capsule;
    datCh& rec = call.Record;
    switch (call.Cell.CellId) {
    case CL_Aad_No:
        // Shows the row number, from 1 up to Count.
        indConvRowNo(&c, 1, rec.Count, &call.Result);
        break;
    case CL_Aad_Atr: {
        if (!rec.IsInUse()) break;
        int v = rec.AadHome;
        if (indConvList(&c, &v, "GI_Sheet_Sel_Aad_Atr", &call.Result)) {
            // Clearing the home mark of a row that is not home must not
            // take it from the row that is.
            if (v != 1 || rec.AadHome == 2) {
                rec.AadHome = static_cast<uint8_t>(v);
                rec.Update();
                call.Redraw |= CELL_RedrawCellId;
            }
        }
        // An entry with home value 0 shows a blank unless an editor is open.
        if (rec.AadHome == 0 && call.Result == CELL_ActNone) c.DispText.clear();
        break;
    }
    case CL_Aad_Type: {
        // Reacts on every row up to the append row; choosing a type there appends the entry.
        if (!rec.IsUpToAppend()) break;
        int v = rec.AadType;
        if (indConvList(&c, &v, "GI_Sheet_Sel_AadType", &call.Result)) {
            rec.AadType = static_cast<uint8_t>(v);
            Append(call);
        } else if (!rec.IsInUse() && call.Result == CELL_ActNone) {
            // The append row holds no entry yet: no type to show.
            c.DispText.clear();
        }
        break;
    }
    case CL_Aad_Value: {
        if (!rec.IsInUse()) break;
        // The limit follows the entry's type, and for types 2 and 3 it follows image bytes; with a
        // width of 4 it is 15, and with a width of 12 it is capped at 1023.
        const int maximum = AadMaximum(Image(call), rec.AadType);
        int v = rec.Value;
        if (indConvInt(&c, &v, 0, maximum, 0, 1, nullptr, 0, &call.Result)) {
            // Clamped to ten bits, because the field cannot hold more whatever the type allows.
            rec.Value = static_cast<uint16_t>(std::clamp(v, 0, kValueMax));
            rec.Update();
        }
        // Checked on every draw, so a value that was legal before a width shrank is still marked.
        MarkError(call, rec.Value > maximum);
        break;
    }
    case CL_Aad_Text:
        if (!rec.IsInUse()) break;
        // Eight characters, drawn with the user character patterns read from the image.
        if (indConvDisplayText(&c, rec.AadText.data(), kAadTextWidth,
                               Image(call).Data() + indPlace(indUserCharsAt), 0, &call.Result))
            rec.Update();
        break;
    default:
        break;
    }
}

// ---- Protocol counters -------------------------------------------------------

int RoundHalfUp(double v)
{
    // Adding 0.5 and truncating rounds halves up for the non-negative values used here; 10.5 gives
    // 11.
    return static_cast<int>(v + 0.5);
}

void TimerThCell(indCellCall& call)
{
    cmcEeprom& image = Image(call);
    // The shown value runs 0..100. Stored 1067 shows 10 (10.003 rounded), and writing 10 stores
    // 1066.667 rounded, which is 1067 again, so an unchanged value survives the round trip.
    int shown = RoundHalfUp(indImageWord(image, kTimerTh) * 0.009374997070313415);
    if (indConvIntValue(&call.Capsule, &shown, 0, 100, &call.Result))
        SetWord(image, kTimerTh, RoundHalfUp(shown * 106.6667));
}

void CounterNtCell(indCellCall& call)
{
    cmcEeprom& image = Image(call);
    const int stored = indImageWord(image, kCounterNt);
    // Stored 103 shows 124 (123.6 rounded).
    int shown = RoundHalfUp(stored * 1.2);
    // A step of one shown unit may round back to the same stored word; then
    // the step is taken once more.
    for (int run = 0; run < 2; ++run) {
        const int before = shown;
        // The shown value is limited to 103..1236. Stepping 124 down to 123 stores 102.5 rounded,
        // which is 103 again, so the loop runs once more and 122 stores 102.
        if (!indConvIntValue(&call.Capsule, &shown, 103, 1236, &call.Result)) break;
        SetWord(image, kCounterNt, RoundHalfUp(shown / 1.2));
        // The loop stops when the converter left the shown value unchanged or the stored word
        // really changed; it runs at most twice.
        if (shown == before || indImageWord(image, kCounterNt) != stored) break;
    }
}

// ---- Hunting ---------------------------------------------------------------

void HuntCell(indCellCall& call)
{
    cmcCellCapsule& c = call.Capsule;
    cmcEeprom& image = Image(call);
    datCh& rec = call.Record;
    switch (call.Cell.CellId) {
    case CL_HuntNNo:
        indConvRowNo(&c, 1, rec.Count, &call.Result);
        break;
    case CL_HuntNCh: {
        // An empty hunt list is an error.
        MarkError(call, rec.Count == 0);
        if (rec.IsInUse()) MarkError(call, !ChannelInLimits(image, rec.HuntChannel));
        if (!rec.IsUpToAppend()) break;
        const bool inUse = rec.IsInUse();
        // The append row starts from 0 instead of a leftover channel.
        int v = inUse ? rec.HuntChannel : 0;
        if (indConvInt(&c, &v, 1, 1023, 0, 1, inUse ? nullptr : "", 0, &call.Result)) {
            rec.HuntChannel = v;
            Append(call);
            call.Redraw |= CELL_RedrawAll;
        }
        // Rows at or past Count show a blank unless an editor is open.
        if (call.Result == CELL_ActNone && call.Row >= rec.Count) c.DispText.clear();
        break;
    }
    case CL_HuntHome:
        if (rec.IsInUse()) RecordList(call, rec.HuntHome, "GI_Sheet_Sel_Hunt_Atr");
        break;
    case CL_ComprehensiveBankMin:
    case CL_ComprehensiveBankMax: {
        // Only rows 0..3 have bank words; other rows draw nothing.
        if (call.Row < 0 || call.Row > 3) break;
        const int32_t minAdr = kBankMin + 4 * call.Row;
        const int32_t maxAdr = kBankMax + 4 * call.Row;
        const int32_t own = call.Cell.CellId == CL_ComprehensiveBankMin ? minAdr : maxAdr;
        // The edited word is limited to the channel limits stored in the image.
        indConvWord(&c, indImageField(image, indPlace(own), 2),
                    indImageWord(image, indMinChannelAt), indImageWord(image, indMaxChannelAt),
                    &call.Result);
        // Both cells check max below min, so both ends of a bank are marked; the redraw of all
        // cells lets the partner cell refresh its mark.
        MarkError(call, indImageWord(image, maxAdr) < indImageWord(image, minAdr));
        call.Redraw |= CELL_RedrawAll;
        break;
    }
    default:
        break;
    }
}

// ---- Preferred NDD list ------------------------------------------------------

void NddCell(indCellCall& call)
{
    cmcCellCapsule& c = call.Capsule;
    datCh& rec = call.Record;
    // Network type sets the longest NDD length, 9 or 4.
    const int lengthLimit = indNetworkType(Image(call)) ? 9 : 4;
    switch (call.Cell.CellId) {
    case CL_Ndd_No:
        indConvRowNo(&c, 1, rec.Count, &call.Result);
        break;
    case CL_Ndd_Length: {
        if (!rec.IsUpToAppend()) break;
        const bool inUse = rec.IsInUse();
        if (indConvByteEx(&c, &rec.NddLength, 0, lengthLimit, 0, 1, inUse ? nullptr : "", 0,
                          &call.Result))
            Append(call);
        else if (!inUse && call.Result == CELL_ActNone)
            c.DispText.clear();
        // Checked after input, so a length stored under the longer limit is marked once the limit
        // drops to 4.
        if (rec.IsInUse()) MarkError(call, rec.NddLength > lengthLimit);
        break;
    }
    case CL_Ndd_Value: {
        if (!rec.IsInUse()) break;
        // The length counts bits, limited to the length limit; length 6 under limit 4 gives a
        // maximum of 15.
        const int n = std::min<int>(lengthLimit, rec.NddLength);
        const int maximum = (1 << n) - 1;
        int v = rec.Value;
        if (indConvIntValue(&c, &v, 0, maximum, &call.Result)) {
            // Clamped to ten bits, because the field cannot hold more.
            rec.Value = static_cast<uint16_t>(std::clamp(v, 0, kValueMax));
            rec.Update();
        }
        MarkError(call, rec.Value > maximum);
        break;
    }
    case CL_Ndd_Prio:
        // Priority runs 1..10.
        if (rec.IsInUse() && indConvByte(&c, &rec.NddPrio, 1, 10, &call.Result)) rec.Update();
        break;
    default:
        break;
    }
}

// ---- Conventional channels -------------------------------------------------

void ConvCell(indCellCall& call)
{
    cmcCellCapsule& c = call.Capsule;
    datCh& rec = call.Record;
    switch (call.Cell.CellId) {
    case CL_PersConv_FreqRx:
    case CL_PersConv_FreqTx: {
        const int rx = call.Cell.CellId == CL_PersConv_FreqRx ? 1 : 0;
        // Bit 1 of ConvFlags is the bit the TxInh cell writes; while it is set the transmit
        // frequency is drawn silver but stays editable.
        if (!rx && (rec.ConvFlags & 0x02)) indCellColor(call, indColorSilver);
        if (indConvFreq(&c, &rec, rx, &call.Result)) rec.Update();
        break;
    }
    case CL_PersConv_ToneRx:
    case CL_PersConv_ToneTx:
        if (indConvTone(&c, &rec, call.Cell.CellId == CL_PersConv_ToneRx ? 1 : 0, &call.Result))
            rec.Update();
        break;
    case CL_PersConv_Nar:
        // ConvFlags holds TxInh in bit 1, Nar in bit 2, ScanTag in bit 3 and Log in bits 4..5.
        ConvFlagList(call, 2, 1, "GI_Sheet_Sel_Ch_Nar");
        break;
    case CL_PersConv_Tot:
        RecordList(call, rec.Tot, "GI_Sheet_Sel_Misc_OnOff2");
        break;
    case CL_PersConv_RfPower:
        RecordList(call, rec.RfPower, "GI_Sheet_Sel_Ch_RfPower");
        break;
    case CL_PersConv_Lockout:
        RecordList(call, rec.Lockout, "GI_Sheet_Sel_Ch_Lockout");
        break;
    case CL_PersConv_ScanTag:
        ConvFlagList(call, 3, 1, "GI_Sheet_Sel_Misc_OnOff2");
        break;
    case CL_PersConv_TxInh:
        ConvFlagList(call, 1, 1, "GI_Sheet_Sel_Ch_TxInh");
        break;
    case CL_PersConv_Log:
        ConvFlagList(call, 4, 2, "GI_Sheet_Sel_Ch_Log");
        break;
    default:
        break;
    }
}

// ---- Scrambler and user characters -------------------------------------------

bool ScrmTypeHighSet(const cmcEeprom& image)
{
    const int32_t high = gIndListPlaces.scrmTypeHigh;
    // A negative place means this series has no high type bit, and then it reads as clear.
    return high >= 0 && (image.GetByte(high) & 0x80);
}

void ScrmTypeCell(indCellCall& call)
{
    cmcEeprom& image = Image(call);
    const int32_t low = indPlace(indScramblerAt);
    const int32_t high = gIndListPlaces.scrmTypeHigh;
    // The list index joins the low bit and the high bit: low bit set with high set gives 3.
    int v = indGetBits(image, low, 3, 1) | (ScrmTypeHighSet(image) ? 2 : 0);
    if (indConvList(&call.Capsule, &v, "GI_Sheet_Sel_Scrm_Type", &call.Result)) {
        indSetBits(image, low, 3, 1, v & 1);
        // The high bit is written only where its place exists; without it, choices 2 and 3 keep
        // only their low bit.
        if (high >= 0) indSetBits(image, high, 7, 1, v >> 1 & 1);
        call.Redraw |= CELL_RedrawAll;
    }
}

void ScrmCodeCell(indCellCall& call)
{
    cmcCellCapsule& c = call.Capsule;
    datCh& rec = call.Record;
    // Drawn grey while the high type bit is set, but still editable.
    if (ScrmTypeHighSet(Image(call))) indCellColor(call, indColorGrey);
    if (indConvByte(&c, &rec.ScrmCode, 0, 255, &call.Result)) rec.Update();
    // Code 0 shows the off text behind the value unless an editor is open.
    if (rec.ScrmCode == 0 && call.Result == CELL_ActNone) {
        c.DispText += gGTex->GetText("GI_AppInd_ScrmCodeOff", 0);
        indSelectAll(&c);
    }
}

void UserCharCell(indCellCall& call)
{
    // The pattern is edited in place in the record and stored only when the converter changed it.
    if (indConvUserChar(&call.Capsule, call.Record.CEditPattern.data(), &call.Result)) {
        call.Record.Update();
        // Every display text that uses the character shows the new pattern.
        call.Redraw |= CELL_RedrawAll;
    }
}

} // namespace

// Returns false for a cell id it does not handle, so the caller can try other cell maps; every id
// it does handle returns true.
bool indListCell(indCellCall& call)
{
    switch (call.Cell.CellId) {
    case CL_NetFleet_LargeFleet:
        FleetCell(call, 0);
        return true;
    case CL_NetFleet_MiddleFleet:
        FleetCell(call, 1);
        return true;
    case CL_NetFleet_SmallFleet:
        FleetCell(call, 2);
        return true;
    case CL_NetBlock_FreqCH:
        BlockChannelCell(call);
        return true;
    case CL_NetBlock_FreqRx:
        // 1 selects the receive frequency and 0 the transmit frequency.
        BlockFreqCell(call, 1);
        return true;
    case CL_NetBlock_FreqTx:
        BlockFreqCell(call, 0);
        return true;
    case CL_NetBlock_FreqStep:
        if (call.Record.IsInUse()) RecordList(call, call.Record.Step, "GI_Sheet_Sel_ChStep");
        return true;
    case CL_Aad_No:
    case CL_Aad_Atr:
    case CL_Aad_Type:
    case CL_Aad_Value:
    case CL_Aad_Text:
        AadCell(call);
        return true;
    case CL_TE_TH:
        TimerThCell(call);
        return true;
    case CL_TE_NT:
        CounterNtCell(call);
        return true;
    case CL_HuntNNo:
    case CL_HuntNCh:
    case CL_HuntHome:
    case CL_ComprehensiveBankMin:
    case CL_ComprehensiveBankMax:
        HuntCell(call);
        return true;
    case CL_Ndd_No:
    case CL_Ndd_Length:
    case CL_Ndd_Value:
    case CL_Ndd_Prio:
        NddCell(call);
        return true;
    case CL_PersConv_FreqRx:
    case CL_PersConv_FreqTx:
    case CL_PersConv_Nar:
    case CL_PersConv_ToneRx:
    case CL_PersConv_ToneTx:
    case CL_PersConv_Tot:
    case CL_PersConv_RfPower:
    case CL_PersConv_Lockout:
    case CL_PersConv_ScanTag:
    case CL_PersConv_TxInh:
    case CL_PersConv_Log:
        ConvCell(call);
        return true;
    case CL_Scrm_Type:
        ScrmTypeCell(call);
        return true;
    case CL_Scrm_Code:
        ScrmCodeCell(call);
        return true;
    case CL_CEdit:
        UserCharCell(call);
        return true;
    default:
        return false;
    }
}
