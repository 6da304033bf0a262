/*
 * Tests frmCom, which owns the serial port, a 50 ms tick, the settings profile and the qdx3D
 * driver. The form is reached through an AdjustLinkRig. The first fixture installs a
 * simulated-port factory; advancing the manual clock fires the tick, which runs the main window's
 * tasks and delivers reports. A second fixture swaps in a hand-driven port, to cover refused
 * writes and the line error counters the form reads between ticks.
 */
#include "adjust/link/frmCom.h"

#include "AdjustFrames.h"
#include "AdjustLinkRig.h"
#include "platform/TimeSource.h"
#include "tests/support/SimRadio.h"
#include "tests/support/SimRadioAdjust.h"
#include "tests/support/SimSerialPort.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

using namespace adjtest;

namespace
{

class frmComTest : public ::testing::Test
{
protected:
    frmComTest()
    {
        // The factory is global, so it is installed here and removed in the destructor before the
        // next test. The callback records each opening with its port and baud.
        plat::setSerialPortFactory(sim::SimSerialPort::factory(
            sim, [this] { return clock.TickCount(); },
            [this](int port, const plat::SerialSettings& s) {
                ++openings;
                openedPort = port;
                openedBaud = s.baud;
            }));
    }
    ~frmComTest() override { plat::setSerialPortFactory(nullptr); }

    plat::ManualTimeSource clock;
    plat::ScopedTimeSource useClock{clock};
    sim::SimRadio sim;
    sim::SimRadioAdjust simAdjust{sim};
    int openings = 0;
    int openedPort = 0;
    int openedBaud = 0;
    AdjustLinkRig rig;
    frmCom& com = rig.com;
};

} // namespace

