#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/cmcFCache.h"
#include "common/cmcGTex.h"
#include "model/indCellId.h"

#include "support/TempDir.h"

namespace
{

// List layouts as the popup list sheets use them.
const std::vector<std::string> kOverlay = {
    "#GI_Sheet_Sel_Test_Cells",
    // two columns: values 3, 2 in the first, 1, 0 in the second
    "{(%Flex0[3]:Three)}3|{(%Flex0[1])}One",
    "{(%Flex0[2])}Two|{(%Flex0[0]:Zero)}0",
    "#GI_Sheet_Sel_Mixed_Cells",
    // a heading cell of another id still takes place 0 of its line
    "{(%Flex1[9])}Head|{(%Flex0[5])}Five",
    ":(SelectOFF)",
    "",
    "{(%Flex0[6])}Six|{(%Flex0[7])}Seven",
    "#GI_Sheet_Sel_Counted_Cells",
    // channel variables run on from line to line
    "{(@ch0=10)(%FlexDtcs[@ch0])}Ten|{(@ch0++)}",
    "{(%FlexDtcs[@ch0])}\\(@ch0)",
    "#GI_Sheet_Sel_Bad_Cells",
    "{(%CL_Bogus[1])}Bad",
    "#End_Of_Ovl",
};

class cmcFCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = gGTex;
        overlay.SetArray(kOverlay);
        gGTex = &overlay;
    }
    void TearDown() override { gGTex = saved; }

    int StepFrom(const std::string& sheet, int32_t cellId, int value, int n)
    {
        int out = -100;
        EXPECT_EQ(cache.Step(sheet, cellId, value, n, out), 1);
        return out;
    }

    cmcGTex* saved = nullptr;
    cmcGTex overlay;
    cmcFCache cache;
};

} // namespace

TEST_F(cmcFCacheTest, TextsOfValuesAndErrorForOthers)
{
    std::string text = "kept";
    EXPECT_EQ(cache.Find("GI_Sheet_Sel_Test", Flex0, 1, text), 0); // not loaded yet
    EXPECT_EQ(text, "kept");
    cache.Load("GI_Sheet_Sel_Test", Flex0);
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {3, "Three"}, // the reference text when the cell has one
        {1, "One"},   // else its display text
        {2, "Two"},   {0, "Zero"}, {7, "error"}, {-1, "error"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cache.Find("GI_Sheet_Sel_Test", Flex0, c.value, text), 1);
        EXPECT_EQ(text, c.text) << c.value;
    }
    // Another cell id is another list, not loaded.
    EXPECT_EQ(cache.Find("GI_Sheet_Sel_Test", Flex1, 3, text), 0);
}

TEST_F(cmcFCacheTest, StepsInDisplayOrderColumnByColumnAndWraps)
{
    int out = -100;
    EXPECT_EQ(cache.Step("GI_Sheet_Sel_Test", Flex0, 0, 1, out), 0); // not loaded
    EXPECT_EQ(out, -100);
    cache.Load("GI_Sheet_Sel_Test", Flex0);
    const struct {
        int value, n, expected;
    } cases[] = {
        {3, 1, 2},  {2, 1, 1},  {1, 1, 0}, {0, 1, 3}, // past the end to the first
        {3, -1, 0},                                   // before the start to the last
        {3, 2, 1},  {1, -2, 3}, {2, 0, 2}, {3, 9, 3},
        {7, 1, 3}, // a value not in the list counts as behind the end
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepFrom("GI_Sheet_Sel_Test", Flex0, c.value, c.n), c.expected)
            << c.value << " by " << c.n;
}

