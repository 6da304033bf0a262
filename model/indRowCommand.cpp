#include "model/indRowCommand.h"

#include <algorithm>
#include <string>

#include "common/cmcCellCapsule.h"
#include "common/cmcColor.h"
#include "common/cmcEeprom.h"
#include "common/cmcEvMan.h"
#include "common/cmcGTex.h"
#include "model/datCh.h"
#include "model/datChLayout.h"
#include "model/datClipCh.h"
#include "model/indCellHost.h"
#include "model/indCellId.h"
#include "model/indConv.h"
#include "platform/MessageService.h"

namespace
{

constexpr cmcColor kStatusText = cmcColorWindowText;
constexpr cmcColor kStatusBack = cmcColorSystem + 0x0F; // button face

// Capsule Sheet.LineSelect bits: a multi-row selection is shown (request),
// select the answered row range (answer).
constexpr uint8_t kSelectionShown = 0x01;
constexpr uint8_t kSelectRange = 0x02;

struct Block {
    int start;
    int end;
    int Length() const { return end - start + 1; }
};

bool HasRows(uint8_t kind)
{
    return kind < CHK_Count && gDatChLayout.kind[kind].base >= 0;
}

bool IsList(uint8_t kind)
{
    return kind < CHK_Count && gDatChLayout.kind[kind].countAdr >= 0;
}

// The rows a command acts on: the sheet's selected rows, else the record's
// row, kept within first..last. False when the record's row lies outside.
bool GetBlock(const cmcCellCapsule& c, const datCh& record, int first, int last, Block& block)
{
    if (record.Row < first || record.Row > last) return false;
    block = {record.Row, record.Row};
    if (c.Sheet.LineSelect & kSelectionShown) {
        block.start = std::max(std::min(c.Sheet.First, c.Sheet.Last), first);
        block.end = std::min(std::max(c.Sheet.First, c.Sheet.Last), last);
    }
    return block.start <= block.end;
}

void SelectRows(cmcCellCapsule& c, int from, int to)
{
    c.Sheet.LineSelect |= kSelectRange;
    c.Sheet.First = from;
    c.Sheet.Last = to;
}

void JumpToRow(cmcCellCapsule& c, int row)
{
    c.Jump.Flag = 1;
    c.Jump.Index = row;
}

// Posted rather than sent: a command that moves the cursor would have the
// sheet clear the status line again on the way.
void Status(const char* entry)
{
    if (gEvMan && gGTex)
        gEvMan->PostText(EV_StatusText, kStatusText, static_cast<int32_t>(kStatusBack),
                         gGTex->GetText(entry, 0));
}

bool Confirmed(const char* entry)
{
    return indConfirmBox(entry) == plat::IdOk;
}

void PostRedrawAll()
{
    if (gEvMan) gEvMan->Post(EV_RedrawAll, 0, 0);
}

// The list's count as it stands in the image; a count past the rows the
// kind holds counts as all of them.
int ListCount(cmcEeprom* image, uint8_t kind)
{
    datCh record(image);
    return std::min(record.Load(kind, datCh::FirstIndexOf(kind)).Count,
                    datCh::LastIndexOf(kind) + 1);
}

// Writes a list's count, kept to the rows the kind holds: a count byte past
// them, or one that wrapped below 0, would turn the list into garbage.
void SetListCount(cmcEeprom* image, uint8_t kind, int count)
{
    const datChPlace& place = gDatChLayout.kind[kind];
    count = std::clamp(count, 0, place.last + 1);
    image->SetByte(place.countAdr, static_cast<uint8_t>(count));
}

cmcClipCh* MainClip()
{
    indCellHost* host = indGetCellHost();
    return host ? host->ClipBuffer() : nullptr;
}

void Copy(cmcCellCapsule& c, datCh& record, int first, int last)
{
    Block b;
    cmcClipCh* clip = MainClip();
    if (!clip || !GetBlock(c, record, first, last, b)) return;
    clip->Copy(record.Image, record.Kind, b.start, b.Length());
    SelectRows(c, b.start, b.end);
    Status("GI_AppMess_S_Copy");
}

void Paste(cmcCellCapsule& c, datCh& record, int first, int last)
{
    const uint8_t kind = record.Kind;
    const int row = record.Row;
    cmcClipCh* clip = MainClip();
    if (row < first || row > last || !clip || !clip->CanPaste(kind)) return;
    const int n = std::min(clip->GetCount(), last - row + 1);
    if (n <= 0) return;
    const int count = IsList(kind) ? ListCount(record.Image, kind) : 0;
    // A list holds no rows past its count: a paste there would be lost at
    // the next normalisation, and one past the append row would leave a gap.
    if (IsList(kind) && row > count) return;
    if (!indRowsEmpty(record, row, row + n - 1) && !Confirmed("GI_AppMess_Conv_Overwrite")) return;
    // The list grows to cover the pasted rows; each pasted row then takes
    // the new count.
    if (IsList(kind) && row + n > count) SetListCount(record.Image, kind, row + n);
    clip->Paste(record.Image, kind, row, n);
    if (gEvMan) {
        if (n == 1)
            gEvMan->Post(EV_RedrawIndex, 0, row);
        else
            PostRedrawAll();
    }
    record.Reload();
    SelectRows(c, row, row + n - 1);
    Status("GI_AppMess_S_Paste");
}

void Carry(cmcCellCapsule& c, datCh& record, int first, int last, int direction)
{
    Block b;
    if (!GetBlock(c, record, first, last, b)) return;
    if (direction < 0 ? b.start <= first : b.end >= last) return;
    cmcEeprom* image = record.Image;
    const uint8_t kind = record.Kind;
    datClipCh neighbour;
    datClipCh block;
    neighbour.Copy(image, kind, direction < 0 ? b.start - 1 : b.end + 1, 1);
    block.Copy(image, kind, b.start, b.Length());
    block.Paste(image, kind, b.start + direction, b.Length());
    neighbour.Paste(image, kind, direction < 0 ? b.end : b.start, 1);
    SelectRows(c, b.start + direction, b.end + direction);
    JumpToRow(c, direction < 0 ? b.start - 1 : b.end + 1);
}

void Clear(cmcCellCapsule& c, datCh& record, int first, int last)
{
    Block b;
    if (!datCh::IsClipKind(record.Kind) || !GetBlock(c, record, first, last, b)) return;
    if (!Confirmed("GI_AppMess_Conv_Clear")) return;
    indRowResetRange(record.Image, record.Kind, b.start, b.end);
    Status("GI_AppMess_S_Clear");
}

void Delete(cmcCellCapsule& c, datCh& record, int first, int last)
{
    Block b;
    if (!datCh::IsClipKind(record.Kind) || !GetBlock(c, record, first, last, b)) return;
    if (!indRowsEmpty(record, b.start, b.end) && !Confirmed("GI_AppMess_Conv_Delete")) return;
    cmcEeprom* image = record.Image;
    const uint8_t kind = record.Kind;
    const int following = last - b.end;
    if (following > 0) {
        datClipCh rest;
        rest.Copy(image, kind, b.end + 1, following);
        rest.Paste(image, kind, b.start, following);
    }
    if (IsList(kind)) {
        // Only the deleted rows that were in use leave the list.
        const int count = ListCount(image, kind);
        const int used = std::max(0, std::min(b.end, count - 1) - b.start + 1);
        SetListCount(image, kind, count - used);
    }
    indRowResetRange(image, kind, last - b.Length() + 1, last);
    c.Sheet.LineSelect = 0;
    JumpToRow(c, b.start);
    PostRedrawAll();
    Status("GI_AppMess_S_Delete");
}

void Insert(cmcCellCapsule& c, datCh& record, int first, int last)
{
    Block b;
    if (!datCh::IsClipKind(record.Kind) || !GetBlock(c, record, first, last, b)) return;
    if (!indRowsEmpty(record, last - b.Length() + 1, last) &&
        !Confirmed("GI_AppMess_Conv_Overflow"))
        return;
    cmcEeprom* image = record.Image;
    const uint8_t kind = record.Kind;
    const int moved = last - b.end;
    if (moved > 0) {
        datClipCh rows;
        rows.Copy(image, kind, b.start, moved);
        rows.Paste(image, kind, b.start + b.Length(), moved);
    }
    if (IsList(kind)) {
        // New rows join the list only where the list reaches; the rows
        // pushed off the end leave it.
        const int count = ListCount(image, kind);
        if (b.start <= count) SetListCount(image, kind, count + b.Length());
    }
    indRowResetRange(image, kind, b.start, b.end);
    PostRedrawAll();
    SelectRows(c, b.start, b.end);
    Status("GI_AppMess_S_Insert");
}

} // namespace

