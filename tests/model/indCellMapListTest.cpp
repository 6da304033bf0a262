// The list and row cells driven through the cell dispatcher as a sheet hands
// them over, on a blank image of this series.
#include <gtest/gtest.h>

#include <QImage>
#include <QObject>
#include <QPainter>
#include <QRect>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcEeprom.h"
#include "common/cmcFCache.h"
#include "model/CellHostFixture.h"
#include "model/ConvFixture.h"
#include "model/indActiveCell.h"
#include "model/indCellMap.h"
#include "model/indCellNames.h"
#include "model/indConvHost.h"
#include "model/indModelInfo.h"
#include "platform/MessageService.h"

namespace
{

// Drives the list and row cells of a sheet through indActiveCell::Execute the way a sheet hands
// them over, then checks the image bytes, the shown text, the error marks, the jumps and the
// redraw bits that come back. Each test starts from the fixture's image with the channel limits
// written in SetUp. It builds a capsule with Cap and commits through Type (mode 1 with edit text)
// or Pick (mode 2 with a parent capsule naming the chosen value). Show runs a plain draw and reads
// DispText, while Error asks HasError directly. Addresses are written as first-series and
// second-series pairs, and At picks one by the compile-time series, so each test runs against
// either image layout.
constexpr bool kSecond = PRQX_SERIES == 2;

// The address of a place in this series: first series, second series.
int32_t At(int32_t first, int32_t second)
{
    // kSecond is a compile-time constant, so every call returns the same column of addresses for
    // the whole build; a test only ever touches the layout of the series it was built for.
    return kSecond ? second : first;
}

// Holds one cell, one capsule and one popup parent that every helper reuses. Each helper call
// therefore overwrites what the previous one left in cap, and a test must read cap right after the
// call it cares about.
class indCellMapListTest : public CellHostFixture
{
protected:
    // Created in SetUp and dropped in TearDown before the base fixture tears down, so it lives for
    // exactly one test.
    std::unique_ptr<ShippedOverlay> overlay;
    // Copy of the global converter host taken in SetUp and put back in TearDown, so hooks a test
    // installs on gConvHost, such as SetFontColor or OpenSegEdit, do not reach later tests.
    indConvHost savedConv;
    cmcFCache cache;
    // Only its address is used: every capsule built by Cap points its Editor here.
    QObject editor;
    cmcCellObj cell;
    // The cell a Pick answers from: its CellId is Flex0 and its Index carries the chosen value.
    cmcCellObj picked;
    // Wraps picked as the Parent of the capsule a Pick runs, with mode 2 and the editor text.
    cmcCellCapsule parent;
    cmcCellCapsule cap;
    // Every redraw mask the dispatcher reports through OnRedraw, in order, across the whole test;
    // no helper clears it, so tests look at its last element or at all of it.
    std::vector<int> redraws;

    void SetUp() override
    {
        // The base SetUp runs first so the host image exists before the channel limits are written
        // into it.
        CellHostFixture::SetUp();
        overlay = std::make_unique<ShippedOverlay>();
        savedConv = gConvHost;
        // A fresh converter host with only the cache attached, so every hook starts unset and a
        // test installs the ones it checks.
        gConvHost = indConvHost{};
        gConvHost.Cache = &cache;
        // Every test in this file runs under indModelCps unless it changes the model itself.
        gEnviron->ModelType = indModelCps;
        // Channel numbers 1..1023 are valid unless a test narrows them.
        SetWord(At(0x0EFC, 0x0D78), 1);
        SetWord(At(0x0EFE, 0x0D7A), 1023);
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: the converter host is restored first, then
        // the overlay is dropped, and the base fixture goes last.
        gConvHost = savedConv;
        overlay.reset();
        CellHostFixture::TearDown();
    }

    cmcEeprom& Im() { return host.image; }
    int Byte(int32_t adr) { return host.image.GetByte(adr); }
    void SetByte(int32_t adr, int v) { host.image.SetByte(adr, static_cast<uint8_t>(v)); }
    // Words are big-endian, high byte at adr and low byte at adr + 1; for example, 1023 is kept as
    // 0x03 then 0xFF, and SetWord writes it the same way.
    int Word(int32_t adr) { return Byte(adr) << 8 | Byte(adr + 1); }
    void SetWord(int32_t adr, int v)
    {
        SetByte(adr, v >> 8);
        SetByte(adr + 1, v & 0xFF);
    }