TEST_F(cmcFCacheTest, OtherCellsEmptyAndDirectiveLinesCountForThePlaces)
{
    cache.Load("GI_Sheet_Sel_Mixed", Flex0);
    // Four lines; Five is item 1 of line 0, Six and Seven items 0 and 1 of
    // line 3: Six, Five, Seven.
    EXPECT_EQ(cache.GetText("GI_Sheet_Sel_Mixed", Flex0, 6), "Six");
    EXPECT_EQ(StepFrom("GI_Sheet_Sel_Mixed", Flex0, 6, 1), 5);
    EXPECT_EQ(StepFrom("GI_Sheet_Sel_Mixed", Flex0, 5, 1), 7);
    EXPECT_EQ(StepFrom("GI_Sheet_Sel_Mixed", Flex0, 7, 1), 6);
    EXPECT_EQ(cache.GetText("GI_Sheet_Sel_Mixed", Flex0, 9), "error");
    EXPECT_EQ(cache.GetText("GI_Sheet_Sel_Mixed", Flex1, 9), "Head");
}

TEST_F(cmcFCacheTest, ChannelVariablesRunAcrossTheLayout)
{
    EXPECT_EQ(cache.GetText("GI_Sheet_Sel_Counted", FlexDtcs, 10), "Ten");
    EXPECT_EQ(cache.GetText("GI_Sheet_Sel_Counted", FlexDtcs, 11), "11");
}

TEST_F(cmcFCacheTest, GetTextLoadsOnceOnFirstUse)
{
    EXPECT_EQ(cache.GetText("GI_Sheet_Sel_Test", Flex0, 2), "Two");
    const long lines = overlay.LinesReadFromSource();
    EXPECT_EQ(cache.GetText("GI_Sheet_Sel_Test", Flex0, 0), "Zero");
    EXPECT_EQ(cache.GetText("GI_Sheet_Sel_Test", Flex0, 5), "error");
    EXPECT_EQ(overlay.LinesReadFromSource(), lines);
}

TEST_F(cmcFCacheTest, ListWithoutCellsOfTheIdShowsErrorAndDoesNotStep)
{
    EXPECT_EQ(cache.GetText("GI_Sheet_Sel_Test", CL_Null, 0), "error");
    int out = 4;
    EXPECT_EQ(cache.Step("GI_Sheet_Sel_Test", CL_Null, 4, 1, out), 1);
    EXPECT_EQ(out, 4);
}

TEST(cmcFCacheFile, ReadsTheLayoutFromAnOverlayFile)
{
    TempDir dir;
    const std::string path =
        dir.Write("T.OVL", "#GI_Sheet_Sel_File_Cells\r\n{(%Flex0[1]:Low)}L|{(%Flex0[2]:High)}H\r\n"
                           "#End_Of_Ovl\r\n");
    cmcGTex* saved = gGTex;
    cmcGTex overlay;
    overlay.SetFile(path);
    gGTex = &overlay;
    cmcFCache cache;
    EXPECT_EQ(cache.GetText("GI_Sheet_Sel_File", Flex0, 2), "High");
    int out = 0;
    cache.Step("GI_Sheet_Sel_File", Flex0, 2, 1, out);
    EXPECT_EQ(out, 1);
    gGTex = saved;
}

TEST_F(cmcFCacheTest, FaultsOfTheLayoutEndTheProgram)
{
    EXPECT_EXIT(cache.GetText("GI_Sheet_Sel_None", Flex0, 0), ::testing::ExitedWithCode(3),
                "GTEX Error !\nThe index 'GI_Sheet_Sel_None_Cells' was not found\\.");
    EXPECT_EXIT(cache.Load("GI_Sheet_Sel_Bad", Flex0), ::testing::ExitedWithCode(3),
                ::testing::EndsWith("Cannot use the specified cell.\n'CL_Bogus'\n"));
    cache.Load("GI_Sheet_Sel_Test", Flex0);
    EXPECT_EXIT(cache.Load("GI_Sheet_Sel_Test", Flex0), ::testing::ExitedWithCode(3),
                "Overlapped Hash2 table\\.");
    gGTex = nullptr;
    EXPECT_EXIT(cache.GetText("GI_Sheet_Sel_Test", Flex1, 0), ::testing::ExitedWithCode(3),
                "GTEX Error !\nThe index 'GI_Sheet_Sel_Test_Cells' was not found\\.");
}