TEST_F(frmComTest, ConstructionPreparesTheSettingsFileAndClosesThePort)
{
    EXPECT_EQ(com.profMain.Name(), "PR52QXADJ.rs");
    EXPECT_EQ(com.profMain.Section(), "PR-52QX ADJ Rev.1.0");
    // The profile's path is the directory of the running executable, found through /proc/self/exe.
    EXPECT_EQ(com.profMain.Path(),
              std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/");
    EXPECT_FALSE(com.comOpen());
    EXPECT_EQ(com.comPortNum(), 1);
    EXPECT_EQ(com.comBaud(), 9600);
    EXPECT_TRUE(com.timSolid());
    EXPECT_EQ(com.qdx3D.myObjCom, &com);
}

TEST_F(frmComTest, PortNumbersOutsideOneToTenAreIgnored)
{
    com.comPortNum(4);
    // Ports 0 and 11 leave the number at 4. Port 10 is accepted and opened at the default 9600
    // baud.
    com.comPortNum(0);
    EXPECT_EQ(com.comPortNum(), 4);
    com.comPortNum(11);
    EXPECT_EQ(com.comPortNum(), 4);
    com.comPortNum(10);
    com.comOpen(true);
    EXPECT_EQ(openedPort, 10);
    EXPECT_EQ(openedBaud, 9600);
}

TEST_F(frmComTest, FailedOpeningIsReportedAtTheNextTick)
{
    sim.setFault(sim::Fault::PortUnavailable);
    bool flagAtReport = false;
    int16_t portAtReport = 0;
    rig.win.onReport = [&] {
        flagAtReport = com.errCannotOpen();
        portAtReport = com.comPortNum();
    };
    com.comPortNum(2);
    com.comOpen(true);
    EXPECT_FALSE(com.comOpen());
    EXPECT_TRUE(com.errCannotOpen());
    EXPECT_TRUE(com.totalError());
    EXPECT_NE(com.comOpenError().find("simulated radio"), std::string::npos);
    EXPECT_EQ(com.qdx3D.SendEnable(), false);
    // The failure is flagged at once but reported on the next 50 ms tick. The handler still sees
    // the flag and port 2, and the report then resets the link.
    clock.Advance(50);
    ASSERT_EQ(rig.win.reports.size(), 1u);
    EXPECT_TRUE(flagAtReport);
    EXPECT_EQ(portAtReport, 2);
    EXPECT_FALSE(com.errCannotOpen()); // the report reset the link
}

TEST_F(frmComTest, OpeningAnOpenPortResetsTheDriverWithoutReopening)
{
    com.comOpen(true);
    com.qdx3D.workMode(clsCmcQdx3Drv::ModeIdentify);
    sim.setFault(sim::Fault::NoAnswer);
    ASSERT_EQ(com.qdx3D.Send({0xE0, 0x27, 0x27, 0, 0}), 0);
    EXPECT_TRUE(com.qdx3D.Running());
    // A second open of an open port resets the driver instead of reopening. Only one opening is
    // counted, and the output queue shows 1024 free bytes.
    com.comOpen(true);
    EXPECT_TRUE(com.comOpen());
    EXPECT_FALSE(com.qdx3D.Running());
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(com.comOutFree(), 1024);
}

TEST_F(frmComTest, ReceiveEventWithoutBytesRunsNothing)
{
    com.comOpen(true);
    // A receive event with no bytes waiting runs no task; with one byte it runs exactly one.
    com.MsCom_OnComm(frmCom::comEvReceive);
    EXPECT_EQ(rig.win.tasks, 0);
    sim.send({0x01});
    com.MsCom_OnComm(frmCom::comEvReceive);
    EXPECT_EQ(rig.win.tasks, 1);
}

TEST_F(frmComTest, ReceiveOverflowClosesThePortUntilTheReport)
{
    // With no main window the overflow cannot be reported, so totalError stays set. The first tick
    // after the window returns reports it and clears the error.
    com.mainWindow(nullptr);
    com.comOpen(true);
    sim.send(std::vector<uint8_t>(40000, 0x55));
    clock.Advance(50);
    EXPECT_FALSE(com.comOpen());
    EXPECT_TRUE(com.errOverflow());
    clock.Advance(500);
    EXPECT_TRUE(com.totalError());
    com.mainWindow(&rig.win);
    clock.Advance(50);
    EXPECT_EQ(rig.win.reports.size(), 1u);
    EXPECT_FALSE(com.totalError());
}

TEST_F(frmComTest, LineErrorsDropTheFrameUnderAssembly)
{
    com.comOpen(true);
    com.qdx3D.workMode(clsCmcQdx3Drv::ModeAdjust);
    com.qdx3D.waitAnswer(true);
    sim.setFault(sim::Fault::NoAnswer);
    com.qdx3D.Send({0xE8, 0x27, 0x27, 0x01, 0x00, 0x03, 0x30, 0x30});
    clock.Advance(50); // echo read
    com.qdx3D.read({0xFE, 0xEF, 0xEE, 0xE8, 0x27, 0x27, 0x01, 0x00});
    // The line-error event arrives mid-frame and drops the eight bytes gathered. The rest alone is
    // no answer, so the driver keeps waiting.
    com.MsCom_OnComm(frmCom::comEventFrame);
    com.qdx3D.read({0x03, 0x30, 0x30, 0xFD});
    EXPECT_TRUE(com.qdx3D.Running());
    EXPECT_TRUE(com.qdx3D.varLastE8Answer().empty());
}

TEST_F(frmComTest, ATickNeverRunsInsideAnother)
{
    sim.setFault(sim::Fault::NoEcho);
    int tasksDuringReport = -1;
    rig.win.onReport = [&] {
        // A modal box runs an event loop while the user reads it.
        const int before = rig.win.tasks;
        // 500 ms would be ten ticks, but none runs while the report is open. After the report
        // returns, ticks resume without a second report.
        clock.Advance(500);
        tasksDuringReport = rig.win.tasks - before;
    };
    rig.seq.easyCloneRead();
    clock.Advance(1100);
    ASSERT_EQ(rig.win.reports.size(), 1u);
    EXPECT_EQ(tasksDuringReport, 0);
    clock.Advance(100);
    EXPECT_GT(rig.win.tasks, 0);
    EXPECT_EQ(rig.win.reports.size(), 1u);
}

TEST_F(frmComTest, AllOverClosesThePortAndSavesTheSettings)
{
    com.comOpen(true);
    // AllOver closes the port and saves once through the main window. loadData on the main profile
    // goes to the window's load.
    com.AllOver();
    EXPECT_FALSE(com.comOpen());
    EXPECT_EQ(rig.win.saves, 1);
    com.loadData(com.profMain);
    EXPECT_EQ(rig.win.loads, 1);
}

// The settings beside the program are read, but writes go to the user's configuration
// folder, which is read first from then on: a read-only program folder loses nothing.
TEST_F(frmComTest, SettingsAreWrittenToTheUsersConfigurationFolder)
{
    TempDir dir;
    // The environment variable is set for the form and restored afterwards, whether or not it
    // existed before.
    const char* was = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = was != nullptr ? was : "";
    ::setenv("XDG_CONFIG_HOME", dir.Path("config").c_str(), 1);
    std::filesystem::create_directory(dir.Path("program"));
    const std::string beside = "[OPTION]\nComPort=3\n";
    dir.Write("program/PR52QXADJ.rs", beside);
    {
        frmCom form;
        form.profMain.Path(dir.Path("program") + "/");
        form.profMain.Section("OPTION");
        int32_t port = 0;
        EXPECT_TRUE(form.profMain.loadData("ComPort", port, int32_t{1}));
        EXPECT_EQ(port, 3);
        EXPECT_TRUE(form.profMain.saveData("ComPort", int16_t{4}));
        // The saved 4 is read back before the program folder's 3, so the user copy is read first.
        EXPECT_TRUE(form.profMain.loadData("ComPort", port, int32_t{1}));
        EXPECT_EQ(port, 4);
    }
    if (was != nullptr)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(dir.Read("program/PR52QXADJ.rs"), beside);
    EXPECT_EQ(dir.Read("config/Velk/PR52QXADJ.rs"), "[OPTION]\nComPort=4\n");
}

TEST_F(frmComTest, StoppedTimerRunsNoTick)
{
    com.timSolid(false);
    clock.Advance(500);
    EXPECT_EQ(rig.win.tasks, 0);
    com.timSolid(true);
    clock.Advance(500);
    // 500 ms at 50 ms a tick gives ten tasks, and stopped time runs none.
    EXPECT_EQ(rig.win.tasks, 10);
}

namespace
{

// A line the test drives by hand: the bytes that arrive, a write that fails as a pulled
// adapter's does, and the driver's line error counters (none: a device without them).
struct StandInLine {
    // rx holds bytes still to be read, which read consumes; tx gathers everything written; an
    // empty counts means a device without line error counters.
    Bytes rx;
    Bytes tx;
    bool failWrites = false;
    std::optional<plat::LineErrorCounts> counts = plat::LineErrorCounts{};
};

class StandInPort : public plat::SerialPort
{
public:
    explicit StandInPort(StandInLine& line) : line_(line) {}
    int read(uint8_t* dst, int n) override
    {
        // Up to n waiting bytes are copied and removed from rx, so a byte is read only once.
        const int k = std::min(n, static_cast<int>(line_.rx.size()));
        std::copy(line_.rx.begin(), line_.rx.begin() + k, dst);
        line_.rx.erase(line_.rx.begin(), line_.rx.begin() + k);
        return k;
    }
    int write(const uint8_t* src, int n) override
    {
        // With failWrites set nothing is stored and -1 is returned. outQueue always reports empty,
        // and purge clears only the input.
        if (line_.failWrites) return -1;
        line_.tx.insert(line_.tx.end(), src, src + n);
        return n;
    }
    int inQueue() override { return static_cast<int>(line_.rx.size()); }
    int outQueue() override { return 0; }
    void purge() override { line_.rx.clear(); }
    std::string deviceName() const override { return "stand-in"; }
    std::optional<plat::LineErrorCounts> lineErrors() override { return line_.counts; }

private:
    StandInLine& line_;
};

class frmComLineTest : public ::testing::Test
{
protected:
    frmComLineTest()
    {
        // Every opening succeeds and returns a port on the same line, whatever port number or
        // settings are asked for.
        plat::setSerialPortFactory([this](int, const plat::SerialSettings&, std::string&) {
            return std::make_unique<StandInPort>(line);
        });
    }
    ~frmComLineTest() override { plat::setSerialPortFactory(nullptr); }

    plat::ManualTimeSource clock;
    plat::ScopedTimeSource useClock{clock};
    StandInLine line;
    AdjustLinkRig rig;
    frmCom& com = rig.com;
};

} // namespace

// A write the device refuses ends the operation with the link error and closes the port,
// as a refused send does; the command does not count as sent.
TEST_F(frmComLineTest, FailedWriteEndsTheOperationAndClosesThePort)
{
    line.failWrites = true;
    bool openAtReport = true;
    rig.win.onReport = [&] { openAtReport = com.comOpen(); };
    rig.seq.easySendE8NoAnswer("023031");
    // The write failed, so nothing reached the line. The report comes on the next tick, and the
    // port is already closed by then.
    EXPECT_TRUE(line.tx.empty());
    clock.Advance(50);
    ASSERT_EQ(rig.win.reports.size(), 1u);
    EXPECT_EQ(rig.win.reports[0].driverError, clsCmcQdx3Drv::ErrWriteRefused);
    EXPECT_FALSE(openAtReport);
    EXPECT_FALSE(com.comOpen());
    EXPECT_FALSE(rig.seq.OpRunning());
    clock.Advance(500);
    EXPECT_EQ(rig.win.reports.size(), 1u);

    // A device that takes the bytes again works as before.
    line.failWrites = false;
    rig.seq.easySendE8NoAnswer("023031");
    clock.Advance(100);
    // Once writes succeed again, the same command goes out intact and raises no further report.
    EXPECT_EQ(line.tx, request({0xE8, 0x27, 0x27, 0x01, 0x00, 0x02, 0x30, 0x31}));
    EXPECT_EQ(rig.win.reports.size(), 1u);
}

// A line error while an answer arrives drops the part received so far, so the answer
// is lost; a device without counters raises none.
TEST_F(frmComLineTest, LineErrorCountersDropTheFrameUnderAssembly)
{
    struct Case {
        const char* name;
        uint32_t plat::LineErrorCounts::*counter;
        bool deviceCounts;
        bool answerTaken;
    } cases[] = {
        {"framing", &plat::LineErrorCounts::frame, true, false},
        {"parity", &plat::LineErrorCounts::parity, true, false},
        {"overrun", &plat::LineErrorCounts::overrun, true, false},
        {"break", &plat::LineErrorCounts::brk, true, false},
        {"no error", nullptr, true, true},
        {"no counters", nullptr, false, true},
    };
    const Bytes identify{0xE0, 0x27, 0x27, 0x00, 0x00};
    const Bytes answer = frame(e1Body());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The port keeps a reference to line, so assigning a fresh StandInLine resets what the
        // open port sees.
        line = StandInLine{};
        line.counts = plat::LineErrorCounts{7, 7, 7, 7}; // counted before the port opened
        if (!c.deviceCounts) line.counts.reset();
        com.comOpen(true);
        com.qdx3D.workMode(clsCmcQdx3Drv::ModeIdentify);
        ASSERT_EQ(com.qdx3D.Send(identify), 0);
        // The echo and the first 20 answer bytes arrive on the first tick. A counter is raised
        // before the second tick, and the rest arrives on the third.
        line.rx = cat(request(identify), Bytes(answer.begin(), answer.begin() + 20));
        clock.Advance(50);
        if (c.counter != nullptr) ++((*line.counts).*c.counter);
        clock.Advance(50);
        line.rx.assign(answer.begin() + 20, answer.end());
        clock.Advance(50);
        EXPECT_EQ(!com.qdx3D.ansInfo().empty(), c.answerTaken);
        EXPECT_EQ(com.qdx3D.Running(), !c.answerTaken);
        // The port is closed after each case, so the next case opens it again with new counters.
        com.comOpen(false);
    }
}