    // The capsule a sheet hands over for a cell: a key (0 a plain draw).
    cmcCellCapsule& Cap(int32_t category, int32_t id, int row, int key = 0)
    {
        // The cell is reset and the capsule cleared on every call, so each run is built from
        // scratch rather than carrying an earlier helper's mode, text or parent.
        cell.Reset();
        cell.Category = category;
        cell.CellId = id;
        cell.Index = row;
        cap.Clear();
        cap.Cell = &cell;
        cap.Editor = &editor;
        cap.Key = key;
        // The hook captures this and appends to redraws; a test that needs more replaces OnRedraw
        // after Cap returns, as the cancelled fleet-plan test does.
        cap.OnRedraw = [this](cmcCellCapsule*, int bits) { redraws.push_back(bits); };
        return cap;
    }
    // A new indActiveCell is made for each run and called with 1; the one extra draw inside the
    // cancelled fleet-plan test passes 0 on its own capsule instead.
    uint8_t Run(cmcCellCapsule& c) { return indActiveCell().Execute(&c, 1); }
    uint8_t Key(int32_t category, int32_t id, int row, int key)
    {
        return Run(Cap(category, id, row, key));
    }
    uint8_t Type(int32_t category, int32_t id, int row, const std::string& text)
    {
        cmcCellCapsule& c = Cap(category, id, row);
        // Mode 1 with EditText is how a sheet hands over what the user typed into the cell's
        // editor.
        c.Mode = 1;
        c.EditText = text;
        return Run(c);
    }
    // A popup's choice: value of the list, or text of the editor.
    uint8_t Pick(int32_t category, int32_t id, int row, int value, const std::string& text = "")
    {
        // Both the parent and the cell carry mode 2 and the same text, so a cell that reads its
        // choice from either place sees the same thing; user characters pass their pattern as text
        // with value 0.
        cmcCellCapsule& c = Cap(category, id, row);
        picked.Reset();
        picked.CellId = Flex0;
        picked.Index = value;
        parent.Clear();
        parent.Cell = &picked;
        parent.Mode = 2;
        parent.EditText = text;
        c.Parent = &parent;
        c.Mode = 2;
        c.EditText = text;
        return Run(c);
    }
    // What a cell shows, and its marks.
    std::string Show(int32_t category, int32_t id, int row)
    {
        // The action code is dropped here; only the text the draw left in cap is wanted.
        Run(Cap(category, id, row));
        return cap.DispText;
    }
    bool Error(int32_t category, int32_t id, int row)
    {
        // Calls the static check directly, so no capsule is built and cap keeps whatever the last
        // helper left in it.
        return indActiveCell::HasError(category, id, row) != 0;
    }
    // Follows the sheet's jumps the way the grid does: the cursor moves to
    // the target cell and the key goes there.
    int FollowJumps()
    {
        // Returns how many jumps were taken, so a test can check how many rows an entry passed on
        // its way.
        int steps = 0;
        // Stops after 50 steps, so a cell that keeps jumping cannot hang the test.
        while (cap.Jump.Flag && steps < 50) {
            // cap is copied before Key runs because Key's call to Cap clears cap, which would wipe
            // the jump being followed.
            const cmcCellCapsule last = cap;
            Key(last.Jump.Category, last.Jump.CellId, last.Jump.Index, last.Jump.Key);
            ++steps;
        }
        return steps;
    }
    // Image bytes that differ from before.
    std::set<int32_t> Changed(const std::vector<uint8_t>& before)
    {
        std::set<int32_t> out;
        // Compares only addresses below the snapshot's size, one byte at a time, and collects each
        // address whose byte differs.
        for (int32_t a = 0; a < static_cast<int32_t>(before.size()); ++a)
            if (before[a] != Byte(a)) out.insert(a);
        return out;
    }
    std::vector<uint8_t> Snapshot()
    {
        // Copies the whole image, so Changed can later find every byte a commit touched.
        return std::vector<uint8_t>(host.image.Data(), host.image.Data() + host.image.GetSize());
    }
    static std::string Hex(const std::set<int32_t>& adrs)
    {
        std::string s;
        char buf[16];
        for (int32_t a : adrs) {
            // Each address is written as four hex digits with a trailing space; for example,
            // {0x0EF1} prints as "0x0EF1 ".
            std::snprintf(buf, sizeof buf, "0x%04X ", a);
            s += buf;
        }
        return s;
    }
};

// ---- Fleet plan -------------------------------------------------------------

TEST_F(indCellMapListTest, FleetCountIsTakenAsAtMostTenAndAskedFor)
{
    // The three plan bytes hold the large, middle and small fleet counts in that order, as the
    // other fleet tests read them.
    const int32_t plan = At(0x0EEF, 0x0D6B);
    SetByte(plan, 2);
    SetByte(plan + 1, 4);
    SetByte(plan + 2, 6);
    // The box answers OK, so the capped plan is kept; the scoped service sends message boxes to
    // box for this test only.
    plat::ScriptedMessages box(plat::IdOk);
    plat::ScopedMessageService use(box);
    const auto before = Snapshot();

    // 15 is above the cap of 10, so the small count is stored and shown as 10, and the other two
    // counts (2 and 4) keep their bytes.
    Type(CT_Null, CL_NetFleet_SmallFleet, 0, "15");

    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_NE(box.shown[0].text.find("fleet plan"), std::string::npos);
    EXPECT_EQ(Byte(plan + 2), 10);
    EXPECT_EQ(Changed(before), (std::set<int32_t>{plan + 2}));
    EXPECT_EQ(cap.DispText, "10");
}

TEST_F(indCellMapListTest, CancelledFleetPlanLeavesTheImageAndRedrawsTheSheet)
{
    const int32_t plan = At(0x0EEF, 0x0D6B);
    SetByte(plan, 2);
    SetByte(plan + 1, 4);
    SetByte(plan + 2, 6);
    const auto before = Snapshot();
    std::string shownWhileAsking;
    // The box answers Cancel, so the proposed plan must be thrown away once the question is
    // closed.
    plat::ScriptedMessages box(plat::IdCancel);
    plat::ScopedMessageService use(box);

    cmcCellCapsule& c = Cap(CT_Null, CL_NetFleet_LargeFleet, 0);
    c.Mode = 1;
    c.EditText = "5";
    // The fixture's redraw hook is replaced so the test can draw a second cell while the question
    // is still open.
    c.OnRedraw = [&](cmcCellCapsule*, int bits) {
        redraws.push_back(bits);
        // The sheet redraws with the box open: the proposed plan shows.
        if (shownWhileAsking.empty()) {
            cmcCellObj other;
            other.CellId = CL_NetFleet_MiddleFleet;
            cmcCellCapsule draw;
            draw.Cell = &other;
            // Uses a separate capsule with 0 in place of 1, so this draw does not disturb cap,
            // which is still in the middle of its own run.
            indActiveCell().Execute(&draw, 0);
            shownWhileAsking = draw.DispText;
        }
    };
    Run(c);

    EXPECT_EQ(box.shown.size(), 1u);
    EXPECT_TRUE(Changed(before).empty()) << Hex(Changed(before));
    EXPECT_EQ(shownWhileAsking, " 5"); // middle fleets pushed up to the large count
    ASSERT_FALSE(redraws.empty());
    for (int bits : redraws)
        EXPECT_EQ(bits, CELL_RedrawAll);
    // After the cancel, the middle count reads its stored 4 again, not the proposed 5.
    EXPECT_EQ(Show(CT_Null, CL_NetFleet_MiddleFleet, 0), " 4");
}

TEST_F(indCellMapListTest, FleetCountTheRulesTurnBackAsksNothing)
{
    const int32_t plan = At(0x0EEF, 0x0D6B);
    // All three counts are 3; the rules turn a middle count of 1 back to 3, so the stored plan
    // does not change and no question is shown.
    SetByte(plan, 3);
    SetByte(plan + 1, 3);
    SetByte(plan + 2, 3);
    plat::ScriptedMessages box(plat::IdOk);
    plat::ScopedMessageService use(box);
    Type(CT_Null, CL_NetFleet_MiddleFleet, 0, "1"); // below the large count: back to 3
    EXPECT_TRUE(box.shown.empty());
    EXPECT_EQ(Byte(plan + 1), 3);
}

TEST_F(indCellMapListTest, FleetCellOpensItsEditorOnDigitsAndEnter)
{
    SetByte(At(0x0EEF, 0x0D6B), 7);
    SetByte(At(0x0EF0, 0x0D6C), 7);
    SetByte(At(0x0EF1, 0x0D6D), 7);
    // Key 32 opens the editor on the current value 7, while a digit key opens it on that digit
    // alone with the caret after it (SelStart 1).
    EXPECT_EQ(Key(CT_Null, CL_NetFleet_LargeFleet, 0, 32), CELL_ActEdit);
    EXPECT_EQ(cap.DispText, "7");
    EXPECT_EQ(Key(CT_Null, CL_NetFleet_LargeFleet, 0, '3'), CELL_ActEdit);
    EXPECT_EQ(cap.DispText, "3");
    EXPECT_EQ(cap.SelStart, 1);
}

// ---- Block frequencies --------------------------------------------------------

int32_t BlockRow(int row)
{
    // Block rows are 12 bytes apart; for example, row 3 begins 36 bytes after row 0. Within a row
    // the channel word is at +0, the receive place spans +2..+9 with its transmit part at +6..+9,
    // and the step word sits at +10, as EachCellChangesOnlyItsOwnPlaces lists them.
    return At(0x0B88, 0x043C) + 12 * row;
}

TEST_F(indCellMapListTest, BlockRowZeroOffTheMinimumChannelIsMarked)
{
    // The minimum channel is raised to 100, so in this test row 0 passes with 100 and is marked
    // with 101.
    SetWord(At(0x0EFC, 0x0D78), 100);
    SetWord(BlockRow(0), 100);
    EXPECT_FALSE(Error(CT_BlockFreq, CL_NetBlock_FreqCH, 0));
    SetWord(BlockRow(0), 101);
    EXPECT_TRUE(Error(CT_BlockFreq, CL_NetBlock_FreqCH, 0));
    SetWord(BlockRow(0), 0); // row 0 must be in use
    EXPECT_TRUE(Error(CT_BlockFreq, CL_NetBlock_FreqCH, 0));
}

TEST_F(indCellMapListTest, BlockChannelMarks)
{
    // The maximum channel is lowered to 500, so the 600 in row 3 is out of range.
    SetWord(At(0x0EFE, 0x0D7A), 500);
    SetWord(BlockRow(0), 1);
    SetWord(BlockRow(1), 200);
    SetWord(BlockRow(2), 200); // same as the row above
    SetWord(BlockRow(3), 600); // above the maximum
    EXPECT_FALSE(Error(CT_BlockFreq, CL_NetBlock_FreqCH, 0));
    EXPECT_TRUE(Error(CT_BlockFreq, CL_NetBlock_FreqCH, 1)); // same as the row below
    EXPECT_TRUE(Error(CT_BlockFreq, CL_NetBlock_FreqCH, 2));
    EXPECT_TRUE(Error(CT_BlockFreq, CL_NetBlock_FreqCH, 3));
    EXPECT_FALSE(Error(CT_BlockFreq, CL_NetBlock_FreqCH, 4)); // unused rows past 0: no mark
}

TEST_F(indCellMapListTest, LowerChannelTypedIntoRowFiveMovesUpRowByRow)
{
    // The channels rise one row at a time, so 150 typed into row 5 belongs between row 1 (100) and
    // row 2 (200).
    const int channels[] = {1, 100, 200, 300, 400, 500};
    for (int r = 0; r < 6; ++r) {
        SetWord(BlockRow(r), channels[r]);
        SetByte(BlockRow(r) + 5, r); // receive frequency tells the rows apart
    }
    // The cell stores 150 in row 5 and sets a jump to row 4, so the sheet carries the entry up one
    // row per step.
    Type(CT_BlockFreq, CL_NetBlock_FreqCH, 5, "150");
    EXPECT_EQ(cap.Jump.Flag, 1);
    EXPECT_EQ(cap.Jump.Index, 4);
    // Each followed jump moves the entry one row further up. Once it sits in row 2, below 200 and
    // above 100, no new jump is set.
    const int steps = FollowJumps();

    EXPECT_EQ(steps, 3); // rows 4, 3 and 2
    const int want[] = {1, 100, 150, 200, 300, 400};
    // The receive bytes show which original row each row now holds: the entry typed in row 5 (rx
    // 5) sits in row 2, and the old rows 2..4 moved down by one.
    const int rx[] = {0, 1, 5, 2, 3, 4};
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(Word(BlockRow(r)), want[r]) << "row " << r;
        EXPECT_EQ(Byte(BlockRow(r) + 5), rx[r]) << "row " << r;
    }
}

