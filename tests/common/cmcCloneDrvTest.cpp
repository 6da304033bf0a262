/*
 * Tests the clone driver cmcCloneDrv on its identify, read and write jobs. Most tests run it
 * against an in-process simulated radio on a manual virtual clock, and two run it end to end over
 * a pseudo-terminal with real time. The fixture installs a simulated serial-port factory that
 * records the baud of each port opening. FirstSeries or SecondSeries configures the driver before
 * each job. A job is started with Done as its callback, which copies the result into an Outcome.
 * Finish then advances the clock until the driver is idle and checks that the callback ran exactly
 * once. A job cannot start while another runs, but it may start from the previous job's callback.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "common/cmcCloneDrv.h"
#include "common/cmcCloneFrame.h"
#include "common/cmcEeprom.h"
#include "common/cmcQdxFile.h"
#include "platform/TimeSource.h"
#include "tests/support/PtyRadio.h"
#include "tests/support/SimRadio.h"
#include "tests/support/SimRadioProcess.h"
#include "tests/support/SimSerialPort.h"

using sim::Fault;
using sim::SimRadio;

namespace
{

// The link set-up script of a clone job, as the clone manager writes it.
std::string Script(int32_t model, bool high, bool write)
{
    // Formats one frame of the script. The model fills the first %04X, a zero fills the second,
    // and p1 and p2 fill the two %02X fields; for model 0x2727 the address part prints as
    // 27270000. snprintf cuts anything past 159 characters.
    auto frame = [&](const char* fmt, int p1, int p2) {
        char t[160];
        std::snprintf(t, sizeof t, fmt, model, 0, p1, p2);
        return std::string(t);
    };
    const char* sw = "FEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFE EEEF E8 %04X%04X 01 %02X%02X FD";
    // The script alternates a bracketed line setting with a frame sent at that setting. The
    // identify test sees this as the baud sequence 38400, 9600, 38400 before the job opens its own
    // port.
    std::string s = "(38400,N,8,1)" + frame(sw, 0x32, 0x37);
    s += "(9600,N,8,1)";
    // The last pair differs between write and read jobs. The tests expect the radio's clone mode
    // to be "01" after a write script and "00" after a read one.
    s += frame("FEFE EEEF E8 %04X%04X 55 %02X%02X FD", 0x30, write ? 0x31 : 0x30);
    // The closing frame is sent at 9600 with other parameter bytes for a high-speed job, and at
    // 38400 otherwise. The job then opens the port at its own speed, which the read test checks
    // through radio.baud().
    s += high ? "(9600,N,8,1)" + frame(sw, 0x30, 0x39) : "(38400,N,8,1)" + frame(sw, 0x32, 0x37);
    return s;
}

// Holds what the callback reported. calls counts invocations so that a second completion shows up,
// and the -1 defaults tell an unset field from a reported one.
struct Outcome {
    int calls = 0;
    int result = -1;
    int mode = 0;
    int32_t model = -1, sub = -1;
    std::vector<uint8_t> info, image, received;
    uint32_t at = 0; // tick of the callback
};

// Matches the driver's completion signature. It copies the info, image and received buffers into
// vectors, so the tests can compare them after the job. The image size comes from GetSize, while
// the other two buffers use Length.
void Done(void* user, dst_CDrv_Result* r)
{
    auto* o = static_cast<Outcome*>(user);
    ++o->calls;
    o->result = r->Result;
    o->mode = r->Mode;
    o->model = r->ModelCode;
    o->sub = r->SubCode;
    o->info.assign(r->Info.Data(), r->Info.Data() + r->Info.Length());
    o->image.assign(r->Image.Data(), r->Image.Data() + r->Image.GetSize());
    o->received.assign(r->Received.Data(), r->Received.Data() + r->Received.Length());
    // The tick is stored so the time-out tests can measure from the request to the callback.
    o->at = plat::TickCount();
}

// Builds a repeatable byte pattern that differs by seed. Adding the page number a>>8 keeps pages
// apart even where a*seed repeats modulo 256. Example: a = 0x101 with seed 7 gives 0x707 + 1 =
// 0x708, stored as 0x08.
std::vector<uint8_t> Pattern(int size, int seed)
{
    std::vector<uint8_t> v(static_cast<size_t>(size));
    for (int a = 0; a < size; ++a)
        v[size_t(a)] = static_cast<uint8_t>(a * seed + (a >> 8));
    return v;
}

// Wraps the bytes in an EEPROM image of exactly their size, with the block placed at address 0.
cmcEeprom Image(const std::vector<uint8_t>& bytes)
{
    cmcEeprom e;
    e.SetSize(static_cast<int32_t>(bytes.size()));
    e.SetBlock(0, bytes.data(), static_cast<int32_t>(bytes.size()));
    return e;
}

// A driver against the in-process simulated radio, on the virtual clock.
struct CloneDrvSim : ::testing::Test {
    // The virtual clock starts at tick 1000. scope is declared after clock, so it is built from it
    // and destroyed before it; while it lives, plat::TickCount reads this clock.
    plat::ManualTimeSource clock{1000};
    plat::ScopedTimeSource scope{clock};
    SimRadio radio{SimRadio::firstSeries()};
    std::vector<int> speeds; // line speed of every port opening
    std::unique_ptr<cmcCloneDrv> drv;

    void SetUp() override
    {
        // Every port the driver opens is wired to this radio and to the virtual clock, and appends
        // its baud to speeds.
        plat::setSerialPortFactory(sim::SimSerialPort::factory(
            radio, [] { return plat::TickCount(); },
            [this](int, const plat::SerialSettings& s) { speeds.push_back(s.baud); }));
        drv = std::make_unique<cmcCloneDrv>();
        // SecondSeries repeats this for the driver it builds in place of this one.
        drv->SetFlushWait(0);
    }
    void TearDown() override
    {
        // The driver is released while the simulated factory is still installed; the real factory
        // returns after that.
        drv.reset();
        plat::setSerialPortFactory(nullptr);
    }

    // The first series' link at normal (or high) speed.
    void FirstSeries(bool write, bool high = false)
    {
        // Resetting the config undoes any change a previous loop pass made, such as echo or drain
        // speed. Faults are cleared separately through clearFaults.
        radio.config() = SimRadio::firstSeries();
        drv->SetPort(1, high ? "38400,N,8,1" : "9600,N,8,1");
        drv->SetModel(0x2727, 0);
        drv->SetImageSize(8160);
        // The high-speed link uses a longer command preamble: 48 instead of 12.
        drv->SetCmdPreamble(high ? 48 : 12);
        drv->SetDataPreamble(0);
        drv->SetScript(Script(0x2727, high, write).c_str());
        drv->SetEchoCheck(true);
        drv->SetFrameCount(true);
        drv->SetStartWait(true);
        // With this pacing, a first-series write sees the radio's FB bytes every 128 bytes, as the
        // goBytesSent checks count.
        drv->SetPacing(128, 96);
        drv->SetTimeOut(1000);
        if (write) {
            // Write jobs get a 20 s start time-out, and their general time-out is raised from 1 s
            // to 2 s.
            drv->SetStartTimeOut(20000);
            drv->SetTimeOut(2000);
        }
    }

    // The second series: the same link without echo check, start wait or pacing.
    void SecondSeries(bool write, bool cableEcho = false)
    {
        radio.config() = SimRadio::secondSeries();
        radio.config().echo = cableEcho;
        // The second-series image is 16384 bytes, twice the 0x2000 bytes its maps cover, so the
        // tests can check that the part past the map stays as it was.
        radio.image().assign(16384, 0);
        // A second-series program never turns pacing on; pacing cannot be
        // turned off again, so this takes a driver of its own.
        drv = std::make_unique<cmcCloneDrv>();
        drv->SetFlushWait(0);
        drv->SetPort(1, "9600,N,8,1");
        drv->SetModel(0x2527, 0);
        drv->SetImageSize(16384);
        drv->SetCmdPreamble(12);
        drv->SetDataPreamble(0);
        drv->SetScript(Script(0x2527, false, write).c_str());
        drv->SetEchoCheck(false);
        drv->SetFrameCount(true);
        drv->SetStartWait(false);
        drv->SetPacing(0, 0);
        drv->SetTimeOut(1000);
    }

    // Runs the job to its end (bounded), then a while longer to catch a second
    // completion.
    void Finish(const Outcome& o, uint32_t limitMs = 120000)
    {
        // Advances virtual time in steps until the driver is idle or limitMs has passed. On
        // failure it prints the state the job was stuck in.
        EXPECT_TRUE(clock.AdvanceUntil([&] { return !drv->IsBusy(); }, limitMs))
            << "job still running in state " << drv->State();
        // Five more seconds pass, so a stray second completion would raise calls above one.
        clock.Advance(5000);
        EXPECT_EQ(o.calls, 1);
        EXPECT_EQ(drv->IsBusy(), 0);
    }
};

// Each map ends with the entry {1, 0}, whose start lies past its end. The first-series read map
// covers all 8160 bytes, 0x0000 to 0x1FDF. The write maps start at 0x0100, so the first 256 bytes
// are never written.
const dst_AdrRange kReadMap1[] = {{0x0000, 0x1FDF}, {1, 0}};
const dst_AdrRange kWriteMap1[] = {{0x0100, 0x1FDF}, {1, 0}};
const dst_AdrRange kReadMap2[] = {{0x0000, 0x1FFF}, {1, 0}};
const dst_AdrRange kWriteMap2[] = {{0x0100, 0x1FFF}, {1, 0}};

} // namespace

TEST_F(CloneDrvSim, IdentifyPlaysTheScriptAndReadsTheAnswer)
{
    FirstSeries(false);
    Outcome o;
    ASSERT_TRUE(drv->ReadInfo(Done, &o));
    EXPECT_EQ(drv->IsBusy(), 1);
    Finish(o);
    EXPECT_EQ(o.result, CDrv_Ok);
    EXPECT_EQ(o.mode, CDrvMode_Info);
    EXPECT_EQ(o.model, 0x2727);
    EXPECT_EQ(o.sub, 0);
    EXPECT_EQ(o.info, radio.config().info);
    EXPECT_EQ(o.info.size(), 52u);
    // Three openings come from the script's line settings, and the last is the job's own port at
    // 9600.
    EXPECT_EQ(speeds, (std::vector<int>{38400, 9600, 38400, 9600}));
    EXPECT_EQ(radio.cloneMode(), "00");
    EXPECT_EQ(radio.framesReceived(0xE0), 1);
    // No timer is left running once the job has ended.
    EXPECT_EQ(clock.ActiveTimers(), 0); // task and pump stopped
}

TEST_F(CloneDrvSim, FirstSeriesFullReadAtBothSpeeds)
{
    for (bool high : {false, true}) {
        SCOPED_TRACE(high ? "38400 baud" : "9600 baud");
        radio.image() = Pattern(8160, 7);
        FirstSeries(false, high);
        Outcome o;
        ASSERT_TRUE(drv->Read(kReadMap1, Done, &o));
        Finish(o);
        EXPECT_EQ(o.result, CDrv_Ok);
        EXPECT_EQ(o.image, radio.image());
        EXPECT_EQ(o.received, std::vector<uint8_t>(1020, 0xFF));
        // The 8160-byte image arrives as 510 frames of 16 bytes each.
        EXPECT_EQ(drv->FrameCount(), 510);
        EXPECT_EQ(drv->DataBytes(), 8160);
        EXPECT_EQ(radio.baud(), high ? 38400 : 9600);
    }
}

TEST_F(CloneDrvSim, FirstSeriesFullWriteWithPacingAndEchoCheck)
{
    const auto before = Pattern(8160, 3);
    radio.image() = before;
    const auto image = Pattern(8160, 11);
    FirstSeries(true);
    Outcome o;
    ASSERT_TRUE(drv->Write(Image(image), kWriteMap1, Done, &o));
    Finish(o);
    EXPECT_EQ(o.result, CDrv_Ok);
    EXPECT_EQ(o.mode, CDrvMode_Write);
    EXPECT_EQ(radio.cloneMode(), "01");
    // The radio holds exactly the written bytes, and its first 256 are untouched.
    for (int a = 0; a < 8160; ++a) {
        // Bytes below 0x100 must keep the radio's old pattern, since the write map starts at
        // 0x0100.
        ASSERT_EQ(radio.image()[size_t(a)], a < 0x100 ? before[size_t(a)] : image[size_t(a)]) << a;
        ASSERT_EQ(radio.written()[size_t(a)], a >= 0x100) << a;
    }
    // FB after E3, then at 0x0160 and every 128 bytes up to 0x1FE0.
    EXPECT_EQ(radio.goBytesSent(), 1 + (0x1FE0 - 0x0160) / 128 + 1);
    // (0x1FE0 - 0x0100) / 16 = 7904 / 16 = 494 data frames are sent. By the same span, 61 pacing
    // stops plus the two ends give 63 FB bytes.
    EXPECT_EQ(drv->FrameCount(), (0x1FE0 - 0x0100) / 16);
    EXPECT_EQ(drv->DataBytes(), 0x1FE0 - 0x0100);
}

// Without the echo check the driver must work whether or not the cable echoes.
TEST_F(CloneDrvSim, SecondSeriesReadAndWriteWithoutEchoStartWaitOrPacing)
{
    for (bool cableEcho : {false, true}) {
        SCOPED_TRACE(cableEcho ? "echoing cable" : "cable without echo");
        // The driver is rebuilt for each pass, so the echoing and non-echoing runs do not share
        // pacing state.
        SecondSeries(false, cableEcho);
        radio.image() = Pattern(16384, 5);
        Outcome id;
        ASSERT_TRUE(drv->ReadInfo(Done, &id));
        Finish(id);
        EXPECT_EQ(id.result, CDrv_Ok);
        EXPECT_EQ(id.model, 0x2527);

        Outcome rd;
        ASSERT_TRUE(drv->Read(kReadMap2, Done, &rd));
        Finish(rd);
        EXPECT_EQ(rd.result, CDrv_Ok);
        EXPECT_TRUE(
            std::equal(rd.image.begin(), rd.image.begin() + 0x2000, radio.image().begin()));
        EXPECT_TRUE(std::all_of(rd.image.begin() + 0x2000, rd.image.end(),
                                [](uint8_t b) { return b == 0; }));

        const auto image = Pattern(16384, 9);
        SecondSeries(true, cableEcho);
        radio.image() = Pattern(16384, 5);
        Outcome wr;
        ASSERT_TRUE(drv->Write(Image(image), kWriteMap2, Done, &wr));
        Finish(wr);
        EXPECT_EQ(wr.result, CDrv_Ok);
        // With pacing set to zero, the radio sends no FB at all.
        EXPECT_EQ(radio.goBytesSent(), 0);
        for (int a = 0x100; a < 0x2000; ++a)
            ASSERT_EQ(radio.image()[size_t(a)], image[size_t(a)]) << a;
        // 0x2000 lies past the write map, so the radio still holds the earlier pattern there.
        EXPECT_EQ(radio.image()[0x2000], Pattern(16384, 5)[0x2000]);
    }
}

TEST_F(CloneDrvSim, EveryFaultEndsTheJobOnceWithItsCode)
{
    enum Job { Identify, Read, Write };
    struct Case {
        Fault fault;
        Job job;
        int code;
    } cases[] = {
        {Fault::PortUnavailable, Identify, CDrv_Port},
        {Fault::NoEcho, Identify, CDrv_Echo},
        {Fault::WrongEcho, Read, CDrv_Echo},
        {Fault::NoAnswer, Identify, CDrv_TimeOut},
        {Fault::NoAnswer, Read, CDrv_TimeOut},
        {Fault::Garbage, Identify, CDrv_Format},
        {Fault::Garbage, Read, CDrv_Format},
        {Fault::BadChecksum, Read, CDrv_Format},
        {Fault::FaRefusal, Write, CDrv_Format},
        {Fault::WrongFrameCount, Read, CDrv_Count},
        {Fault::MissingAddresses, Read, CDrv_Missing},
        {Fault::DataOutsideImage, Read, CDrv_Outside},
        {Fault::E6Refused, Write, CDrv_EndRefused},
        {Fault::NoE6, Write, CDrv_TimeOut},
        {Fault::WriteFails, Identify, CDrv_WriteError},
    };
    // Faults accumulate in the radio, so each pass clears them first. FirstSeries reconfigures the
    // same driver for the job kind under test.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "fault " << int(c.fault) << " job " << c.job);
        radio.clearFaults();
        radio.setFault(c.fault);
        FirstSeries(c.job == Write);
        Outcome o;
        bool started = c.job == Identify ? drv->ReadInfo(Done, &o)
                       : c.job == Read   ? drv->Read(kReadMap1, Done, &o)
                                       : drv->Write(Image(Pattern(8160, 1)), kWriteMap1, Done, &o);
        ASSERT_TRUE(started);
        Finish(o);
        EXPECT_EQ(o.result, c.code);
    }
}

TEST_F(CloneDrvSim, TimeOutsBelongToTheStateThatWaits)
{
    struct Case {
        Fault fault;
        bool write;
        uint32_t wait; // ms from the request to the end
    } cases[] = {
        {Fault::NoAnswer, false, cmcCloneDrv::kIdentifyTimeOut},
        {Fault::NoE6, true, cmcCloneDrv::kFinalTimeOut},
    };
    for (const auto& c : cases) {
        radio.clearFaults();
        radio.setFault(c.fault);
        FirstSeries(c.write);
        // With an empty script, the job starts straight with its own requests and reaches the
        // waiting state sooner.
        drv->SetScript("");
        Outcome o;
        uint32_t start = plat::TickCount();
        if (c.write) {
            ASSERT_TRUE(drv->Write(Image(Pattern(8160, 1)), kWriteMap1, Done, &o));
            ASSERT_TRUE(
                clock.AdvanceUntil([&] { return drv->State() == CDrvState_AwaitE6; }, 60000));
        } else {
            ASSERT_TRUE(drv->ReadInfo(Done, &o));
            ASSERT_TRUE(
                clock.AdvanceUntil([&] { return drv->State() == CDrvState_AwaitE1; }, 60000));
        }
        // Timing is measured from the moment the state starts waiting. The end must fall between
        // the state's own time-out and 50 ms after it.
        start = plat::TickCount();
        Finish(o);
        EXPECT_EQ(o.result, CDrv_TimeOut);
        EXPECT_GE(o.at - start, c.wait);
        EXPECT_LE(o.at - start, c.wait + 50);
    }
}

TEST_F(CloneDrvSim, WrongEchoEndsAtOnceAndMissingEchoAtTheStatesTimeOut)
{
    FirstSeries(false);
    drv->SetScript("");
    radio.setFault(Fault::WrongEcho);
    Outcome wrong;
    // A wrong echo must fail within 60 ms instead of waiting out a time-out.
    uint32_t start = plat::TickCount();
    ASSERT_TRUE(drv->ReadInfo(Done, &wrong));
    Finish(wrong);
    EXPECT_EQ(wrong.result, CDrv_Echo);
    EXPECT_LE(wrong.at - start, 60u);

    radio.clearFaults();
    // Both faults are set together, so the radio neither echoes nor answers.
    radio.setFault(Fault::NoEcho);
    radio.setFault(Fault::NoAnswer);
    Outcome none;
    start = plat::TickCount();
    // The empty script set for the first job still applies, since FirstSeries is not called again.
    ASSERT_TRUE(drv->ReadInfo(Done, &none));
    Finish(none);
    EXPECT_EQ(none.result, CDrv_Echo);
    // The request waits for its echo in the send state, on the general time-out.
    EXPECT_GE(none.at - start, 1000u);
    EXPECT_LE(none.at - start, 1100u);
}

TEST_F(CloneDrvSim, ReadAcceptsFramesInAnyOrder)
{
    FirstSeries(false);
    radio.image() = Pattern(8160, 13);
    // This handler replaces the radio's answer to E2. It sends the 510 data frames from the
    // highest address, 0x1FD0, down to 0, then an end frame made of the maker id and the frame
    // count digits.
    radio.addHandler(0xE2, [](SimRadio& r, const sim::SimFrame&) {
        int frames = 0;
        for (int a = 0x1FD0; a >= 0; a -= 16, ++frames) {
            std::string body = cmcCloneFrame::DataBody(a, r.image().data() + a, 16);
            r.sendFrame(0xE4, std::vector<uint8_t>(body.begin(), body.end()));
        }
        std::vector<uint8_t> end(r.config().makerId.begin(), r.config().makerId.end());
        for (char c : cmcCloneFrame::CountDigits(frames))
            end.push_back(uint8_t(c));
        r.sendFrame(0xE5, end);
        return true;
    });
    Outcome o;
    ASSERT_TRUE(drv->Read(kReadMap1, Done, &o));
    Finish(o);
    EXPECT_EQ(o.result, CDrv_Ok);
    EXPECT_EQ(o.image, radio.image());
}

TEST_F(CloneDrvSim, CoverageIsCheckedAgainstTheMap)
{
    // Each map is a list of ranges closed by {1, 0}. The job's result depends on whether the
    // frames the radio sent fit that list.
    static const dst_AdrRange fromUser[] = {{0x0100, 0x1FDF}, {1, 0}};
    static const dst_AdrRange twoRanges[] = {{0x1000, 0x1FDF}, {0x0000, 0x0FFF}, {1, 0}};
    static const dst_AdrRange pastImage[] = {{0x0000, 0x1FFF}, {1, 0}};
    struct Case {
        const dst_AdrRange* map;
        int code;
    } cases[] = {
        {fromUser, CDrv_Outside}, // the radio sent 0x0000-0x00FF as well
        {twoRanges, CDrv_Ok},
        {pastImage, CDrv_Ok}, // only the part inside the image can arrive
        {nullptr, CDrv_Ok},   // no map, no check
    };
    for (const auto& c : cases) {
        FirstSeries(false);
        drv->SetScript("");
        Outcome o;
        ASSERT_TRUE(drv->Read(c.map, Done, &o));
        Finish(o);
        EXPECT_EQ(o.result, c.code);
    }
    EXPECT_FALSE(drv->FlushInput()); // the port is closed between jobs
}

TEST_F(CloneDrvSim, LowerCaseDigitsInADataFrameAreMalformed)
{
    FirstSeries(false);
    radio.image().assign(8160, 0xAB);
    // DataBody writes upper-case hex digits. Lowering them must make the driver reject the frame
    // with CDrv_Format.
    radio.addHandler(0xE2, [](SimRadio& r, const sim::SimFrame&) {
        std::string body = cmcCloneFrame::DataBody(0, r.image().data(), 16);
        for (char& ch : body)
            ch = static_cast<char>(std::tolower(ch));
        r.sendFrame(0xE4, std::vector<uint8_t>(body.begin(), body.end()));
        return true;
    });
    Outcome o;
    ASSERT_TRUE(drv->Read(kReadMap1, Done, &o));
    Finish(o);
    EXPECT_EQ(o.result, CDrv_Format);
}

TEST_F(CloneDrvSim, AJobIsRefusedWhileOneRuns)
{
    FirstSeries(false);
    Outcome first, second;
    ASSERT_TRUE(drv->ReadInfo(Done, &first));
    // After 30 ms the first job is under way, so each later request must return false. The state
    // must stay as it was, and the second callback must never run.
    clock.Advance(30);
    const int state = drv->State();
    EXPECT_FALSE(drv->ReadInfo(Done, &second));
    EXPECT_FALSE(drv->Read(kReadMap1, Done, &second));
    EXPECT_FALSE(drv->Write(Image(Pattern(8160, 1)), kWriteMap1, Done, &second));
    EXPECT_EQ(drv->State(), state);
    Finish(first);
    EXPECT_EQ(first.result, CDrv_Ok);
    EXPECT_EQ(second.calls, 0);
}

TEST_F(CloneDrvSim, CallbackMayStartTheNextJob)
{
    FirstSeries(false);
    radio.image() = Pattern(8160, 7);
    Outcome read;
    struct Chain {
        cmcCloneDrv* drv;
        Outcome* read;
        int identifyResult = -1;
    } chain{drv.get(), &read};
    ASSERT_TRUE(drv->ReadInfo(
        [](void* user, dst_CDrv_Result* r) {
            auto* c = static_cast<Chain*>(user);
            c->identifyResult = r->Result;
            c->drv->Read(kReadMap1, Done, c->read);
        },
        &chain));
    // There is no Finish here, because the chained read's outcome is the one to wait for.
    ASSERT_TRUE(clock.AdvanceUntil([&] { return read.calls > 0; }, 120000));
    EXPECT_EQ(chain.identifyResult, CDrv_Ok);
    EXPECT_EQ(read.result, CDrv_Ok);
    EXPECT_EQ(read.image, radio.image());
}

// The write loop holds frames back while the port is slow to drain; held
// frames must still stop for the radio's FB at pacing boundaries and must be
// sent at the end of the map.
TEST_F(CloneDrvSim, SlowlyDrainingPortStillWritesEverything)
{
    for (bool second : {false, true}) {
        SCOPED_TRACE(second ? "second series" : "first series");
        // The full image size matches each series' config. The write maps end at 0x1FDF and
        // 0x1FFF.
        const int size = second ? 16384 : 8160;
        if (second) {
            SecondSeries(true);
        } else {
            FirstSeries(true);
        }
        radio.image().assign(size_t(size), 0);
        radio.config().slowDrainBytesPerSecond = 700; // below 9600 baud
        radio.setFault(Fault::SlowDrain);
        const auto image = Pattern(size, 17);
        Outcome o;
        ASSERT_TRUE(drv->Write(Image(image), second ? kWriteMap2 : kWriteMap1, Done, &o));
        // At 700 bytes per second a full write takes far longer than two minutes of virtual time,
        // hence the larger limit.
        Finish(o, 600000);
        EXPECT_EQ(o.result, CDrv_Ok);
        const int last = second ? 0x1FFF : 0x1FDF;
        for (int a = 0x100; a <= last; ++a)
            ASSERT_EQ(radio.image()[size_t(a)], image[size_t(a)]) << a;
        if (!second) {
            // Pacing stops must be the same 63 as in the full write above, even though frames were
            // held back.
            EXPECT_EQ(radio.goBytesSent(), 1 + (0x1FE0 - 0x0160) / 128 + 1);
        }
        radio.clearFaults();
    }
}

// A pulled cable: nothing more leaves the port. The job must still end, once.
TEST_F(CloneDrvSim, PortThatNeverDrainsEndsTheJob)
{
    struct Case {
        bool second;
        int pullInState; // 0: from the start
        int code;
    } cases[] = {
        {false, 0, CDrv_Echo},
        {true, 0, CDrv_TimeOut},
        {false, CDrvState_SendData, CDrv_Echo},
        {true, CDrvState_SendData, CDrv_TimeOut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.second ? "second" : "first") << " pulled in " << c.pullInState);
        radio.clearFaults();
        if (c.second) {
            SecondSeries(true);
        } else {
            FirstSeries(true);
            radio.image().assign(8160, 0);
        }
        radio.config().slowDrainBytesPerSecond = 0;
        if (!c.pullInState) radio.setFault(Fault::SlowDrain);
        Outcome o;
        ASSERT_TRUE(drv->Write(Image(Pattern(c.second ? 16384 : 8160, 1)),
                               c.second ? kWriteMap2 : kWriteMap1, Done, &o));
        if (c.pullInState) {
            // Sending and pacing stops follow each other within a tick: the
            // data under way tells that the job is sending.
            ASSERT_TRUE(clock.AdvanceUntil([&] { return drv->DataBytes() >= 0x400; }, 60000));
            clock.Advance(100);
            // The fault is set about 100 ms after 1024 data bytes (0x400) have gone out, while the
            // job is still in its send states.
            radio.setFault(Fault::SlowDrain);
        }
        Finish(o, 60000);
        EXPECT_EQ(o.result, c.code);
    }
}

// End to end: the real termios layer on a pseudo-terminal, real timers.
namespace
{

// Pumps Qt events in 5 ms slices, with 1 ms sleeps, until the job ends or limitMs of real time
// passes. It returns whether the driver is idle.
bool RunReal(cmcCloneDrv& drv, int limitMs = 20000)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (drv.IsBusy() && std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !drv.IsBusy();
}

// Matches FirstSeries, except that the start time-out is always 20 s and the general time-out
// depends on write.
void RealFirstSeries(cmcCloneDrv& drv, int port, bool write, bool high)
{
    drv.SetPort(port, high ? "38400,N,8,1" : "9600,N,8,1");
    drv.SetModel(0x2727, 0);
    drv.SetImageSize(8160);
    drv.SetCmdPreamble(high ? 48 : 12);
    drv.SetDataPreamble(0);
    drv.SetScript(Script(0x2727, high, write).c_str());
    drv.SetEchoCheck(true);
    drv.SetFrameCount(true);
    drv.SetStartWait(true);
    drv.SetPacing(128, 96);
    drv.SetTimeOut(write ? 2000 : 1000);
    drv.SetStartTimeOut(20000);
}

} // namespace

TEST(CloneDrvPty, IdentifyReadAndWriteOverARealPort)
{
    SimRadio radio(SimRadio::firstSeries());
    radio.image() = Pattern(8160, 7);
    sim::PtyRadio pty(radio);
    ASSERT_TRUE(pty.ok());
    // The environment variable names the pseudo-terminal for port 5, which is the port number the
    // driver is set to below.
    setenv("PRQX_COM5", pty.path().c_str(), 1);
    pty.start();
    const auto image = Pattern(8160, 23);
    Outcome id, rd, wr;
    {
        // The driver lives in its own scope, so it is destroyed before the pseudo-terminal stops.
        cmcCloneDrv drv;
        RealFirstSeries(drv, 5, false, false);
        ASSERT_TRUE(drv.ReadInfo(Done, &id));
        ASSERT_TRUE(RunReal(drv));
        RealFirstSeries(drv, 5, false, true);
        ASSERT_TRUE(drv.Read(kReadMap1, Done, &rd));
        ASSERT_TRUE(RunReal(drv));
        RealFirstSeries(drv, 5, true, false);
        // The read map covers the whole image, so the write replaces every byte and the radio must
        // equal image afterwards.
        ASSERT_TRUE(drv.Write(Image(image), kReadMap1, Done, &wr));
        ASSERT_TRUE(RunReal(drv));
    }
    pty.stop();
    unsetenv("PRQX_COM5");
    EXPECT_EQ(id.result, CDrv_Ok);
    EXPECT_EQ(id.info, radio.config().info);
    EXPECT_EQ(rd.result, CDrv_Ok);
    EXPECT_EQ(rd.image, Pattern(8160, 7));
    EXPECT_EQ(wr.result, CDrv_Ok);
    EXPECT_EQ(radio.image(), image);
}

TEST(CloneDrvPty, WorksWithTheSimradioProgramServingAFile)
{
    // A clone image file for the program to serve.
    const auto served = Pattern(8160, 7);
    // The image is saved as a .qdx file with model code 0x2727 and map revision 1. The external
    // simradio program serves it for 60 seconds.
    cmcEeprom file = Image(served);
    char dir[] = "/tmp/prqx-simradioXXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::string path = std::string(dir) + "/radio.qdx";
    cmcQdxFile writer;
    writer.SetImage(&file);
    writer.SetModelCode(0x2727);
    writer.SetMapRev(1);
    ASSERT_EQ(writer.Save(path, kReadMap1), FileErr_None);

    sim::SimRadioProcess radio({"--series", "1", "--image", path, "--seconds", "60"});
    // The test is skipped, not failed, when the program cannot be started.
    if (!radio.ok()) GTEST_SKIP() << "simradio is not built beside the tests";
    setenv("PRQX_COM6", radio.path().c_str(), 1);
    const auto image = Pattern(8160, 29);
    Outcome id, rd, wr, back;
    {
        cmcCloneDrv drv;
        RealFirstSeries(drv, 6, false, false);
        ASSERT_TRUE(drv.ReadInfo(Done, &id));
        ASSERT_TRUE(RunReal(drv));
        ASSERT_TRUE(drv.Read(kReadMap1, Done, &rd));
        ASSERT_TRUE(RunReal(drv));
        RealFirstSeries(drv, 6, true, false);
        ASSERT_TRUE(drv.Write(Image(image), kReadMap1, Done, &wr));
        ASSERT_TRUE(RunReal(drv));
        RealFirstSeries(drv, 6, false, true);
        // Reading back at high speed confirms that the preceding write reached the served image.
        ASSERT_TRUE(drv.Read(kReadMap1, Done, &back));
        ASSERT_TRUE(RunReal(drv));
    }
    unsetenv("PRQX_COM6");
    unlink(path.c_str());
    rmdir(dir);
    EXPECT_EQ(id.result, CDrv_Ok);
    EXPECT_EQ(id.model, 0x2727);
    EXPECT_EQ(rd.result, CDrv_Ok);
    EXPECT_EQ(rd.image, served);
    EXPECT_EQ(wr.result, CDrv_Ok);
    EXPECT_EQ(back.result, CDrv_Ok);
    EXPECT_EQ(back.image, image);
}
