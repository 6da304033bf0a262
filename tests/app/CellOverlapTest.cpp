// No two cells of the sheets change the same bit of the memory image, unless
// they share one setting on purpose. Every cell the tree's sheets show, in
// every model type and in the maker mode, is driven through the dispatcher
// with keys, typed values, list picks and texts on known images; the bits
// each cell changed are compared pairwise.
#include <gtest/gtest.h>

#include <QObject>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/ProgramFixture.h"
#include "app/SheetWalk.h"
#include "common/cmcCellCapsule.h"
#include "common/cmcEeprom.h"
#include "model/datCh.h"
#include "model/indActiveCell.h"
#include "model/indCellNames.h"
#include "model/indConvHost.h"

namespace
{

constexpr int32_t kAnyCell = -1;  // any cell at all
constexpr int32_t kSameList = -2; // any cell of the same list (category)

// Cells that change the same bits because they edit one setting, or because
// one of them rightly reaches into the others' rows.
struct Sharing {
    int32_t a;
    int32_t b;
    bool sameRow; // only between the two cells of one row
    const char* why;
};
const Sharing kSharing[] = {
    {CL_Pers5digit_chars, kSameList, false,
     "a new code raises the list count, and sorting exchanges whole entries"},
    {CL_NetBlock_FreqCH, kSameList, false, "sorting exchanges whole rows"},
    {CL_CallGroup_Number, CL_CallGroup_Number, false, "a new group raises the list count"},
    {CL_HuntNCh, CL_HuntNCh, false, "a new hunt channel raises the list count"},
    {CL_Ndd_Length, CL_Ndd_Length, false, "a new NDD entry raises the list count"},
    {CL_Aad_Type, CL_Aad_Type, false, "a new AAD entry raises the list count"},
    {CL_Aad_Atr, CL_Aad_Atr, false, "one byte names the home AAD entry"},
    {CL_Ndd_Length, CL_Ndd_Prio, true,
     "a new NDD entry is stored with the lowest priority it may have"},
    {CL_PersConv_FreqRx, CL_PersConv_FreqTx, true,
     "a new receive frequency carries an equal transmit frequency with it"},
    {CL_NetBlock_FreqRx, CL_NetBlock_FreqTx, true,
     "a new receive frequency carries an equal transmit frequency with it"},
    {CL_PersConv_ToneRx, CL_PersConv_ToneTx, true,
     "a new receive tone carries an equal transmit tone with it"},
    {CL_CallSC_Query, CL_CallSC_Query, false, "one byte names the selected status call"},
    {CL_Person_CRangeInd_Min, CL_Person_CRangeInd_Max, true,
     "a maximum below the minimum exchanges the pair"},
    {CL_Person_CRangeGrp_Min, CL_Person_CRangeGrp_Max, true,
     "a maximum below the minimum exchanges the pair"},
    {CL_Person_CRangeGrp_Min, CL_CallGroup_Number, true,
     "the radio keeps the group user-number length of call-range row r and call-group row r "
     "in the same bits of one byte"},
    {CL_Person_CRangeGrp_Max, CL_CallGroup_Number, true,
     "the radio keeps the group user-number length of call-range row r and call-group row r "
     "in the same bits of one byte"},
    {CL_Person_FleetInd, kAnyCell, false, "a new fleet base rebases the stored call numbers"},
    {CL_Person_FleetGrp, kAnyCell, false, "a new fleet base rebases the stored call numbers"},
    {CL_NetFleet_LargeFleet, CL_NetFleet_MiddleFleet, false,
     "the three fleet counts are put in order and stored together"},
    {CL_NetFleet_LargeFleet, CL_NetFleet_SmallFleet, false,
     "the three fleet counts are put in order and stored together"},
    {CL_NetFleet_MiddleFleet, CL_NetFleet_SmallFleet, false,
     "the three fleet counts are put in order and stored together"},
    {CL_NetId_NetworkType, CL_NetId_OperatorID, false,
     "a new network type clears an operator ID the type does not allow"},
    {CL_Person_OwnNumber_Cps, CL_Person_OwnNumber_Mpt, false,
     "one own ident, shown in each numbering scheme"},
    {CL_Person_OwnNumber_Cps, CL_Person_OwnNumber_Fwd, false,
     "one own ident, shown in each numbering scheme"},
    {CL_Person_OwnNumber_Mpt, CL_Person_OwnNumber_Fwd, false,
     "one own ident, shown in each numbering scheme"},
};

struct Cell {
    int32_t category;
    int32_t cellId;
    int32_t index;
    std::map<int32_t, uint8_t> bits; // address -> bits the cell changed
};

std::string NameOf(const Cell& c)
{
    return indCellNameOf(c.cellId) + "[" + std::to_string(c.index) + "]";
}

bool Allowed(const Cell& x, const Cell& y)
{
    auto matches = [](const Cell& a, const Cell& b, const Sharing& s) {
        if (a.cellId != s.a) return false;
        if (s.sameRow && a.index != b.index) return false;
        if (s.b == kAnyCell) return true;
        if (s.b == kSameList) return a.category == b.category;
        return b.cellId == s.b;
    };
    for (const Sharing& s : kSharing)
        if (matches(x, y, s) || matches(y, x, s)) return true;
    return false;
}

// Every pair of cells that changes a bit in common without a reason.
std::vector<std::string> Overlaps(const std::vector<Cell>& cells)
{
    std::map<int32_t, std::vector<size_t>> byAddress;
    for (size_t i = 0; i < cells.size(); ++i)
        for (const auto& [adr, bits] : cells[i].bits)
            byAddress[adr].push_back(i);
    std::map<std::pair<size_t, size_t>, std::vector<std::pair<int32_t, uint8_t>>> pairs;
    for (const auto& [adr, who] : byAddress)
        for (size_t x = 0; x < who.size(); ++x)
            for (size_t y = x + 1; y < who.size(); ++y) {
                const Cell& a = cells[who[x]];
                const Cell& b = cells[who[y]];
                const uint8_t common = a.bits.at(adr) & b.bits.at(adr);
                if (common && !Allowed(a, b)) pairs[{who[x], who[y]}].push_back({adr, common});
            }
    std::vector<std::string> found;
    for (const auto& [pair, places] : pairs) {
        std::ostringstream s;
        s << NameOf(cells[pair.first]) << " and " << NameOf(cells[pair.second]) << " both change";
        for (size_t i = 0; i < places.size() && i < 4; ++i) {
            char buf[40];
            std::snprintf(buf, sizeof buf, " 0x%04X (bits 0x%02X)", places[i].first,
                          places[i].second);
            s << buf;
        }
        if (places.size() > 4) s << " and " << places.size() - 4 << " more bytes";
        found.push_back(s.str());
    }
    return found;
}

// Commands of the dispatcher, not settings: they open sheets or run menus.
bool IsCommandCell(int32_t id)
{
    return id == CallSheet || (id >= CL_Menu_File_New && id <= CL_Help_Contents);
}

std::vector<CellInput> Inputs()
{
    std::vector<CellInput> inputs;
    // Enter, space and backspace step or open; Left and Right at the sheet's
    // edge; a typed character starts editing.
    for (int key : {13, 32, 8, 0x2500, 0x2700, int('1'), int('A')})
        inputs.push_back({key, 0, "", Flex0, -1});
    for (const char* typed : {"0", "1", "2", "3", "7", "12", "25", "99", "100", "255", "905",
                              "1000", "3000", "-110", "88.5", "4F", "ABC", ""})
        inputs.push_back({0, 1, typed, Flex0, -1});
    for (int item : {0, 1, 2, 3, 5})
        inputs.push_back({0, 2, "", Flex0, item});
    inputs.push_back({0, 2, "NEW TXT", Flex0, -1});
    return inputs;
}

class CellOverlapTest : public ProgramFixture
{
protected:
    indConvHost savedHost;
    QObject editHost; // stands for the sheet's grid: the cells take keys
    int32_t pickCellId = Flex0;