void indRowCommand(cmcCellCapsule* capsule, datCh* record, int first, int last)
{
    if (!capsule || !record) return;
    cmcCellCapsule& c = *capsule;
    if (record->Image && HasRows(record->Kind)) {
        switch (c.Command) {
        case CL_PMenu_Copy:
            Copy(c, *record, first, last);
            break;
        case CL_PMenu_Paste:
            Paste(c, *record, first, last);
            break;
        case CL_PMenu_CarryUp:
            Carry(c, *record, first, last, -1);
            break;
        case CL_PMenu_CarryDown:
            Carry(c, *record, first, last, +1);
            break;
        case CL_PMenu_Clear:
            Clear(c, *record, first, last);
            break;
        case CL_PMenu_Delete:
            Delete(c, *record, first, last);
            break;
        case CL_PMenu_Insert:
            Insert(c, *record, first, last);
            break;
        default:
            break;
        }
    }
    record->Reload();
}

void indRowResetRange(cmcEeprom* image, uint8_t kind, int from, int to)
{
    indCellHost* host = indGetCellHost();
    if (!image || !host || from > to) return;
    datClipCh rows;
    rows.Copy(&host->TemplateImage(), kind, from, to - from + 1);
    rows.Paste(image, kind, from, to - from + 1);
    if (gEvMan)
        for (int row = from; row <= to; ++row)
            gEvMan->Post(EV_RedrawIndex, 0, row);
}

int indRowsEmpty(const datCh& record, int from, int to)
{
    datCh row(record.Image);
    for (int r = from; r <= to; ++r)
        if (row.Load(record.Kind, r).IsInUse()) return 0;
    return 1;
}

bool indRowCommandApplies(int32_t command, uint8_t kind)
{
    switch (command) {
    case CL_PMenu_Copy:
    case CL_PMenu_Paste:
    case CL_PMenu_CarryUp:
    case CL_PMenu_CarryDown:
        return HasRows(kind);
    case CL_PMenu_Clear:
    case CL_PMenu_Delete:
    case CL_PMenu_Insert:
        return HasRows(kind) && datCh::IsClipKind(kind);
    default:
        return true; // not a row command
    }
}
