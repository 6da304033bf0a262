/*
 * Checks indRowCommand and its helpers: paste, carry up and down, clear, delete, insert and copy
 * on the rows of datCh tables, plus resetting rows from the template and the test for unused rows.
 * The image and template in the CellHostFixture host have the rows of one kind tagged in one
 * field, 1 + row in the image and 200 + row in the template. The tag list read back after a
 * command then shows where each row came from, and Expect builds the list wanted. Message boxes
 * are answered by a script, and status texts are gathered from EV_StatusText events once
 * gEvMan->Dispatch delivers them. Every case also checks that no byte outside the kind's table,
 * count byte or selected entry changed. Further tests cover call ranges, whose rows carry bytes
 * outside their table, menu-item enabling and the path through indActiveCell.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcEeprom.h"
#include "common/cmcEvMan.h"
#include "model/CellHostFixture.h"
#include "model/datCh.h"
#include "model/datChLayout.h"
#include "model/indActiveCell.h"
#include "model/indCellId.h"
#include "model/indRowCommand.h"
#include "platform/MessageService.h"

namespace
{

// Example: image row 3 is tagged 4 and template row 3 is tagged 203. Byte-wide tags hold 200 + row
// only while row ≤ 55, and the kinds tagged by a byte have at most 44 rows here.
constexpr int kTemplateTag = 200; // a template row holds 200 + row, an image row 1 + row

// One field per kind that tells its rows apart.
int TagOf(const datCh& r)
{
    switch (r.Kind) {
    case CHK_5Digit:
        return r.Fleet[0] << 8 | r.Fleet[1];
    case CHK_SysMess:
        return r.SysMessText[0];
    case CHK_DirM:
        return r.DirMName[0];
    case CHK_StCall:
        return r.StCallText[0];
    case CHK_HuntCh:
        return r.HuntChannel;
    case CHK_PrefNdd:
        return r.Value;
    case CHK_BlockFreq:
        return r.Channel;
    case CHK_Conv:
        return r.RxFreq;
    default:
        return -1;
    }
}

void SetTag(datCh& r, int tag)
{
    // The text kinds keep only the low byte of tag; the other kinds store it whole.
    const auto byte = static_cast<uint8_t>(tag);
    switch (r.Kind) {
    case CHK_5Digit:
        r.Fleet = {static_cast<uint8_t>(tag >> 8), byte};
        break;
    case CHK_SysMess:
        r.SysMessText[0] = byte;
        break;
    case CHK_DirM:
        r.DirMName[0] = byte;
        break;
    case CHK_StCall:
        r.StCallText[0] = byte;
        break;
    case CHK_HuntCh:
        r.HuntChannel = tag;
        break;
    case CHK_PrefNdd:
        r.Value = static_cast<uint16_t>(tag);
        break;
    case CHK_BlockFreq:
        r.Channel = tag;
        break;
    case CHK_Conv:
        r.RxFreq = tag;
        break;
    default:
        break;
    }
}

void FillTags(cmcEeprom& image, uint8_t kind, int base)
{
    // Every row of the kind, from its first to its last index, is loaded, tagged and stored back
    // through the same record.
    datCh r(&image);
    for (int row = datCh::FirstIndexOf(kind); row <= datCh::LastIndexOf(kind); ++row) {
        r.Load(kind, row);
        SetTag(r, base + row);
        r.Store(kind, row);
    }
}

std::vector<int> Tags(cmcEeprom& image, uint8_t kind)
{
    // Entry i of the result is the kind's row FirstIndexOf(kind) + i, so for kinds whose rows
    // start at 1 the vector does not start at row 0.
    std::vector<int> tags;
    datCh r(&image);
    for (int row = datCh::FirstIndexOf(kind); row <= datCh::LastIndexOf(kind); ++row)
        tags.push_back(TagOf(r.Load(kind, row)));
    return tags;
}

// Rows expected in a table, in order: the image's own rows from..to, or the
// template's.
struct Rows {
    int from;
    int to;
    bool templ = false;
};
std::vector<int> Expect(std::initializer_list<Rows> runs)
{
    std::vector<int> tags;
    for (const Rows& r : runs)
        for (int row = r.from; row <= r.to; ++row)
            tags.push_back((r.templ ? kTemplateTag : 1) + row);
    return tags;
}

// The bytes a command on the kind may change: its table(s), its count byte
// and the selected status-call entry.
bool Owned(uint8_t kind, int32_t adr)
{
    // A table may lie in two blocks: the first min(rows, split) rows start at base and the rest at
    // extBase. A hunt list of 64 rows with split 40, for example, has 40 rows in the first block
    // and 24 in the second.
    const datChPlace& p = gDatChLayout.kind[kind];
    const int rows = p.last + 1;
    const int firstRows = std::min(rows, p.split);
    if (adr >= p.base && adr < p.base + p.stride * firstRows) return true;
    if (rows > p.split && adr >= p.extBase && adr < p.extBase + p.stride * (rows - p.split))
        return true;
    return adr == p.countAdr || (kind == CHK_StCall && adr == gDatChLayout.stCallSelected);
}

class indRowCommandTest : public CellHostFixture
{
protected:
    // IdOk is the default answer. Each case sets its own answer before running.
    plat::ScriptedMessages boxes{plat::IdOk};
    // Installed in SetUp and reset in TearDown before the host is torn down, so message boxes go
    // to the script only while a test runs.
    std::unique_ptr<plat::ScopedMessageService> useBoxes;
    std::vector<std::string> status;
    std::vector<dst_EvMan_Event> statusEvents;

    void SetUp() override
    {
        CellHostFixture::SetUp();
        // Each "#" key is followed by the lines of its text. The overwrite question has two lines,
        // which arrive joined by a newline.
        Texts({"#GI_Sys_AppTitle",
               "Programmer",
               "#GI_AppMess_Conv_Overwrite",
               "Overwrite?",
               "Really?",
               "#GI_AppMess_Conv_Clear",
               "Clear?",
               "#GI_AppMess_Conv_Delete",
               "Delete?",
               "#GI_AppMess_Conv_Overflow",
               "Overflow?",
               "#GI_AppMess_S_Copy",
               "Copied",
               "#GI_AppMess_S_Paste",
               "Pasted",
               "#GI_AppMess_S_Clear",
               "Cleared",
               "#GI_AppMess_S_Delete",
               "Deleted",
               "#GI_AppMess_S_Insert",
               "Inserted"});
        useBoxes = std::make_unique<plat::ScopedMessageService>(boxes);
        // The handler gets this fixture as self and must be removed in TearDown before the fixture
        // goes away.
        gEvMan->AddHandler(&OnEvent, this);
    }
    void TearDown() override
    {
        gEvMan->RemoveHandler(&OnEvent, this);
        useBoxes.reset();
        CellHostFixture::TearDown();
    }
    static void OnEvent(void* self, const dst_EvMan_Event& e)
    {
        // Only status texts are recorded; redraws and other events pass by.
        if (e.Type != EV_StatusText) return;
        static_cast<indRowCommandTest*>(self)->status.push_back(e.Text());
        static_cast<indRowCommandTest*>(self)->statusEvents.push_back(e);
    }

    void SetCount(uint8_t kind, int count)
    {
        host.image.SetByte(gDatChLayout.kind[kind].countAdr, static_cast<uint8_t>(count));
    }
    int Count(uint8_t kind) { return host.image.GetByte(gDatChLayout.kind[kind].countAdr); }

    // The command on the row, with the sheet's selection first..last when
    // first is not -1; the posted status texts are delivered.
    cmcCellCapsule Run(int32_t command, uint8_t kind, int row, int first = -1, int last = -1)
    {
        // Without a selection, LineSelect is left as a fresh capsule has it, and the command then
        // acts on the row alone.
        cmcCellCapsule c;
        c.Command = command;
        if (first >= 0) {
            c.Sheet.LineSelect = 1;
            c.Sheet.First = first;
            c.Sheet.Last = last;
        }
        datCh record(&host.image);
        record.Load(kind, row);
        indRowCommand(&c, &record, datCh::FirstIndexOf(kind), datCh::LastIndexOf(kind));
        // The command must not move the record off the row it was started on.
        EXPECT_EQ(record.Row, row);
        // Status texts are posted as events, and only this dispatch delivers them into status.
        gEvMan->Dispatch();
        return c;
    }
};

// The commands that change rows, on the image and its template directly.
TEST_F(indRowCommandTest, EditsRowsAsTheCommandsSay)
{
    constexpr int kNone = -1;
    const char* const kOverwrite = "Overwrite?\nReally?"; // both lines of the text
    struct Case {
        const char* what;
        uint8_t kind;
        int count; // list count byte before, kNone for a fixed table
        int32_t command;
        int row;
        int selFirst, selLast;  // kNone: no selection
        int clipFrom, clipRows; // rows on the clipboard, 0 none
        int answer;
        const char* box; // the question, "" none
        std::vector<int> rows;
        int countAfter;
        const char* status;
        int jump;        // kNone: no jump
        int selAfter[3]; // LineSelect, first, last; first kNone: not answered
    };
    // clang-format off
    const Case cases[] = {
        // what; kind, count, command, row, selection, clipboard rows, answer, question;
        // rows after, count after, status, jump, selection answered
        {"paste of 5 rows at row 38 of a 40-row table writes 2",
         CHK_BlockFreq, kNone, CL_PMenu_Paste, 38, kNone, kNone, 0, 5, plat::IdOk, kOverwrite,
         Expect({{0, 37}, {0, 1}}), kNone, "Pasted", kNone, {2, 38, 39}},
        {"paste onto empty list rows asks nothing and the list grows",
         CHK_5Digit, 5, CL_PMenu_Paste, 5, kNone, kNone, 0, 3, plat::IdOk, "",
         Expect({{0, 4}, {0, 2}, {8, 39}}), 8, "Pasted", kNone, {2, 5, 7}},
        {"paste onto rows in use, cancelled",
         CHK_5Digit, 10, CL_PMenu_Paste, 4, kNone, kNone, 0, 3, plat::IdCancel, kOverwrite,
         Expect({{0, 39}}), 10, "", kNone, {0, kNone, 0}},
        {"paste onto rows in use",
         CHK_5Digit, 10, CL_PMenu_Paste, 4, kNone, kNone, 0, 3, plat::IdOk, kOverwrite,
         Expect({{0, 3}, {0, 2}, {7, 39}}), 10, "Pasted", kNone, {2, 4, 6}},
        {"paste running past the list's count raises it",
         CHK_5Digit, 10, CL_PMenu_Paste, 8, kNone, kNone, 0, 5, plat::IdOk, kOverwrite,
         Expect({{0, 7}, {0, 4}, {13, 39}}), 13, "Pasted", kNone, {2, 8, 12}},
        {"paste past the append row does nothing",
         CHK_5Digit, 3, CL_PMenu_Paste, 5, kNone, kNone, 0, 2, plat::IdOk, "",
         Expect({{0, 39}}), 3, "", kNone, {0, kNone, 0}},
        {"carry up at the first row does nothing",
         CHK_HuntCh, 64, CL_PMenu_CarryUp, 0, kNone, kNone, 0, 0, plat::IdOk, "",
         Expect({{0, 63}}), 64, "", kNone, {0, kNone, 0}},
        {"carry up of status-call rows",
         CHK_StCall, kNone, CL_PMenu_CarryUp, 2, kNone, kNone, 0, 0, plat::IdOk, "",
         Expect({{2, 2}, {1, 1}, {3, 30}}), kNone, "", 1, {2, 1, 1}},
        {"carry up of status-call row 1 does nothing",
         CHK_StCall, kNone, CL_PMenu_CarryUp, 1, kNone, kNone, 0, 0, plat::IdOk, "",
         Expect({{1, 30}}), kNone, "", kNone, {0, kNone, 0}},
        {"carry down of three channels",
         CHK_Conv, kNone, CL_PMenu_CarryDown, 5, 3, 5, 0, 0, plat::IdOk, "",
         Expect({{0, 2}, {6, 6}, {3, 5}, {7, 31}}), kNone, "", 6, {3, 4, 6}},
        {"carry down at the last row does nothing",
         CHK_Conv, kNone, CL_PMenu_CarryDown, 31, kNone, kNone, 0, 0, plat::IdOk, "",
         Expect({{0, 31}}), kNone, "", kNone, {0, kNone, 0}},
        {"clear on a system-message row does nothing",
         CHK_SysMess, kNone, CL_PMenu_Clear, 3, kNone, kNone, 0, 0, plat::IdOk, "",
         Expect({{0, 26}}), kNone, "", kNone, {0, kNone, 0}},
        {"clear asks even for empty rows, cancelled",
         CHK_HuntCh, 0, CL_PMenu_Clear, 2, kNone, kNone, 0, 0, plat::IdCancel, "Clear?",
         Expect({{0, 63}}), 0, "", kNone, {0, kNone, 0}},
        {"clear of three directory rows",
         CHK_DirM, kNone, CL_PMenu_Clear, 2, 2, 4, 0, 0, plat::IdOk, "Clear?",
         Expect({{0, 1}, {2, 4, true}, {5, 43}}), kNone, "Cleared", kNone, {1, 2, 4}},
        {"delete of rows 2..3 of a five-digit list with count 10",
         CHK_5Digit, 10, CL_PMenu_Delete, 3, 2, 3, 0, 0, plat::IdOk, "Delete?",
         Expect({{0, 1}, {4, 39}, {38, 39, true}}), 8, "Deleted", 2, {0, 2, 3}},
        {"delete cancelled",
         CHK_5Digit, 10, CL_PMenu_Delete, 3, 2, 3, 0, 0, plat::IdCancel, "Delete?",
         Expect({{0, 39}}), 10, "", kNone, {1, 2, 3}},
        {"delete of the last two rows of a full NDD list",
         CHK_PrefNdd, 10, CL_PMenu_Delete, 8, 8, 9, 0, 0, plat::IdOk, "Delete?",
         Expect({{0, 7}, {8, 9, true}}), 8, "Deleted", 8, {0, 8, 9}},
        {"delete of rows not in use keeps the count at 0",
         CHK_5Digit, 0, CL_PMenu_Delete, 5, kNone, kNone, 0, 0, plat::IdOk, "",
         Expect({{0, 4}, {6, 39}, {39, 39, true}}), 0, "Deleted", 5, {0, kNone, 0}},
        {"delete across the list's end drops only the rows in use",
         CHK_5Digit, 3, CL_PMenu_Delete, 2, 2, 4, 0, 0, plat::IdOk, "Delete?",
         Expect({{0, 1}, {5, 39}, {37, 39, true}}), 2, "Deleted", 2, {0, 2, 4}},
        {"insert at row 0 of a hunt list with free rows at its end",
         CHK_HuntCh, 10, CL_PMenu_Insert, 0, kNone, kNone, 0, 0, plat::IdOk, "",
         Expect({{0, 0, true}, {0, 62}}), 11, "Inserted", kNone, {2, 0, 0}},
        {"insert at row 0 of a full hunt list, cancelled",
         CHK_HuntCh, 64, CL_PMenu_Insert, 0, kNone, kNone, 0, 0, plat::IdCancel, "Overflow?",
         Expect({{0, 63}}), 64, "", kNone, {0, kNone, 0}},
        {"insert at row 0 of a full hunt list keeps its count",
         CHK_HuntCh, 64, CL_PMenu_Insert, 0, kNone, kNone, 0, 0, plat::IdOk, "Overflow?",
         Expect({{0, 0, true}, {0, 62}}), 64, "Inserted", kNone, {2, 0, 0}},
        {"insert of two rows into a full five-digit list",
         CHK_5Digit, 40, CL_PMenu_Insert, 6, 5, 6, 0, 0, plat::IdOk, "Overflow?",
         Expect({{0, 4}, {5, 6, true}, {5, 37}}), 40, "Inserted", kNone, {3, 5, 6}},
        {"insert on a status-call row does nothing",
         CHK_StCall, kNone, CL_PMenu_Insert, 4, kNone, kNone, 0, 0, plat::IdOk, "",
         Expect({{1, 30}}), kNone, "", kNone, {0, kNone, 0}},
    };
    // clang-format on
    for (const Case& k : cases) {
        // In the first case, a paste of 5 rows at row 38 of a 40-row table writes only clipboard
        // rows 0..1 into rows 38..39, and answers with the selection 38..39.
        SCOPED_TRACE(k.what);
        // Both images are zeroed and retagged in each case, so no case sees what an earlier one
        // left behind.
        host.image.Fill(0);
        host.templ.Fill(0);
        FillTags(host.image, k.kind, 1);
        FillTags(host.templ, k.kind, kTemplateTag);
        if (k.count != kNone) SetCount(k.kind, k.count);
        host.clip.Clear();
        // The clipboard is filled from the image, so pasted rows carry the image's own tags 1 +
        // row.
        if (k.clipRows) host.clip.Copy(&host.image, k.kind, k.clipFrom, k.clipRows);
        boxes.shown.clear();
        boxes.answers = {k.answer};
        status.clear();
        // A full copy taken before the command, used after it to find bytes changed outside the
        // table.
        const cmcEeprom before = host.image;

        const cmcCellCapsule c = Run(k.command, k.kind, k.row, k.selFirst, k.selLast);

        EXPECT_EQ(Tags(host.image, k.kind), k.rows);
        if (k.count != kNone) {
            EXPECT_EQ(Count(k.kind), k.countAfter);
        }
        // An empty box text means the command must ask nothing at all.
        if (*k.box) {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, k.box);
            EXPECT_EQ(boxes.shown[0].caption, "Programmer");
            EXPECT_EQ(boxes.shown[0].buttons, plat::MsgButtons::OkCancel);
            EXPECT_EQ(boxes.shown[0].icon, plat::MsgIcon::Warning);
        } else {
            EXPECT_TRUE(boxes.shown.empty());
        }
        EXPECT_EQ(status,
                  *k.status ? std::vector<std::string>{k.status} : std::vector<std::string>{});
        // The capsule asks for a jump only in the cases that give one, and then to that row.
        EXPECT_EQ(c.Jump.Flag, k.jump != kNone ? 1 : 0);
        if (k.jump != kNone) {
            EXPECT_EQ(c.Jump.Index, k.jump);
        }
        EXPECT_EQ(c.Sheet.LineSelect, k.selAfter[0]);
        if (k.selAfter[1] != kNone) {
            EXPECT_EQ(c.Sheet.First, k.selAfter[1]);
            EXPECT_EQ(c.Sheet.Last, k.selAfter[2]);
        }
        // Any changed byte that Owned does not count as the kind's fails the case.
        for (int32_t a = 0; a < before.GetSize(); ++a)
            if (before.GetByte(a) != host.image.GetByte(a) && !Owned(k.kind, a))
                ADD_FAILURE() << "byte 0x" << std::hex << a << " outside the table changed";
    }
}

// Call ranges: besides its two limits, a row owns the fleet bases of both
// (its length words) and its class bits of the row's user-number length byte.
#if PRQX_SERIES == 2
constexpr int32_t kRangeWords = 0x128B, kRangeLength = 0x12C9;
#else
// Series-1 addresses of the call-range length words and of the user-number length bytes.
constexpr int32_t kRangeWords = 0x13E9, kRangeLength = 0x1427;
#endif
// Compared with the defaulted ==, so a whole row with its limits, bases and length class is
// checked in one EXPECT_EQ.
struct RangeRow {
    std::vector<uint8_t> limits, bases;
    int lengthClass;
    bool operator==(const RangeRow&) const = default;
};
uint8_t RangeClassBits(uint8_t kind)
{
    // The individual and group masks share no bit, so one length byte holds the class of both
    // rows.
    return kind == CHK_CRange_I ? 0x0B : 0xB0;
}
int32_t RangeWordsOf(uint8_t kind, int row)
{
    // Length words come 10 bytes per row, with the group words 4 bytes after the individual ones.
    // Row 2 of the group kind, for example, starts at kRangeWords + 24.
    return kRangeWords + 10 * row + (kind == CHK_CRange_G ? 4 : 0);
}
std::vector<uint8_t> BytesAt(const cmcEeprom& image, int32_t adr, int n)
{
    std::vector<uint8_t> v;
    for (int i = 0; i < n; ++i)
        v.push_back(image.GetByte(adr + i));
    return v;
}
RangeRow RangeAt(const cmcEeprom& image, uint8_t kind, int row)
{
    // The user-number length bytes are 4 apart, one per row.
    return {BytesAt(image, gDatChLayout.kind[kind].base + 4 * row, 4),
            BytesAt(image, RangeWordsOf(kind, row), 4),
            image.GetByte(kRangeLength + 4 * row) & RangeClassBits(kind)};
}
// Rows 0..5 of both kinds, each row unlike any other, in the image or in the
// template; the class bits of the two differ in every row.
void FillRanges(cmcEeprom& image, bool templ)
{
    // Each ind value lies within mask 0x0B and each grp value within 0xB0, and all six rows differ
    // in both. The template's 0x00 and 0x33 give class bits different from the image's in every
    // row.
    const uint8_t ind[] = {0x08, 0x09, 0x0A, 0x0B, 0x01, 0x02};
    const uint8_t grp[] = {0x90, 0x80, 0xB0, 0xA0, 0x10, 0x20};
    for (int row = 0; row <= 5; ++row) {
        for (uint8_t kind : {CHK_CRange_I, CHK_CRange_G}) {
            // The tag mixes image or template, kind and row, and the words XOR it with 0x40 + i,
            // so limits and bases never share a value.
            const auto tag = static_cast<uint8_t>((templ ? 0x80 : 0x10) + 0x20 * kind + row);
            for (int i = 0; i < 4; ++i) {
                image.SetByte(gDatChLayout.kind[kind].base + 4 * row + i,
                              static_cast<uint8_t>(tag + i));
                image.SetByte(RangeWordsOf(kind, row) + i, static_cast<uint8_t>(tag ^ (0x40 + i)));
            }
        }
        image.SetByte(kRangeLength + 4 * row,
                      templ ? static_cast<uint8_t>(row % 2 ? 0x00 : 0x33) : ind[row] | grp[row]);
    }
}

// A call range that a row command moves, clears or brings in keeps its
// fleet bases and its user-number length with it; what it shares a byte
// with stays in place.
TEST_F(indRowCommandTest, CallRangeRowsTakeTheirFleetBasesAndLengthClassAlong)
{
    constexpr int kNone = -1;
    struct Case {
        const char* what;
        int32_t command;
        int row;
        int selFirst, selLast;
        std::vector<int> rows; // where each row's content comes from, as Expect gives it
    };
    const Case cases[] = {
        {"paste of row 1 at row 4", CL_PMenu_Paste, 4, kNone, kNone,
         Expect({{0, 3}, {1, 1}, {5, 5}})},
        {"carry up of row 3", CL_PMenu_CarryUp, 3, kNone, kNone,
         Expect({{0, 1}, {3, 3}, {2, 2}, {4, 5}})},
        {"carry down of rows 1..2", CL_PMenu_CarryDown, 2, 1, 2,
         Expect({{0, 0}, {3, 3}, {1, 2}, {4, 5}})},
        {"delete of row 1", CL_PMenu_Delete, 1, kNone, kNone,
         Expect({{0, 0}, {2, 5}, {5, 5, true}})},
        {"insert of two rows at row 2", CL_PMenu_Insert, 2, 2, 3,
         Expect({{0, 1}, {2, 3, true}, {2, 3}})},
        {"clear of rows 2..3", CL_PMenu_Clear, 2, 2, 3, Expect({{0, 1}, {2, 3, true}, {4, 5}})},
    };
    for (const uint8_t kind : {CHK_CRange_I, CHK_CRange_G}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.what) + (kind == CHK_CRange_I ? ", individual" : ", group"));
            host.image.Fill(0);
            host.templ.Fill(0);
            FillRanges(host.image, false);
            FillRanges(host.templ, true);
            const cmcEeprom before = host.image;
            // Paste needs a clipboard, so row 1 is copied through the same command path first.
            if (k.command == CL_PMenu_Paste) Run(CL_PMenu_Copy, kind, 1);

            Run(k.command, kind, k.row, k.selFirst, k.selLast);

            for (int row = 0; row <= 5; ++row) {
                // A tag of 200 or more names template row tag − 200; any other names image row tag
                // − 1.
                const int from = k.rows[row];
                const bool templ = from >= kTemplateTag;
                EXPECT_EQ(RangeAt(host.image, kind, row),
                          RangeAt(templ ? host.templ : before, kind,
                                  templ ? from - kTemplateTag : from - 1))
                    << "row " << row;
            }
            // Nothing else changes: not the other kind's rows, nor the bits
            // of the length byte that are not the kind's.
            for (int32_t a = 0; a < before.GetSize(); ++a) {
                // mine marks the bits this kind may change at address a: whole bytes of its limits
                // and words, and only its class bits of a length byte.
                uint8_t mine = 0;
                for (int row = 0; row <= 5; ++row) {
                    const int32_t limits = gDatChLayout.kind[kind].base + 4 * row;
                    const int32_t words = RangeWordsOf(kind, row);
                    if ((a >= limits && a < limits + 4) || (a >= words && a < words + 4))
                        mine = 0xFF;
                    if (a == kRangeLength + 4 * row) mine = RangeClassBits(kind);
                }
                const uint8_t changed = before.GetByte(a) ^ host.image.GetByte(a);
                // A change in any other bit, including the other kind's class bits in a shared
                // byte, fails the test.
                if (changed & ~mine)
                    ADD_FAILURE() << "byte 0x" << std::hex << a << " changed in bits 0x"
                                  << int(changed & ~mine);
            }
        }
    }
}

TEST_F(indRowCommandTest, CopyBuffersTheSelectedRowsWithinTheKind)
{
    FillTags(host.image, CHK_5Digit, 1);
    SetCount(CHK_5Digit, 40);
    // The selection 3..50 runs past the last row, 39, so 39 − 3 + 1 = 37 rows are copied and the
    // selection answered is 3..39.
    const cmcCellCapsule c = Run(CL_PMenu_Copy, CHK_5Digit, 3, 3, 50);
    EXPECT_EQ(host.clip.GetKind(), CHK_5Digit);
    EXPECT_EQ(host.clip.GetFirstRow(), 3);
    ASSERT_EQ(host.clip.GetCount(), 37);
    EXPECT_EQ(TagOf(host.clip.Record(0)), 4);
    EXPECT_EQ(TagOf(host.clip.Record(36)), 40);
    EXPECT_EQ(c.Sheet.LineSelect, 3);
    EXPECT_EQ(c.Sheet.First, 3);
    EXPECT_EQ(c.Sheet.Last, 39);
    EXPECT_EQ(status, std::vector<std::string>{"Copied"});
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_EQ(statusEvents.size(), 1u);
    EXPECT_EQ(statusEvents[0].Param1, 0x80000008);
    EXPECT_EQ(statusEvents[0].Param2, static_cast<int32_t>(0x8000000F));

    // A row outside the kind copies nothing and keeps the clipboard.
    status.clear();
    // Status-call rows start at 1, so row 0 lies outside that kind. The clipboard keeps its
    // five-digit rows, and nothing is reported.
    Run(CL_PMenu_Copy, CHK_StCall, 0);
    EXPECT_EQ(host.clip.GetKind(), CHK_5Digit);
    EXPECT_TRUE(status.empty());
    // So does a cell without rows.
    Run(CL_PMenu_Copy, CHK_None, 0);
    EXPECT_EQ(host.clip.GetKind(), CHK_5Digit);
    EXPECT_TRUE(status.empty());
}

TEST_F(indRowCommandTest, ResetRangeTakesTheTemplatesRowsAndRedrawsThem)
{
    FillTags(host.image, CHK_HuntCh, 1);
    FillTags(host.templ, CHK_HuntCh, kTemplateTag);
    SetCount(CHK_HuntCh, 5);
    host.templ.SetByte(gDatChLayout.kind[CHK_HuntCh].countAdr, 60);
    std::vector<int> redrawn;
    struct Listener {
        // Collects the row of every EV_RedrawIndex event in the order delivered.
        std::vector<int>* rows;
        static void On(void* self, const dst_EvMan_Event& e)
        {
            if (e.Type == EV_RedrawIndex) static_cast<Listener*>(self)->rows->push_back(e.Param2);
        }
    } listener{&redrawn};
    gEvMan->AddHandler(&Listener::On, &listener);
    // The image's count of 5 stays, though the template's count is 60. Only the rows 38..41 are
    // replaced, and each is redrawn once.
    indRowResetRange(&host.image, CHK_HuntCh, 38, 41); // across the split of the second series
    gEvMan->Dispatch();
    gEvMan->RemoveHandler(&Listener::On, &listener);
    EXPECT_EQ(Tags(host.image, CHK_HuntCh), Expect({{0, 37}, {38, 41, true}, {42, 63}}));
    EXPECT_EQ(Count(CHK_HuntCh), 5) << "the image's list keeps its count";
    EXPECT_EQ(redrawn, (std::vector<int>{38, 39, 40, 41}));
}

TEST_F(indRowCommandTest, RowsInUseFollowEachKindsTest)
{
    SetCount(CHK_5Digit, 3);
    datCh r(&host.image);
    r.Load(CHK_Conv, 4);
    // Flags 0 marks this channel row as not present.
    r.Flags = 0; // not present
    r.Store(CHK_Conv, 4);
    r.Load(CHK_BlockFreq, 6);
    r.Channel = 12;
    r.Store(CHK_BlockFreq, 6);
    struct Case {
        uint8_t kind;
        int from, to;
        int empty;
    };
    // With count 3, five-digit rows 3..39 are empty but 2..3 are not, because row 2 is below the
    // count. Block-frequency row 6 holds channel 12, so 5..6 is not empty, while 0..5 is.
    const Case cases[] = {
        {CHK_5Digit, 3, 39, 1},  {CHK_5Digit, 2, 3, 0},    {CHK_Conv, 4, 4, 1},
        {CHK_Conv, 3, 4, 0},     {CHK_BlockFreq, 0, 5, 1}, {CHK_BlockFreq, 5, 6, 0},
        {CHK_CRange_I, 0, 5, 1}, {CHK_SysMess, 3, 3, 0},   {CHK_HuntCh, 0, 0, 1},
    };
    for (const Case& k : cases) {
        datCh record(&host.image);
        record.Load(k.kind, k.from);
        EXPECT_EQ(indRowsEmpty(record, k.from, k.to), k.empty)
            << int(k.kind) << " rows " << k.from << ".." << k.to;
    }
}

// The popup and Edit menu items of commands that cannot act on the cell's
// kind are disabled. The Edit menu's copies of the items are no popup-menu
// cells, yet they follow the same sheet cell.
TEST_F(indRowCommandTest, MenuItemsOfCommandsTheKindLacksAreDisabled)
{
    struct Case {
        int32_t category;
        int row;
        int32_t item;
        bool enabled;
    };
    const Case cases[] = {
        {CT_StCall, 2, CL_PMenu_CarryUp, true}, {CT_StCall, 2, CL_PMenu_Copy, true},
        {CT_StCall, 2, CL_PMenu_Clear, false},  {CT_StCall, 2, CL_PMenu_Delete, false},
        {CT_StCall, 2, CL_PMenu_Insert, false}, {CT_SysMess, 2, CL_PMenu_Clear, false},
        {CT_Scrm, 1, CL_PMenu_Delete, false},   {CT_DirM, 2, CL_PMenu_Insert, true},
        {CT_Dtmf, 0, CL_PMenu_Copy, false},     {CT_Null, 0, CL_PMenu_Copy, false},
        {CT_Null, 0, CL_PMenu_Edit, true},      {CT_Conv, 3, CL_PMenu_Delete, true},
    };
    // The item is checked both as a popup-menu cell and as an uncategorised Edit-menu cell; only
    // the parent's sheet cell decides its state.
    for (const int32_t itemCategory : {CT_PopupMenu, CT_Null}) {
        for (const Case& k : cases) {
            cmcCellObj owner;
            owner.Category = k.category;
            owner.Index = k.row;
            cmcCellCapsule parent;
            parent.Cell = &owner;
            cmcCellObj item;
            item.Category = itemCategory;
            item.CellId = k.item;
            cmcCellCapsule c;
            c.Cell = &item;
            c.Parent = &parent;
            // A disabled item has CELL_Flag2 set in its state after Execute.
            indActiveCell().Execute(&c, 0);
            EXPECT_EQ((item.State & CELL_Flag2) == 0, k.enabled)
                << "category " << k.category << " item " << k.item << " in " << itemCategory;
        }
    }
}

// Through the dispatcher: the command runs on the sheet cell's row and the
// record the cell's converter would see is reloaded.
TEST_F(indRowCommandTest, TheDispatcherHandsTheCellsRowToTheCommand)
{
    FillTags(host.image, CHK_PrefNdd, 1);
    FillTags(host.templ, CHK_PrefNdd, kTemplateTag);
    SetCount(CHK_PrefNdd, 6);
    cmcCellObj cell;
    cell.Category = CT_PrefNdd;
    cell.CellId = CL_Ndd_Length;
    // Index 1 of the sheet cell becomes the row deleted, since the capsule carries no selection.
    cell.Index = 1;
    cmcCellCapsule c;
    c.Cell = &cell;
    c.Command = CL_PMenu_Delete;
    int bits = 0;
    // Records the redraw bits the command asks for.
    c.OnRedraw = [&bits](cmcCellCapsule*, int b) { bits = b; };
    indActiveCell().Execute(&c, 1);
    // Row 1 is gone, rows 2..9 move up, and template row 9 fills the last place. The count falls
    // from 6 to 5.
    EXPECT_EQ(Tags(host.image, CHK_PrefNdd), Expect({{0, 0}, {2, 9}, {9, 9, true}}));
    EXPECT_EQ(Count(CHK_PrefNdd), 5);
    EXPECT_EQ(bits, CELL_RedrawSame | CELL_RedrawAll | CELL_RedrawIndex);
    EXPECT_EQ(c.Jump.Flag, 1);
    EXPECT_EQ(c.Jump.Index, 1);
    // The jump returns to row 1 of the same cell, now holding the former row 2.
    EXPECT_EQ(c.Jump.CellId, CL_Ndd_Length);
}

} // namespace
