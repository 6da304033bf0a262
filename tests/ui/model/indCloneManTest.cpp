/*
 * Drives the clone manager's identify, read and write jobs against the simulated radio that
 * RadioFixture supplies, then checks the serial openings and bytes it records, the series
 * handshake, the refusal of a second start, and the main and progress windows. Each test sets the
 * model and image size on the manager before it starts a job. RunJobs then runs the job to its
 * end, and the Record callback captures what the job reports. Expected frames are built from FE
 * preamble runs plus a series-dependent code pair.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

#include "common/cmcGTex.h"
#include "ui/RadioFixture.h"

namespace
{

// What the end-of-job callback saw: how many times it ran, the last result code, and whether the
// main window was already enabled when it ran.
struct Ended {
    int calls = 0;
    int result = -1;
    bool mainEnabled = false;
};

void Record(void* user, dst_CDrv_Result* r)
{
    // The user pointer is the Ended passed to the Start call, so it must outlive the job until
    // RunJobs returns.
    auto* e = static_cast<Ended*>(user);
    ++e->calls;
    e->result = r->Result;
    // Read at callback time, so a test can tell whether the window was re-enabled before the
    // callback ran or after it.
    e->mainEnabled = gMain->Form()->isEnabled();
}

class indCloneManTest : public RadioFixture
{
protected:
    // FE x n, then the rest.
    static std::vector<uint8_t> Fe(int n, std::vector<uint8_t> rest)
    {
        // The preamble run comes first and the rest is appended, so Fe(2, {a, b}) is FE FE a b.
        std::vector<uint8_t> v(static_cast<size_t>(n), 0xFE);
        v.insert(v.end(), rest.begin(), rest.end());
        return v;
    }
    static std::vector<uint8_t> Head(const std::vector<uint8_t>& v, size_t n)
    {
        // The count is clamped to the vector's size, so a frame shorter than n compares as itself
        // and the equality test then fails on length instead of reading past the end.
        return {v.begin(), v.begin() + static_cast<long>(std::min(n, v.size()))};
    }
};

#if PRQX_SERIES == 2
// The two code bytes differ by build series and appear at the same place in every expected frame
// below.
const uint8_t kCode[2] = {0x25, 0x27};
#else
const uint8_t kCode[2] = {0x27, 0x27};
#endif

TEST_F(indCloneManTest, LinkIsSetUpFromTheSettingsForEachKindOfJob)
{
    // One row per job and speed setting: the preamble length and final baud the job must use, its
    // command byte, and the byte that distinguishes read from write in the clone-mode frame.
    struct Case {
        const char* job;
        int high;
        int jobBaud;
        int preamble;
        uint8_t command;
        uint8_t modeByte; // second parameter of the clone-mode frame
    };
    const Case cases[] = {
        {"identify", 1, 9600, 12, 0xE0, 0x30}, // identify always at normal speed
        {"read", 0, 9600, 12, 0xE2, 0x30},     {"read", 1, 38400, 48, 0xE2, 0x30},
        {"write", 0, 9600, 12, 0xE3, 0x31},    {"write", 1, 38400, 48, 0xE3, 0x31},
    };
    StartWithRadio();
    const std::vector<dst_AdrRange> readMap = gMain->GetCloneMap(1);
    const std::vector<dst_AdrRange> writeMap = gMain->GetCloneMap(0);
    indCloneMan& man = gMain->CloneMan();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.job) + (c.high ? " high" : " normal"));
        gEnviron->ComSpeedHigh = c.high;
        gEnviron->ComPort = 7;
        // Openings persist across fixture calls, so each case clears them to count only its own
        // four.
        openings.clear();
        Ended ended;
        man.SetModel(gMain->ModelCode, 0);
        man.SetImageSize(gMain->ImageSize);
        if (c.command == 0xE0)
            ASSERT_EQ(man.StartIdentify(&Record, &ended), 1);
        else if (c.command == 0xE2)
            ASSERT_EQ(man.StartRead(readMap.data(), &Record, &ended), 1);
        else
            ASSERT_EQ(man.StartWrite(gMain->Template, writeMap.data(), &Record, &ended), 1);
        ASSERT_TRUE(RunJobs());
        EXPECT_EQ(ended.calls, 1);
        EXPECT_EQ(ended.result, 0);
        EXPECT_TRUE(ended.mainEnabled) << "enabled before the command goes on";

        ASSERT_EQ(openings.size(), 4u);
        // Identify ignores the high-speed setting, so for the first row high is false even though
        // c.high is 1.
        const bool high = c.command != 0xE0 && c.high;
        EXPECT_EQ(openings[0].baud, 38400);
        EXPECT_EQ(openings[1].baud, 9600);
        // The third opening is at the opposite speed to the job: for read high it is 9600, and the
        // fourth then runs at 38400.
        EXPECT_EQ(openings[2].baud, high ? 9600 : 38400);
        EXPECT_EQ(openings[3].baud, c.jobBaud);
        for (const Opening& o : openings)
            EXPECT_EQ(o.port, 7);
        EXPECT_EQ(openings[0].sent,
                  Fe(20, {0xEE, 0xEF, 0xE8, kCode[0], kCode[1], 0, 0, 0x01, 0x32, 0x37, 0xFD}));
        EXPECT_EQ(openings[1].sent, Fe(2, {0xEE, 0xEF, 0xE8, kCode[0], kCode[1], 0, 0, 0x55, 0x30,
                                           c.modeByte, 0xFD}));
        EXPECT_EQ(openings[2].sent,
                  Fe(20, {0xEE, 0xEF, 0xE8, kCode[0], kCode[1], 0, 0, 0x01,
                          uint8_t(high ? 0x30 : 0x32), uint8_t(high ? 0x39 : 0x37), 0xFD}));
        // For read high, preamble 48 gives a 53-byte head, compared with 50 FE bytes followed by
        // EE EF E2, which is also 53 bytes.
        EXPECT_EQ(Head(openings[3].sent, size_t(c.preamble) + 5),
                  Fe(c.preamble + 2, {0xEE, 0xEF, c.command}));
    }
}

// The series' own handshake: the first series checks the echo and waits for
// the radio's go bytes; the second has no echo and never waits.
TEST_F(indCloneManTest, WriteFollowsTheSeriesHandshake)
{
    StartWithRadio();
    const std::vector<dst_AdrRange> map = gMain->GetCloneMap(0);
    Ended ended;
    gMain->CloneMan().SetModel(gMain->ModelCode, 0);
    gMain->CloneMan().SetImageSize(gMain->ImageSize);
    ASSERT_EQ(gMain->CloneMan().StartWrite(gMain->Template, map.data(), &Record, &ended), 1);
    ASSERT_TRUE(RunJobs());
    EXPECT_EQ(ended.result, 0);
#if PRQX_SERIES == 2
    // Second series: no go bytes at all.
    EXPECT_EQ(radio.goBytesSent(), 0);
#else
    EXPECT_GT(radio.goBytesSent(), 10) << "a go byte after the request and at each pacing stop";
#endif
    // Only addresses from 0x0100 up are compared, since a normal write map starts there.
    for (int32_t a = 0x0100; a <= indLastAddress; ++a)
        ASSERT_EQ(radio.image()[size_t(a)], gMain->Template.GetByte(a)) << a;
}

TEST_F(indCloneManTest, StartWhileAJobRunsIsRefused)
{
    StartWithRadio();
    Ended first, second;
    gMain->CloneMan().SetModel(gMain->ModelCode, 0);
    ASSERT_EQ(gMain->CloneMan().StartIdentify(&Record, &first), 1);
    // Both refused starts return 0 and never call their callback, so second.calls stays 0 and the
    // radio sees one identify frame.
    EXPECT_EQ(gMain->CloneMan().StartIdentify(&Record, &second), 0);
    const std::vector<dst_AdrRange> map = gMain->GetCloneMap(1);
    EXPECT_EQ(gMain->CloneMan().StartRead(map.data(), &Record, &second), 0);
    ASSERT_TRUE(RunJobs());
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);
    EXPECT_EQ(radio.framesReceived(0xE0), 1);
}

TEST_F(indCloneManTest, MainWindowIsDisabledForTheJobAndTheProgressWindowShowsDuringARead)
{
    StartWithRadio();
    ASSERT_TRUE(form->isEnabled());
    Ended ended;
    indCloneMan& man = gMain->CloneMan();
    man.SetModel(gMain->ModelCode, 0);
    man.StartIdentify(&Record, &ended);
    EXPECT_FALSE(form->isEnabled()) << "identify disables the window itself";
    EXPECT_EQ(man.ProgressWindow(), nullptr) << "no progress window for an identify";
    ASSERT_TRUE(RunJobs());
    EXPECT_TRUE(form->isEnabled());

    const std::vector<dst_AdrRange> map = gMain->GetCloneMap(1);
    man.SetImageSize(gMain->ImageSize);
    man.StartRead(map.data(), &Record, &ended);
    ASSERT_NE(man.ProgressWindow(), nullptr);
    EXPECT_TRUE(man.ProgressWindow()->isVisible());
    EXPECT_EQ(man.ProgressWindow()->windowTitle(), "Cloning");
    // Total is the size of the map's first range, which is inclusive at both ends, hence the +1.
    EXPECT_EQ(man.Total(), map[0].last - map[0].first + 1);
    EXPECT_FALSE(form->isEnabled());
    ASSERT_TRUE(RunJobs());
    EXPECT_EQ(ended.result, 0);
    // The progress window is gone after the read ends.
    EXPECT_EQ(man.ProgressWindow(), nullptr);
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(indCloneManTest, ProgressBarFillsSegmentsAsDataArrives)
{
    StartWithRadio();
    indCloneMan& man = gMain->CloneMan();
    const std::vector<dst_AdrRange> map = gMain->GetCloneMap(1);
    Ended ended;
    man.SetModel(gMain->ModelCode, 0);
    man.SetImageSize(gMain->ImageSize);
    man.StartRead(map.data(), &Record, &ended);
    // Half way through the data the bar is half filled.
    ASSERT_TRUE(
        clock.AdvanceUntil([&] { return man.Driver().DataBytes() * 2 >= man.Total(); }, 60000));
    QWidget* bar = nullptr;
    for (QWidget* w : man.ProgressWindow()->findChildren<QWidget*>())
        if (w->size() == QSize(256, 16)) bar = w;
    ASSERT_NE(bar, nullptr);
    const QImage shot = bar->grab().toImage();
    const QColor highlight = bar->palette().color(QPalette::Active, QPalette::Highlight);
    int filled = 0;
    for (int i = 0; i < 32; ++i)
        if (shot.pixelColor(i * 8 + 3, 8) == highlight) ++filled;
    EXPECT_EQ(filled, indCloneMan::ProgressFilled(man.Driver().DataBytes(), man.Total()));
    EXPECT_GE(filled, 16);
    // Column 7, the last of segment 0, stays unpainted even when that segment is filled.
    EXPECT_NE(shot.pixelColor(7, 8), highlight) << "last column of a segment is a gap";
    ASSERT_TRUE(RunJobs());
}

TEST_F(indCloneManTest, ProgressBarIsPaintedOnlyWhenItChanges)
{
    StartWithRadio();
    // With no answer no data arrives, so any paint after start-up would be a needless repaint.
    radio.setFault(sim::Fault::NoAnswer); // no data: the bar never changes
    indCloneMan& man = gMain->CloneMan();
    const std::vector<dst_AdrRange> map = gMain->GetCloneMap(1);
    Ended ended;
    man.SetModel(gMain->ModelCode, 0);
    man.SetImageSize(gMain->ImageSize);
    man.StartRead(map.data(), &Record, &ended);
    QWidget* bar = nullptr;
    for (QWidget* w : man.ProgressWindow()->findChildren<QWidget*>())
        if (w->size() == QSize(256, 16)) bar = w;
    ASSERT_NE(bar, nullptr);
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    // The window's own first paints come and go before counting starts.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        clock.Advance(10);
    }
    QApplication::processEvents();
    // The filter is installed only after the start-up events, then ten 30-unit steps must produce
    // no paint.
    bar->installEventFilter(&counter);
    for (int i = 0; i < 10; ++i) {
        clock.Advance(30);
        QApplication::processEvents();
    }
    EXPECT_EQ(counter.paints, 0);
    bar->removeEventFilter(&counter);
    ASSERT_TRUE(RunJobs());
}

TEST_F(indCloneManTest, IdentifyWithoutACheckEndsAsAnotherModel)
{
    StartWithRadio();
    indCloneMan& man = gMain->CloneMan();
    // With no identify hook the identified radio is not accepted, so the job ends with CDrv_Model
    // and one error box.
    man.SetIdentifyHook(nullptr, nullptr);
    Ended ended;
    man.SetModel(gMain->ModelCode, 0);
    man.StartIdentify(&Record, &ended);
    ASSERT_TRUE(RunJobs());
    EXPECT_EQ(ended.result, CDrv_Model);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, plat::MsgIcon::Error);
    // Only the head of the message is compared: its length is taken from the same text entry.
    EXPECT_EQ(boxes.shown[0].text.substr(0, gGTex->GetText("GI_Mess_CloneErr_Head", 11).size()),
              gGTex->GetText("GI_Mess_CloneErr_Head", 11));
}

} // namespace
