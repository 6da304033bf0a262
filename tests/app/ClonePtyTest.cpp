// The programming program against the simradio program on a pseudo-terminal,
// as a user runs it: the real serial layer, the system clock, the radio in
// another process.
#include <gtest/gtest.h>

#include <QTest>

#include <cstdlib>
#include <string>

#include "app/ProgramFixture.h"
#include "common/cmcGTex.h"
#include "model/indCloneMan.h"
#include "tests/support/SimRadioProcess.h"

namespace
{

class ClonePtyTest : public ProgramFixture
{
protected:
    void TearDown() override
    {
        ProgramFixture::TearDown();
        ::unsetenv("PRQX_COM1");
    }

    // A radio in service holds data that passes the data check: the FWD
    // initial image needs no identity programmed first.
    static std::string ServedImage()
    {
#if PRQX_SERIES == 2
        return ShippedDataFolder() + "PR5200QX_FWD.QDX";
#else
        return ShippedDataFolder() + "PR52QX_FWD.QDX";
#endif
    }

    static bool Idle(int limitMs)
    {
        return QTest::qWaitFor([] { return !gMain->CloneMan().IsBusy(); }, limitMs);
    }

    // Reads, writes a changed image and reads it back; every step ends without
    // a message but the write's confirmation and success.
    void ReadWriteReadBack(const std::vector<std::string>& radioArgs)
    {
        sim::SimRadioProcess radio(radioArgs);
        if (!radio.ok()) GTEST_SKIP() << "simradio is not built beside the tests";
        ::setenv("PRQX_COM1", radio.path().c_str(), 1);
        Start();

        gMain->CloneRead();
        ASSERT_TRUE(Idle(60000));
        ASSERT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
        const cmcEeprom first = gMain->Image;

        // A byte the normalisation leaves as it is (a directory name in the
        // first series), changed.
        const int32_t adr = 0x0410;
        gMain->Image.SetByte(adr, static_cast<uint8_t>(first.GetByte(adr) ^ 0x5A));
        const cmcEeprom written = gMain->Image;
        gMain->CloneWrite();
        ASSERT_TRUE(Idle(60000));
        ASSERT_EQ(boxes.shown.size(), 2u) << boxes.shown.back().text;
        EXPECT_EQ(boxes.shown[1].text, cmcGTexJoinLines(*gGTex, "GI_Mess_CloneWrite_Succeeded"));

        boxes.shown.clear();
        boxes.answers.push_back(plat::IdNo); // the image is modified: do not save
        gMain->CloneRead();
        ASSERT_TRUE(Idle(60000));
        for (const plat::MsgRequest& m : boxes.shown)
            EXPECT_NE(m.icon, plat::MsgIcon::Error) << m.text;
        EXPECT_EQ(gMain->Image.GetByte(adr), written.GetByte(adr));
    }
};

} // namespace

#if PRQX_SERIES == 2
TEST_F(ClonePtyTest, ReadsAndWritesWithAndWithoutCableEcho)
{
    for (const char* echo : {"off", "on"}) {
        SCOPED_TRACE(std::string("cable echo ") + echo);
        ReadWriteReadBack({"--series", "2", "--echo", echo, "--image", ServedImage()});
        Stop();
        boxes.shown.clear();
    }
}
#else
TEST_F(ClonePtyTest, ReadsAndWritesTheRadioThatAlsoServesTheAdjustUtility)
{
    ReadWriteReadBack({"--series", "1", "--image", ServedImage()});
}
#endif
