#include "adjust/link/frmCom.h"

#include "AdjustLinkRig.h"
#include "platform/TimeSource.h"
#include "tests/support/SimRadio.h"
#include "tests/support/SimRadioAdjust.h"
#include "tests/support/SimSerialPort.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace adjtest;

namespace
{

class frmComTest : public ::testing::Test
{
protected:
    frmComTest()
    {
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
    com.comOpen(true);
    EXPECT_TRUE(com.comOpen());
    EXPECT_FALSE(com.qdx3D.Running());
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(com.comOutFree(), 1024);
}

TEST_F(frmComTest, ReceiveEventWithoutBytesRunsNothing)
{
    com.comOpen(true);
    com.MsCom_OnComm(frmCom::comEvReceive);
    EXPECT_EQ(rig.win.tasks, 0);
    sim.send({0x01});
    com.MsCom_OnComm(frmCom::comEvReceive);
    EXPECT_EQ(rig.win.tasks, 1);
}

TEST_F(frmComTest, ReceiveOverflowClosesThePortUntilTheReport)
{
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
    com.AllOver();
    EXPECT_FALSE(com.comOpen());
    EXPECT_EQ(rig.win.saves, 1);
    com.loadData(com.profMain);
    EXPECT_EQ(rig.win.loads, 1);
}

TEST_F(frmComTest, StoppedTimerRunsNoTick)
{
    com.timSolid(false);
    clock.Advance(500);
    EXPECT_EQ(rig.win.tasks, 0);
    com.timSolid(true);
    clock.Advance(500);
    EXPECT_EQ(rig.win.tasks, 10);
}
