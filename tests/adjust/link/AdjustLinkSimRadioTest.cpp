// The link layer end to end in virtual time: port form, driver and sequencer against
// the in-process simulated radio.

#include "AdjustLinkRig.h"
#include "platform/TimeSource.h"
#include "tests/support/SimRadio.h"
#include "tests/support/SimRadioAdjust.h"
#include "tests/support/SimSerialPort.h"

#include <gtest/gtest.h>

#include <functional>

using namespace adjtest;

namespace
{

class AdjustLinkSimRadioTest : public ::testing::Test
{
protected:
    AdjustLinkSimRadioTest()
    {
        // Each port made by the factory talks to sim and takes its time from the manual clock, so
        // every link timeout counts virtual milliseconds.
        plat::setSerialPortFactory(
            sim::SimSerialPort::factory(sim, [this] { return clock.TickCount(); }));
        // The pattern a * 7 + (a >> 8) is cut to a byte; for example, address 300 gives 2100 + 1 =
        // 2101, whose low byte is 0x35.
        for (size_t a = 0; a < sim.image().size(); ++a)
            sim.image()[a] = static_cast<uint8_t>(a * 7 + (a >> 8));
    }
    // The factory is removed so that no later test builds a port bound to this fixture's destroyed
    // sim.
    ~AdjustLinkSimRadioTest() override { plat::setSerialPortFactory(nullptr); }

    // Runs the 50 ms ticks until the sequencer is idle again; bounded.
    bool finish(uint32_t limitMs = 60000)
    {
        // AdvanceUntil returns false if limitMs of virtual time pass while an operation is still
        // running, so a stuck sequence fails the test instead of looping.
        return clock.AdvanceUntil([this] { return !rig.seq.OpRunning(); }, limitMs);
    }

    Bytes image() const
    {
        // The utility's copy of the whole image, addresses 0 to 8159, is compared with the
        // simulated radio's own.
        return const_cast<clsCmcRadio&>(rig.radio).eepImage().ReadBlock(0, 8160);
    }

    // The start is 4096 ms below the 32-bit wrap, so the first few seconds of every test cross it;
    // any timeout that does not take wrapping differences would misfire.
    plat::ManualTimeSource clock{0xFFFFF000}; // the tick wraps during the tests
    // The scoped source is declared before sim and rig, so it is in place before they are built
    // and is still in place while they are destroyed.
    plat::ScopedTimeSource useClock{clock};
    sim::SimRadio sim;
    sim::SimRadioAdjust simAdjust{sim};
    AdjustLinkRig rig;
};

} // namespace

TEST_F(AdjustLinkSimRadioTest, IdentifyAndFullCloneRead)
{
    rig.seq.ComPortNo(3);
    rig.seq.easyCloneRead();
    ASSERT_TRUE(finish());
    EXPECT_TRUE(rig.win.reports.empty());
    EXPECT_EQ(image(), sim.image());
    // 0x1FDF is 8159, the last address of the 8160-byte image.
    EXPECT_EQ(rig.com.qdx3D.lastEeAdr(), 0x1FDF);
    EXPECT_EQ(sim.framesReceived(0xE0), 1);
    // A full read takes one identify (E0) and one read request (E2).
    EXPECT_EQ(sim.framesReceived(0xE2), 1);
    EXPECT_EQ(rig.seq.ansNameM(), "2727");
    EXPECT_EQ(rig.seq.ansNameS(), "0100");
    EXPECT_EQ(rig.radio.radionameS(), "0100");
    // The rig check is asked exactly once, with the sub-name the radio reported.
    EXPECT_EQ(rig.rig.asked, std::vector<std::string>{"0100"});
    EXPECT_TRUE(rig.com.comOpen());
    EXPECT_EQ(rig.com.comPortNum(), 3);
}

TEST_F(AdjustLinkSimRadioTest, AdjustCommandsAndReadings)
{
    rig.seq.easySendE8NoAnswer("13" + AsciiHex(0x78)); // BPF T1 to its centre
    ASSERT_TRUE(finish());
    rig.seq.easySendE8NoAnswer("14" + AsciiHex(0x8C)); // BPF T2 to its centre
    ASSERT_TRUE(finish());
    // Command 0x13 sets channel 19 and 0x14 sets channel 20 of the simulated adjust values.
    EXPECT_EQ(simAdjust.value(19), 0x78);
    EXPECT_EQ(simAdjust.value(20), 0x8C);

    struct Reading {
        uint8_t channel;
        Bytes digits;
    } readings[] = {
        {16, {'7', '8'}}, // D/A: BPF T1 as set
        {4, {'F', 'A'}},  // A/D: the detector peaks with both filters tuned
        {0, {'C', '8'}},  // A/D: supply voltage
    };
    for (const auto& r : readings) {
        rig.seq.easySendE8ReqAnswer("03" + AsciiHex(r.channel));
        ASSERT_TRUE(finish());
        // Each answer is the radio codes 27 27 01 00, command 03, then the reading as two ASCII
        // hex digits.
        const Bytes expected{0x27, 0x27, 0x01, 0x00, 0x03, r.digits[0], r.digits[1]};
        EXPECT_EQ(rig.com.qdx3D.varLastE8Answer(), expected) << int(r.channel);
    }
    rig.seq.easySendE8NoAnswer("13" + AsciiHex(0x70));
    // Both requests are queued before finish() runs.
    rig.seq.easySendE8ReqAnswer("03" + AsciiHex(4)); // waits for the command before it
    ASSERT_TRUE(finish());
    // Setting T1 from 0x78 to 0x70 detunes it by 8, so the detector drops from 0xFA to 0xF2 and
    // the last digit is '2'.
    EXPECT_EQ(rig.com.qdx3D.varLastE8Answer().back(), '2'); // 250 - 8 = 0xF2
    EXPECT_TRUE(rig.win.reports.empty());
    // 2 settings + 3 readings + 1 setting + 1 reading = 7 commands.
    EXPECT_EQ(simAdjust.commandsReceived(), 7);
}