TEST_F(indCellMapListTest, BlockCellsKeepTheirMarkAfterTheTextForArrowKeys)
{
    SetWord(BlockRow(0), 1);
    // Six keys, each run on a fresh capsule: a plain draw, four non-character key codes and a
    // digit. Each one must leave MarkPos at 3.
    for (int key : {0, 0x2500, 0x2600, 0x2700, 0x2800, int{'5'}}) {
        Key(CT_BlockFreq, CL_NetBlock_FreqRx, 0, key);
        EXPECT_EQ(cap.MarkPos, 3) << key;
    }
}

TEST_F(indCellMapListTest, BlockFrequencyOffTheStepRasterIsMarked)
{
    SetWord(BlockRow(0), 1);
    // The step word at +10 is 2500, so 150.0025 lies on the raster and 150.003125 does not.
    SetWord(BlockRow(0) + 10, 2500);
    Type(CT_BlockFreq, CL_NetBlock_FreqRx, 0, "150.0025");
    EXPECT_FALSE(Error(CT_BlockFreq, CL_NetBlock_FreqRx, 0));
    Type(CT_BlockFreq, CL_NetBlock_FreqTx, 0, "150.003125");
    EXPECT_TRUE(Error(CT_BlockFreq, CL_NetBlock_FreqTx, 0));
    // Picking 3125 changes the raster for both frequencies of the row, so the marks swap: the
    // receive value is now off the step and the transmit value is on it. The cell shows 3125 as
    // "3.125".
    Pick(CT_BlockFreq, CL_NetBlock_FreqStep, 0, 3125);
    EXPECT_TRUE(Error(CT_BlockFreq, CL_NetBlock_FreqRx, 0)); // 150.0025 is no 3.125 step
    EXPECT_FALSE(Error(CT_BlockFreq, CL_NetBlock_FreqTx, 0));
    EXPECT_EQ(Show(CT_BlockFreq, CL_NetBlock_FreqStep, 0), "3.125");
}

