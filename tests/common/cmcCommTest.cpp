/*
 * Drives cmcComm against a fake serial port and a manual clock to check opening, line settings,
 * non-blocking reads and the timed write pump. The fixture installs a port factory that records
 * the settings it receives and returns a FakePort bound to the one FakeDevice, so tests inspect
 * the device state directly. TearDown removes the factory again. Writes are buffered by cmcComm
 * and handed to the port from timers that only run when the test advances the clock, so the tests
 * drain the fake transmit queue by hand between clock steps.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "common/cmcComm.h"
#include "platform/SerialPort.h"
#include "platform/TimeSource.h"

namespace
{

// A device whose transmit queue the test drains by hand.
struct FakeDevice {
    plat::SerialSettings settings;
    int opens = 0;
    std::vector<int> writes; // sizes handed over, one per write call
    int queued = 0;          // bytes in the transmit queue
    std::vector<uint8_t> incoming;
    int accept = -2; // -2: everything, -1: failure, n: at most n
    int purges = 0;
};

// Read consumes bytes from incoming, write obeys accept and adds what it took to queued, and both
// queue sizes come straight from the device.
struct FakePort : plat::SerialPort {
    explicit FakePort(FakeDevice& d) : d(d) {}
    int read(uint8_t* dst, int n) override
    {
        int k = std::min<int>(n, static_cast<int>(d.incoming.size()));
        std::copy(d.incoming.begin(), d.incoming.begin() + k, dst);
        d.incoming.erase(d.incoming.begin(), d.incoming.begin() + k);
        return k;
    }
    int write(const uint8_t*, int n) override
    {
        if (d.accept == -1) return -1;
        int k = d.accept == -2 ? n : std::min(n, d.accept);
        d.writes.push_back(k);
        d.queued += k;
        return k;
    }
    int inQueue() override { return static_cast<int>(d.incoming.size()); }
    int outQueue() override { return d.queued; }
    void purge() override { ++d.purges; }
    std::string deviceName() const override { return "fake"; }
    FakeDevice& d;
};

struct cmcCommTest : ::testing::Test {
    plat::ManualTimeSource clock{0};
    plat::ScopedTimeSource scope{clock};
    FakeDevice dev;
    void SetUp() override
    {
        plat::setSerialPortFactory([this](int, const plat::SerialSettings& s, std::string&) {
            dev.settings = s;
            ++dev.opens;
            return std::make_unique<FakePort>(dev);
        });
    }
    void TearDown() override { plat::setSerialPortFactory(nullptr); }
};

using Stop = plat::SerialSettings::StopBits;

} // namespace

TEST_F(cmcCommTest, SettingsTextSetsTheLine)
{
    // Data bits outside 4..8 are clamped, o and M set parityCheck, and every case expects parity
    // None with DTR off and RTS on.
    struct Case {
        const char* text;
        int baud, bits;
        Stop stop;
        bool parityCheck;
    } cases[] = {
        {"9600,n,8,1", 9600, 8, Stop::One, false},
        {"38400,N,8,1", 38400, 8, Stop::One, false},
        {"9600,n,9,2", 9600, 8, Stop::Two, false},          // clamped to 8
        {"9600,n,3,1.5", 9600, 4, Stop::OneAndHalf, false}, // clamped to 4
        {"4800,o,7,1", 4800, 7, Stop::One, true},
        {"9600,M,8,1", 9600, 8, Stop::One, true},
        {"9600,E,8,1", 9600, 8, Stop::One, false}, // other letters change nothing
    };
    for (const auto& c : cases) {
        cmcComm comm;
        ASSERT_EQ(comm.Open(1, c.text), 1) << c.text;
        EXPECT_EQ(dev.settings.baud, c.baud) << c.text;
        EXPECT_EQ(dev.settings.dataBits, c.bits) << c.text;
        EXPECT_EQ(dev.settings.stopBits, c.stop) << c.text;
        EXPECT_EQ(dev.settings.parityCheck, c.parityCheck) << c.text;
        EXPECT_EQ(dev.settings.parity, plat::SerialSettings::Parity::None) << c.text;
        EXPECT_FALSE(dev.settings.dtr);
        EXPECT_TRUE(dev.settings.rts);
    }
    EXPECT_EQ(dev.purges, 7); // both directions purged at every opening
}

TEST_F(cmcCommTest, OpenIsRefusedWhileOpen)
{
    cmcComm comm;
    EXPECT_EQ(comm.IsOpen(), 0);
    ASSERT_EQ(comm.Open(2, "9600,n,8,1"), 1);
    // A second Open on an open object returns 0 without calling the factory again, so opens stays
    // 1.
    EXPECT_EQ(comm.Open(2, "38400,n,8,1"), 0);
    EXPECT_EQ(dev.opens, 1);
    EXPECT_EQ(comm.IsOpen(), 1);
    comm.Close();
    EXPECT_EQ(comm.IsOpen(), 0);
}

TEST_F(cmcCommTest, OpenOfAMissingDeviceFailsAndSaysWhy)
{
    // With the factory removed, Open resolves port 9 through PRQX_COM9 to a path that does not
    // exist, and LastError must name that path.
    plat::setSerialPortFactory(nullptr);
    setenv("PRQX_COM9", "/dev/prqx-absent", 1);
    cmcComm comm;
    EXPECT_EQ(comm.Open(9, "9600,n,8,1"), 0);
    unsetenv("PRQX_COM9");
    EXPECT_EQ(comm.IsOpen(), 0);
    EXPECT_NE(comm.LastError().find("/dev/prqx-absent"), std::string::npos);
    EXPECT_NE(comm.LastError().find("does not exist"), std::string::npos);
}

TEST_F(cmcCommTest, PumpHandsOver1024BytesPerEmptyQueue)
{
    cmcComm comm;
    ASSERT_EQ(comm.Open(1, "9600,n,8,1"), 1);
    std::vector<uint8_t> data(3000, 0x55);
    comm.Write(data.data(), 3000);
    // Only 1024 of the 3000 bytes go to the port at first, yet GetOutPending still reports all
    // 3000 while those 1024 sit in the device queue.
    EXPECT_EQ(dev.writes, (std::vector<int>{1024}));
    EXPECT_EQ(comm.GetOutQueue(), 1024);
    EXPECT_EQ(comm.GetOutPending(), 3000);
    clock.Advance(50); // the queue has not drained: nothing more
    EXPECT_EQ(dev.writes.size(), 1u);
    // Emptying the queue lets the next 10 ms step hand over another 1024 bytes. The third handover
    // is the rest: 3000 - 2048 = 952.
    dev.queued = 0;
    clock.Advance(10);
    EXPECT_EQ(dev.writes, (std::vector<int>{1024, 1024}));
    dev.queued = 0;
    clock.Advance(10);
    EXPECT_EQ(dev.writes, (std::vector<int>{1024, 1024, 952}));
    dev.queued = 0;
    EXPECT_EQ(comm.GetOutPending(), 0);
    clock.Advance(100);
    EXPECT_EQ(dev.writes.size(), 3u);
    EXPECT_EQ(clock.ActiveTimers(), 0); // the pump stops when idle
}

TEST_F(cmcCommTest, PumpLooksAgainWhenAShortQueueShouldHaveDrained)
{
    cmcComm comm;
    ASSERT_EQ(comm.Open(1, "38400,n,8,1"), 1);
    // 20 bytes x 10 bits at 38400 baud take about 5.2 ms, so a 6 ms step after draining is enough
    // for the second frame to be handed over.
    std::vector<uint8_t> frame(20, 0x55); // 5.2 ms on the line
    comm.Write(frame.data(), 20);
    comm.Write(frame.data(), 20);
    EXPECT_EQ(dev.writes, (std::vector<int>{20}));
    dev.queued = 0;
    clock.Advance(6);
    EXPECT_EQ(dev.writes, (std::vector<int>{20, 20}));
}

TEST_F(cmcCommTest, ReadNeverWaits)
{
    cmcComm comm;
    uint8_t buf[256];
    // Read returns at once: 0 when closed or when nothing is waiting, otherwise what the device
    // holds.
    EXPECT_EQ(comm.Read(buf, 256), 0); // closed
    ASSERT_EQ(comm.Open(1, "9600,n,8,1"), 1);
    EXPECT_EQ(comm.Read(buf, 256), 0);
    dev.incoming.assign(10, 7);
    EXPECT_EQ(comm.GetInQueue(), 10);
    EXPECT_EQ(comm.Read(buf, 256), 10);
    EXPECT_EQ(comm.GetInQueue(), 0);
}

TEST_F(cmcCommTest, AFailedWriteStopsSendingUntilClose)
{
    cmcComm comm;
    ASSERT_EQ(comm.Open(1, "9600,n,8,1"), 1);
    // A refused write (-1) sets the error flag. Afterwards buffered data never reach the port,
    // even once it accepts again, until Close resets the flag and empties the buffer.
    dev.accept = -1;
    uint8_t b[4] = {1, 2, 3, 4};
    comm.Write(b, 4);
    EXPECT_EQ(comm.IsWriteError(), 1);
    dev.accept = -2;
    comm.Write(b, 4);
    clock.Advance(50);
    EXPECT_TRUE(dev.writes.empty());
    comm.Close();
    EXPECT_EQ(comm.IsWriteError(), 0);
    EXPECT_EQ(comm.GetOutPending(), 0);
}

TEST_F(cmcCommTest, ADeviceThatTakesNothingBecomesAWriteErrorAfterTheWriteTimeOut)
{
    cmcComm comm;
    ASSERT_EQ(comm.Open(1, "9600,n,8,1"), 1);
    // With accept 0 every write hands over nothing, so all 100 bytes stay buffered until the
    // timeout raises the error.
    dev.accept = 0;
    std::vector<uint8_t> data(100, 1);
    comm.Write(data.data(), 100);
    // A blocking write of 100 bytes at 9600 baud may take 100 x 10 + 3000 ms.
    clock.Advance(3990);
    EXPECT_EQ(comm.IsWriteError(), 0);
    // 3990 ms is still under the 4000 ms limit; 4020 ms is past it.
    clock.Advance(30);
    EXPECT_EQ(comm.IsWriteError(), 1);
    EXPECT_EQ(comm.GetOutPending(), 100); // the bytes stay
}

TEST_F(cmcCommTest, CloseEmptiesTheQueueAndClearsTheError)
{
    cmcComm comm;
    ASSERT_EQ(comm.Open(1, "9600,n,8,1"), 1);
    std::vector<uint8_t> data(2000, 1);
    comm.Write(data.data(), 2000);
    EXPECT_GT(comm.GetOutPending(), 0);
    comm.Close();
    EXPECT_EQ(comm.GetOutPending(), 0);
    EXPECT_EQ(comm.IsWriteError(), 0);
    EXPECT_EQ(comm.GetOutQueue(), 0);
}