TEST_F(AdjustLinkSimRadioTest, EveryErrorCodeFromAFault)
{
    enum class Op { CloneRead, Reading };
    struct Case {
        const char* name;
        std::function<void()> fault;
        Op op;
        int16_t sequencerError;
        int16_t driverError;
    } cases[] = {
        {"no echo", [&] { sim.setFault(sim::Fault::NoEcho); }, Op::CloneRead, 4, 1},
        {"no answer to the identify", [&] { sim.setFault(sim::Fault::NoAnswer); }, Op::CloneRead, 4,
         2},
        {"wrong model", [&] { simAdjust.setFault(sim::SimRadioAdjust::Fault::WrongModel); },
         Op::CloneRead, 1, 0},
        {"sub-code refused", [&] { rig.rig.legal = "0200"; }, Op::CloneRead, 2, 0},
        {"newer revision", [&] { simAdjust.setRevision(2); }, Op::CloneRead, 3, 0},
        {"bad checksum", [&] { sim.setFault(sim::Fault::BadChecksum); }, Op::CloneRead, 0, 3},
        {"wrong frame count", [&] { sim.setFault(sim::Fault::WrongFrameCount); }, Op::CloneRead, 0,
         4},
        {"wrong identification",
         [&] { simAdjust.setFault(sim::SimRadioAdjust::Fault::WrongIdentification); },
         Op::CloneRead, 0, 3},
        {"data outside the image", [&] { sim.setFault(sim::Fault::DataOutsideImage); },
         Op::CloneRead, 0, 5},
        {"no echo of a command", [&] { sim.setFault(sim::Fault::NoEcho); }, Op::Reading, 0, 1},
        {"no answer to a reading", [&] { sim.setFault(sim::Fault::NoAnswer); }, Op::Reading, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every fault source is reset before each case, so only the fault set by c.fault() is
        // active.
        sim.clearFaults();
        simAdjust.setFault(sim::SimRadioAdjust::Fault::WrongModel, false);
        simAdjust.setFault(sim::SimRadioAdjust::Fault::WrongIdentification, false);
        simAdjust.setRevision(1);
        rig.rig.legal = "0100";
        rig.win.reports.clear();
        c.fault();
        // Frame counts are taken before the operation, so each case is judged only by the frames
        // it caused.
        const int e8Before = sim.framesReceived(0xE8);
        const int readsBefore = sim.framesReceived(0xE2);
        if (c.op == Op::CloneRead)
            rig.seq.easyCloneRead();
        else
            rig.seq.easySendE8ReqAnswer("03" + AsciiHex(4));
        ASSERT_TRUE(finish());
        // Another 100 ms of virtual time passes after the sequencer goes idle, before the checks.
        clock.Advance(100);
        ASSERT_EQ(rig.win.reports.size(), 1u);
        EXPECT_EQ(rig.win.reports[0].sequencerError, c.sequencerError);
        EXPECT_EQ(rig.win.reports[0].driverError, c.driverError);
        // The fake window's report calls easyReset, so every error leaves the port closed.
        EXPECT_FALSE(rig.com.comOpen());
        // Errors 1 to 3 come from the identity checks, which must stop before any read request;
        // error 4 is a link failure and is left out.
        if (c.sequencerError != 0 && c.sequencerError != 4) {
            EXPECT_EQ(sim.framesReceived(0xE2), readsBefore); // no read request after a check
        }
        if (c.op == Op::Reading && c.driverError == 2) {
            // A reading with no answer is sent three times: the first try and two re-sends.
            EXPECT_EQ(sim.framesReceived(0xE8) - e8Before, 3); // two re-sends
        }
    }
}

TEST_F(AdjustLinkSimRadioTest, ReadAfterAnErrorStartsAfresh)
{
    sim.setFault(sim::Fault::BadChecksum);
    rig.seq.easyCloneRead();
    ASSERT_TRUE(finish());
    ASSERT_EQ(rig.win.reports.size(), 1u);
    sim.clearFaults();
    rig.seq.easyCloneRead();
    ASSERT_TRUE(finish());
    // The second read adds no report and brings the whole image, so nothing left from the failed
    // read affects it.
    EXPECT_EQ(rig.win.reports.size(), 1u);
    EXPECT_EQ(image(), sim.image());
}

TEST_F(AdjustLinkSimRadioTest, IdlePortIsReleasedAfterTheHoldTime)
{
    rig.seq.comHoldReload(2000);
    rig.seq.easySendE8NoAnswer("05" + AsciiHex(0x40));
    ASSERT_TRUE(finish());
    EXPECT_TRUE(rig.com.comOpen());
    clock.Advance(1900);
    EXPECT_TRUE(rig.com.comOpen());
    // With a 2000 ms hold, the port is still open at 1900 ms and is released by 2100 ms; no report
    // is made, so the release is not treated as an error.
    clock.Advance(200);
    EXPECT_FALSE(rig.com.comOpen());
    EXPECT_TRUE(rig.win.reports.empty());
}
