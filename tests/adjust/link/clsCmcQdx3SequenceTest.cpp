/*
 * Tests clsCmcQdx3Sequence, which drives a clsCmcQdx3Drv over a FakeComLink and keeps model codes
 * and the read image in a clsCmcRadio. An operation starts with easyCloneRead, easyCloneWrite or
 * one of the easySendE8 calls, and each task call then moves it one step on. Failures reach
 * FakeMainWindow as reports with a sequencer code and a driver code, and the port is closed. reply
 * stands in for the radio by echoing the last written frame ahead of an answer frame.
 */
#include "adjust/link/clsCmcQdx3Sequence.h"

#include "AdjustFrames.h"
#include "FakeComLink.h"
#include "FakeMainWindow.h"
#include "adjust/link/clsCmcRadio.h"

#include "platform/TimeSource.h"

#include <gtest/gtest.h>

using namespace adjtest;

namespace
{

class clsCmcQdx3SequenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        drv.myObjCom = &com;
        // The expected model and sub codes are set here; the identification checks compare the
        // radio's answer with them.
        radio.radioNameM("2727");
        radio.radionameS("0100");
        seq.mainWindow(&win);
        seq.rigCheck(&rig);
    }

    // The radio echoes the last frame and answers with body.
    void reply(const Bytes& body) { drv.read(cat(com.written.back(), frame(body))); }

    plat::ManualTimeSource clock;
    plat::ScopedTimeSource useClock{clock};
    clsCmcQdx3Drv drv;
    FakeComLink com{&drv};
    clsCmcRadio radio;
    FakeMainWindow win{drv};
    FakeRigCheck rig;
    // seq is built last because it takes drv, com and radio by reference, and members are
    // initialised in declaration order.
    clsCmcQdx3Sequence seq{drv, com, radio};
};

} // namespace

TEST_F(clsCmcQdx3SequenceTest, ConstructionClosesThePort)
{
    // Constructing the sequence resets the link once and leaves it closed, on port 1.
    EXPECT_FALSE(com.open);
    EXPECT_EQ(com.resets, 1);
    EXPECT_EQ(seq.ComPortNo(), 1);
    EXPECT_FALSE(seq.OpRunning());
}

TEST_F(clsCmcQdx3SequenceTest, CloneReadStepByStep)
{
    seq.ComPortNo(3);
    seq.easyCloneRead();
    // identify at once, on the port handed over
    ASSERT_EQ(com.written.size(), 1u);
    EXPECT_EQ(com.written[0], request({0xE0, 0x27, 0x27, 0x00, 0x00}));
    EXPECT_EQ(com.portNum, 3);
    EXPECT_TRUE(com.open);
    EXPECT_TRUE(seq.OpRunning());
    seq.task(); // driver running: nothing
    reply(e1Body(0x01, {0x27, 0x27, 0x01, 0x00}));
    seq.task(); // checks
    EXPECT_EQ(seq.ansNameM(), "2727");
    EXPECT_EQ(seq.ansNameS(), "0100");
    // The rig check is asked about the sub code from the answer, here "0100".
    EXPECT_EQ(rig.asked, std::vector<std::string>{"0100"});
    seq.task(); // idle step
    EXPECT_EQ(com.written.size(), 1u);
    seq.task(); // read request
    ASSERT_EQ(com.written.size(), 2u);
    EXPECT_EQ(com.written[1], request({0xE2, 0x27, 0x27, 0x01, 0x00}));
    reply(e4Body(0x0000, {9, 8, 7}));
    // The end frame's count of 1 matches the single data frame stored.
    drv.read(frame(e5Body(1)));
    seq.task(); // step 4: no error
    EXPECT_TRUE(seq.OpRunning());
    seq.task(); // finish
    EXPECT_FALSE(seq.OpRunning());
    EXPECT_EQ(seq.Operation(), 0);
    EXPECT_TRUE(win.reports.empty());
    EXPECT_EQ(radio.eepImage().ReadBlock(0, 3), (Bytes{9, 8, 7}));
}