// ---- AAD list --------------------------------------------------------------

TEST_F(indCellMapListTest, AadTypeOnTheAppendRowGrowsTheList)
{
    // The count byte is followed directly by the entries, row 0 first; the AAD name text lies
    // elsewhere in the image.
    const int32_t count = At(0x0FCD, 0x0E01);
    const int32_t row0 = At(0x0FCE, 0x0E02);
    EXPECT_EQ(Show(CT_Aad, CL_Aad_Type, 1), ""); // beyond the append row
    EXPECT_EQ(Show(CT_Aad, CL_Aad_Type, 0), ""); // the append row holds no entry yet
    // Picking type 3 on the append row adds the entry: the count becomes 1, and the type lands in
    // bits 7-6 of the entry's first byte (3 << 6 = 0xC0).
    Pick(CT_Aad, CL_Aad_Type, 0, 3);
    EXPECT_EQ(Byte(count), 1);
    EXPECT_EQ(Byte(row0) & 0xC0, 0xC0);
    EXPECT_EQ(Show(CT_Aad, CL_Aad_No, 0), "1 ");
}

TEST_F(indCellMapListTest, AadValueLimitFollowsTheType)
{
    const int32_t count = At(0x0FCD, 0x0E01);
    const int32_t row0 = At(0x0FCE, 0x0E02);
    SetByte(count, 1);
    // Each case sets the type bits, the LA and LZ bytes and the network-type bit, types a value,
    // and checks the value that was kept. For type 0x80 with LA 5 the limit is 31, which is 2^5 -
    // 1; for 0xC0 with LZ 3 it is 7, which is 2^3 - 1.
    struct Case {
        int typeBits; // bits 7-6 of the entry
        int la, lz, networkType;
        const char* typed;
        int stored;
    };
    const Case cases[] = {
        {0x00, 0, 0, 0, "99", 15},
        {0x40, 0, 0, 1, "999", 511},
        {0x80, 5, 0, 0, "99", 31},   // LA bits
        {0xC0, 0, 3, 0, "99", 7},    // LZ bits
        {0x80, 20, 0, 0, "5000", 1023}, // ten stored bits at most
    };
    for (const Case& k : cases) {
        SetByte(row0, k.typeBits);
        SetByte(row0 + 1, 0);
        SetByte(At(0x0FCC, 0x0E00), k.la);
        SetByte(At(0x0FCB, 0x0DFF), k.lz);
        // The network type is kept in bit 7, so a 1 is shifted there and stored as 0x80.
        SetByte(At(0x1096, 0x0ECA), k.networkType << 7);
        Type(CT_Aad, CL_Aad_Value, 0, k.typed);
        // The stored value has ten bits: bits 1-0 of the first byte above all of the second. For
        // example, 1023 reads 0x03 and 0xFF, and the type bits above must stay as they were.
        EXPECT_EQ((Byte(row0) & 0x03) << 8 | Byte(row0 + 1), k.stored) << k.typed;
        EXPECT_EQ(Byte(row0) & 0xC0, k.typeBits);
    }
    SetByte(row0, 0x00);
    SetByte(row0 + 1, 16);
    SetByte(At(0x1096, 0x0ECA), 0);
    // Type 0 under network type 0 takes at most 15, as the first case shows, so a stored 16 is
    // marked.
    EXPECT_TRUE(Error(CT_Aad, CL_Aad_Value, 0));
}

