// The trunked numbering cells as a sheet drives them: through the cell
// dispatcher, on an image of one small network, for each model type.
#include <gtest/gtest.h>

#include <QObject>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcEvMan.h"
#include "common/cmcFCache.h"
#include "model/CellHostFixture.h"
#include "model/ConvFixture.h"
#include "model/indActiveCell.h"
#include "model/indCellId.h"
#include "model/indCellNames.h"
#include "model/indConvHost.h"
#include "model/indModelInfo.h"

namespace
{

#if PRQX_SERIES == 2
// Checks the trunked numbering cells through indActiveCell::Execute the way a sheet drives them,
// under each of the MPT, CPS and FWD model types. Network writes one small network into a zeroed
// image. The helpers fill the one capsule cap for a plain draw or a key (Key, Show), a typed
// commit (Type, mode 1) or a popup pick (Pick, mode 2 with a parent cell). Each run leaves its
// action code in result and the last redraw mask in redraw. Tests then compare image bytes, shown
// text, the error flag and jumps. S1S2 chooses each image address for the series the build
// targets.
#define S1S2(a, b) (b)
constexpr bool kSeries2 = true;
#else
#define S1S2(a, b) (a)
constexpr bool kSeries2 = false;
#endif

// Places of the image, first series and second series.
constexpr int32_t kOwnPrefix = S1S2(0x0D68, 0x0BE4);
// The own ident is a word placed right after the one-byte own prefix.
constexpr int32_t kOwnIdent = S1S2(0x0D69, 0x0BE5);
constexpr int32_t kIndBase = S1S2(0x0DF6, 0x0C72);
constexpr int32_t kGrpBase = S1S2(0x0DF8, 0x0C74);
constexpr int32_t kIndLast = S1S2(0x0DFA, 0x0C76);
constexpr int32_t kGrpLast = S1S2(0x0DFC, 0x0C78);
constexpr int32_t kDefaultFleets = S1S2(0x118D, 0x0FA9);
constexpr int32_t kRfPower = S1S2(0x112C, 0x0F48);
constexpr int32_t kDynRegroup = S1S2(0x0DB4, 0x0C30);
constexpr int32_t kCallPrefixes = S1S2(0x0EF2, 0x0D6E); // despatcher, emergency, SDM: 3 bytes each
constexpr int32_t kCallTypes = S1S2(0x11C9, 0x0FE5);
// Each individual range row holds a min ident word and a max ident word, 4 bytes per row; the
// group table has the same layout.
constexpr int32_t kRangeInd = S1S2(0x1199, 0x0FB5); // + 4 x row
constexpr int32_t kRangeGrp = S1S2(0x11B1, 0x0FCD);
// Per row, the individual min and max fleet-base words are at +0 and +2, and the group ones at +4
// and +6, as the range tests read them.
constexpr int32_t kRangeWords = S1S2(0x13E9, 0x128B);      // + 10 x row
// This byte is shared with the call groups: kGroupNumberBytes + 2 lands on the same byte for each
// row, since 0x1425 + 2 = 0x1427 and 0x12C7 + 2 = 0x12C9.
constexpr int32_t kRangeLengthByte = S1S2(0x1427, 0x12C9); // + 4 x row
constexpr int32_t kFiveCount = S1S2(0x0DFE, 0x0C7A);
// A five-digit row holds up to three code characters, a prefix byte at +3 and a fleet word at +4.
constexpr int32_t kFiveRows = S1S2(0x0DFF, 0x0C7B); // + 6 x row
constexpr int32_t kGroupCount = S1S2(0x0D73, 0x0BEF);
constexpr int32_t kGroupRows = S1S2(0x0D74, 0x0BF0);        // + 4 x row
// Each call-group row has a fleet-base word, with the length byte it shares with the call ranges
// at +2.
constexpr int32_t kGroupNumberBytes = S1S2(0x1425, 0x12C7); // + 4 x row
constexpr int32_t kDirM = S1S2(0x03A4, 0x061C);
// A directory row is kDirMBytes long and begins with a text of kTextWidth bytes followed by 16
// number bytes.
constexpr int kDirMBytes = S1S2(27, 29);
constexpr int kTextWidth = S1S2(8, 10);
constexpr int32_t kStCallSelected = S1S2(0x0136, 0x013E);
constexpr int32_t kStCallTexts = S1S2(0x09F8, 0x0AA4); // + width x row
// Per row: 8 text bytes, 16 digit bytes from +8, and a three-byte decoded value from +24.
constexpr int32_t kSelGrp = 0x0848;                    // first series only, + 27 x row

// Bit masks that say which models a case runs under. kModelOfBit maps a bit back to its model, so
// only indices 1, 2 and 4 are used.
constexpr int kMpt = 1, kCps = 2, kFwd = 4, kAll = 7;
constexpr int kModelOfBit[] = {0, indModelMpt, indModelCps, 0, indModelFwd};

// A run of len image bytes starting at adr that a commit is allowed to change.
struct Span {
    int32_t adr;
    int len;
};

// One cell, one capsule and one popup parent are reused by every helper, so each call overwrites
// cap, result and redraw, and tests read them right after the call they check.
class indCellMapMptTest : public CellHostFixture
{
protected:
    // Held by value, so it lives exactly as long as the test.
    ShippedOverlay overlay;
    cmcFCache cache;
    indConvHost savedConvHost;
    cmcCellObj cell;
    cmcCellObj pickedCell;
    cmcCellCapsule parent;
    cmcCellCapsule cap;
    QObject editor;
    // Action code of the last Execute; for example, CELL_ActDialog when a key opens a list.
    uint8_t result = 0;
    // Only the latest redraw mask is kept here, and Prepare resets it to 0.
    int redraw = 0;

    void SetUp() override
    {
        CellHostFixture::SetUp();
        savedConvHost = gConvHost;
        gConvHost = indConvHost{};
        gConvHost.Cache = &cache;
        // The network is written after the converter host is set up, and loops call Network again
        // for each case, so no case sees another's commits.
        Network();
    }
    void TearDown() override
    {
        gConvHost = savedConvHost;
        CellHostFixture::TearDown();
    }

    cmcEeprom& Image() { return host.image; }
    // Words go through SetValue and GetValue with width 2, in the image's own byte order.
    void Word(int32_t adr, int v) { Image().SetValue(adr, 2, static_cast<uint32_t>(v)); }
    int Word(int32_t adr) { return static_cast<int>(Image().GetValue(adr, 2)); }
    void Model(int type) { gEnviron->ModelType = static_cast<uint8_t>(type); }