TEST_F(clsCmcQdx3SequenceTest, IdentificationChecks)
{
    struct Case {
        const char* name;
        Bytes codes;
        uint8_t revision;
        std::string legalSub;
        int16_t error;
    } cases[] = {
        {"other model", {0x27, 0x28, 0x01, 0x00}, 0x01, "0100", 1},
        {"revision 02", {0x27, 0x27, 0x01, 0x00}, 0x02, "0100", 3},
        {"revision 00 passes", {0x27, 0x27, 0x01, 0x00}, 0x00, "0100", 0},
        {"sub-code refused overrides model", {0x27, 0x28, 0x02, 0x00}, 0x01, "0100", 2},
    };
    for (const auto& c : cases) {
        win.reports.clear();
        com.written.clear();
        rig.legal = c.legalSub;
        seq.easyCloneRead();
        reply(e1Body(c.revision, c.codes));
        seq.task();
        if (c.error == 0) {
            // A passing case goes on through the idle step to the read request. Reset then ends
            // the operation so the next case starts clean.
            EXPECT_TRUE(win.reports.empty()) << c.name;
            seq.task();
            seq.task();
            EXPECT_EQ(com.written.size(), 2u) << c.name; // read request sent
            seq.Reset();
            continue;
        }
        ASSERT_EQ(win.reports.size(), 1u) << c.name;
        EXPECT_EQ(win.reports[0].sequencerError, c.error) << c.name;
        EXPECT_FALSE(com.open) << c.name;
        EXPECT_FALSE(seq.OpRunning()) << c.name;
        // After a refused identification, further ticks send nothing, so the write count stays at
        // the identify request.
        seq.task();
        seq.task();
        EXPECT_EQ(com.written.size(), 1u) << c.name; // no read request
    }
}

TEST_F(clsCmcQdx3SequenceTest, AcceptedSubCodeIsTakenForTheReadRequest)
{
    rig.legal = "0200";
    seq.easyCloneRead();
    reply(e1Body(0x01, {0x27, 0x27, 0x02, 0x00}));
    seq.task();
    seq.task();
    seq.task();
    // An accepted sub code other than the preset one replaces it in the radio and is used in the
    // read request.
    EXPECT_EQ(radio.radionameS(), "0200");
    EXPECT_EQ(com.written.back(), request({0xE2, 0x27, 0x27, 0x02, 0x00}));
}

TEST_F(clsCmcQdx3SequenceTest, EchoTimeOutDuringIdentifyIsCode4)
{
    seq.easyCloneRead();
    // 1000 ms without an echo ends the driver with error 1, and the sequence reports that with
    // code 4 during identification.
    clock.Advance(1000);
    drv.task();
    seq.task();
    ASSERT_EQ(win.reports.size(), 1u);
    EXPECT_EQ(win.reports[0].sequencerError, 4);
    EXPECT_EQ(win.reports[0].driverError, 1);
}

TEST_F(clsCmcQdx3SequenceTest, DriverErrorDuringTheTransferIsReportedWithCode0)
{
    seq.easyCloneRead();
    reply(e1Body());
    seq.task();
    seq.task();
    seq.task();
    // The block runs past the image end, so the driver fails with 5. Once the transfer is under
    // way the sequence adds no code of its own and reports 0.
    reply(e4Body(0x1FD8, Bytes(16, 1))); // outside the image
    seq.task();
    ASSERT_EQ(win.reports.size(), 1u);
    EXPECT_EQ(win.reports[0].sequencerError, 0);
    EXPECT_EQ(win.reports[0].driverError, 5);
}

// An output queue too full for the next frame ends the operation with a link
// error; the image stays as it was.
TEST_F(clsCmcQdx3SequenceTest, RefusedSendEndsTheOperationWithAnError)
{
    radio.eepImage().WriteBlock(0, Bytes{5, 5, 5});
    seq.easyCloneRead();
    reply(e1Body());
    seq.task();
    seq.task();
    // 100 free bytes is below the 257 the driver needs, so the read request is refused and never
    // written.
    com.outFree = 100;
    seq.task(); // the read request is refused
    EXPECT_EQ(com.written.size(), 1u);
    for (int i = 0; i < 3; ++i)
        seq.task();
    EXPECT_FALSE(seq.OpRunning());
    ASSERT_EQ(win.reports.size(), 1u);
    EXPECT_NE(win.reports[0].driverError, 0);
    EXPECT_EQ(radio.eepImage().ReadBlock(0, 3), (Bytes{5, 5, 5}));

    win.reports.clear();
    // outFree is still 100, so this command is refused as well and produces exactly one report.
    seq.easySendE8NoAnswer("023031");
    seq.task();
    EXPECT_FALSE(seq.OpRunning());
    EXPECT_EQ(win.reports.size(), 1u);
}

