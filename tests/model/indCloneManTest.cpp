/*
 * Checks three static helpers of indCloneMan. LinkScript spells out the serial exchange as text,
 * with each line setting in parentheses before its frame bytes. ProgressFilled turns a done count
 * over a total into filled steps of a 33-step bar. CloneErrorText builds an error message from
 * sections of a text file. The message tests write that file into a temporary directory and
 * install its cmcGTex as the global gGTex for the length of each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/cmcGTex.h"
#include "model/indCloneMan.h"
#include "tests/support/TempDir.h"

namespace
{

TEST(indCloneManScript, SwitchesAt38400SetsCloneModeAt9600AndEndsAtTheJobsSpeed)
{
    // Twenty "FE" pairs, the run that opens every expected frame except the 9600 mode frame, which
    // has only FEFE.
    auto twentyFe = [] {
        std::string s;
        for (int i = 0; i < 20; ++i)
            s += "FE";
        return s;
    }();
    struct Case {
        bool high, write;
        std::string expected;
    };
    // Both cases open at 38400 and send the mode frame at 9600, whose last field is 3030 for a
    // read and 3031 for a write; with high set the script ends at 9600 with a frame ending 3039,
    // otherwise it returns to 38400 and repeats the opening frame.
    const Case cases[] = {
        {true, false,
         "(38400,N,8,1)" + twentyFe + " EEEF E8 27270000 01 3237 FD" +
             "(9600,N,8,1)FEFE EEEF E8 27270000 55 3030 FD" + "(9600,N,8,1)" + twentyFe +
             " EEEF E8 27270000 01 3039 FD"},
        {false, true,
         "(38400,N,8,1)" + twentyFe + " EEEF E8 27270000 01 3237 FD" +
             "(9600,N,8,1)FEFE EEEF E8 27270000 55 3031 FD" + "(38400,N,8,1)" + twentyFe +
             " EEEF E8 27270000 01 3237 FD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(indCloneMan::LinkScript(0x2727, c.high, c.write), c.expected)
            << "high " << c.high << " write " << c.write;
    // The id 0x2527 appears in the mode frame as its four hex digits followed by 0000, so the id
    // passes straight into the frame.
    EXPECT_NE(indCloneMan::LinkScript(0x2527, false, false).find("E8 25270000 55"),
              std::string::npos);
}

// Worked: 4080 of 8160 gives 4080*33/8160 = 16.5, cut to 16; 247 gives 8151/8160, so 0; 248 gives
// 8184/8160, so 1; a total of 0 gives 0.
TEST(indCloneManProgress, ThirtyThreeStepsOverTheJobsTotal)
{
    struct Case {
        int32_t done, total;
        int filled;
    };
    for (const Case& c :
         {Case{4080, 8160, 16}, Case{8160, 8160, 33}, Case{0, 8160, 0}, Case{100, 0, 0},
          Case{7936, 7936, 33}, Case{247, 8160, 0}, Case{248, 8160, 1}})
        EXPECT_EQ(indCloneMan::ProgressFilled(c.done, c.total), c.filled)
            << c.done << "/" << c.total;
}

// Provides a text file with 18 heading lines in the CloneErr_Head section and six check lines
// C0..C5 in CloneErr_Check.
class indCloneManMessage : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string head = "#GI_Mess_CloneErr_Head\n";
        // Only heading 2 is a format with %d, so the port number is substituted only there.
        for (int i = 0; i < 18; ++i)
            head += i == 2 ? "Port COM%d closed\n" : "Head " + std::to_string(i) + "\n";
        tex.SetFile(dir.Write("T.OVL", head + "#GI_Mess_CloneErr_Check\nC0\nC1\nC2\nC3\nC4\nC5\n"
                                              "#End_Of_Ovl\n"));
        // The message helper reads its texts through this global, so it is set before any test
        // body runs.
        gGTex = &tex;
    }
    // Cleared so the global never points at a tex that is destroyed with the fixture.
    void TearDown() override { gGTex = nullptr; }

    TempDir dir;
    cmcGTex tex;
};

TEST_F(indCloneManMessage, HeadingByResultAndTheCheckLinesThatApply)
{
    struct Case {
        int result;
        std::string text;
    };
    // Result 0 gives no text. Any other result picks the heading line with that number, then a
    // blank line, then a result-dependent subset of C0..C5: all six for 11, C0, C2 and C3 for 10,
    // and none for 16. Result 2 also puts the system message on the line after its heading.
    const Case cases[] = {
        {0, ""},
        {2, "Port COM3 closed\nCannot open /dev/ttyUSB2: no such device.\n\nC0\nC1\nC2\nC3"},
        {5, "Head 5\n\nC0\nC1\nC2\nC3"},
        {10, "Head 10\n\nC0\nC2\nC3"},
        {11, "Head 11\n\nC0\nC1\nC2\nC3\nC4\nC5"},
        {14, "Head 14\n\nC0\nC4\nC5"},
        {15, "Head 15\n\nC0\nC1\nC2\nC3"},
        {16, "Head 16\n\n"},
        {17, "Head 17\n\nC0\nC1\nC2\nC3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            indCloneMan::CloneErrorText(c.result, 3, "Cannot open /dev/ttyUSB2: no such device."),
            c.text)
            << "result " << c.result;
    // Port 12 fills the %d, and an empty system message adds no line.
    EXPECT_EQ(indCloneMan::CloneErrorText(2, 12, ""), "Port COM12 closed\n\nC0\nC1\nC2\nC3");
}

} // namespace