TEST_F(indCellMapListTest, AadHomeMarkMovesAndIsNotTakenByAnotherRow)
{
    // Three entries are in use. Value 2 picked on row 1 sets the home mark, value 1 picked on row
    // 2 (which is not home) leaves it alone, and value 1 picked on row 1 clears it to 0.
    const int32_t home = At(0x1111, 0x0F2D);
    SetByte(At(0x0FCD, 0x0E01), 3);
    Pick(CT_Aad, CL_Aad_Atr, 1, 2);
    EXPECT_EQ(Byte(home), 2);
    EXPECT_EQ(Show(CT_Aad, CL_Aad_Atr, 0), "");
    EXPECT_EQ(Show(CT_Aad, CL_Aad_Atr, 1), "Home");
    Pick(CT_Aad, CL_Aad_Atr, 2, 1); // "not home" on a row that is not
    EXPECT_EQ(Byte(home), 2);
    Pick(CT_Aad, CL_Aad_Atr, 1, 1);
    EXPECT_EQ(Byte(home), 0);
}

// ---- Protocol counters ------------------------------------------------------

TEST_F(indCellMapListTest, TimerThAndCounterNtConvertTheirUnits)
{
    const int32_t th = At(0x10A8, 0x0EDC);
    const int32_t nt = At(0x110A, 0x0F26);
    // TH shows about 1/106.67 of its stored word: 10667 shows as 100, and 50 typed is stored as
    // 5333.
    SetWord(th, 10667);
    EXPECT_EQ(Show(CT_Null, CL_TE_TH, 0), "100");
    Type(CT_Null, CL_TE_TH, 0, "50");
    EXPECT_EQ(Word(th), 5333);

    // NT shows 1.2 times its stored word: 86 shows as 103 (86 × 1.2 = 103.2), and 1236 typed is
    // stored as 1030 (1030 × 1.2 = 1236). Key 32 steps the stored word up by one.
    SetWord(nt, 86);
    EXPECT_EQ(Show(CT_Null, CL_TE_NT, 0), "103");
    Key(CT_Null, CL_TE_NT, 0, 32);
    EXPECT_EQ(Word(nt), 87);
    Type(CT_Null, CL_TE_NT, 0, "1236");
    EXPECT_EQ(Word(nt), 1030);
    EXPECT_EQ(Show(CT_Null, CL_TE_NT, 0), "1236");
}

// ---- Hunting --------------------------------------------------------------

int32_t HuntRow(int row)
{
    // Hunt rows are 3 bytes apart, each starting with its channel word, and the count byte sits
    // just before row 0. The home pick of row 1 writes the third byte of that row.
    return At(0x0F0B, 0x0D87) + 3 * row;
}

TEST_F(indCellMapListTest, EmptyHuntListMarksTheChannelCellAndItsCheck)
{
    // Rows past the append row hand their draw to the append row's cell.
    EXPECT_TRUE(Error(CT_HuntCh, CL_HuntNCh, 0));
    EXPECT_TRUE(Error(CT_Null, CL_Check_Hunt_Normal, 0));
    // Typing 25 on the append row makes the first entry: the count becomes 1 and the channel word
    // 25, and neither the cell nor the hunt check is marked afterwards.
    Type(CT_HuntCh, CL_HuntNCh, 0, "25");
    EXPECT_EQ(Byte(At(0x0F0A, 0x0D86)), 1);
    EXPECT_EQ(Word(HuntRow(0)), 25);
    EXPECT_FALSE(Error(CT_HuntCh, CL_HuntNCh, 0));
    EXPECT_FALSE(Error(CT_HuntCh, CL_HuntNCh, 5));
    EXPECT_FALSE(Error(CT_Null, CL_Check_Hunt_Normal, 0));
    SetWord(At(0x0EFC, 0x0D78), 30); // now below the minimum channel
    EXPECT_TRUE(Error(CT_HuntCh, CL_HuntNCh, 0));
    EXPECT_TRUE(Error(CT_Null, CL_Check_Hunt_Normal, 0));
    EXPECT_EQ(Show(CT_HuntCh, CL_HuntNNo, 0), "1 ");
    // With one entry the append row is row 1, so row 2 lies beyond it and shows nothing.
    EXPECT_EQ(Show(CT_HuntCh, CL_HuntNCh, 2), "");
}

TEST_F(indCellMapListTest, ComprehensiveBanksLieOnFourRows)
{
    // Banks are 4 bytes apart, each holding a minimum word and then a maximum word. The max is
    // typed first, so the min of 10 + bank never exceeds it when it is committed.
    for (int bank = 0; bank < 4; ++bank) {
        const int32_t minAdr = At(0x1156, 0x0F72) + 4 * bank;
        const int32_t maxAdr = At(0x1158, 0x0F74) + 4 * bank;
        const auto before = Snapshot();
        Type(CT_Null, CL_ComprehensiveBankMax, bank, std::to_string(100 + bank));
        Type(CT_Null, CL_ComprehensiveBankMin, bank, std::to_string(10 + bank));
        EXPECT_EQ(Word(minAdr), 10 + bank);
        EXPECT_EQ(Word(maxAdr), 100 + bank);
        // Only the low bytes change, because the high bytes were already 0 and every typed value
        // stays below 256.
        EXPECT_EQ(Changed(before), (std::set<int32_t>{minAdr + 1, maxAdr + 1})) << bank;
        EXPECT_FALSE(Error(CT_Null, CL_ComprehensiveBankMin, bank));
        // A max of 5 below the min marks both cells of the bank.
        SetWord(maxAdr, 5);
        EXPECT_TRUE(Error(CT_Null, CL_ComprehensiveBankMin, bank));
        EXPECT_TRUE(Error(CT_Null, CL_ComprehensiveBankMax, bank));
    }
}

// ---- Preferred NDD list ---------------------------------------------------------

