/*
 * Checks indModelInfo::HelpContextOf against help overlay files. The fixture writes an overlay
 * into a temporary directory, loads it into a cmcHelpGTex and points the global gHelpGTex at it,
 * clearing the global after each test. An overlay maps a cell key to a topic, in the topic section
 * or in the key-assignment section, and maps each topic to a numeric context. The tests show which
 * duplicate wins, that a context line without a number stops the lookup with 0, and that the
 * shipped overlay gives contexts for settings but not for menu cells.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "common/cmcHelpGTex.h"
#include "model/indModelInfo.h"
#include "support/TempDir.h"

namespace
{

class indMainHelpTest : public ::testing::Test
{
protected:
    TempDir dir;
    // The table outlives every use through gHelpGTex, since TearDown clears the global before the
    // fixture and its table are destroyed.
    std::unique_ptr<cmcHelpGTex> table = std::make_unique<cmcHelpGTex>();

    // Each call replaces the file the table reads and makes this table the global one, so a test
    // can load its overlay before querying.
    void Use(const std::string& file)
    {
        table->SetFile(file);
        gHelpGTex = table.get();
    }
    // Cleared so that no later test sees a pointer into this fixture's table.
    void TearDown() override { gHelpGTex = nullptr; }
};

TEST_F(indMainHelpTest, FirstTopicOfAKeyAndLastContextOfATopicWin)
{
    Use(dir.Write("H.OVL", "#GI_AppItem_Topic_ID\n"
                           "CL_Person_OwnPrefix\tHID_A\n"
                           "CL_Person_OwnPrefix\tHID_B\n"
                           "CL_Key_Trunk\tHID_WRONG\n"
                           "#\n"
                           "#GI_AppItem_Key_Assign_Topic_ID\n"
                           "Scan\tHID_SCAN\n"
                           "#\n"
                           "#GI_AppItem_Context_ID\n"
                           "HID_A\t100\n"
                           "HID_B\t200\n"
                           "HID_A\t110\n"
                           "HID_SCAN\t300\n"
                           "#\n"
                           "#End_Of_Ovl\n"));
    struct Case {
        const char* key;
        bool keyAssignment;
        int context;
    };
    // The first topic line for a key wins (HID_A over HID_B) and the last context line for a topic
    // wins (110 over 100). "Scan" is found only in the key-assignment section, and unknown or
    // empty keys give 0.
    const Case cases[] = {
        {"CL_Person_OwnPrefix", false, 110},
        {"Scan", true, 300},
        {"Scan", false, 0},
        {"CL_Null", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(indModelInfo::HelpContextOf(c.key, c.keyAssignment), c.context)
            << c.key << (c.keyAssignment ? " (key)" : "");
}

TEST_F(indMainHelpTest, ContextLineWithoutANumberEndsTheScanWithContextZero)
{
    Use(dir.Write("H.OVL", "#GI_AppItem_Topic_ID\nCL_CEdit\tHID_C\n#\n"
                           "#GI_AppItem_Key_Assign_Topic_ID\n#\n"
                           "#GI_AppItem_Context_ID\nHID_C\t50\nHID_C\nHID_C\t70\n#\n"
                           "#End_Of_Ovl\n"));
    // HID_C has 50 before the bare line and 70 after it, yet the result is 0, so the bare line
    // stops the scan.
    EXPECT_EQ(indModelInfo::HelpContextOf("CL_CEdit", false), 0);
}

TEST_F(indMainHelpTest, ShippedHelpOverlayMapsCellsToContexts)
{
    // The shipped overlays are read from the directory named by PRQX_TEST_DATA; without it the
    // test fails at the assertion.
    const char* data = std::getenv("PRQX_TEST_DATA");
    ASSERT_NE(data, nullptr);
#if PRQX_SERIES == 2
    Use(std::string(data) + "/series2/PR52VQXH.OVL");
#else
    Use(std::string(data) + "/series1/PR52QXH.OVL");
#endif
    EXPECT_GT(indModelInfo::HelpContextOf("CL_Person_OwnPrefix", false), 0);
    // The two own-number keys lead to the same context.
    EXPECT_EQ(indModelInfo::HelpContextOf("CL_Person_OwnPrefix", false),
              indModelInfo::HelpContextOf("CL_Person_OwnNumber_Mpt", false));
    // Every setting has help now; a menu cell still has none.
    EXPECT_GT(indModelInfo::HelpContextOf("CL_Maker_Attack", false), 0);
    EXPECT_EQ(indModelInfo::HelpContextOf("CL_Menu_File_New", false), 0);
}

} // namespace