    void SetUp() override
    {
        ProgramFixture::SetUp();
        savedHost = gConvHost;
    }
    void TearDown() override
    {
        gConvHost = savedHost;
        ProgramFixture::TearDown();
    }

    // The cells the tree's sheets show in the loaded model type.
    std::vector<Cell> SheetCells()
    {
        std::set<std::tuple<int32_t, int32_t, int32_t>> seen;
        std::vector<Cell> cells;
        for (const std::string& descriptor : TreeSheetDescriptors()) {
            gMain->OpenSheet(descriptor);
            EXPECT_NE(gMain->CurrentSheet, nullptr) << descriptor;
            if (!gMain->CurrentSheet) continue;
            for (const SheetCell& s : CellsOf(*gMain->CurrentSheet, false))
                if (!IsCommandCell(s.cellId) && seen.insert({s.category, s.cellId, s.index}).second)
                    cells.push_back({s.category, s.cellId, s.index, {}});
        }
        gMain->CloseSheet();
        return cells;
    }

    void Run(Cell& cell, CellInput in)
    {
        in.pickCellId = pickCellId;
        DriveCell(cell.category, cell.cellId, cell.index, in, &editHost);
    }

    // The bits each cell changes on the image.
    void Measure(std::vector<Cell>& cells, const cmcEeprom& base)
    {
        const std::vector<CellInput> inputs = Inputs();
        cmcEeprom& image = gMain->Image;
        const int32_t size = base.GetSize();
        for (Cell& cell : cells) {
            // The list the cell opens on Enter names the cell kind of its items.
            pickCellId = Flex0;
            gConvHost.OpenList = [this](cmcCellCapsule*, int32_t pick, int, const std::string&) {
                pickCellId = pick;
            };
            for (const CellInput& in : inputs) {
                image.Assign(base);
                Run(cell, in);
                const uint8_t* now = image.Data();
                const uint8_t* was = base.Data();
                for (int32_t a = 0; a < size; ++a)
                    if (const uint8_t diff = now[a] ^ was[a]) cell.bits[a] |= diff;
            }
        }
        image.Assign(base);
    }
};

TEST_F(CellOverlapTest, NoTwoCellsChangeTheSameBitUnlessTheyShareASetting)
{
    Start();
    gMain->EnterMakerMode();
    ASSERT_EQ(gMain->MakerMode, 1);
    gConvHost.OpenSegText = nullptr;
    gConvHost.OpenSegEdit = nullptr;
    size_t measured = 0;
    for (int model : {indModelMpt, indModelCps, indModelFwd}) {
        SCOPED_TRACE(ModelTypeName(model));
        gMain->ChangeModel(model, 1);
        ASSERT_EQ(gEnviron->ModelType, model);
        std::vector<Cell> cells = SheetCells();
        ASSERT_FALSE(cells.empty());
        cmcEeprom plain;
        plain.Assign(gMain->Template);
        Measure(cells, plain);
        Measure(cells, ImageWithRowsInUse(plain));
        for (const Cell& c : cells)
            if (!c.bits.empty()) ++measured;
        for (const std::string& overlap : Overlaps(cells))
            ADD_FAILURE() << ModelTypeName(model) << ": " << overlap;
    }
    EXPECT_GT(measured, 0u) << "no cell of the sheets changes the image";
}

} // namespace