TEST_F(indCellMapListTest, NddValueOfLengthThreeAcceptsZeroToSeven)
{
    // Entries start one byte after the count. Each holds a value word, the length byte at +2 and
    // the priority byte at +3, as EachCellChangesOnlyItsOwnPlaces lists them.
    const int32_t row0 = At(0x10B0, 0x0EE4);
    // Typing a length on the append row creates the entry, so the count becomes 1.
    Type(CT_PrefNdd, CL_Ndd_Length, 0, "3");
    EXPECT_EQ(Byte(At(0x10AF, 0x0EE3)), 1);
    EXPECT_EQ(Byte(row0 + 2), 3);
    // With length 3 the value may be 0..7, so 7 is stored, and the later 9 is refused and leaves 7
    // in place.
    Type(CT_PrefNdd, CL_Ndd_Value, 0, "7");
    EXPECT_EQ(Word(row0), 7);
    Type(CT_PrefNdd, CL_Ndd_Value, 0, "9");
    EXPECT_EQ(Word(row0), 7);
    // A stored 8 is out of range for length 3 and is marked.
    SetWord(row0, 8);
    EXPECT_TRUE(Error(CT_PrefNdd, CL_Ndd_Value, 0));
    // Network type 0 allows four digits at most.
    SetByte(row0 + 2, 6);
    EXPECT_TRUE(Error(CT_PrefNdd, CL_Ndd_Length, 0));
    SetByte(At(0x1096, 0x0ECA), 0x80);
    EXPECT_FALSE(Error(CT_PrefNdd, CL_Ndd_Length, 0));
}

// ---- Conventional channels ------------------------------------------------------

TEST_F(indCellMapListTest, TransmitInhibitedChannelPaintsItsTransmitFrequencySilver)
{
    // Conventional channels are 18 bytes per row, as RowNumbersShowOnEveryRow steps them. Byte 12
    // of a row holds flag bits, and the transmit-inhibit pick sets bit 6 there.
    const int32_t ch = At(0x0160, 0x01A8);
    cmcColor color = 0;
    // The hook records the last colour a draw asks for, so the painted draw below can be checked.
    gConvHost.SetFontColor = [&](cmcCellCapsule*, cmcColor c) { color = c; };
    Type(CT_Conv, CL_PersConv_FreqRx, 0, "150.0");
    Type(CT_Conv, CL_PersConv_FreqTx, 0, "155.0");
    Pick(CT_Conv, CL_PersConv_TxInh, 0, 1);
    EXPECT_EQ(Byte(ch + 12) & 0x40, 0x40);

    // A canvas and a rect make this run a painted draw, which is the path whose font colour the
    // hook records.
    QImage canvas(100, 20, QImage::Format_RGB32);
    QPainter painter(&canvas);
    const QRect rect(0, 0, 100, 20);
    cmcCellCapsule& c = Cap(CT_Conv, CL_PersConv_FreqTx, 0);
    c.Canvas = &painter;
    c.Rect = &rect;
    Run(c);
    EXPECT_EQ(color, indColorSilver);
}

// ---- Scrambler and user characters -------------------------------------------------

TEST_F(indCellMapListTest, ScramblerTypeBitsAndCodes)
{
    // The scrambler byte comes first and the codes follow two bytes later, one byte per row from
    // code0; for example, code row 4 is at code0 + 4.
    const int32_t scrm = At(0x0B7C, 0x0430);
    const int32_t code0 = At(0x0B7E, 0x0432);
    const auto before = Snapshot();
    // Picking type 1 changes only the scrambler byte, to 0x08, and asks for a redraw of the whole
    // sheet.
    Pick(CT_Null, CL_Scrm_Type, 0, 1);
    EXPECT_EQ(Changed(before), (std::set<int32_t>{scrm}));
    EXPECT_EQ(Byte(scrm), 0x08);
    EXPECT_EQ(redraws.back() & CELL_RedrawAll, CELL_RedrawAll);

    // An unset code shows as 0 with "(off)"; typing 77 into row 2 stores it at code0 + 2.
    EXPECT_EQ(Show(CT_Scrm, CL_Scrm_Code, 2), "0 (off)");
    Type(CT_Scrm, CL_Scrm_Code, 2, "77");
    EXPECT_EQ(Byte(code0 + 2), 77);

    cmcColor color = 0;
    gConvHost.SetFontColor = [&](cmcCellCapsule*, cmcColor c) { color = c; };
    QImage canvas(100, 20, QImage::Format_RGB32);
    QPainter painter(&canvas);
    const QRect rect(0, 0, 100, 20);
    // Draws code row 2 with a painter and returns the colour SetFontColor received, or 0 if it was
    // not called.
    auto painted = [&] {
        color = 0;
        cmcCellCapsule& c = Cap(CT_Scrm, CL_Scrm_Code, 2);
        c.Canvas = &painter;
        c.Rect = &rect;
        Run(c);
        return color;
    };
    // The series differ here. In the first, type 2 clears the scrambler byte and sets 0x80 in the
    // byte after it, and the codes are then painted grey. In the second, that byte holds no
    // scrambler bit, so the type still reads as fixed code.
    if (kSecond) {
        SetByte(0x0431, 0x80); // not a scrambler bit here
        EXPECT_NE(painted(), indColorGrey);
        EXPECT_EQ(Show(CT_Null, CL_Scrm_Type, 0), "Fixed code");
    } else {
        const auto mid = Snapshot();
        Pick(CT_Null, CL_Scrm_Type, 0, 2);
        EXPECT_EQ(Changed(mid), (std::set<int32_t>{0x0B7C, 0x0B7D}));
        EXPECT_EQ(Byte(0x0B7C), 0x00);
        EXPECT_EQ(Byte(0x0B7D), 0x80);
        EXPECT_EQ(painted(), indColorGrey);
    }
}