    // Individuals 2..71 (users 20..89), groups 200..209 (users 90..99), own
    // prefix 3 and ident 7; one five-digit code "21"; CPS fleets 20 and 21.
    void Network()
    {
        // The whole image is zeroed first, so every place not written below reads 0, including
        // every list count except the five-digit one.
        Image().Fill(0);
        Image().SetByte(kOwnPrefix, 3);
        Word(kOwnIdent, 7);
        Word(kIndBase, 2);
        Word(kIndLast, 89);
        Word(kGrpBase, 200);
        Word(kGrpLast, 99);
        Image().SetByte(kDefaultFleets, 20);
        Image().SetByte(kDefaultFleets + 1, 21);
        // Row 0 gets code "21" with fleet word 2; the count byte is set afterwards to make that
        // one row in use.
        FiveDigit(0, "21");
        Image().SetByte(kFiveCount, 1);
        Model(indModelMpt);
    }
    void FiveDigit(int row, const char* code)
    {
        // Three code bytes are always written, with 0 after the code's end; a code with fewer than
        // two characters gets no fleet word.
        const int32_t at = kFiveRows + 6 * row;
        for (int i = 0; i < 3; ++i)
            Image().SetByte(at + i, static_cast<uint8_t>(code[i] ? code[i] : 0));
        if (!code[0] || !code[1]) return;
        // A code of two characters or more gets fleet word 2 at +4, the same value Network gives
        // row 0.
        Word(at + 4, 2);
    }
    std::string FiveDigitAt(int row)
    {
        std::string s;
        for (int i = 0; i < 3; ++i) {
            const uint8_t b = Image().GetByte(kFiveRows + 6 * row + i);
            if (!b) break;
            s += static_cast<char>(b);
        }
        return s;
    }

