/*
 * Drives cmcCellObj::Parse over items of a small overlay that is installed as the global text
 * table. The tests check how one item of the cell language becomes a cell: ids from (%...)
 * references, attribute and state letters, bracketed options, channel variables kept in the
 * fixture's ch array, display escapes, values inherited from a parent, and $ cell models. They
 * also check the faults that end the process with exit code 3. Every parse goes through the
 * fixture, which swaps in the overlay and restores the previous gGTex afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"
#include "model/indCellNames.h"

namespace
{

// A small overlay as the views read it: a menu body, a tree, a sheet and the
// shared cell models.
const std::vector<std::string> kOverlay = {
    "#CellModel_Base",
    "W(Color=clBtnFace)",
    "#CellModel_Head",
    "^B($Base)(PopupMenu=Fix_PMenu_Head)",
    "#CellModel_Row",
    "S>(%CT_Conv.CL_PersConv_FreqRx[@ch0])",
    "#CellModel_Loop1",
    "T($Loop2)",
    "#CellModel_Loop2",
    "S($Loop1)",
    "#CellModel_Self",
    "($Self)",
    "#Fix_Menu_File_Body",
    "{(%CL_Menu_File_New)(ImageIndex=0)}\\&New|{(%CL_Menu_File_Open:Ctrl\\+O)(ImageIndex=1)}"
    "\\&Open...|{(%CL_Menu_File_Recent[2])(Flag1=1)}|{(%CL_Menu_File_Exit)}E\\_x\\_i\\_t",
    "#Fix_Tree",
    "{(%CallSheet:Fix_Sheet_Conv)(ImageIndex=3)}Conventional\\nchannels|"
    "{(%CL_Null)(Flag2=1)}Maker",
    "#Fix_Sheet_Conv_Cells",
    "{($Head)}No.|{($Head)}Rx frequency|{($Head)}Tx\\Nfrequency",
    "{(@ch0=0)($Row)}\\(@ch0+1)|{($Row)(%CL_PersConv_FreqTx)+}|{(@ch0++)}",
    "{($Row)}\\(@ch0+1)|{($Row)(%CL_PersConv_FreqTx)!S}|{(@ch0++)}",
    "#End_Of_Ovl",
};

// Expected values of one parsed cell, in the order ExpectCell compares them. dispText is checked
// through GetDispText.
struct Item {
    int32_t category;
    int32_t cellId;
    int32_t index;
    uint8_t attr;
    uint8_t state;
    int32_t image;
    std::string refText;
    std::string dispText;
};

void ExpectCell(const cmcCellObj& c, const Item& e)
{
    EXPECT_EQ(c.Category, e.category);
    // Names the cell id through indCellNameOf, so a mismatch shows which cell it was.
    EXPECT_EQ(c.CellId, e.cellId) << indCellNameOf(c.CellId);
    EXPECT_EQ(c.Index, e.index);
    EXPECT_EQ(c.Attr, e.attr);
    EXPECT_EQ(c.State, e.state);
    EXPECT_EQ(c.ImageIndex, e.image);
    EXPECT_EQ(c.RefText, e.refText);
    EXPECT_EQ(c.GetDispText(), e.dispText);
}

struct cmcCellObjTest : ::testing::Test {
    cmcGTex overlay;
    cmcGTex* saved = gGTex;
    // The channel variables @ch0 to @ch9 read and write these ten entries; @ch10 is a fault.
    int32_t ch[10] = {};

    void SetUp() override
    {
        // The overlay must be gGTex before any parse, because $ models and the GetFirstLine and
        // GetText lookups go through the global table. TearDown puts the saved pointer back.
        overlay.SetArray(kOverlay);
        gGTex = &overlay;
        indCellNameHashCreate();
    }
    void TearDown() override { gGTex = saved; }

    // Parses every item of a line the way a view does.
    std::vector<std::unique_ptr<cmcCellObj>> ParseLine(const std::string& line,
                                                       cmcCellObj* parent = nullptr)
    {
        std::vector<std::unique_ptr<cmcCellObj>> cells;
        std::string rest = line;
        // Parse returns what follows the first unescaped bar, so the loop makes one cell per item.
        // Because the check comes after the parse, even an empty line yields one cell.
        do {
            auto cell = std::make_unique<cmcCellObj>();
            rest = cell->Parse(rest, ch, parent);
            cells.push_back(std::move(cell));
        } while (!rest.empty());
        return cells;
    }

    std::unique_ptr<cmcCellObj> Parsed(const std::string& item, cmcCellObj* parent = nullptr)
    {
        // Only the first item counts; the returned rest is dropped.
        auto c = std::make_unique<cmcCellObj>();
        c->Parse(item, ch, parent);
        return c;
    }
};

// A cell with no category or no cell holds these values, as DefaultsResetAndDeepCopy shows.
constexpr int32_t kNoCat = CT_Count;
constexpr int32_t kNoCell = CL_Count;
constexpr cmcColor kBtnFace = 0x8000000F;
// The values that clBtnFace and clRed parse to.
constexpr cmcColor kRed = 0x0000FF;

} // namespace

TEST_F(cmcCellObjTest, MenuLineBecomesMenuCells)
{
    // Escaped '&' and '+' stay as plain characters, '[2]' sets Index, and '\_' becomes a space. An
    // item without ImageIndex keeps -1, and no menu cell keeps a channel array.
    auto cells = ParseLine(overlay.GetFirstLine("Fix_Menu_File_Body"));
    ASSERT_EQ(cells.size(), 4u);
    ExpectCell(*cells[0], {kNoCat, CL_Menu_File_New, 0, 0, 0, 0, "", "&New"});
    ExpectCell(*cells[1], {kNoCat, CL_Menu_File_Open, 0, 0, 0, 1, "Ctrl+O", "&Open..."});
    ExpectCell(*cells[2], {kNoCat, CL_Menu_File_Recent, 2, 0, CELL_Flag1, -1, "", ""});
    ExpectCell(*cells[3], {kNoCat, CL_Menu_File_Exit, 0, 0, 0, -1, "", "E x i t"});
    for (const auto& c : cells)
        EXPECT_EQ(c->Ch, nullptr);
}

TEST_F(cmcCellObjTest, TreeLineBecomesTreeNodes)
{
    // The text after ':' in a CallSheet reference becomes RefText, and '\n' in the display text
    // becomes a line break.
    auto cells = ParseLine(overlay.GetFirstLine("Fix_Tree"));
    ASSERT_EQ(cells.size(), 2u);
    ExpectCell(*cells[0],
               {kNoCat, CallSheet, 0, 0, 0, 3, "Fix_Sheet_Conv", "Conventional\nchannels"});
    ExpectCell(*cells[1], {kNoCat, CL_Null, 0, 0, CELL_Flag2, -1, "", "Maker"});
}

// Row 0 takes its attributes, colour and popup from $Head, which pulls in $Base, so they come
// through two models. In row 1, '@ch0=0' resets the counter before '\(@ch0+1)' shows 1. The third
// item's '@ch0++' then advances it, so row 2 shows 2 and ch[0] ends at 2. In row 2, '!S' drops the
// selectable state that $Row gives.
TEST_F(cmcCellObjTest, SheetLinesWithModelsAndChannelVariables)
{
    std::vector<std::unique_ptr<cmcCellObj>> rows[3];
    for (int line = 0; line < 3; ++line)
        rows[line] = ParseLine(overlay.GetText("Fix_Sheet_Conv_Cells", line));

    const uint8_t head = 1 | CELL_BottomLine | CELL_AutoWidth; // centred
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[0][i]->Attr, head);
        EXPECT_EQ(rows[0][i]->Color, kBtnFace);
        EXPECT_EQ(rows[0][i]->GetPopupMenu(), "Fix_PMenu_Head");
    }
    EXPECT_EQ(rows[0][2]->GetDispText(), "Tx\nfrequency");

    const uint8_t right = 2;
    ExpectCell(*rows[1][0], {CT_Conv, CL_PersConv_FreqRx, 0, right, CELL_Selectable, -1, "", "1"});
    ExpectCell(*rows[1][1], {CT_Conv, CL_PersConv_FreqTx, 0, right | CELL_JoinLeft, CELL_Selectable,
                             -1, "", ""});
    ExpectCell(*rows[1][2], {kNoCat, kNoCell, 0, 0, 0, -1, "", ""});
    ExpectCell(*rows[2][0], {CT_Conv, CL_PersConv_FreqRx, 1, right, CELL_Selectable, -1, "", "2"});
    ExpectCell(*rows[2][1], {CT_Conv, CL_PersConv_FreqTx, 1, right, 0, -1, "", ""});
    EXPECT_EQ(ch[0], 2);
}

// The child takes Category, CellId, Color and RefText from its parent when it does not set them.
// Attr starts at 0, not at the parent's 2. PopupMenu stays empty on the child, while GetPopupMenu
// finds the parent's menu.
TEST_F(cmcCellObjTest, InheritsFromTheParentAndOverridesByAttributes)
{
    cmcCellObj p;
    p.Category = 3;
    p.CellId = 7;
    p.Color = kRed;
    p.Attr = 2;
    p.SetDispText("Parent");
    p.RefText = "ref";
    p.PopupMenu = "Fix_PMenu";

    auto c = Parsed("{<S(ImageIndex=2)}Name", &p);
    ExpectCell(*c, {3, 7, 0, 0, CELL_Selectable, 2, "ref", "Name"});
    EXPECT_EQ(c->Color, kRed);
    EXPECT_EQ(c->Parent, &p);
    EXPECT_EQ(c->PopupMenu, "");
    EXPECT_EQ(c->GetPopupMenu(), "Fix_PMenu");

    // Once the parent is selectable, the child inherits that state unless '!S' clears it. '!' acts
    // only on the next character, so in '{!<S}' it is spent on '<' and S still applies.
    p.State = CELL_Selectable;
    EXPECT_EQ(Parsed("{!S}", &p)->State, 0);
    EXPECT_EQ(Parsed("{!<S}", &p)->State, CELL_Selectable);
    EXPECT_EQ(Parsed("{\\S}", &p)->State, CELL_Selectable); // an escaped letter is ignored
    // A normal parse does not take the parent's display text, even when the child's own text is
    // empty.
    EXPECT_EQ(Parsed("   ", &p)->GetDispText(), "");
    EXPECT_EQ(Parsed("{S}", &p)->GetDispText(), "");

    cmcCellObj split;
    // With the fourth argument true, Parse only returns the rest. The @ch10 fault with a null
    // channel array does not fire, and GetDispText answers with the parent's text.
    EXPECT_EQ(split.Parse("{(@ch10=1)}x|rest", nullptr, &p, true), "rest");
    EXPECT_EQ(split.GetDispText(), "Parent");
}

// '<', '^' and '>' choose 0, 1 or 2 in the low bits, and the last one wins, so '{>^}' ends at 1.
// '~', '-' and '_' choose 0, 4 or 8, while '+', 'B', 'H' and 'W' each set one high bit. Several
// brace groups in one item all apply. Flag options take effect only for Flag0 to Flag3 with the
// values 0 or 1, and unknown letters and options are dropped.
TEST_F(cmcCellObjTest, AttributeLetters)
{
    struct Case {
        const char* item;
        uint8_t attr;
        uint8_t state;
    } cases[] = {
        {"{<~}", 0x00, 0},
        {"{^-}", 0x05, 0},
        {"{>_}", 0x0A, 0},
        {"{>^}", 0x01, 0},
        {"{+BHW}", 0xF0, 0},
        {"{+BHW!W!+}", 0xA0, 0},
        {"{ST}", 0, CELL_Selectable | CELL_Trail},
        {"{ST!T}", 0, CELL_Selectable},
        {"{!!S}", 0, 0}, // the second '!' uses up the first and negates 'S'
        {"{!xS}", 0, CELL_Selectable},
        {"{S}{W}", CELL_AutoWidth, CELL_Selectable},
        {"{(Flag0=1)(Flag1=1)(Flag3=1)}", 0, CELL_Flag0 | CELL_Flag1 | CELL_Flag3},
        {"{(Flag2=1)}", 0, CELL_Flag2},
        {"{(Flag2=1)(Flag2=0)}", 0, 0},
        {"{(Flag2=x)}", 0, 0},
        {"{(Flag4=1)(Flag2)(Flag21=1)}", 0, 0},
        {"{(nonsense)Z?}", 0, 0},
    };
    for (const auto& c : cases) {
        auto cell = Parsed(c.item);
        EXPECT_EQ(cell->Attr, c.attr) << c.item;
        EXPECT_EQ(cell->State, c.state) << c.item;
    }
}

TEST_F(cmcCellObjTest, Options)
{
    // Unknown colour names and options without '=' leave the defaults: cmcColorWindow, -1, an
    // empty popup and no font.
    auto c = Parsed("{(Color=clRed)(ImageIndex=12)(PopupMenu=Fix_PMenu_Row)}");
    EXPECT_EQ(c->Color, kRed);
    EXPECT_EQ(c->ImageIndex, 12);
    EXPECT_EQ(c->PopupMenu, "Fix_PMenu_Row");

    c = Parsed("{(Color=clNoSuch)(Color)(ImageIndex)(PopupMenu)(Font)}");
    EXPECT_EQ(c->Color, cmcColorWindow);
    EXPECT_EQ(c->ImageIndex, -1);
    EXPECT_EQ(c->PopupMenu, "");
    EXPECT_EQ(c->Font, nullptr);

    c = Parsed("{(%CT_Conv.CL_PersConv_FreqRx[@ch1]:Ctrl\\+A)}", nullptr);
    EXPECT_EQ(c->Category, CT_Conv);
    EXPECT_EQ(c->CellId, CL_PersConv_FreqRx);
    EXPECT_EQ(c->RefText, "Ctrl+A");
    // '[@ch1]' reads the channel variable at parse time, so setting ch[1] to 9 affects only cells
    // parsed afterwards.
    ch[1] = 9;
    EXPECT_EQ(Parsed("{(%CT_Conv.CL_PersConv_FreqRx[@ch1]:Ctrl\\+A)}")->Index, 9);

    cmcCellObj p;
    p.Category = CT_Dtmf;
    p.Index = 4;
    c = Parsed("{(%CL_DtmfCode)}", &p);
    EXPECT_EQ(c->Category, CT_Dtmf); // no category: inherited
    EXPECT_EQ(c->Index, 4);          // no brackets: inherited
    // A written but empty category or cell name ('.') does not inherit from the parent. The index
    // is still read from the brackets.
    c = Parsed("{(%.[17]:a.b)}", &p);
    EXPECT_EQ(c->Category, kNoCat);
    EXPECT_EQ(c->CellId, kNoCell);
    EXPECT_EQ(c->Index, 17);
    EXPECT_EQ(c->RefText, "a.b");
}

TEST_F(cmcCellObjTest, FontOptionCopiesTheParentsFontOnce)
{
    cmcCellObj p;
    p.Font = std::make_unique<cmcFont>();
    p.Font->name = "Parent Face";
    // Each (Font=...) takes comma-separated fields: the second is the face name, the third the
    // colour and the sixth the style. The first one on a child copies the parent's font, and the
    // next one edits that copy, so red and bold both stay and the parent's font is a different
    // object.
    auto c = Parsed("{(Font=,,clRed)(Font=,,,,,fsBold)}", &p);
    ASSERT_NE(c->Font, nullptr);
    EXPECT_NE(c->Font.get(), p.Font.get());
    EXPECT_EQ(c->Font->name, "Parent Face");
    EXPECT_EQ(c->Font->color, kRed);
    EXPECT_EQ(c->Font->style, cmcFsBold);

    auto d = Parsed("{(Font=,Mono)}");
    ASSERT_NE(d->Font, nullptr);
    EXPECT_EQ(d->Font->name, "Mono");
    EXPECT_EQ(d->Font->color, cmcFont().color);

    cmcCellObj copy;
    // Assign gives the copy its own font, equal to the source's but not the same object.
    copy.Assign(*c);
    ASSERT_NE(copy.Font, nullptr);
    EXPECT_NE(copy.Font.get(), c->Font.get());
    EXPECT_EQ(*copy.Font, *c->Font);
}

TEST_F(cmcCellObjTest, ChannelVariablesAndDisplayEscapes)
{
    struct Case {
        const char* item;
        int32_t ch0;
        const char* disp;
        int32_t ch0After;
    } cases[] = {
        {"{(@ch0++)}No.\\(@ch0+10)", 4, "No.15", 5},
        {"{(@ch0 = 7)}\\(@ch0)", 0, "7", 7},
        {"{(@ch0=-3)}\\(@ch0)", 0, "-3", -3},
        {"{(@ch0)(@ch0+)(@ch0 x)}\\(@ch0)", 2, "2", 2},
        {"\\(@ch0  +3)", 2, "5", 2},
        {"\\(@ch0-1)", 2, "2", 2},
        {"\\(@ch0+1", 2, "3", 2},
        {"\\(@ch0+-5)", 4, "4", 4},
        {"\\(@ch0+ -5)", 4, "4", 4},
        {"{(@ch0++)}\\(@ch0)", INT32_MAX, "214748", INT32_MAX}, // stays at the top
        {"\\(@ch0+2147483647)", INT32_MAX, "214748", INT32_MAX},
        {"a\\(@ch0)b", 1234567, "a123456b", 1234567},
        {"\\(@ch0)", -1234567, "-12345", -1234567},
        {"  One\\nTwo\\NThree\\_ \t", 0, "One\nTwo\nThree ", 0},
        {"\\a\\\\b\\{x", 0, "a\\b\\", 0}, // a brace is never escaped
        {"\t\x01 x \x02", 0, "x", 0},
    };
    for (const auto& c : cases) {
        ch[0] = c.ch0;
        EXPECT_EQ(Parsed(c.item)->GetDispText(), c.disp) << c.item;
        EXPECT_EQ(ch[0], c.ch0After) << c.item;
    }
}

// Parse returns everything after the first unescaped bar. A trailing bar leaves an empty rest, and
// a leading bar gives an empty first item. Inside an option, '\)' does not close it and keeps its
// backslash in the value.
TEST_F(cmcCellObjTest, ItemsSplitAtUnescapedBars)
{
    cmcCellObj c;
    EXPECT_EQ(c.Parse("a\\|b|c", ch, nullptr), "c");
    EXPECT_EQ(c.GetDispText(), "a|b");
    EXPECT_EQ(c.Parse("{(PopupMenu=x\\)y)}z|", ch, nullptr), "");
    EXPECT_EQ(c.PopupMenu, "x\\)y");
    EXPECT_EQ(c.Parse("last", ch, nullptr), "");
    EXPECT_EQ(c.Parse("", ch, nullptr), "");
    EXPECT_EQ(c.Parse("|x|", ch, nullptr), "x|");
}

// A model chain that comes back to a model already being applied ends the process. This holds
// whether the loop is direct ($Self) or runs through another model ($Loop1 to $Loop2 and back),
// and the message names the model where the loop was entered. An unknown model fails in the text
// lookup under the CellModel_ prefix.
TEST_F(cmcCellObjTest, ModelsApplyNestedAndEndOnALoop)
{
    auto c = Parsed("{($Head)}");
    EXPECT_EQ(c->Attr, 1 | CELL_BottomLine | CELL_AutoWidth);
    EXPECT_EQ(c->Color, kBtnFace);
    EXPECT_EXIT(Parsed("{($Loop1)}"), ::testing::ExitedWithCode(3),
                ::testing::EndsWith("Cell model refers to itself.\n'Loop1'\n"));
    EXPECT_EXIT(Parsed("{($Self)}"), ::testing::ExitedWithCode(3),
                ::testing::EndsWith("Cell model refers to itself.\n'Self'\n"));
    EXPECT_EXIT(Parsed("{($Nope)}"), ::testing::ExitedWithCode(3),
                ::testing::EndsWith("GTEX Error !\nThe index 'CellModel_Nope' was not found.\n"));
}

TEST_F(cmcCellObjTest, FatalFaults)
{
    struct Case {
        const char* item;
        bool withCh;
        const char* message;
    } cases[] = {
        {"{(@ch10=1)}", true, "Ch No. Error\n"},
        {"{(@cx1=1)}", true, "Ch No. Error\n"},
        {"{(@ch=1)}", true, "Ch No. Error\n"},
        {"{(%CL_Null[@ch])}", true, "Ch No. Error\n"},
        {"\\( @ch0)", true, "Ch No. Error\n"},
        {"\\(@ch0)", false, "Ch No. Error\n"},
        {"{(@ch0++)}", false, "Ch No. Error\n"},
        {"{(%CT_Nope.CL_Null)}", true, "Cannot use the specified category.\n'CT_Nope'\n"},
        {"{(%CL_Nope)}", true, "Cannot use the specified cell.\n'CL_Nope'\n"},
        {"{(%cl_null)}", true, "Cannot use the specified cell.\n'cl_null'\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                cmcCellObj cell;
                cell.Parse(c.item, c.withCh ? ch : nullptr, nullptr);
            },
            ::testing::ExitedWithCode(3), ::testing::EndsWith(c.message))
            << c.item;
    }
}

TEST_F(cmcCellObjTest, DefaultsResetAndDeepCopy)
{
    cmcCellObj c;
    // A default cell has no category and no cell, zero attributes and state, ImageIndex -1 and the
    // window colour.
    ExpectCell(c, {kNoCat, kNoCell, 0, 0, 0, -1, "", ""});
    EXPECT_EQ(c.Color, cmcColorWindow);
    EXPECT_EQ(c.Parent, nullptr);

    cmcCellObj p;
    p.PopupMenu = "Fix_PMenu";
    c.Parse("{(%CT_Aad.CL_Aad_Text[3]:k)S+(Font=,A)(PopupMenu=own)}Text", ch, &p);
    cmcCellObj copy;
    copy.Assign(c);
    ExpectCell(copy, {CT_Aad, CL_Aad_Text, 3, CELL_JoinLeft, CELL_Selectable, -1, "k", "Text"});
    EXPECT_EQ(copy.PopupMenu, "own");
    EXPECT_EQ(copy.Parent, &p);
    // Releasing the source leaves the copy's text and font intact, so Assign did not share them.
    c.Release();
    EXPECT_EQ(copy.GetDispText(), "Text");
    EXPECT_NE(copy.Font, nullptr);

    dst_Cell_Key key{};
    copy.GetKey(key);
    EXPECT_EQ(key.Category, CT_Aad);
    EXPECT_EQ(key.CellId, CL_Aad_Text);
    EXPECT_EQ(key.Index, 3);

    copy.Parent = nullptr;
    // Reset keeps Category and Index but clears the cell id, attributes, state, image, texts and
    // font.
    copy.Reset();
    ExpectCell(copy, {CT_Aad, kNoCell, 3, 0, 0, -1, "", ""});
    EXPECT_EQ(copy.Font, nullptr);
}

// The cell language has no names of its own: it asks the tables handed to
// it, and a cell parsed before any were handed over is a fault.
TEST_F(cmcCellObjTest, NamesComeFromTheTablesHandedOver)
{
    // Calls indCellNamesRegister when the test ends, even after a failed assertion, so later tests
    // parse with the registered names again.
    struct Restore {
        ~Restore() { indCellNamesRegister(); }
    } restore;
    // SetNames takes a category lookup, a cell lookup and the values for no category and no cell,
    // here 90 and 91. The lookups answer those same values for unknown names, so CL_Null becomes
    // 91 and an item without a reference gets 90 and 91.
    cmcCellObj::SetNames({[](const std::string& n) { return n == "CT_A" ? 7 : 90; },
                          [](const std::string& n) { return n == "CL_B" ? 42 : 91; }, 90, 91});
    const struct {
        const char* item;
        int32_t category;
        int32_t cellId;
    } cases[] = {
        {"{(%CT_A.CL_B)}", 7, 42},
        {"{(%CL_B[3])}", 90, 42},
        {"{(%CT_A.CL_Null)}", 7, 91},
        {"{(ImageIndex=2)}", 90, 91},
    };
    for (const auto& c : cases) {
        auto cell = Parsed(c.item);
        EXPECT_EQ(cell->Category, c.category) << c.item;
        EXPECT_EQ(cell->CellId, c.cellId) << c.item;
    }
    // With empty tables, parsing any reference is fatal.
    cmcCellObj::SetNames({});
    EXPECT_EXIT(Parsed("{(%CL_B)}"), ::testing::ExitedWithCode(3),
                ::testing::EndsWith("Cell names are not set.\n"));
}