// The comparison itself, on cells made up for it.
TEST(CellOverlapCheck, ReportsSharedBitsByCellAndPlaceButNotTheSharingsItKnows)
{
    struct Case {
        const char* what;
        Cell a, b;
        const char* report; // empty: nothing to report
    };
    const Case cases[] = {
        {"one bit in common",
         {CT_Null, CL_Set_Backlight, 0, {{0x11E, 0x03}}},
         {CT_Null, CL_Set_Hook, 0, {{0x11E, 0x06}}},
         "CL_Set_Backlight[0] and CL_Set_Hook[0] both change 0x011E (bits 0x02)"},
        {"neighbouring bits of one byte",
         {CT_Null, CL_Set_Backlight, 0, {{0x11E, 0x03}}},
         {CT_Null, CL_Set_Hook, 0, {{0x11E, 0x0C}}},
         ""},
        {"a list count raised from two rows",
         {CT_HuntCh, CL_HuntNCh, 0, {{0xF0A, 0x01}}},
         {CT_HuntCh, CL_HuntNCh, 3, {{0xF0A, 0x07}}},
         ""},
        {"a range pair exchanged in one row",
         {CT_CRange_I, CL_Person_CRangeInd_Min, 2, {{0x11A1, 0xFF}}},
         {CT_CRange_I, CL_Person_CRangeInd_Max, 2, {{0x11A1, 0xFF}}},
         ""},
        {"a range pair of two rows",
         {CT_CRange_I, CL_Person_CRangeInd_Min, 2, {{0x11A1, 0xFF}}},
         {CT_CRange_I, CL_Person_CRangeInd_Max, 3, {{0x11A1, 0x01}}},
         "CL_Person_CRangeInd_Min[2] and CL_Person_CRangeInd_Max[3] both change 0x11A1 (bits "
         "0x01)"},
        {"a group range and the call group of its row",
         {CT_CRange_G, CL_Person_CRangeGrp_Max, 1, {{0x142B, 0xB0}}},
         {CT_Groups, CL_CallGroup_Number, 1, {{0x142B, 0x90}}},
         ""},
        {"a group range and the call group of another row",
         {CT_CRange_G, CL_Person_CRangeGrp_Min, 1, {{0x142B, 0xB0}}},
         {CT_Groups, CL_CallGroup_Number, 2, {{0x142B, 0x90}}},
         "CL_Person_CRangeGrp_Min[1] and CL_CallGroup_Number[2] both change 0x142B (bits 0x90)"},
        {"sorting reaches another cell of its list",
         {CT_5Digit, CL_Pers5digit_chars, 4, {{0xE17, 0xFF}}},
         {CT_5Digit, CL_Pers5digit_fin, 3, {{0xE17, 0x10}}},
         ""},
        {"sorting does not excuse another list",
         {CT_5Digit, CL_Pers5digit_chars, 4, {{0xE17, 0xFF}}},
         {CT_HuntCh, CL_HuntNCh, 3, {{0xE17, 0x10}}},
         "CL_Pers5digit_chars[4] and CL_HuntNCh[3] both change 0x0E17 (bits 0x10)"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> found = Overlaps({c.a, c.b});
        if (*c.report)
            EXPECT_EQ(found, std::vector<std::string>{c.report}) << c.what;
        else
            EXPECT_TRUE(found.empty()) << c.what << ": " << found.front();
    }
}