TEST_F(clsCmcQdx3SequenceTest, AdjustCommandWithAndWithoutAnswer)
{
    seq.easySendE8NoAnswer("023031");
    ASSERT_EQ(com.written.size(), 1u);
    EXPECT_EQ(com.written[0], request({0xE8, 0x27, 0x27, 0x01, 0x00, 0x02, 0x30, 0x31}));
    EXPECT_TRUE(seq.OpRunning());
    // A command without an answer ends at the next tick. One that awaits an answer keeps the
    // operation running until reply delivers it.
    seq.task();
    EXPECT_FALSE(seq.OpRunning());

    seq.easySendE8ReqAnswer("033030");
    EXPECT_TRUE(drv.Running());
    seq.task();
    EXPECT_TRUE(seq.OpRunning());
    reply(e8Body(3, 0xC8));
    seq.task();
    EXPECT_FALSE(seq.OpRunning());
    EXPECT_EQ(drv.varLastE8Answer(), (Bytes{0x27, 0x27, 0x01, 0x00, 0x03, 'C', '8'}));
    EXPECT_TRUE(win.reports.empty());
}

TEST_F(clsCmcQdx3SequenceTest, AdjustCommandWithoutAnswerFromTheRadioIsReported)
{
    seq.easySendE8ReqAnswer("033030");
    for (int sending = 0; sending < 3; ++sending) {
        // Each round reads only the echo and then lets 1200 ms pass. The first two rounds re-send,
        // and the third ends with driver error 2.
        drv.read(com.written.back()); // echo only
        clock.Advance(1200);
        drv.task();
        seq.task();
    }
    EXPECT_EQ(com.written.size(), 3u); // two re-sends
    ASSERT_EQ(win.reports.size(), 1u);
    EXPECT_EQ(win.reports[0].sequencerError, 0);
    EXPECT_EQ(win.reports[0].driverError, 2);
}

TEST_F(clsCmcQdx3SequenceTest, CommandWaitsForTheDriverToBeIdle)
{
    seq.easySendE8ReqAnswer("033030");
    // While the first command waits for its answer, the second is not started. The next task after
    // the answer writes it.
    seq.easySendE8NoAnswer("023031");
    EXPECT_FALSE(seq.OpRunning());
    EXPECT_EQ(com.written.size(), 1u);
    reply(e8Body(3, 1));
    seq.task();
    EXPECT_EQ(com.written.size(), 2u);
    EXPECT_EQ(com.written[1], request({0xE8, 0x27, 0x27, 0x01, 0x00, 0x02, 0x30, 0x31}));
}

TEST_F(clsCmcQdx3SequenceTest, IdlePortIsReleased)
{
    // comHoldReload sets the hold to 3000 ms. The port stays open at 2950 ms and is closed at 3000
    // ms, with the port number set back to 1.
    seq.comHoldReload(3000);
    seq.ComPortNo(2);
    seq.easySendE8NoAnswer("023031");
    seq.task();
    EXPECT_TRUE(com.open);
    EXPECT_EQ(com.portNum, 2);
    clock.Advance(2950);
    seq.task();
    EXPECT_TRUE(com.open);
    clock.Advance(50);
    seq.task();
    EXPECT_FALSE(com.open);
    EXPECT_EQ(com.portNum, 1);
}

TEST_F(clsCmcQdx3SequenceTest, PortIsKeptWithoutRelease)
{
    seq.easySendE8NoAnswer("023031");
    seq.task();
    // With no hold time set, the port is never released, even after 100000 ms.
    clock.Advance(100000);
    seq.task();
    EXPECT_TRUE(com.open);
}

TEST_F(clsCmcQdx3SequenceTest, CloneWriteNeverWritesTheRadio)
{
    seq.easyCloneWrite();
    reply(e1Body(0x01));
    // The checks pass, but the driver refuses the write request with error 8, so only the identify
    // frame was ever written.
    seq.task(); // checks pass; the write request is refused by the driver
    EXPECT_EQ(com.written.size(), 1u);
    seq.task();
    ASSERT_EQ(win.reports.size(), 1u);
    EXPECT_EQ(win.reports[0].driverError, 8);
    EXPECT_FALSE(seq.OpRunning());
}

TEST_F(clsCmcQdx3SequenceTest, CloneWriteNeedsRevision01)
{
    seq.easyCloneWrite();
    // For a clone write, revision 00 is refused with code 3, while a clone read accepts it.
    reply(e1Body(0x00));
    seq.task();
    ASSERT_EQ(win.reports.size(), 1u);
    EXPECT_EQ(win.reports[0].sequencerError, 3);
}