TEST_F(indCellMapListTest, UserCharacterPatternCommitsIntoItsRowAndRedrawsAll)
{
    // Patterns are 16-bit words, two bytes per row: row 5 is at table + 10, and row 15 (character
    // 16) is at table + 30.
    const int32_t table = At(0x0AF8, 0x0168);
    const auto before = Snapshot();
    Pick(CT_CEdit, CL_CEdit, 5, 0, "8195"); // 0x2003
    EXPECT_EQ(Changed(before), (std::set<int32_t>{table + 10, table + 11}));
    EXPECT_EQ(Byte(table + 10), 0x20);
    EXPECT_EQ(Byte(table + 11), 0x03);
    EXPECT_EQ(redraws.back() & CELL_RedrawAll, CELL_RedrawAll);

    int opened = -1;
    gConvHost.OpenSegEdit = [&](cmcCellCapsule*, int pattern) { opened = pattern; };
    // Enter (key 13) on the row opens the segment editor with the stored pattern and returns
    // CELL_ActDialog.
    EXPECT_EQ(Key(CT_CEdit, CL_CEdit, 5, 13), CELL_ActDialog);
    EXPECT_EQ(opened, 0x2003);
}

// Every list sheet numbers its rows, used or not.
TEST_F(indCellMapListTest, RowNumbersShowOnEveryRow)
{
    struct Case {
        int32_t category, id;
        int row;
        const char* shown;
    };
    // Nothing in use: no channel, no block, empty lists.
    for (int r = 0; r < 32; ++r)
        SetByte(At(0x0160, 0x01A8) + 18 * r + 12, 0x80);
    // Number cells show 1-based row numbers even on unused rows. The hunt and NDD append rows show
    // "(new entry)" instead, and row 5 of the empty AAD list shows "-".
    const Case cases[] = {
        {CT_Conv, CL_Misc_ChNo_1Base, 9, "10"},      {CT_BlockFreq, CL_Misc_ChNo_1Base, 3, "4"},
        {CT_CEdit, CL_Misc_ChNo_1Base, 15, "16"},    {CT_Scrm, CL_Misc_ChNo_1Base, 4, "5"},
        {CT_Null, CL_Misc_ChNo_1Base, 3, "4"},       {CT_HuntCh, CL_HuntNNo, 0, "(new entry)"},
        {CT_Aad, CL_Aad_No, 5, "-"},                 {CT_PrefNdd, CL_Ndd_No, 0, "(new entry)"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Show(k.category, k.id, k.row), k.shown) << indCellNameOf(k.id) << " " << k.row;
        // A plain draw of a number cell never sets a jump.
        EXPECT_EQ(cap.Jump.Flag, 0);
    }
    Key(CT_Conv, CL_Misc_ChNo_1Base, 9, '5'); // no key moves the cursor off the number
    EXPECT_EQ(cap.Jump.Flag, 0);
}

// ---- Typing changes only the places of the cell -----------------------------------

