// The link layer over a pseudo-terminal with the real serial layer, the receive event
// and the system clock: the simulated radio runs on a thread at the far end.

#include "AdjustLinkRig.h"
#include "tests/support/PtyRadio.h"
#include "tests/support/SimRadio.h"
#include "tests/support/SimRadioAdjust.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace adjtest;

namespace
{

// Runs the event loop until done() holds or limitMs have passed.
bool runUntil(const std::function<bool()>& done, int limitMs)
{
    // The limit is checked before each pass on a wall-clock timer, so a done() that never holds
    // returns false instead of hanging the test.
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limitMs) return false;
        // Each pass handles events for up to 10 ms, which lets the port's receive event and the
        // link layer's timers run on this thread while the simulated radio answers from its own
        // thread.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace

TEST(AdjustLinkPtyTest, ConnectReadTheImageAndAdjustOverARealPort)
{
    sim::SimRadio radio;
    sim::SimRadioAdjust adjust(radio);
    // The value a ^ (a >> 5) changes from byte to byte (address 37 gives 37 ^ 1 = 36), so a
    // shifted or truncated read would not match expected.
    for (size_t a = 0; a < radio.image().size(); ++a)
        radio.image()[a] = static_cast<uint8_t>(a ^ (a >> 5));
    const std::vector<uint8_t> expected = radio.image();

    // The environment variable is set only after ok() confirms the pseudo-terminal exists;
    // overwrite flag 1 replaces any value left behind by an earlier test.
    sim::PtyRadio pty(radio);
    ASSERT_TRUE(pty.ok());
    ::setenv("PRQX_COM1", pty.path().c_str(), 1);
    pty.start();

    {
        // The rig lives in its own block, so it is destroyed before pty.stop() and before the
        // variable is removed.
        AdjustLinkRig rig;
        auto idle = [&] { return !rig.seq.OpRunning(); };

        rig.seq.easyCloneRead();
        ASSERT_TRUE(runUntil(idle, 30000));
        EXPECT_TRUE(rig.win.reports.empty());
        EXPECT_EQ(rig.radio.eepImage().ReadBlock(0, 8160), expected);

        rig.seq.easySendE8NoAnswer("07" + AsciiHex(0x9A)); // TX LVA
        ASSERT_TRUE(runUntil(idle, 10000));
        rig.seq.easySendE8ReqAnswer("03" + AsciiHex(18)); // its D/A reading
        ASSERT_TRUE(runUntil(idle, 10000));
        EXPECT_TRUE(rig.win.reports.empty());
        EXPECT_EQ(rig.com.qdx3D.varLastE8Answer(), (Bytes{0x27, 0x27, 0x01, 0x00, 0x03, '9', 'A'}));
        EXPECT_TRUE(rig.com.comOpen());
        rig.com.AllOver();
        EXPECT_FALSE(rig.com.comOpen());
    }
    pty.stop();
    ::unsetenv("PRQX_COM1");
}

TEST(AdjustLinkPtyTest, SilentRadioEndsWithAnErrorInBoundedTime)
{
    sim::SimRadio radio;
    sim::SimRadioAdjust adjust(radio);
    radio.setFault(sim::Fault::NoEcho);
    sim::PtyRadio pty(radio);
    ASSERT_TRUE(pty.ok());
    ::setenv("PRQX_COM1", pty.path().c_str(), 1);
    pty.start();
    {
        AdjustLinkRig rig;
        rig.seq.easyCloneRead();
        ASSERT_TRUE(runUntil([&] { return !rig.seq.OpRunning(); }, 5000));
        ASSERT_EQ(rig.win.reports.size(), 1u);
        // With no echo, the sequencer reports error 4 and the driver error 1; the 5-second bound
        // shows that the timeout fires in real time.
        EXPECT_EQ(rig.win.reports[0].sequencerError, 4);
        EXPECT_EQ(rig.win.reports[0].driverError, 1);
    }
    pty.stop();
    ::unsetenv("PRQX_COM1");
}
