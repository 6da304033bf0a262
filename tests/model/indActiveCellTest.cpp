/*
 * Tests indActiveCell::Execute on top of a cell host fixture. Each test builds a cmcCellObj from a
 * category, id and index and wraps it in a fresh cmcCellCapsule. It then checks what Execute
 * writes back (display text, flags, cell state bits, jump target, mark position, redraw bits) and
 * what it asks of the host, seen in host.log, heard events, gEnviron settings or image bytes. The
 * fixture loads texts, sets the MPT model and subscribes Heard before every test, and undoes the
 * subscription and any data-cell override afterwards. The data check test swaps in FakeDataCell,
 * driven by global tables of marked cells.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcEeprom.h"
#include "common/cmcEvMan.h"
#include "common/cmcGTex.h"
#include "model/CellHostFixture.h"
#include "model/datChLayout.h"
#include "model/datClipCh.h"
#include "model/indActiveCell.h"
#include "model/indCellHost.h"
#include "model/indCellNames.h"
#include "model/indEnviron.h"
#include "model/indModelInfo.h"
#include "platform/TimeSource.h"
#include "support/TempDir.h"

namespace
{

// Keeps every event passed to OnEvent in arrival order, so tests can read the first one or filter
// by type; nothing empties it between the cases of one test.
struct Heard {
    std::vector<dst_EvMan_Event> events;
    void OnEvent(const dst_EvMan_Event& e) { events.push_back(e); }
};

class indActiveCellTest : public CellHostFixture
{
protected:
    // Registered by address in SetUp and removed in TearDown, so it must live exactly as long as
    // the fixture, which being a member gives it.
    Heard heard;

    void SetUp() override
    {
        // The base setup runs first because Texts, gEnviron and gEvMan below rely on what it
        // prepares.
        CellHostFixture::SetUp();
        // Each '#' entry is a text key followed by its text or its list of texts; the model key
        // carries three model names plus "Unknown", which CloneInformationCells later expects to
        // see as FWD and MPT.
        Texts({"#GI_Sys_MyHelpFile", "Help.html", "#GI_AppInd_Model", "MPT", "CPS", "FWD",
               "Unknown", "#GI_Mess_CloneInfo_Opt_Kp541", "Option 541",
               "#GI_Mess_CloneInfo_Opt_Kp542", "Option 542", "#GI_Mess_CloneInfo_Opt_Kp545",
               "Option 545", "#GI_Mess_CloneInfo_OverVolt", "Over voltage",
               // the list cells that the row rules reach
               "#GI_AppInd_OutofCh", "New", "-",
               "#GI_AppMess_S_Insert", "Inserted"});
        // Default model for every test; cases that depend on another model set gEnviron->ModelType
        // themselves.
        gEnviron->ModelType = indModelMpt;
        gEvMan->AddHandler<&Heard::OnEvent>(&heard);
    }
    void TearDown() override
    {
        gEvMan->RemoveHandler<&Heard::OnEvent>(&heard);
        // Cleared so a later test reaches the real data cells again after
        // DataCheckCellsCollectTheMarksOfTheirCells installed FakeDataCell.
        indActiveCell::SetDataCellOverride(nullptr);
        CellHostFixture::TearDown();
    }

    // Snapshot after one Execute: act, disp and flags come from the capsule, while state is read
    // from the cell, because Execute changes the cell's own State bits.
    struct Result {
        uint8_t act;
        std::string disp;
        uint8_t flags;
        uint8_t state;
    };
    // A new capsule per call means Command, Flags and OnRedraw start at their defaults each time.
    // The second argument 1 is the value under which PrologueAndEpilogueTable sees the redraw
    // callback fire; no callback is set here.
    Result Run(cmcCellObj& cell, int key = 0, cmcCellCapsule* parent = nullptr)
    {
        cmcCellCapsule c;
        c.Cell = &cell;
        c.Key = key;
        c.Parent = parent;
        // A temporary indActiveCell per call, so anything carried between runs lives in the host,
        // the globals or the cell itself.
        const uint8_t act = indActiveCell().Execute(&c, 1);
        return {act, c.DispText, c.Flags, cell.State};
    }
    // Heap allocated so the pointer stored in capsules stays valid for the whole test.
    static std::unique_ptr<cmcCellObj> Cell(int32_t category, int32_t id, int32_t index = 0)
    {
        auto c = std::make_unique<cmcCellObj>();
        c->Category = category;
        c->CellId = id;
        c->Index = index;
        return c;
    }
    // Writes the row count byte of one channel kind into the host image; the cast keeps only the
    // low byte, so counts above 255 would wrap, but the tests use at most 16.
    void SetCount(uint8_t kind, int count)
    {
        host.image.SetByte(gDatChLayout.kind[kind].countAdr, static_cast<uint8_t>(count));
    }
};

// Every menu command: what Enter calls on the main window; no key calls nothing.
TEST_F(indActiveCellTest, MenuCellsRunTheirCommandOnEnterOnly)
{
    struct Case {
        int32_t cell;
        int index;
        std::string command;
    };
    // The index column is 0 except for the font size item, whose index is the percentage it
    // selects (ChoosingAPort... stores index 200 as the font size).
    const Case cases[] = {
        {CL_Menu_File_New, 0, "FileNew"},
        {CL_Menu_File_Open, 0, "FileOpen"},
        {CL_Menu_File_SaveAs, 0, "FileSaveAs"},
        {CL_Menu_File_Print_All, 0, "Print 1"},
        {CL_Menu_File_Exit, 0, "CloseMainForm"},
        {CL_Menu_View_ToolBar, 0, "ToggleToolBar"},
        {CL_Menu_Port_Usb, 0, "SelectComPort"},
        {CL_Menu_Clone_Read, 0, "CloneRead"},
        {CL_Menu_Clone_Write, 0, "CloneWrite"},
        {CL_Menu_Clone_Info, 0, "CloneInfo"},
        {CL_Model_Cps, 0, "ChangeModel 1 1"},
        {CL_Model_Mpt, 0, "ChangeModel 0 1"},
        {CL_Model_Fwd, 0, "ChangeModel 2 1"},
        {CL_Help_About, 0, "ShowAbout"},
        {CL_Help_Contents, 0, "ShowHelp /prog/Help.html 11 0"},
        {CL_Menu_View_FontSize, 150, "RebuildSheet"},
    };
    // Each case runs twice on the same cell: once with key 0, which must log nothing, then with
    // key 13 (Enter).
    for (const Case& k : cases) {
        auto cell = Cell(CT_Null, k.cell, k.index);
        host.log.clear();
        Run(*cell);
        EXPECT_TRUE(host.log.empty()) << indCellNameOf(k.cell) << " without a key";
        Run(*cell, 13);
        ASSERT_FALSE(host.log.empty()) << indCellNameOf(k.cell);
        EXPECT_EQ(host.log.front(), k.command) << indCellNameOf(k.cell);
        // After a key the warning check restarts and the modified state follows.
        EXPECT_EQ(host.log.back(), "IsModified") << indCellNameOf(k.cell);
    }
}

// The same Enter goes to FileSaveAs while the host reports an untitled document and to SaveFile
// with the host's current path otherwise.
TEST_F(indActiveCellTest, SaveAsksForANameOnlyWhenUntitled)
{
    auto cell = Cell(CT_Null, CL_Menu_File_Save);
    host.untitled = 1;
    Run(*cell, 13);
    EXPECT_EQ(host.log.front(), "FileSaveAs");
    host.log.clear();
    host.untitled = 0;
    Run(*cell, 13);
    EXPECT_EQ(host.log.front(), "SaveFile /data/a.qdx");
}

// With no printable sheet, Execute sets CELL_Flag2 on the cell, and Enter only leads to
// RequestWarningCheck, never a Print command.
TEST_F(indActiveCellTest, PrintCurrentIsDisabledAndInertWithoutAPrintableSheet)
{
    auto cell = Cell(CT_Null, CL_Menu_File_Print_Current);
    host.printable = 0;
    EXPECT_EQ(Run(*cell, 13).state & CELL_Flag2, CELL_Flag2);
    EXPECT_EQ(host.log.front(), "RequestWarningCheck") << "no print";
    // State is reset so that the second run shows Flag2 left clear on its own, not merely a bit
    // remaining from the first run.
    cell->State = 0;
    host.printable = 1;
    host.log.clear();
    EXPECT_EQ(Run(*cell, 13).state & CELL_Flag2, 0);
    EXPECT_EQ(host.log.front(), "Print 0");
}

// Checks follow the settings; the state bits are set on every call.
TEST_F(indActiveCellTest, CheckMarksFollowTheSettings)
{
    struct Case {
        int32_t cell;
        int index;
        std::function<void()> set;
        bool checked;
    };
    // Each setting is paired with a matching and a non-matching item, e.g. ComPort 2 checks Com
    // item 2 but not item 3, and the USB item is checked with ComPort 5 but not with 4.
    const Case cases[] = {
        {CL_Menu_View_FontSize, 125, [] { gEnviron->FontSizePercentage = 125; }, true},
        {CL_Menu_View_FontSize, 100, [] { gEnviron->FontSizePercentage = 125; }, false},
        {CL_Menu_View_ToolBar, 0, [this] { host.toolBar = 1; }, true},
        {CL_Menu_View_ToolBar, 0, [this] { host.toolBar = 0; }, false},
        {CL_Menu_Port_Com, 2, [] { gEnviron->ComPort = 2; }, true},
        {CL_Menu_Port_Com, 3, [] { gEnviron->ComPort = 2; }, false},
        {CL_Menu_Port_Usb, 0, [] { gEnviron->ComPort = 5; }, true},
        {CL_Menu_Port_Usb, 0, [] { gEnviron->ComPort = 4; }, false},
        {CL_Menu_Port_SpeedHigh, 1, [] { gEnviron->ComSpeedHigh = 1; }, true},
        {CL_Menu_Port_SpeedHigh, 0, [] { gEnviron->ComSpeedHigh = 1; }, false},
        {CL_Model_Mpt, 0, [] { gEnviron->ModelType = indModelMpt; }, true},
        {CL_Model_Cps, 0, [] { gEnviron->ModelType = indModelMpt; }, false},
        {CL_Model_Fwd, 0, [] { gEnviron->ModelType = indModelFwd; }, true},
    };
    for (const Case& k : cases) {
        k.set();
        auto cell = Cell(CT_Null, k.cell, k.index);
        // Starting from the opposite state proves Execute both sets and clears CELL_Flag0 rather
        // than only setting it.
        cell->State = k.checked ? 0 : CELL_Flag0; // a stale mark is cleared
        EXPECT_EQ((Run(*cell).state & CELL_Flag0) != 0, k.checked)
            << indCellNameOf(k.cell) << "[" << k.index << "]";
    }
}

// Enter on Com item 3 stores 3 as the port, raises EV_ToolBarToggled first, and a later keyless
// run shows the check; the speed and font size items likewise store their index.
TEST_F(indActiveCellTest, ChoosingAPortOrSpeedStoresItAndRefreshesMenusAndToolBar)
{
    auto port = Cell(CT_Null, CL_Menu_Port_Com, 3);
    Run(*port, 13);
    EXPECT_EQ(gEnviron->ComPort, 3);
    ASSERT_FALSE(heard.events.empty());
    EXPECT_EQ(heard.events.front().Type, EV_ToolBarToggled);
    EXPECT_NE(Run(*port).state & CELL_Flag0, 0);

    auto speed = Cell(CT_Null, CL_Menu_Port_SpeedHigh, 0);
    Run(*speed, 13);
    EXPECT_EQ(gEnviron->ComSpeedHigh, 0);
    auto font = Cell(CT_Null, CL_Menu_View_FontSize, 200);
    Run(*font, 13);
    EXPECT_EQ(gEnviron->FontSizePercentage, 200);
}

TEST_F(indActiveCellTest, RecentFileItemsShowTheirEntryOrHideWhenEmpty)
{
    gEnviron->Recent->Clear();
    auto first = Cell(CT_Null, CL_Menu_File_Recent, 0);
    // Flag1 is preset on the first item so the test shows Execute clears it when the list is
    // empty.
    first->State = CELL_Flag1;
    auto second = Cell(CT_Null, CL_Menu_File_Recent, 1);
    // With no entries the first item stays visible but disabled (Flag2 only), while every later
    // item is both hidden and disabled.
    Result r0 = Run(*first);
    EXPECT_EQ(r0.state & (CELL_Flag1 | CELL_Flag2), CELL_Flag2) << "disabled but visible";
    EXPECT_EQ(Run(*second).state & (CELL_Flag1 | CELL_Flag2), CELL_Flag1 | CELL_Flag2);

    // AddTop puts the newest entry first, so a.qdx becomes entry 1 and b.qdx entry 2.
    gEnviron->Recent->AddTop("/else/b.qdx");
    gEnviron->Recent->AddTop("/data/a.qdx");
    first->State = 0;
    second->State = 0;
    // Now the first item's state is exactly CELL_Flag3, with neither the hidden nor the disabled
    // bit; its text is written into both the capsule and the cell.
    r0 = Run(*first);
    EXPECT_EQ(r0.disp, "&1 a.qdx") << "a file of the data folder by its name";
    EXPECT_EQ(first->DispText, "&1 a.qdx");
    EXPECT_EQ(r0.state, CELL_Flag3);
    EXPECT_EQ(Run(*second).disp, "&2 /else/b.qdx");
    host.log.clear();
    Run(*first, 13);
    EXPECT_EQ(host.log.front(), "OpenFile /data/a.qdx") << "opened by its full path";
}

TEST_F(indActiveCellTest, EmptyEditMenuAsksForThePlaceholderItems)
{
    auto edit = Cell(CT_Null, CL_Menu_Edit_Top);
    // Three sub-item counts are tried: -1, 2 and 0; only 0 is expected to request the placeholder
    // items.
    for (int subItems : {-1, 2, 0}) {
        host.menuSubItems = subItems;
        Run(*edit);
    }
    // The build request is queued, so it only reaches heard after Dispatch delivers the queued
    // events.
    events->Dispatch();
    std::vector<dst_EvMan_Event> builds;
    for (const auto& e : heard.events)
        if (e.Type == EV_SubMenuBuild) builds.push_back(e);
    ASSERT_EQ(builds.size(), 1u) << "only for an Edit item without sub-items";
    EXPECT_EQ(builds[0].Param1, 0x1234);
    EXPECT_EQ(builds[0].Param2, 12);
    EXPECT_EQ(builds[0].Text(), "GI_PMenu_NoItem");
}

// A keyless run does nothing; indSendCellKey with Enter opens the sheet named by RefText and
// returns CELL_ActNone. Without RefText only RequestWarningCheck is logged, and a null cell also
// returns CELL_ActNone.
TEST_F(indActiveCellTest, CallSheetOpensTheSheetItNamesOnEnter)
{
    auto node = Cell(CT_Null, CallSheet);
    node->RefText = "[St_Common]GI_Sheet_Person";
    Run(*node);
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(indSendCellKey(node.get(), 13), CELL_ActNone);
    EXPECT_EQ(host.log.front(), "OpenSheet [St_Common]GI_Sheet_Person");
    host.log.clear();
    auto folder = Cell(CT_Null, CallSheet);
    indSendCellKey(folder.get(), 13);
    EXPECT_EQ(host.log.front(), "RequestWarningCheck") << "no reference text, no sheet";
    EXPECT_EQ(indSendCellKey(nullptr, 13), CELL_ActNone);
}

// Flex0 keeps the text already on the cell; ids without their own handling, and ids past CL_Count,
// show the id followed by " *Yet*"; CL_Count itself shows an empty text.
TEST_F(indActiveCellTest, PlaceholdersAndGenericTextCells)
{
    auto flex = Cell(CT_Null, Flex0);
    flex->DispText = "Label";
    EXPECT_EQ(Run(*flex).disp, "Label");
    auto yet = Cell(CT_Null, CL_Menu_Debug_Compare);
    EXPECT_EQ(Run(*yet).disp, std::to_string(CL_Menu_Debug_Compare) + " *Yet*");
    auto beyond = Cell(CT_Null, CL_Count + 5);
    EXPECT_EQ(Run(*beyond).disp, std::to_string(CL_Count + 5) + " *Yet*");
    auto none = Cell(CT_Null, CL_Count);
    EXPECT_EQ(Run(*none).disp, "");
}

// The prologue: a double click is Enter, popup commands turn into Enter or
// are consumed; the epilogue reports the redraw bits.
TEST_F(indActiveCellTest, PrologueAndEpilogueTable)
{
    // keyAfter and commandAfter are what the prologue leaves in the capsule; redraw is the bit
    // value passed to OnRedraw.
    struct Case {
        const char* what;
        int32_t category;
        int32_t cell;
        int32_t key, command;
        int32_t keyAfter, commandAfter;
        std::string log0; // first command seen
        int redraw;       // -1 no callback
    };
    // Key 256 and command 51 both become Enter (13) and open the sheet "x"; commands 52 and 58
    // stay and log only RequestWarningCheck, with 0x21 and, on a CT_Groups row cell, 0x29 as
    // redraw bits.
    const Case cases[] = {
        {"double click is Enter", CT_Null, CallSheet, 256, 0, 13, 0, "OpenSheet x", 0x01},
        {"popup Edit is Enter", CT_Null, CallSheet, 0, 51, 13, 0, "OpenSheet x", 0x01},
        {"row command is consumed", CT_Null, CallSheet, 0, 52, 0, 52, "RequestWarningCheck", 0x21},
        {"row command on a row cell", CT_Groups, CL_CallGroup_Number, 0, 58, 0, 58,
         "RequestWarningCheck", 0x29},
        {"help shows the context", CT_Null, CallSheet, 0, 59, 0, 59,
         "ShowHelp /prog/Help.html 8 77", 0x01},
        {"no key, no command", CT_Null, CallSheet, 0, 0, 0, 0, "", 0x01},
    };
    // The help context appears as the last argument of ShowHelp in the help case.
    host.helpContext = 77;
    for (const Case& k : cases) {
        host.log.clear();
        auto cell = Cell(k.category, k.cell);
        cell->RefText = "x";
        cmcCellCapsule c;
        c.Cell = cell.get();
        c.Key = k.key;
        c.Command = k.command;
        c.DispText = "old";
        // Error, warning and current are preset; every case expects only CELL_Current to remain
        // and the display text to be emptied.
        c.Flags = CELL_Error | CELL_Warning | CELL_Current;
        int redraw = -1;
        c.OnRedraw = [&redraw](cmcCellCapsule*, int bits) { redraw = bits; };
        indActiveCell().Execute(&c, 1);
        EXPECT_EQ(c.Key, k.keyAfter) << k.what;
        EXPECT_EQ(c.Command, k.commandAfter) << k.what;
        EXPECT_EQ(host.log.empty() ? "" : host.log.front(), k.log0) << k.what;
        EXPECT_EQ(redraw, k.redraw) << k.what;
        EXPECT_EQ(c.Flags, CELL_Current) << k.what << ": marks cleared";
        EXPECT_EQ(c.DispText, "") << k.what;
        // Execute presets the jump target to the cell's own category and id with Flag 0, i.e. no
        // jump requested.
        EXPECT_EQ(std::make_tuple(c.Jump.Flag, c.Jump.Category, c.Jump.CellId),
                  std::make_tuple(uint8_t{0}, k.category, k.cell))
            << k.what << ": jump target preset to the cell";
    }
    // Without notification the callback stays silent.
    auto cell = Cell(CT_Null, CallSheet);
    cmcCellCapsule c;
    c.Cell = cell.get();
    bool called = false;
    c.OnRedraw = [&called](cmcCellCapsule*, int) { called = true; };
    // Notification 0 keeps the callback silent even though one is set.
    indActiveCell().Execute(&c, 0);
    EXPECT_FALSE(called);
}

// A key typed on a list row that is not in use goes to the list's main cell.
TEST_F(indActiveCellTest, TypedKeysOnUnusedListRowsAreRedirected)
{
    // Counts: two five-digit rows, one hunt row, three group rows; the append row of a list is the
    // row whose index equals its count.
    SetCount(CHK_5Digit, 2);
    SetCount(CHK_HuntCh, 1);
    SetCount(CHK_Groups, 3);
    const datChPlace& conv = gDatChLayout.kind[CHK_Conv];
    host.image.SetByte(conv.base + 12, 0x80); // channel 0 not present
    struct Case {
        const char* what;
        int32_t category, cell, row, key;
        bool jumps;
        int32_t toCell, toRow;
    };
    // An unused row sends the key to the main cell of the same row; a main cell below the append
    // row sends it one row up (row 3 to row 2). Row number cells, used rows, the append row itself
    // and arrow keys keep the key.
    const Case cases[] = {
        {"row number cell is spared", CT_5Digit, CL_Pers5digit_No, 7, '1', false, 0, 0},
        {"other cell of an unused row", CT_5Digit, CL_Pers5digit_pfix, 7, '1', true,
         CL_Pers5digit_chars, 7},
        {"other cell of a used row", CT_5Digit, CL_Pers5digit_pfix, 1, '1', false, 0, 0},
        {"main cell of the append row", CT_5Digit, CL_Pers5digit_chars, 2, '1', false, 0, 0},
        {"main cell past the append row", CT_5Digit, CL_Pers5digit_chars, 3, '1', true,
         CL_Pers5digit_chars, 2},
        {"arrow keys pass", CT_5Digit, CL_Pers5digit_pfix, 7, 0x2800, false, 0, 0},
        {"hunt list", CT_HuntCh, CL_HuntHome, 4, '1', true, CL_HuntNCh, 4},
        {"groups: number cell free", CT_Groups, CL_CallGroup_No, 9, '1', false, 0, 0},
        {"groups: main cell past the append row", CT_Groups, CL_CallGroup_Number, 5, '1', true,
         CL_CallGroup_Number, 4},
        {"conventional channel not in use", CT_Conv, CL_PersConv_Tot, 0, '1', true,
         CL_PersConv_FreqRx, 0},
    };
    for (const Case& k : cases) {
        auto cell = Cell(k.category, k.cell, k.row);
        cmcCellCapsule c;
        c.Cell = cell.get();
        c.Key = k.key;
        indActiveCell().Execute(&c, 0);
        // When a jump is requested, Jump.Key carries the typed key so the target cell receives it.
        EXPECT_EQ(c.Jump.Flag != 0, k.jumps) << k.what;
        if (!k.jumps) continue;
        EXPECT_EQ(std::make_tuple(c.Jump.Category, c.Jump.CellId, c.Jump.Index, c.Jump.Key),
                  std::make_tuple(k.category, k.toCell, k.toRow, k.key))
            << k.what;
    }
}

// With four rows the append row is 4; from row 7 each run jumps one row up carrying '5', 7 to 6 to
// 5 to 4, and row 4 itself does not jump, so exactly three steps.
TEST_F(indActiveCellTest, DigitFarBelowAFiveDigitListWalksUpToTheAppendRow)
{
    SetCount(CHK_5Digit, 4);
    int row = 7; // three rows below the append row 4... and beyond
    int steps = 0;
    for (;;) {
        auto cell = Cell(CT_5Digit, CL_Pers5digit_chars, row);
        cmcCellCapsule c;
        c.Cell = cell.get();
        c.Key = '5';
        indActiveCell().Execute(&c, 0);
        if (!c.Jump.Flag) break;
        EXPECT_EQ(c.Jump.Index, row - 1);
        EXPECT_EQ(c.Jump.Key, '5');
        row = c.Jump.Index;
        // Bounds the loop in case Execute kept requesting jumps.
        ASSERT_LT(++steps, 10);
    }
    EXPECT_EQ(row, 4);
    EXPECT_EQ(steps, 3);
}

TEST_F(indActiveCellTest, BlockFrequencyRowsJumpUpOnlyOverUnusedRowsAndMarkAfterTheText)
{
    const datChPlace& p = gDatChLayout.kind[CHK_BlockFreq];
    // A block frequency row counts as used when the byte at offset 1 of its stride is set; only
    // row 0 is marked here.
    auto useRow = [&](int row) { host.image.SetByte(p.base + p.stride * row + 1, 1); };
    useRow(0);
    struct Case {
        int32_t cell;
        int row;
        bool jumps;
        int toRow;
    };
    // FreqCH jumps up one row only when the row above is unused (row 2 to 1, but not row 1);
    // FreqRx on an unused row 3 jumps within the same row; row 0 never jumps.
    const Case cases[] = {
        {CL_NetBlock_FreqCH, 1, false, 0}, // the row above is in use
        {CL_NetBlock_FreqCH, 2, true, 1},  {CL_NetBlock_FreqRx, 3, true, 3},
        {CL_NetBlock_FreqRx, 0, false, 0}, {CL_NetBlock_FreqCH, 0, false, 0},
    };
    for (const Case& k : cases) {
        auto cell = Cell(CT_BlockFreq, k.cell, k.row);
        cmcCellCapsule c;
        c.Cell = cell.get();
        c.Key = '1';
        indActiveCell().Execute(&c, 0);
        EXPECT_EQ(c.Jump.Flag != 0, k.jumps) << indCellNameOf(k.cell) << " row " << k.row;
        if (k.jumps) {
            EXPECT_EQ(c.Jump.Index, k.toRow);
        }
        // Every case, jump or not, puts the mark position at 3.
        EXPECT_EQ(c.MarkPos, 3);
    }
}

TEST_F(indActiveCellTest, PopupItemsAreEnabledByTheRowOfTheSheetCell)
{
    // Rows 0 to 2 are used, so row 3 is the append row.
    SetCount(CHK_Groups, 3); // rows 0..2 in use
    struct Case {
        int32_t item;
        int row;
        bool enabled;
    };
    // Copy needs a used row, CarryUp a row above, CarryDown a used row below, Paste something on
    // the clipboard, while Delete is enabled even on row 0.
    const Case cases[] = {
        {CL_PMenu_Copy, 2, true},    {CL_PMenu_Copy, 3, false},      {CL_PMenu_CarryUp, 0, false},
        {CL_PMenu_CarryUp, 2, true}, {CL_PMenu_CarryDown, 2, false}, {CL_PMenu_CarryDown, 1, true},
        {CL_PMenu_Paste, 1, false}, // nothing copied
        {CL_PMenu_Delete, 0, true},
    };
    for (const Case& k : cases) {
        auto owner = Cell(CT_Groups, CL_CallGroup_Number, k.row);
        cmcCellCapsule parent;
        parent.Cell = owner.get();
        auto item = Cell(CT_PopupMenu, k.item);
        EXPECT_EQ((Run(*item, 0, &parent).state & CELL_Flag2) == 0, k.enabled)
            << indCellNameOf(k.item) << " row " << k.row;
    }
    // Puts group data on the clipboard so that Paste on a group row becomes enabled.
    host.clip.Copy(&host.image, CHK_Groups, 0, 1);
    auto owner = Cell(CT_Groups, CL_CallGroup_Number, 1);
    cmcCellCapsule parent;
    parent.Cell = owner.get();
    auto paste = Cell(CT_PopupMenu, CL_PMenu_Paste);
    EXPECT_EQ(Run(*paste, 0, &parent).state & CELL_Flag2, 0) << "a group row is on the clipboard";
    // A popup item without a parent capsule has no sheet row, so Copy is disabled.
    auto alone = Cell(CT_PopupMenu, CL_PMenu_Copy);
    EXPECT_NE(Run(*alone).state & CELL_Flag2, 0) << "no sheet cell, no row";
}

TEST_F(indActiveCellTest, NoItemPlaceholderIsAlwaysDisabledAndShownOnlyAlone)
{
    // The placeholder is always disabled and is visible only when the menu reports exactly one
    // sub-item; 0, 3 and -1 all hide it.
    for (auto [subItems, hidden] : {std::pair{1, false}, {0, true}, {3, true}, {-1, true}}) {
        host.menuSubItems = subItems;
        auto item = Cell(CT_PopupMenu, CL_PMenu_NoItem);
        const uint8_t state = Run(*item).state;
        EXPECT_NE(state & CELL_Flag2, 0);
        EXPECT_EQ((state & CELL_Flag1) != 0, hidden) << subItems << " sub-items";
    }
}

TEST_F(indActiveCellTest, CloneInformationCells)
{
    // The eight ESN characters go to info bytes 37 to 44, and byte 34 holds the revision, which is
    // expected as "2.3".
    const char esn[] = "1A23F0C8";
    std::memcpy(host.info + 37, esn, 8);
    host.info[34] = 0x23;
    host.info[48] = 0x28; // type 2, over voltage
    host.info[46] = 0x38; // option 542 and 545
    struct Case {
        int32_t cell;
        std::string disp;
    };
    const Case cases[] = {
        {CL_CloneInfo_Model, "FWD"},
        {CL_CloneInfo_Revision, "2.3"},
        {CL_CloneInfo_Esn, "026/02/258248"},
        {CL_CloneInfo_Option, "Option 542\nOption 545\n"},
        {CL_CloneInfo_OverVolt, "Over voltage"},
    };
    for (const Case& k : cases) {
        auto cell = Cell(CT_Null, k.cell);
        EXPECT_EQ(Run(*cell).disp, k.disp) << indCellNameOf(k.cell);
    }
    // Second set: byte 46 now yields only option 541, byte 48 gives MPT with no over-voltage text,
    // and a blank in the ESN makes it show only dashes.
    host.info[46] = 0x20;
    host.info[48] = 0x00;
    host.info[37 + 7] = ' '; // seven digits and a blank
    const Case plain[] = {
        {CL_CloneInfo_Model, "MPT"},
        {CL_CloneInfo_Option, "Option 541\n"},
        {CL_CloneInfo_OverVolt, ""},
        {CL_CloneInfo_Esn, "---/--/------"},
    };
    for (const Case& k : plain) {
        auto cell = Cell(CT_Null, k.cell);
        EXPECT_EQ(Run(*cell).disp, k.disp) << indCellNameOf(k.cell);
    }
    // Two 16-byte comment fields at offsets 2 and 18; the expected texts leave out the trailing
    // bytes of each field.
    std::memcpy(host.info + 2, "Fleet 7 car 12  ", 16);
    std::memcpy(host.info + 18, "Depot north\x01   ", 16);
    // Snapshot of the first 52 info bytes, compared after the loop to show that displaying
    // comments leaves the clone info untouched.
    uint8_t before[52];
    std::memcpy(before, host.info, 52);
    for (auto [row, text] :
         {std::pair{0, "Fleet 7 car 12"}, {1, "Depot north"}, {5, "Depot north"}}) {
        auto comment = Cell(CT_Null, CL_CloneInfo_Comment, row);
        cmcCellCapsule c;
        c.Cell = comment.get();
        // The typed key is cleared to 0, so the comment cell never accepts an edit.
        c.Key = 'a';
        indActiveCell().Execute(&c, 0);
        EXPECT_EQ(c.Key, 0) << "the comment is never edited";
        EXPECT_EQ(c.DispText, text) << "row " << row;
    }
    EXPECT_EQ(std::memcmp(before, host.info, 52), 0) << "showing changes nothing";
}

TEST_F(indActiveCellTest, RowNumbersAndQuarterPillar)
{
    // The 0-based number cell shows the row index (7), the 1-based one index plus one (8).
    auto zero = Cell(CT_Groups, CL_Misc_ChNo_0Base, 7);
    auto one = Cell(CT_Groups, CL_Misc_ChNo_1Base, 7);
    EXPECT_EQ(Run(*zero).disp, "7");
    EXPECT_EQ(Run(*one).disp, "8");

    QImage canvas(20, 20, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        const QRect rect(0, 0, 20, 20);
        auto pillar = Cell(CT_Null, CL_Misc_QuarterPillar);
        cmcCellCapsule c;
        c.Cell = pillar.get();
        c.Canvas = &painter;
        c.Rect = &rect;
        indActiveCell().Execute(&c, 0);
    }
    // The lower three tenths: rows 14..19.
    EXPECT_EQ(canvas.pixel(10, 13), qRgb(255, 255, 255));
    // Three tenths of 20 pixels is 6 rows, so rows 14 to 19 turn grey 0x808080 across the width
    // and row 13 stays white.
    EXPECT_EQ(canvas.pixel(10, 14), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(canvas.pixel(0, 19), qRgb(0x80, 0x80, 0x80));
}

// The data check cells ask other cells for their marks; the data cells are
// stood in for here by a table of cells that show an error.
std::vector<std::tuple<int32_t, int32_t, int32_t>> gErrorCells, gWarningCells;
// Every cell the data-cell function was asked about, in order; its size shows how far a check went
// before its answer was known.
std::vector<std::tuple<int32_t, int32_t, int32_t>> gAsked;

// Records the asked cell, ORs CELL_Error and CELL_Warning into the capsule for each matching table
// entry, and returns true for every cell.
bool FakeDataCell(indCellCall& call)
{
    const auto key = std::make_tuple(call.Cell.Category, call.Cell.CellId, call.Cell.Index);
    gAsked.push_back(key);
    for (const auto& e : gErrorCells)
        if (e == key) call.Capsule.Flags |= CELL_Error;
    for (const auto& w : gWarningCells)
        if (w == key) call.Capsule.Flags |= CELL_Warning;
    return true;
}

TEST_F(indActiveCellTest, DataCheckCellsCollectTheMarksOfTheirCells)
{
    indActiveCell::SetDataCellOverride(&FakeDataCell);
    // Sixteen group rows and two used block frequency rows fix how many cells each check can ask.
    SetCount(CHK_Groups, 16);
    const datChPlace& block = gDatChLayout.kind[CHK_BlockFreq];
    for (int row : {0, 1})
        host.image.SetByte(block.base + block.stride * row + 1, 1);
    struct Case {
        const char* what;
        int model;
        int32_t check;
        std::vector<std::tuple<int32_t, int32_t, int32_t>> errors, warnings;
        uint8_t flags;
        size_t asked; // cells asked before the answer was known
    };
    // Counts traced: a clean call group check asks all 16 rows, an error at row 3 stops after 4
    // asks, and a CPS check on the MPT model asks nothing and reports no mark.
    const Case cases[] = {
        {"clean call groups", indModelMpt, CL_Check_Call_Group, {}, {}, 0, 16},
        {"stops at the first error",
         indModelMpt,
         CL_Check_Call_Group,
         {{CT_Groups, CL_CallGroup_Number, 3}},
         {},
         CELL_Error,
         4},
        {"CPS check on MPT",
         indModelMpt,
         CL_Check_Person_Identity_Cps,
         {{CT_Null, CL_Person_OwnNumber_Cps, 0}},
         {},
         0,
         0},
        {"CPS check on CPS",
         indModelCps,
         CL_Check_Person_Identity_Cps,
         {{CT_Null, CL_Person_DefaultGrpFleet, 0}},
         {},
         CELL_Error,
         3},
        {"call ranges: group rows after individual",
         indModelCps,
         CL_Check_Person_CallRange_Cps,
         {{CT_CRange_G, CL_Person_CRangeGrp_Max, 0}},
         {},
         CELL_Error,
         14},
        // Rows 0 and 1 in use; the cells of the free rows below show nothing.
        {"block frequencies: used rows only",
         indModelFwd,
         CL_Check_Network_BlockFreq,
         {},
         {},
         0,
         7},
        {"scrambler warning from the horn",
         indModelMpt,
         CL_Check_SetMode_Scrm,
         {},
         {{CT_Null, CL_Set_HornEnable, 0}},
         CELL_Warning,
         3},
        {"scrambler error and warning",
         indModelMpt,
         CL_Check_SetMode_Scrm,
         {{CT_Null, CL_Set_Scrambler, 0}},
         {{CT_Null, CL_Set_Horn, 0}},
         CELL_Error | CELL_Warning,
         2},
    };
    for (const Case& k : cases) {
        gEnviron->ModelType = static_cast<uint8_t>(k.model);
        gErrorCells = k.errors;
        gWarningCells = k.warnings;
        gAsked.clear();
        auto cell = Cell(CT_Null, k.check);
        // Run's capsule starts with no flags, so the flags seen come only from the check.
        EXPECT_EQ(Run(*cell).flags, k.flags) << k.what;
        EXPECT_EQ(gAsked.size(), k.asked) << k.what;
    }
    // The error mark of a check only accumulates.
    gErrorCells.clear();
    // With no error table the emergency check reports 0, both through Execute and through
    // HasError.
    auto cell = Cell(CT_Null, CL_Check_Call_Emergency);
    EXPECT_EQ(Run(*cell).flags, 0);
    EXPECT_EQ(indActiveCell::HasError(CT_Null, CL_Check_Call_Emergency, 0), 0);
    gErrorCells = {{CT_Null, CL_CallEmer_EmergencyNumber, 0}};
    // HasError asks the cells again on each call, so after the table changes it reports 1.
    EXPECT_EQ(indActiveCell::HasError(CT_Null, CL_Check_Call_Emergency, 0), 1);
}

TEST_F(indActiveCellTest, UnknownCategoryEndsTheProgram)
{
    // Category 19 is unknown; EXPECT_EXIT runs Execute in a child process and expects exit code 3
    // with the category in the message.
    auto cell = Cell(19, CL_Null);
    EXPECT_EXIT(Run(*cell), ::testing::ExitedWithCode(3), "Unknown Cell Category. \\(19\\)");
}

} // namespace