    cmcCellCapsule& Prepare(int32_t category, int32_t id, int row)
    {
        cell.Reset();
        cell.Category = category;
        cell.CellId = id;
        cell.Index = row;
        cap.Clear();
        cap.Cell = &cell;
        cap.Editor = &editor;
        // The hook keeps only the latest mask; redraw is zeroed so a run that asks for no redraw
        // reads 0.
        cap.OnRedraw = [this](cmcCellCapsule*, int bits) { redraw = bits; };
        redraw = 0;
        return cap;
    }
    // Every run goes through Execute with 1 and keeps its action code in result.
    uint8_t Run() { return result = indActiveCell().Execute(&cap, 1); }
    cmcCellCapsule& Key(int32_t category, int32_t id, int row, int key)
    {
        Prepare(category, id, row).Key = key;
        Run();
        return cap;
    }
    cmcCellCapsule& Show(int32_t category, int32_t id, int row = 0)
    {
        // A plain draw is key 0.
        return Key(category, id, row, 0);
    }
    cmcCellCapsule& Type(int32_t category, int32_t id, int row, const std::string& text)
    {
        Prepare(category, id, row);
        cap.Mode = 1;
        cap.EditText = text;
        Run();
        return cap;
    }
    cmcCellCapsule& Pick(int32_t category, int32_t id, int row, int32_t pickId, int index)
    {
        Prepare(category, id, row);
        pickedCell.Reset();
        // pickId names the list the choice comes from and index the chosen item; no edit text is
        // passed with the pick.
        pickedCell.CellId = pickId;
        pickedCell.Index = index;
        parent.Clear();
        parent.Cell = &pickedCell;
        cap.Parent = &parent;
        cap.Mode = 2;
        Run();
        return cap;
    }
    // Reads the flag from cap, so it reflects the last helper run, not a fresh check.
    bool Error() const { return (cap.Flags & CELL_Error) != 0; }
};

// Each cell, committed as a sheet hands a typed value or a pick over, writes
// the places of its setting and nothing else.
TEST_F(indCellMapMptTest, EachCellWritesOnlyItsOwnPlaces)
{
    // models is a mask of kMpt, kCps and kFwd; a firstSeriesOnly case is skipped in a
    // second-series build.
    struct Case {
        int models;
        int32_t category, cell;
        int row;
        // When typed is null the case is run through Pick with pickId and pick.
        const char* typed; // null: a pick of item pick of list cell pickId
        int32_t pickId;
        int pick;
        std::vector<Span> places;
        bool firstSeriesOnly = false;
    };
    // Row-1 places of the range tables: 4 bytes per ident row, 10 per base-word row and 4 per
    // length byte.
    const int32_t rInd = kRangeInd + 4, rGrp = kRangeGrp + 4; // row 1
    const int32_t rWords = kRangeWords + 10, rLen = kRangeLengthByte + 4;
    // clang-format off
    const std::vector<Case> cases = {
        // CPS shows prefixes plus 200
        {kMpt | kFwd, CT_Null, CL_Person_OwnPrefix, 0, "5", 0, 0, {{kOwnPrefix, 1}}},
        {kCps, CT_Null, CL_Person_OwnPrefix, 0, "205", 0, 0, {{kOwnPrefix, 1}}},
        {kCps, CT_Null, CL_Person_OwnNumber_Cps, 0, "20205", 0, 0, {{kOwnIdent, 2}}},
        {kMpt, CT_Null, CL_Person_OwnNumber_Mpt, 0, "30", 0, 0, {{kOwnIdent, 2}}},
        {kAll, CT_Null, CL_Person_OwnNumber_Fwd, 0, "1234", 0, 0, {{kOwnIdent, 2}}},
        {kCps, CT_Null, CL_Person_DefaultIndFleet, 0, "22", 0, 0, {{kDefaultFleets, 1}}},
        {kCps, CT_Null, CL_Person_DefaultGrpFleet, 0, "23", 0, 0, {{kDefaultFleets + 1, 1}}},
        {kAll, CT_Null, CL_Person_RfPowerSelection, 0, nullptr, Flex0, 1, {{kRfPower, 1}}},
        // MPT moves the own ident along with its fleet
        {kMpt, CT_Null, CL_Person_FleetInd, 0, "2010", 0, 0, {{kIndBase, 2}, {kOwnIdent, 2}}},
        {kCps | kFwd, CT_Null, CL_Person_FleetInd, 0, "2010", 0, 0, {{kIndBase, 2}}},
        {kAll, CT_Null, CL_Person_FleetGrp, 0, "2101", 0, 0, {{kGrpBase, 2}}},
        {kAll, CT_Null, CL_Person_LastInd, 0, "50", 0, 0, {{kIndLast, 2}}},
        {kAll, CT_Null, CL_Person_LastGrp, 0, "95", 0, 0, {{kGrpLast, 2}}},
        // call ranges, row 1: both limits (an empty one takes the other),
        // MPT also the row's fleet bases and its length byte
        {kCps, CT_CRange_I, CL_Person_CRangeInd_Min, 1, "20205", 0, 0, {{rInd, 4}, {rWords, 4}}},
        {kMpt, CT_CRange_I, CL_Person_CRangeInd_Min, 1, "201025", 0, 0,
         {{rInd, 4}, {rWords, 4}, {rLen, 1}}},
        {kFwd, CT_CRange_I, CL_Person_CRangeInd_Max, 1, "1234", 0, 0, {{rInd, 4}, {rWords, 4}}},
        {kCps, CT_CRange_G, CL_Person_CRangeGrp_Max, 1, "20900", 0, 0,
         {{rGrp, 4}, {rWords + 4, 4}}},
        {kMpt, CT_CRange_G, CL_Person_CRangeGrp_Min, 1, "2100905", 0, 0,
         {{rGrp, 4}, {rWords + 4, 4}, {rLen, 1}}},
        {kFwd, CT_CRange_G, CL_Person_CRangeGrp_Min, 1, "7100", 0, 0,
         {{rGrp, 4}, {rWords + 4, 4}}},
        // five-digit list: a new code on the append row raises the count
        {kAll, CT_5Digit, CL_Pers5digit_chars, 1, "95", 0, 0,
         {{kFiveCount, 1}, {kFiveRows + 6, 6}}},
        {kAll, CT_5Digit, CL_Pers5digit_pfix, 0, "205", 0, 0, {{kFiveRows + 3, 1}}},
        {kAll, CT_5Digit, CL_Pers5digit_No, 0, "5", 0, 0, {}}, // row numbers write nothing
        {kAll, CT_Groups, CL_CallGroup_No, 0, "5", 0, 0, {}},
        {kAll, CT_DirM, CL_DirM_ChNo, 39, "5", 0, 0, {}},
        {kAll, CT_5Digit, CL_Pers5digit_fin, 0, "2010", 0, 0, {{kFiveRows + 4, 2}}},
        {kAll, CT_DirM, CL_DirM_Number, 2, "123", 0, 0, {{kDirM + 2 * kDirMBytes + kTextWidth, 16}}},
        {kAll, CT_DirM, CL_DirM_Text, 2, "AB", 0, 0, {{kDirM + 2 * kDirMBytes, kTextWidth}}},
        {kAll, CT_StCall, CL_CallSC_Query, 3, nullptr, CL_CallSC_Query, 0, {{kStCallSelected, 1}}},
        {kAll, CT_StCall, CL_CallSC_Text, 3, "HI", 0, 0, {{kStCallTexts + 3 * kTextWidth, kTextWidth}}},
        // call groups: the entry of the append row and the count; MPT also
        // the row's fleet base and length byte
        {kCps, CT_Groups, CL_CallGroup_Number, 0, "20900", 0, 0,
         {{kGroupCount, 1}, {kGroupRows, 4}}},
        {kMpt, CT_Groups, CL_CallGroup_Number, 0, "95", 0, 0,
         {{kGroupCount, 1}, {kGroupRows, 4}, {kGroupNumberBytes, 4}}},
        {kFwd, CT_Groups, CL_CallGroup_Number, 0, "7100", 0, 0,
         {{kGroupCount, 1}, {kGroupRows, 4}}},
        {kCps, CT_Null, CL_CallOp_DespatcherPfix_Cps, 0, "207", 0, 0, {{kCallPrefixes, 1}}},
        {kFwd, CT_Null, CL_CallOp_DespatcherPfix_Cps, 0, "7", 0, 0, {{kCallPrefixes, 1}}},
        {kCps, CT_Null, CL_CallEmer_EmergencyPfix_Cps, 0, "207", 0, 0, {{kCallPrefixes + 3, 1}}},
        {kFwd, CT_Null, CL_CallEmer_EmergencyPfix_Cps, 0, "7", 0, 0, {{kCallPrefixes + 3, 1}}},
        {kCps, CT_Null, CL_CallOp_SdmPfix_Cps, 0, "207", 0, 0, {{kCallPrefixes + 6, 1}}},
        {kFwd, CT_Null, CL_CallOp_SdmPfix_Cps, 0, "7", 0, 0, {{kCallPrefixes + 6, 1}}},
        // a group number in MPT also sets its type bits
        {kMpt, CT_Null, CL_CallOp_DespatcherNumber, 0, "95", 0, 0,
         {{kCallPrefixes + 1, 2}, {kCallTypes, 1}}},
        {kMpt, CT_Null, CL_CallEmer_EmergencyNumber, 0, "95", 0, 0,
         {{kCallPrefixes + 4, 2}, {kCallTypes, 1}}},
        {kMpt, CT_Null, CL_CallOp_SdmNumber, 0, "95", 0, 0,
         {{kCallPrefixes + 7, 2}, {kCallTypes, 1}}},
        {kCps, CT_Null, CL_CallOp_DespatcherNumber, 0, "20205", 0, 0, {{kCallPrefixes + 1, 2}}},
        {kCps, CT_Null, CL_CallEmer_EmergencyNumber, 0, "8150", 0, 0, {{kCallPrefixes + 4, 2}}},
        {kFwd, CT_Null, CL_CallOp_SdmNumber, 0, "1234", 0, 0, {{kCallPrefixes + 7, 2}}},
        // selective groups: the digits, and the decoded prefix and ident behind them
        {kAll, CT_SelGrp, CL_SelGrp_Number, 0, "95", 0, 0, {{kSelGrp + 8, 16}, {kSelGrp + 24, 3}},
         true},
        {kAll, CT_SelGrp, CL_SelGrp_Text, 0, "X", 0, 0, {{kSelGrp, 8}}, true},
    };
    // clang-format on
    for (const Case& k : cases) {
        if (k.firstSeriesOnly && kSeries2) continue;
        // Each case runs once for each model bit it names, on a fresh network, with the model
        // switched after Network because Network itself selects MPT.
        for (int bit : {kMpt, kCps, kFwd}) {
            if (!(k.models & bit)) continue;
            Network();
            Model(kModelOfBit[bit]);
            // A full copy of the image taken before the commit, compared byte by byte below.
            cmcEeprom before;
            before.Assign(Image());
            if (k.typed)
                Type(k.category, k.cell, k.row, k.typed);
            else
                Pick(k.category, k.cell, k.row, k.pickId, k.pick);
            std::ostringstream what;
            what << indCellNameOf(k.cell) << " row " << k.row << " model " << kModelOfBit[bit]
                 << std::hex;
            bool changedInside = false;
            // Every byte outside the spans must keep its value, and at least one byte inside them
            // must change. A case with no spans must therefore change no byte at all.
            for (int32_t a = 0; a < indImageSize; ++a) {
                bool inside = false;
                for (const Span& s : k.places)
                    inside = inside || (a >= s.adr && a < s.adr + s.len);
                if (inside)
                    changedInside = changedInside || Image().GetByte(a) != before.GetByte(a);
                else
                    EXPECT_EQ(Image().GetByte(a), before.GetByte(a)) << what.str() << " 0x" << a;
            }
            EXPECT_EQ(changedInside, !k.places.empty()) << what.str();
        }
    }
}

TEST_F(indCellMapMptTest, CommittedNumbersAreStoredAndShown)
{
    struct Case {
        int model;
        int32_t category, cell;
        int row;
        const char* typed;
        int32_t adr;
        int value; // word at adr
        const char* shown;
    };
    // In MPT a user number maps onto the fleet's idents: user 25 is 2 + (25 - 20) = 7, and group
    // user 95 is 200 + (95 - 90) = 205.
    const Case cases[] = {
        {indModelMpt, CT_Null, CL_Person_OwnNumber_Mpt, 0, "25", kOwnIdent, 7, "25"},
        {indModelCps, CT_Null, CL_Person_OwnNumber_Cps, 0, "20205", kOwnIdent, 6, "20205"},
        {indModelMpt, CT_Null, CL_CallOp_DespatcherNumber, 0, "8150", kCallPrefixes + 1, 8150,
         "8150"},
        {indModelMpt, CT_Null, CL_CallOp_SdmNumber, 0, "95", kCallPrefixes + 7, 205, "95"},
        {indModelMpt, CT_Null, CL_Person_FleetInd, 0, "2001", kIndBase, 2, "2001"},
        {indModelMpt, CT_CRange_I, CL_Person_CRangeInd_Min, 0, "200125", kRangeInd, 7, "200125"},
        {indModelMpt, CT_CRange_G, CL_Person_CRangeGrp_Min, 0, "2100905", kRangeGrp, 205,
         "2100905"},
        {indModelFwd, CT_Groups, CL_CallGroup_Number, 0, "1237100", kGroupRows + 1, 7100,
         "1237100"},
    };
    for (const Case& k : cases) {
        Network();
        Model(k.model);
        Type(k.category, k.cell, k.row, k.typed);
        EXPECT_EQ(Word(k.adr), k.value) << indCellNameOf(k.cell);
        EXPECT_EQ(Show(k.category, k.cell, k.row).DispText, k.shown) << indCellNameOf(k.cell);
        EXPECT_FALSE(Error()) << indCellNameOf(k.cell);
    }
}

// A converter of one numbering is never asked for a number of the other: the
// cell shows which model type it belongs to and takes nothing.
TEST_F(indCellMapMptTest, CellsOfOneNumberingShowTheirModelTypeElsewhere)
{
    struct Case {
        int32_t cell;
        int model;
        const char* text;
    };
    // In another model type these cells show a fixed text. Each key, including 13 and 32, returns
    // CELL_ActNone, and typed text in either numbering's form changes no byte.
    const Case cases[] = {
        {CL_Person_OwnNumber_Cps, indModelMpt, "GI_AppInd_CpsOnly"},
        {CL_Person_OwnNumber_Cps, indModelFwd, "GI_AppInd_CpsOnly"},
        {CL_Person_OwnNumber_Mpt, indModelCps, "GI_AppInd_MptOnly"},
        {CL_Person_OwnNumber_Mpt, indModelFwd, "GI_AppInd_MptOnly"},
        {CL_Person_DefaultIndFleet, indModelMpt, "GI_AppInd_CpsOnly"},
        {CL_Person_DefaultGrpFleet, indModelFwd, "GI_AppInd_CpsOnly"},
        {CL_CallOp_DespatcherPfix_Cps, indModelMpt, "GI_AppInd_CpsOnly"},
        {CL_CallOp_SdmPfix_Cps, indModelMpt, "GI_AppInd_CpsOnly"},
        {CL_CallEmer_EmergencyPfix_Cps, indModelMpt, "GI_AppInd_CpsOnly"},
    };
    for (const Case& k : cases) {
        Network();
        Model(k.model);
        cmcEeprom before;
        before.Assign(Image());
        for (int key : {0, 13, 32, 53}) {
            EXPECT_EQ(Key(CT_Null, k.cell, 0, key).DispText, gGTex->GetText(k.text, 0))
                << indCellNameOf(k.cell) << " model " << k.model;
            EXPECT_EQ(result, CELL_ActNone) << indCellNameOf(k.cell);
        }
        Type(CT_Null, k.cell, 0, "20205");
        Type(CT_Null, k.cell, 0, "25");
        EXPECT_TRUE(Image().IsSame(before)) << indCellNameOf(k.cell) << " model " << k.model;
    }
}

// Every numbering cell on every row a sheet shows, in every model type, with
// every key a user may press and any text: the program goes on.
TEST_F(indCellMapMptTest, NoKeyOrTextOnAnyCellEndsTheProgram)
{
    struct Area {
        int32_t category;
        std::vector<int32_t> cells;
        int firstRow, lastRow;
    };
    // Single-row cells of the person and call sheets, plus the selective-group check, all run on
    // row 0.
    std::vector<int32_t> plain = {CL_Person_OwnPrefix,         CL_Person_OwnNumber_Cps,
                                  CL_Person_OwnNumber_Mpt,     CL_Person_OwnNumber_Fwd,
                                  CL_Person_DefaultIndFleet,   CL_Person_DefaultGrpFleet,
                                  CL_Person_RfPowerSelection,  CL_Person_FleetInd,
                                  CL_Person_LastInd,           CL_Person_FleetGrp,
                                  CL_Person_LastGrp,           CL_CallOp_DespatcherPfix_Cps,
                                  CL_CallOp_DespatcherNumber,  CL_CallOp_SdmPfix_Cps,
                                  CL_CallOp_SdmNumber,         CL_CallEmer_EmergencyPfix_Cps,
                                  CL_CallEmer_EmergencyNumber, CL_Check_SelGrp_Error};
    const Area areas[] = {
        {CT_Null, plain, 0, 0},
        {CT_CRange_I, {CL_Person_CRangeInd_Min, CL_Person_CRangeInd_Max}, 0, 5},
        {CT_CRange_G, {CL_Person_CRangeGrp_Min, CL_Person_CRangeGrp_Max}, 0, 5},
        {CT_5Digit,
         {CL_Pers5digit_No, CL_Pers5digit_chars, CL_Pers5digit_pfix, CL_Pers5digit_fin},
         0,
         39},
        {CT_SelGrp, {CL_SelGrp_Number, CL_SelGrp_Text}, 0, 15},
        {CT_DirM, {CL_DirM_ChNo, CL_DirM_Number, CL_DirM_Text}, 0, 43},
        {CT_StCall, {CL_CallSC_Query, CL_CallSC_Text}, 1, 30},
        {CT_Groups, {CL_CallGroup_No, CL_CallGroup_Number}, 0, 15},
    };
    // Keys include a plain draw, Enter, space, a digit, a star, the key code the status-query test
    // opens its list with, and 256, past one byte.
    const int keys[] = {0, 13, 32, 8, '5', '*', 0x2E00, 256};
    // Texts range from empty to ten digits and include letters, covering the typed forms of every
    // numbering.
    const char* texts[] = {"", "1", "95", "123", "20900", "2100905", "1234567890", "8150", "abc"};
    for (int model : {indModelMpt, indModelCps, indModelFwd}) {
        Network();
        Model(model);
        for (const Area& a : areas) {
            for (int32_t id : a.cells) {
                // Only the first, second and last row of each area are tried, which covers a used
                // row, the row after it and the sheet's end.
                for (int row : {a.firstRow, a.firstRow + 1, a.lastRow}) {
                    for (int key : keys)
                        Key(a.category, id, row, key);
                    for (const char* t : texts)
                        Type(a.category, id, row, t);
                    Show(a.category, id, row);
                }
            }
        }
    }
    // Nothing is checked beyond the runs themselves; the test passes when every call returns.
    SUCCEED();
}

TEST_F(indCellMapMptTest, StoredLastUserNumbersOutsideTheirRangesAreRewrittenWhenDrawn)
{
    struct Case {
        int32_t cell, adr;
        int stored, after;
    };
    // A stored last-user word outside its side's ranges is rewritten on draw to that side's lowest
    // user: individuals 95 or 900 become 20, and groups 100 or 999 become 90. 89, 250 and 998 stay
    // as they are.
    const Case cases[] = {
        {CL_Person_LastInd, kIndLast, 95, 20},   {CL_Person_LastInd, kIndLast, 900, 20},
        {CL_Person_LastInd, kIndLast, 89, 89},   {CL_Person_LastInd, kIndLast, 250, 250},
        {CL_Person_LastGrp, kGrpLast, 100, 90},  {CL_Person_LastGrp, kGrpLast, 999, 90},
        {CL_Person_LastGrp, kGrpLast, 998, 998},
    };
    for (const Case& k : cases) {
        Network();
        Word(k.adr, k.stored);
        Show(CT_Null, k.cell);
        EXPECT_EQ(Word(k.adr), k.after) << k.stored;
        EXPECT_EQ(cap.DispText, std::to_string(k.after));
    }
    // A typed value between the two ranges is refused: the old value stays.
    Network();
    Type(CT_Null, CL_Person_LastInd, 0, "150");
    EXPECT_EQ(Word(kIndLast), 89);
    // 150 is refused and 250 is taken, the same split the draw-time rewrite uses.
    Type(CT_Null, CL_Person_LastInd, 0, "250");
    EXPECT_EQ(Word(kIndLast), 250);
}

TEST_F(indCellMapMptTest, LastUserNumberBeyondTheLastIdentIsMarked)
{
    Word(kIndBase, 8080); // 8080 + 69 is beyond 8100
    Show(CT_Null, CL_Person_LastInd);
    EXPECT_TRUE(Error());
    // A last user of 30 shortens the individual range, and the group base moves away below, so the
    // cell is no longer marked.
    Word(kIndLast, 30);
    Word(kGrpBase, 9000); // nor does the individual range overlap this
    Show(CT_Null, CL_Person_LastInd);
    EXPECT_FALSE(Error());
}

// The two fleets' ranges overlap: only an MPT sheet marks them.
TEST_F(indCellMapMptTest, OverlappingFleetRangesAreMarkedInMptOnly)
{
    Word(kGrpBase, 60);
    Word(kGrpLast, 940); // groups 60..100 against individuals 2..71
    for (int model : {indModelMpt, indModelCps, indModelFwd}) {
        Model(model);
        for (int32_t id :
             {CL_Person_FleetInd, CL_Person_LastInd, CL_Person_FleetGrp, CL_Person_LastGrp}) {
            Show(CT_Null, id);
            EXPECT_EQ(Error(), model == indModelMpt) << indCellNameOf(id) << " model " << model;
            // Each draw of these four cells asks for CELL_RedrawAll in every model type, whether
            // or not it is marked.
            EXPECT_EQ(redraw & CELL_RedrawAll, CELL_RedrawAll);
        }
    }
    Model(indModelMpt);
    Word(kGrpBase, 72); // 72..112
    Show(CT_Null, CL_Person_FleetGrp);
    EXPECT_FALSE(Error());
}

// A new fleet base moves the numbers of its side; special numbers and the
// other side's stay.
TEST_F(indCellMapMptTest, FleetBaseChangeRebasesTheCallNumbersOfItsSide)
{
    Word(kCallPrefixes + 1, 10);   // despatcher: individual 10
    Word(kCallPrefixes + 4, 205);  // emergency: group 205
    Word(kCallPrefixes + 7, 8150); // SDM: special
    // despatcher individual, emergency group, SDM special
    Image().SetByte(kCallTypes, 0x00 << 4 | 0x01 << 6 | 0x02 << 2);
    // Fleet 2010 has base 20, 18 above the old base 2, so individual idents move by 18: the own
    // ident 7 becomes 25 and the despatcher's 10 becomes 28.
    Type(CT_Null, CL_Person_FleetInd, 0, "2010"); // base 2 -> 20
    EXPECT_EQ(Word(kOwnIdent), 25);
    EXPECT_EQ(Word(kCallPrefixes + 1), 28);
    EXPECT_EQ(Word(kCallPrefixes + 4), 205);
    EXPECT_EQ(Word(kCallPrefixes + 7), 8150);
    // The group base goes from 200 to 300, so emergency 205 becomes 305 and still shows as user
    // 95.
    Type(CT_Null, CL_Person_FleetGrp, 0, "2150"); // base 200 -> 300
    EXPECT_EQ(Word(kCallPrefixes + 1), 28);
    EXPECT_EQ(Word(kCallPrefixes + 4), 305);
    EXPECT_EQ(Word(kCallPrefixes + 7), 8150);
    EXPECT_EQ(Show(CT_Null, CL_CallEmer_EmergencyNumber).DispText, "95");
    // Other model types keep their numbers: the fleet bases are MPT's.
    Model(indModelFwd);
    Type(CT_Null, CL_Person_FleetInd, 0, "2001");
    EXPECT_EQ(Word(kOwnIdent), 25);
}

TEST_F(indCellMapMptTest, RangeMaximumBelowTheMinimumExchangesTheTwo)
{
    struct Case {
        int model;
        int32_t category, minCell, maxCell, range;
        const char* minText;
        const char* maxText;
        int minIdent, maxIdent;
    };
    // CPS 20250 and 20205 store idents 51 and 6. MPT 200150 and 201025 store 32 and 25 under bases
    // 2 and 20. FWD keeps 7500 and 7100 as typed.
    const Case cases[] = {
        {indModelCps, CT_CRange_I, CL_Person_CRangeInd_Min, CL_Person_CRangeInd_Max, kRangeInd,
         "20250", "20205", 51, 6},
        {indModelMpt, CT_CRange_I, CL_Person_CRangeInd_Min, CL_Person_CRangeInd_Max, kRangeInd,
         "200150", "201025", 32, 25},
        {indModelFwd, CT_CRange_G, CL_Person_CRangeGrp_Min, CL_Person_CRangeGrp_Max, kRangeGrp,
         "7500", "7100", 7500, 7100},
    };
    for (const Case& k : cases) {
        Network();
        Model(k.model);
        const int row = 2;
        // The min is typed first into an empty row, so it sets no jump.
        Type(k.category, k.minCell, row, k.minText);
        EXPECT_FALSE(cap.Jump.Flag);
        const int32_t words = kRangeWords + 10 * row + (k.category == CT_CRange_G ? 4 : 0);
        const int minBase = Word(words);
        // A max below the stored min swaps the two, and a jump returns the cursor to the min cell
        // of the same row.
        Type(k.category, k.maxCell, row, k.maxText);
        EXPECT_EQ(Word(k.range + 4 * row), k.maxIdent) << k.model;
        EXPECT_EQ(Word(k.range + 4 * row + 2), k.minIdent) << k.model;
        EXPECT_EQ(cap.Jump.Flag, 1);
        EXPECT_EQ(cap.Jump.CellId, k.minCell);
        EXPECT_EQ(cap.Jump.Index, row);
        if (k.model == indModelMpt) {
            EXPECT_EQ(Word(words), 20) << "the fleet base goes with its number";
            EXPECT_EQ(Word(words + 2), minBase);
        }
    }
}

TEST_F(indCellMapMptTest, FiveDigitEntriesMoveUpOneRowAStepToTheirPlace)
{
    FiveDigit(1, "25");
    FiveDigit(2, "29");
    Image().SetByte(kFiveCount, 3);
    // 905 typed on append row 3 becomes a fourth entry and then climbs one row per jump, passing
    // 29, 25 and 21 in turn.
    Type(CT_5Digit, CL_Pers5digit_chars, 3, "905");
    EXPECT_EQ(Image().GetByte(kFiveCount), 4);
    for (int row = 2; row >= 0; --row) {
        EXPECT_EQ(FiveDigitAt(row), "905") << row;
        EXPECT_EQ(FiveDigitAt(row + 1), row == 2 ? "29" : row == 1 ? "25" : "21") << row;
        ASSERT_EQ(cap.Jump.Flag, 1);
        EXPECT_EQ(cap.Jump.CellId, CL_Pers5digit_chars);
        EXPECT_EQ(cap.Jump.Index, row);
        Key(CT_5Digit, CL_Pers5digit_chars, row, cap.Jump.Key); // the sheet sends the key on
    }
    EXPECT_EQ(cap.Jump.Flag, 0) << "at its place";
    const char* want[] = {"905", "21", "25", "29"};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(FiveDigitAt(row), want[row]);
    // A two-digit code below higher ones moves up as well.
    Type(CT_5Digit, CL_Pers5digit_chars, 4, "23");
    // 23 typed on row 4 takes two steps, passing 29 and 25, and stops at row 2 because 21 above it
    // is lower.
    Key(CT_5Digit, CL_Pers5digit_chars, 3, cap.Jump.Key);
    Key(CT_5Digit, CL_Pers5digit_chars, 2, cap.Jump.Key);
    EXPECT_EQ(FiveDigitAt(2), "23");
    EXPECT_EQ(cap.Jump.Flag, 0);
}

TEST_F(indCellMapMptTest, FiveDigitRowsShowOnlyWhatIsInUse)
{
    EXPECT_EQ(Show(CT_5Digit, CL_Pers5digit_chars, 0).DispText, "21 ");
    // Prefix byte 0 shows as 200, and fleet word 2 as 2001, the fleet that stores base 2 in
    // CommittedNumbersAreStoredAndShown.
    EXPECT_EQ(Show(CT_5Digit, CL_Pers5digit_pfix, 0).DispText, "200 ");
    EXPECT_EQ(Show(CT_5Digit, CL_Pers5digit_fin, 0).DispText, "2001 ");
    EXPECT_EQ(Show(CT_5Digit, CL_Pers5digit_chars, 1).DispText, " ") << "the append row";
    EXPECT_EQ(Show(CT_5Digit, CL_Pers5digit_pfix, 1).DispText, "");
    EXPECT_EQ(Show(CT_5Digit, CL_Pers5digit_No, 0).DispText, "1 ");
    EXPECT_EQ(Show(CT_5Digit, CL_Pers5digit_No, 1).DispText,
              gGTex->GetText("GI_AppInd_OutofCh", 0));
    Type(CT_5Digit, CL_Pers5digit_chars, 0, "30"); // not a code
    EXPECT_EQ(FiveDigitAt(0), "21");
}

TEST_F(indCellMapMptTest, LastDirectoryRowShowsTheDynamicGroupWhileRegroupingClaimsIt)
{
    const std::string dyn = gGTex->GetText("GI_AppInd_DirM_Dyn_Cps", 0);
    struct Case {
        int regroup, row;
        std::string shown;
    };
    // Regrouping 2 turns row 39 into the dynamic-group text and leaves rows 38 and 43 numbered.
    // Regrouping 1 does so only in the second series, and 0 never does.
    const Case cases[] = {
        {2, 39, dyn}, {2, 38, "39"}, {0, 39, "40"}, {1, 39, kSeries2 ? dyn : "40"},
        {0, 0, "1"},  {2, 43, "44"},
    };
    for (const Case& k : cases) {
        Image().SetByte(kDynRegroup, static_cast<uint8_t>(k.regroup));
        EXPECT_EQ(Show(CT_DirM, CL_DirM_ChNo, k.row).DispText, k.shown)
            << "regrouping " << k.regroup << " row " << k.row;
    }
}

TEST_F(indCellMapMptTest, StatusQueryShowsTheSelectedEntryOrNone)
{
    const std::string none = gGTex->GetText("GI_AppInd_NoQuery", 0);
    const std::string query = cache.GetText("GI_Sheet_Sel_Query", CL_CallSC_Query, 0);
    const std::string other = cache.GetText("GI_Sheet_Sel_Query", CL_CallSC_Query, 1);
    ASSERT_NE(query, other);
    // Before any pick the selected byte is 0, and every row shows the no-query text.
    for (int row : {1, 3, 30})
        EXPECT_EQ(Show(CT_StCall, CL_CallSC_Query, row).DispText, none) << row;

    Pick(CT_StCall, CL_CallSC_Query, 3, CL_CallSC_Query, 0);
    // The selected byte holds the picked entry's row number, here 3, with 0 meaning none.
    EXPECT_EQ(Image().GetByte(kStCallSelected), 3);
    // A pick asks for a redraw of the cell id and the index, not of the whole sheet.
    EXPECT_EQ(redraw, CELL_RedrawCellId | CELL_RedrawIndex);
    EXPECT_EQ(Show(CT_StCall, CL_CallSC_Query, 3).DispText, query);
    EXPECT_EQ(Show(CT_StCall, CL_CallSC_Query, 4).DispText, other);

    // Delete opens the list on "not the query"; picking it clears the selection.
    EXPECT_EQ(Key(CT_StCall, CL_CallSC_Query, 3, 0x2E00).DispText, other);
    // The delete key opens the list as a dialog, and the cell shows the "not the query" text while
    // it is open.
    EXPECT_EQ(result, CELL_ActDialog);
    Pick(CT_StCall, CL_CallSC_Query, 3, CL_CallSC_Query, 1);
    EXPECT_EQ(Image().GetByte(kStCallSelected), 0);
    EXPECT_EQ(Show(CT_StCall, CL_CallSC_Query, 3).DispText, none);
}

TEST_F(indCellMapMptTest, CallGroupRowsBeyondTheListStayEmptyAndUnmarked)
{
    Model(indModelCps);
    Show(CT_Groups, CL_CallGroup_Number, 0); // the append row
    EXPECT_EQ(cap.DispText, "");
    EXPECT_FALSE(Error());
    Type(CT_Groups, CL_CallGroup_Number, 0, "20900");
    EXPECT_EQ(Image().GetByte(kGroupCount), 1);
    EXPECT_EQ(redraw & CELL_RedrawAll, CELL_RedrawAll);
    EXPECT_EQ(Show(CT_Groups, CL_CallGroup_Number, 0).DispText, "20020900");
    EXPECT_EQ(Show(CT_Groups, CL_CallGroup_No, 0).DispText, "1 ");
    Image().SetByte(kGroupRows + 1, 0xFF); // a broken entry in use is marked
    Show(CT_Groups, CL_CallGroup_Number, 0);
    EXPECT_EQ(cap.DispText, "--------");
    EXPECT_TRUE(Error());
}

// A call range reads its user-number length from the byte the radio keeps
// for its row, as a clone file made elsewhere holds it.
TEST_F(indCellMapMptTest, CallRangeReadsItsLengthClassFromItsRowsLengthByte)
{
    struct Case {
        int32_t category, cell;
        int lengthByte;
        const char* shown;
    };
    // Individual row: fleet 2001 (base 2), ident 7; group row: fleet 2100
    // (base 200), ident 205. Without its set bit a class is not read, and the
    // fleet's last user (two digits here) decides.
    const Case cases[] = {
        {CT_CRange_I, CL_Person_CRangeInd_Min, 0x09, "2001205"},
        {CT_CRange_I, CL_Person_CRangeInd_Min, 0x08, "200125"},
        {CT_CRange_I, CL_Person_CRangeInd_Min, 0x01, "200125"},
        {CT_CRange_I, CL_Person_CRangeInd_Min, 0x90, "200125"},
        {CT_CRange_G, CL_Person_CRangeGrp_Max, 0x90, "2100905"},
        {CT_CRange_G, CL_Person_CRangeGrp_Max, 0x80, "210095"},
        {CT_CRange_G, CL_Person_CRangeGrp_Max, 0x09, "210095"},
    };
    const int row = 2;
    for (const Case& k : cases) {
        Network();
        const bool group = k.category == CT_CRange_G;
        const int32_t limits = (group ? kRangeGrp : kRangeInd) + 4 * row;
        const int32_t words = kRangeWords + 10 * row + (group ? 4 : 0);
        Word(limits, group ? 205 : 7);
        Word(limits + 2, group ? 205 : 7);
        Word(words, group ? 200 : 2);
        Word(words + 2, group ? 200 : 2);
        // 0x09 and 0x90 carry a class together with its set bit (bit 3 or bit 7) and read as
        // three-digit users. 0x08, 0x01, 0x80, and the other side's bits all fall back to the
        // fleet's own two digits.
        Image().SetByte(kRangeLengthByte + 4 * row, static_cast<uint8_t>(k.lengthByte));
        EXPECT_EQ(Show(k.category, k.cell, row).DispText, k.shown)
            << indCellNameOf(k.cell) << " with length byte " << k.lengthByte;
        EXPECT_FALSE(Error());
    }
}

// Call-range row r and call-group row r keep their user-number lengths in one
// byte: the individual range in bits 0-1 and 3, where a call group never
// writes; the group range in bits 4-5 and 7, the very bits of the call group.
TEST_F(indCellMapMptTest, CallRangeAndCallGroupRowsShareTheLengthByteOfTheirRow)
{
    Word(kGrpLast, 940);
    Type(CT_CRange_I, CL_Person_CRangeInd_Min, 0, "2001205"); // three-digit users
    // 0x09 is the three-digit class in bits 0-1 together with set bit 3.
    EXPECT_EQ(Image().GetByte(kRangeLengthByte), 0x09);
    Type(CT_Groups, CL_CallGroup_Number, 0, "2100905"); // three-digit users
    EXPECT_EQ(Word(kGroupNumberBytes), 200);
    // 0x99 holds both classes at three digits: 0x09 for the range and 0x90 for the group, each
    // with its set bit.
    EXPECT_EQ(Image().GetByte(kGroupNumberBytes + 2), 0x99);
    EXPECT_EQ(Show(CT_CRange_I, CL_Person_CRangeInd_Min, 0).DispText, "2001205");
    EXPECT_EQ(Show(CT_Groups, CL_CallGroup_Number, 0).DispText, "02100905");

    Type(CT_CRange_I, CL_Person_CRangeInd_Max, 0, "200150"); // two-digit users
    // 0x98: the individual class is back to 0 with bit 3 still set, and the group half is
    // untouched.
    EXPECT_EQ(Image().GetByte(kRangeLengthByte), 0x98) << "the group class stays";
    EXPECT_EQ(Show(CT_Groups, CL_CallGroup_Number, 0).DispText, "02100905");

    Type(CT_CRange_G, CL_Person_CRangeGrp_Min, 0, "210095"); // two-digit users
    // 0x88: both classes are at two digits, each with its set bit.
    EXPECT_EQ(Image().GetByte(kRangeLengthByte), 0x88) << "the individual class stays";
    EXPECT_EQ(Show(CT_CRange_I, CL_Person_CRangeInd_Max, 0).DispText, "200150");
    EXPECT_EQ(Show(CT_Groups, CL_CallGroup_Number, 0).DispText, "0210095");
}

// A call range carried or pasted to another row through its popup menu reads
// as the same number there: its fleet bases and length class go with it. A
// group range's class is also the call group's of the same row, so the call
// groups of the rows it reaches read their idents with three-digit users.
TEST_F(indCellMapMptTest, CallRangeReadsTheSameOnTheRowACommandMovesItTo)
{
    struct Case {
        int32_t category, minCell, maxCell;
        const char* minText;
        const char* maxText;
        std::vector<std::string> groups; // call groups of rows 0..3 after the commands
    };
    // Fleets other than the image's and three-digit users, where the image's
    // fleets have two-digit ones.
    // clang-format off
    const Case cases[] = {
        {CT_CRange_I, CL_Person_CRangeInd_Min, CL_Person_CRangeInd_Max, "3001205", "3001210",
         {"0210095", "0210095", "0210095", "0210095"}},
        {CT_CRange_G, CL_Person_CRangeGrp_Min, CL_Person_CRangeGrp_Max, "3100905", "3100910",
         {"0210095", "0210095", "02100905", "02100905"}},
    };
    // clang-format on
    for (const Case& k : cases) {
        SCOPED_TRACE(indCellNameOf(k.minCell));
        Network();
        // Call groups with two-digit users on the rows the range passes.
        for (int row = 0; row < 4; ++row)
            Type(CT_Groups, CL_CallGroup_Number, row, "210095");
        Type(k.category, k.minCell, 1, k.minText);
        Type(k.category, k.maxCell, 1, k.maxText);
        // Runs a popup command on the min cell of the given row by setting Command on a freshly
        // prepared capsule.
        auto command = [&](int32_t id, int row) {
            Prepare(k.category, k.minCell, row).Command = id;
            Run();
        };
        auto expectRange = [&](int row) {
            EXPECT_EQ(Show(k.category, k.minCell, row).DispText, k.minText) << "row " << row;
            EXPECT_FALSE(Error());
            EXPECT_EQ(Show(k.category, k.maxCell, row).DispText, k.maxText) << "row " << row;
            EXPECT_FALSE(Error());
        };
        // Carry down copies row 1 to row 2, and copy on row 2 followed by paste on row 3 reaches
        // row 3.
        command(CL_PMenu_CarryDown, 1);
        expectRange(2);
        command(CL_PMenu_Copy, 2);
        command(CL_PMenu_Paste, 3);
        expectRange(3);
        std::vector<std::string> groups;
        for (int row = 0; row < 4; ++row)
            groups.push_back(Show(CT_Groups, CL_CallGroup_Number, row).DispText);
        // Only the group range carries a class the call groups read, so in that case rows 2 and 3
        // show their call groups with three-digit users.
        EXPECT_EQ(groups, k.groups);
    }
}

#if PRQX_SERIES != 2
TEST_F(indCellMapMptTest, SelectiveGroupNumberIsDecodedAndMarkedWhenItCannotBe)
{
    Model(indModelCps);
    Type(CT_SelGrp, CL_SelGrp_Number, 0, "20900");
    EXPECT_EQ(redraw, CELL_RedrawCellId | CELL_RedrawIndex);
    EXPECT_FALSE(Error());
    // 20900 decodes to prefix 3 at +24 and word 119 at +25; 123 cannot be decoded, so it is
    // marked.
    EXPECT_EQ(Image().GetByte(kSelGrp + 24), 3);
    EXPECT_EQ(Word(kSelGrp + 25), 119);
    Type(CT_SelGrp, CL_SelGrp_Number, 1, "123");
    EXPECT_TRUE(Error());
    // The row-number cell of row 1 shows 2.
    EXPECT_EQ(Show(CT_SelGrp, CL_SelGrp_ChNo, 1).DispText, "2");
}

TEST_F(indCellMapMptTest, SelectiveGroupCheckStopsAtTheFirstEntryThatFails)
{
    Model(indModelCps);
    // Writes a row's 16 digit bytes padded with 0xFF, two digits per byte as the comments beside
    // the calls show. It also fills the decoded field with 0xABCDEF, so a row the check never
    // reaches keeps that value.
    auto digits = [this](int row, std::vector<uint8_t> bytes) {
        bytes.resize(16, 0xFF);
        Image().SetBlock(kSelGrp + 27 * row + 8, bytes.data(), 16);
        Image().SetValue(kSelGrp + 27 * row + 24, 3, 0xABCDEF);
    };
    for (int row = 0; row < 16; ++row)
        digits(row, {});
    EXPECT_FALSE(Show(CT_Null, CL_Check_SelGrp_Error).Flags & CELL_Error);
    EXPECT_EQ(Image().GetValue(kSelGrp + 24, 3), 0u) << "an empty entry decodes to nothing";

    digits(0, {0x20, 0x90, 0x0F}); // 20900
    digits(1, {0x1A, 0x2F});       // 1*2
    digits(2, {0x20, 0x90, 0x0F});
    Show(CT_Null, CL_Check_SelGrp_Error);
    EXPECT_TRUE(cap.Flags & CELL_Error);
    // Row 0 decodes to 0x030077 (prefix 3, 0x77 = 119), row 1 fails and its field is zeroed, and
    // row 2, which comes after the failure, keeps 0xABCDEF.
    EXPECT_EQ(Image().GetValue(kSelGrp + 24, 3), 0x030077u);
    EXPECT_EQ(Image().GetValue(kSelGrp + 27 + 24, 3), 0u);
    EXPECT_EQ(Image().GetValue(kSelGrp + 2 * 27 + 24, 3), 0xABCDEFu) << "not reached";
}
#else
TEST_F(indCellMapMptTest, SelectiveGroupCellsArePlaceholders)
{
    // In the second series these cells only show their id followed by " *Yet*"; the check is not
    // marked and no byte changes.
    for (int32_t id : {CL_SelGrp_Number, CL_SelGrp_Text})
        EXPECT_EQ(Show(CT_SelGrp, id).DispText, std::to_string(id) + " *Yet*");
    cmcEeprom before;
    before.Assign(Image());
    Show(CT_Null, CL_Check_SelGrp_Error);
    EXPECT_EQ(cap.DispText, std::to_string(CL_Check_SelGrp_Error) + " *Yet*");
    EXPECT_FALSE(Error());
    EXPECT_TRUE(Image().IsSame(before));
}
#endif

} // namespace
