/*
 * Checks that every cell id and cell name map to each other through the name hash, that category
 * names map to category ids, and that bad names and bad categories end the process with exit code
 * 3 and a message. The expected cell count, sample positions and foreign names switch on
 * PRQX_SERIES, since the two series number their cells differently. The fixture destroys and
 * rebuilds the hash before each test, so a test that tears it down leaves nothing behind.
 * indIsNotArrowKey is checked on its own, without the fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/cmcHash.h"
#include "model/indCellNames.h"

namespace
{
// Pairs a name with the id it must resolve to in the series being built.
struct Position {
    const char* name;
    int32_t number;
};

#if PRQX_SERIES == 2
// Series 2 has 383 cells, so valid ids run 0..382 and 383 is the "none" value.
constexpr int32_t kCells = 383;
const Position kPositions[] = {
    {"CL_Null", 0},
    {"Flex0", 1},
    {"CallSheet", 27},
    {"CL_SysMes_Auto", 124},
    {"CL_SysMes_US_Horn", 140},
    {"CL_SelGrp_Number", 141},
    {"CL_TE_CLIM", 235},
    {"CL_TE_CLIMG", 236},
    {"CL_TE_CLIME", 237},
    {"CL_TE_TSCLIM", 238},
    {"CL_Key_Trunk", 272},
    {"CL_Key_Conve", 273},
    {"CL_Comm_RxAfFilt", 338},
    {"CL_Comm_NPDataPort", 339},
    {"CL_MAP27_Enable", 340},
    {"CL_CEdit", 360},
    {"CL_Maker_SetModeAccess", 382},
};
// Names that exist only in the other series; here they must be unknown and end the program.
const char* const kOtherSeriesOnly[] = {
    "CL_SysMes_Auto2",    "CL_SysMes_US_Battv", "CL_SelGrp_ChNo",        "CL_Set_Battv",
    "CL_Set_BattvEnable", "CL_Comm_Wide",       "CL_Exp_BattTypeChange", "CL_Exp_PttSw",
};
#else
// Seven more cells than series 2, so later names sit higher: CL_Maker_SetModeAccess moves from 382
// to 389, and CL_Key_Trunk moves by three, from 272 to 275.
constexpr int32_t kCells = 390;
const Position kPositions[] = {
    {"CL_Null", 0},
    {"Flex0", 1},
    {"CallSheet", 27},
    {"CL_SysMes_Auto2", 125},
    {"CL_SelGrp_ChNo", 143},
    {"CL_SelGrp_Number", 144},
    {"CL_TE_CLIME", 239},
    {"CL_TE_CLIMG", 240},
    {"CL_Key_Trunk", 275},
    {"CL_Key_Conve", 276},
    {"CL_Comm_Wide", 344},
    {"CL_Exp_PttSw", 346},
    {"CL_MAP27_Enable", 347},
    {"CL_CEdit", 367},
    {"CL_Maker_SetModeAccess", 389},
};
// Only one name of series 2 is absent here.
const char* const kOtherSeriesOnly[] = {"CL_Comm_NPDataPort"};
#endif

struct indCellNamesTest : ::testing::Test {
    // Destroying before creating means each test starts from a freshly built hash, even after a
    // test that tore it down.
    void SetUp() override
    {
        indCellNameHashDestroy();
        indCellNameHashCreate();
    }
};
} // namespace

TEST_F(indCellNamesTest, EveryCellNameResolvesBothWays)
{
    // Pins CL_Count first, so a change in the table length fails here rather than somewhere inside
    // the loop.
    ASSERT_EQ(CL_Count, kCells);
    // Each id from 0 to kCells-1 must have a non-empty name that maps back to the same id.
    for (int32_t i = 0; i < kCells; ++i) {
        const std::string name = indCellNameOf(i);
        ASSERT_FALSE(name.empty()) << i;
        EXPECT_EQ(indCellIdOf(name), i) << name;
    }
    // Fixed positions catch a shifted table even where the round trip above still holds.
    for (const auto& p : kPositions) {
        EXPECT_EQ(indCellIdOf(p.name), p.number) << p.name;
        EXPECT_EQ(indCellNameOf(p.number), p.name);
    }
    EXPECT_EQ(CL_Key_Trunk, indCellIdOf("CL_Key_Trunk"));
    EXPECT_EQ(CL_Maker_SetModeAccess, kCells - 1);
    // Ids just outside 0..kCells-1 give an empty name rather than ending the program.
    EXPECT_EQ(indCellNameOf(kCells), "");
    EXPECT_EQ(indCellNameOf(-1), "");
}

TEST_F(indCellNamesTest, CategoriesResolveAndShareTheHashWithCells)
{
    const char* names[] = {"CT_Null",   "CT_PopupMenu", "CT_CRange_I", "CT_CRange_G",  "CT_5Digit",
                           "CT_SelGrp", "CT_SysMess",   "CT_DirM",     "CT_StCall",    "CT_Groups",
                           "CT_HuntCh", "CT_PrefNdd",   "CT_Aad",      "CT_BlockFreq", "CT_Conv",
                           "CT_Scrm",   "CT_Dtmf",      "CT_CEdit"};
    // A cell is looked up before the categories, so the categories are resolved in a hash that has
    // already served cells.
    EXPECT_EQ(indCellIdOf("CL_CEdit"), CL_CEdit);
    // names lists the categories in id order; its 18 entries match the CT_Count checked below.
    for (int32_t i = 0; i < CT_Count; ++i)
        EXPECT_EQ(indCategoryIdOf(names[i]), i) << names[i];
    EXPECT_EQ(CT_Count, 18);
    EXPECT_EQ(CT_CEdit, indCategoryIdOf("CT_CEdit"));
    // After both kinds of lookup, the one shared hash reports 1031 buckets.
    EXPECT_EQ(gCellNameHash->BucketCount(), 1031u);
}

TEST_F(indCellNamesTest, EmptyNamesMeanNoneWithoutTheHash)
{
    // The hash stays gone for the rest of this test, so the empty-name lookups below run without
    // it.
    indCellNameHashDestroy();
    // An empty name resolves to one past the last id of its kind, CT_Count or kCells, instead of
    // ending the program.
    EXPECT_EQ(indCategoryIdOf(""), CT_Count);
    EXPECT_EQ(indCellIdOf(""), kCells);
    // The empty-name lookups leave the hash unbuilt.
    EXPECT_EQ(gCellNameHash, nullptr);
}

TEST_F(indCellNamesTest, KindOfCategory)
{
    // There are 19 entries because the loop includes CT_Count itself: categories 0 and 1 have kind
    // 0, category c from 2 to 17 has kind c-1 (CT_CEdit, 17, has kind 16), and CT_Count gives 0.
    const int32_t kinds[] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0};
    for (int32_t c = 0; c <= CT_Count; ++c)
        EXPECT_EQ(indKindOfCategory(c), kinds[c]) << c;
    // Values outside 0..CT_Count end the process with exit code 3; the pattern is a regex, so the
    // dot and the parentheses are escaped.
    EXPECT_EXIT(indKindOfCategory(19), ::testing::ExitedWithCode(3),
                "Unknown Cell Category\\. \\(19\\)");
    EXPECT_EXIT(indKindOfCategory(-1), ::testing::ExitedWithCode(3),
                "Unknown Cell Category\\. \\(-1\\)");
}

TEST_F(indCellNamesTest, UnknownNamesEndTheProgram)
{
    // category picks which lookup runs; the cases cover wrong case, a trailing space, an unknown
    // name, and a valid name of the other kind.
    struct Case {
        bool category;
        std::string name;
    } cases[] = {
        {true, "CT_null"},   {true, "CT_Nothing"}, {true, "CL_Null"},  // a cell is no category
        {false, "cl_null"},  {false, "Flex4"},     {false, "CT_Conv"}, // nor a category a cell
        {false, "CL_Null "},
    };
    // Valid names of both kinds resolve first, so each failure below depends only on the name
    // given.
    indCellIdOf("CL_Null");
    indCategoryIdOf("CT_Null");
    for (const auto& c : cases) {
        // For category "CT_null" the expected tail is "Cannot use the specified
        // category.\n'CT_null'\n"; EndsWith allows other output before it.
        const std::string message = std::string("Cannot use the specified ") +
                                    (c.category ? "category" : "cell") + ".\n'" + c.name + "'\n";
        EXPECT_EXIT(c.category ? indCategoryIdOf(c.name) : indCellIdOf(c.name),
                    ::testing::ExitedWithCode(3), ::testing::EndsWith(message))
            << c.name;
    }
    // Each name valid only in the other series must fail exactly like an unknown name.
    for (const char* name : kOtherSeriesOnly)
        EXPECT_EXIT(
            indCellIdOf(name), ::testing::ExitedWithCode(3),
            ::testing::EndsWith("Cannot use the specified cell.\n'" + std::string(name) + "'\n"));
}

// Among these codes only 0x2500, 0x2600, 0x2700 and 0x2800 count as arrows (result 0); the
// neighbours 0x2400 and 0x2900 and plain codes such as 13 and 0 give 1.
TEST(indIsNotArrowKey, OnlyTheShiftedArrowCodesAreArrows)
{
    const struct {
        int32_t key;
        int expected;
    } cases[] = {{0x2500, 0}, {0x2600, 0}, {0x2700, 0}, {0x2800, 0}, {37, 1},
                 {0x2400, 1}, {0x2900, 1}, {13, 1},     {0, 1}};
    for (const auto& c : cases) EXPECT_EQ(indIsNotArrowKey(c.key), c.expected) << c.key;
}
