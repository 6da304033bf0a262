/*
 * Checks that cmcHelpGTex reads topics from its own overlay file without the global gHelpGTex,
 * returns a topic's lines, and exits with code 3 for an unknown topic.
 */
#include <gtest/gtest.h>

#include "common/cmcHelpGTex.h"
#include "support/TempDir.h"

TEST(cmcHelpGTex, ReadsItsOwnFile)
{
    EXPECT_EQ(gHelpGTex, nullptr);
    TempDir dir;
    cmcHelpGTex help;
    ASSERT_EQ(help.SetFile(dir.Write("TH.OVL", "#Topic\r\nKey\t12\r\n#\r\n#End_Of_Ovl\r\n")), 1);
    EXPECT_EQ(help.GetText("Topic", 0), "Key\t12");
    EXPECT_EQ(cmcGTexJoinLines(help, "Topic"), "Key\t12");
    EXPECT_EQ(help.SetFile("other"), 0);
}

TEST(cmcHelpGTexDeath, MissingTopicIsFatal)
{
    TempDir dir;
    cmcHelpGTex help;
    help.SetFile(dir.Write("TH.OVL", "#Topic\nx\n#End_Of_Ovl\n"));
    EXPECT_EXIT(help.GetText("Other", 0), ::testing::ExitedWithCode(3),
                "GTEX Error !\nThe index 'Other' was not found\\.");
}