// Each cell, given a value as a sheet hands it over, changes exactly the
// bytes its place holds; places are written first series, second series.
TEST_F(indCellMapListTest, EachCellChangesOnlyItsOwnPlaces)
{
    // Typed runs Type; Picked and Text both go through Pick, so a Text case sends its text with
    // value 0.
    enum Act { Typed, Picked, Text };
    struct Case {
        const char* what;
        int32_t category, id;
        int row;
        Act act;
        int value;
        const char* text;
        std::function<void()> setup;
        std::vector<int32_t> first, second;
    };
    plat::ScriptedMessages box(plat::IdOk);
    plat::ScopedMessageService use(box);
    // Returns a setup that writes one count byte at the series' address; for example,
    // count(0x0FCD, 0x0E01, 2) gives the AAD list two entries.
    auto count = [this](int32_t a1, int32_t a2, int n) { return [=, this] { SetByte(At(a1, a2), n); }; };
    // Block row 0 gets channel 1, so the frequency and step cells of that row are in use.
    auto blockRow0 = [this] { SetWord(BlockRow(0), 1); };
    // One NDD entry of length 4 and priority 1, so the value and priority cells have a row to
    // write to.
    auto ndd = [this] {
        SetByte(At(0x10AF, 0x0EE3), 1);
        SetByte(At(0x10B2, 0x0EE6), 4);
        SetByte(At(0x10B3, 0x0EE7), 1);
    };
    auto none = [] {};
    // Places are whole bytes, so a word whose high byte does not change lists only its low byte;
    // for example, block channel 1 changes 0x0B89 but not 0x0B88.
    const Case cases[] = {
        {"large fleets", CT_Null, CL_NetFleet_LargeFleet, 0, Typed, 0, "3", none,
         {0x0EEF, 0x0EF0, 0x0EF1}, {0x0D6B, 0x0D6C, 0x0D6D}},
        {"small fleets", CT_Null, CL_NetFleet_SmallFleet, 0, Typed, 0, "4", none, {0x0EF1},
         {0x0D6D}},
        {"block channel", CT_BlockFreq, CL_NetBlock_FreqCH, 0, Typed, 0, "1", none,
         {0x0B89}, {0x043D}},
        {"block receive", CT_BlockFreq, CL_NetBlock_FreqRx, 0, Typed, 0, "150.0", blockRow0,
         {0x0B8A, 0x0B8B, 0x0B8C, 0x0B8D, 0x0B8E, 0x0B8F, 0x0B90, 0x0B91},
         {0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445}},
        {"block transmit", CT_BlockFreq, CL_NetBlock_FreqTx, 0, Typed, 0, "150.0", blockRow0,
         {0x0B8E, 0x0B8F, 0x0B90, 0x0B91}, {0x0442, 0x0443, 0x0444, 0x0445}},
        {"block step", CT_BlockFreq, CL_NetBlock_FreqStep, 0, Picked, 12500, "", blockRow0,
         {0x0B92, 0x0B93}, {0x0446, 0x0447}},
        {"AAD type", CT_Aad, CL_Aad_Type, 0, Picked, 2, "", none, {0x0FCD, 0x0FCE},
         {0x0E01, 0x0E02}},
        {"AAD value", CT_Aad, CL_Aad_Value, 0, Typed, 0, "9", count(0x0FCD, 0x0E01, 1), {0x0FCF},
         {0x0E03}},
        {"AAD home", CT_Aad, CL_Aad_Atr, 0, Picked, 2, "", count(0x0FCD, 0x0E01, 1), {0x1111},
         {0x0F2D}},
        {"AAD name", CT_Aad, CL_Aad_Text, 1, Text, 0, "AB", count(0x0FCD, 0x0E01, 2),
         {0x146D, 0x146E, 0x146F, 0x1470, 0x1471, 0x1472, 0x1473, 0x1474},
         {0x130F, 0x1310, 0x1311, 0x1312, 0x1313, 0x1314, 0x1315, 0x1316}},
        {"timer TH", CT_Null, CL_TE_TH, 0, Typed, 0, "100", none, {0x10A8, 0x10A9},
         {0x0EDC, 0x0EDD}},
        {"counter NT", CT_Null, CL_TE_NT, 0, Typed, 0, "120", none, {0x110B}, {0x0F27}},
        {"hunt channel", CT_HuntCh, CL_HuntNCh, 0, Typed, 0, "25", none, {0x0F0A, 0x0F0C},
         {0x0D86, 0x0D88}},
        {"hunt home", CT_HuntCh, CL_HuntHome, 1, Picked, 1, "", count(0x0F0A, 0x0D86, 2),
         {0x0F10}, {0x0D8C}},
        {"bank 2 from", CT_Null, CL_ComprehensiveBankMin, 2, Typed, 0, "7", none, {0x115F},
         {0x0F7B}},
        {"bank 3 to", CT_Null, CL_ComprehensiveBankMax, 3, Typed, 0, "9", none, {0x1165},
         {0x0F81}},
        // The new row's priority is stored as read: 1 at the least.
        {"NDD length", CT_PrefNdd, CL_Ndd_Length, 0, Typed, 0, "2", none,
         {0x10AF, 0x10B2, 0x10B3}, {0x0EE3, 0x0EE6, 0x0EE7}},
        {"NDD value", CT_PrefNdd, CL_Ndd_Value, 0, Typed, 0, "9", ndd, {0x10B1}, {0x0EE5}},
        {"NDD priority", CT_PrefNdd, CL_Ndd_Prio, 0, Typed, 0, "5", ndd, {0x10B3}, {0x0EE7}},
        {"channel receive", CT_Conv, CL_PersConv_FreqRx, 1, Typed, 0, "150.0", none,
         {0x0172, 0x0173, 0x0174, 0x0175, 0x0176, 0x0177, 0x0178, 0x0179},
         {0x01BA, 0x01BB, 0x01BC, 0x01BD, 0x01BE, 0x01BF, 0x01C0, 0x01C1}},
        {"channel transmit", CT_Conv, CL_PersConv_FreqTx, 1, Typed, 0, "150.0", none,
         {0x0176, 0x0177, 0x0178, 0x0179}, {0x01BE, 0x01BF, 0x01C0, 0x01C1}},
        {"channel receive tone", CT_Conv, CL_PersConv_ToneRx, 1, Typed, 0, "88.5", none,
         {0x017B, 0x017D}, {0x01C3, 0x01C5}},
        {"channel transmit DCS", CT_Conv, CL_PersConv_ToneTx, 1, Typed, 0, "023N", none,
         {0x017C, 0x017D}, {0x01C4, 0x01C5}},
        {"channel narrow", CT_Conv, CL_PersConv_Nar, 1, Picked, 1, "", none, {0x017F}, {0x01C7}},
        {"channel time-out", CT_Conv, CL_PersConv_Tot, 1, Picked, 1, "", none, {0x017E},
         {0x01C6}},
        {"channel power", CT_Conv, CL_PersConv_RfPower, 1, Picked, 2, "", none, {0x017E},
         {0x01C6}},
        {"channel lockout", CT_Conv, CL_PersConv_Lockout, 1, Picked, 3, "", none, {0x017E},
         {0x01C6}},
        {"channel transmit inhibit", CT_Conv, CL_PersConv_TxInh, 1, Picked, 1, "", none,
         {0x017E}, {0x01C6}},
        {"channel log", CT_Conv, CL_PersConv_Log, 1, Picked, 2, "", none, {0x017F}, {0x01C7}},
        {"channel scan (not kept)", CT_Conv, CL_PersConv_ScanTag, 1, Picked, 0, "", none, {}, {}},
        {"scrambler type", CT_Null, CL_Scrm_Type, 0, Picked, 1, "", none, {0x0B7C}, {0x0430}},
        {"scrambler code 5", CT_Scrm, CL_Scrm_Code, 4, Typed, 0, "9", none, {0x0B82}, {0x0436}},
        {"user character 16", CT_CEdit, CL_CEdit, 15, Text, 0, "5", none, {0x0B17}, {0x0187}},
    };
    for (const Case& k : cases) {
        host.image.SetSize(host.image.GetSize());
        // The limits are written again and the case's setup runs before the snapshot, so only the
        // bytes the commit itself changes are compared.
        SetWord(At(0x0EFC, 0x0D78), 1);
        SetWord(At(0x0EFE, 0x0D7A), 1023);
        k.setup();
        const auto before = Snapshot();
        if (k.act == Typed)
            Type(k.category, k.id, k.row, k.text);
        else
            Pick(k.category, k.id, k.row, k.value, k.text);
        // kSecond chooses which of the two address lists applies in this build.
        const std::vector<int32_t>& want = kSecond ? k.second : k.first;
        EXPECT_EQ(Changed(before), std::set<int32_t>(want.begin(), want.end()))
            << k.what << ": changed " << Hex(Changed(before));
    }
}

} // namespace
