/*
 * Tests clsCmcQdx3Drv against a FakeComLink and a clsCmcEeprom under a manual clock. Each test
 * picks a work mode, calls Send, feeds received bytes through read, and lets time pass through
 * task in 50 ms steps. It then checks Running, lastError, nowError, the frames the link got and
 * the EEPROM image. An answer only counts once the echo of the request has been read, and the
 * cases pin the error codes: 1 with no echo, 2 with no answer after re-sends, 3 for a malformed
 * answer, 4 for a wrong count, 5 for an address outside the image and 8 for a refused clone write.
 */
#include "adjust/link/clsCmcQdx3Drv.h"

#include "AdjustFrames.h"
#include "FakeComLink.h"
#include "adjust/link/clsCmcEeprom.h"

#include "platform/TimeSource.h"

#include <gtest/gtest.h>

using namespace adjtest;

namespace
{

const Bytes kIdentify{0xE0, 0x27, 0x27, 0x00, 0x00};
const Bytes kRead{0xE2, 0x27, 0x27, 0x01, 0x00};
const Bytes kAdjust3{0xE8, 0x27, 0x27, 0x01, 0x00, 0x03, 0x30, 0x30};

class clsCmcQdx3DrvTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The driver writes through the fake link. Clone-read data lands in the fixture's eep,
        // which the tests read back directly.
        drv.myObjCom = &com;
        drv.myEep(&eep);
    }

    // Lets time pass in 50 ms ticks, as the port form does.
    void run(int ms)
    {
        // Time always moves in whole 50 ms ticks, so a span that is not a multiple rounds up.
        // run(1150) runs 23 ticks, and run(1) still runs one tick of 50 ms.
        for (int t = 0; t < ms; t += 50) {
            clock.Advance(50);
            drv.task();
        }
    }

    // Adjust command 3, which awaits an answer, with `retries` re-sends.
    int16_t sendReading(int16_t retries = 0)
    {
        drv.workMode(clsCmcQdx3Drv::ModeAdjust);
        // Only with waitAnswer set does a sent command keep the driver Running until an answer
        // comes. Without it, Send completes at once, as CommandWithoutAnswerCompletesWhenWritten
        // shows.
        drv.waitAnswer(true);
        drv.retryCount(retries);
        return drv.Send(kAdjust3);
    }

    // An identification answer restarts the frame count, as before every clone read.
    void startRead()
    {
        drv.workMode(clsCmcQdx3Drv::ModeIdentify);
        ASSERT_EQ(drv.Send(kIdentify), 0);
        // The echo and the identification answer come in one read. The driver has to step past the
        // echo before it parses the answer.
        drv.read(cat(request(kIdentify), frame(e1Body())));
        drv.workMode(clsCmcQdx3Drv::ModeCloneRead);
        ASSERT_EQ(drv.Send(kRead), 0);
        // Only the echo of the read request is fed, so the driver stays Running and waits for data
        // frames.
        drv.read(request(kRead));
    }

    // Members are built in declaration order, so the manual clock is installed before drv exists
    // and removed only after drv is destroyed.
    plat::ManualTimeSource clock{1000};
    plat::ScopedTimeSource useClock{clock};
    FakeComLink com;
    clsCmcEeprom eep;
    clsCmcQdx3Drv drv;
};

} // namespace

TEST_F(clsCmcQdx3DrvTest, SendIsRefusedWithoutWritingWhenNotReady)
{
    drv.workMode(clsCmcQdx3Drv::ModeIdentify);
    // Send returns 1 for a closed port or when 256 or fewer bytes are free in the output queue,
    // and writes nothing. At 257 free it is accepted and returns 0.
    com.open = false;
    EXPECT_EQ(drv.Send(kIdentify), 1);
    com.open = true;
    com.outFree = 256;
    EXPECT_EQ(drv.Send(kIdentify), 1);
    EXPECT_TRUE(com.written.empty());
    com.outFree = 257;
    EXPECT_EQ(drv.Send(kIdentify), 0);
    EXPECT_EQ(drv.Send(kIdentify), 1); // a frame is pending
    ASSERT_EQ(com.written.size(), 1u);
    // The five-byte body goes out wrapped between FE FE EE EF and a closing FD, as one write.
    EXPECT_EQ(com.written[0], (Bytes{0xFE, 0xFE, 0xEE, 0xEF, 0xE0, 0x27, 0x27, 0, 0, 0xFD}));
    EXPECT_TRUE(drv.Running());
}

TEST_F(clsCmcQdx3DrvTest, IdentifyWithEchoSplitAndAnswerBehindIt)
{
    drv.workMode(clsCmcQdx3Drv::ModeIdentify);
    drv.Send(kIdentify);
    const Bytes echo = request(kIdentify);
    // The echo is cut at offsets 3 and 7. Partial echoes keep the driver waiting, and the answer
    // is taken only after the last echo bytes arrive in the same read as it.
    drv.read(Bytes(echo.begin(), echo.begin() + 3));
    drv.read(Bytes(echo.begin() + 3, echo.begin() + 7));
    EXPECT_TRUE(drv.Running());
    drv.read(cat(Bytes(echo.begin() + 7, echo.end()), frame(e1Body())));
    EXPECT_FALSE(drv.Running());
    EXPECT_EQ(drv.lastError(), 0);
    EXPECT_EQ(drv.ansInfo(), e1Body());
}

TEST_F(clsCmcQdx3DrvTest, IdentificationAnswerChecks)
{
    Bytes badLength = e1Body();
    badLength[7] = 51;
    Bytes shortInfo = e1Body();
    shortInfo.resize(50);
    shortInfo[7] = 43;
    struct Case {
        const char* name;
        Bytes body;
        int16_t error;
    } cases[] = {
        {"good", e1Body(), 0},
        {"code not decimal", e1Body(1, {0x27, 0x2A, 0x01, 0x00}), 3},
        {"length byte wrong", badLength, 3},
        {"fewer than 51 bytes", shortInfo, 3},
    };
    for (const auto& c : cases) {
        // lastError keeps its value across operations, as NoEchoIsError1AfterASecond shows after
        // Reset, so each case clears it first.
        drv.lastError(0);
        drv.workMode(clsCmcQdx3Drv::ModeIdentify);
        ASSERT_EQ(drv.Send(kIdentify), 0) << c.name;
        drv.read(cat(request(kIdentify), frame(c.body)));
        EXPECT_FALSE(drv.Running()) << c.name;
        EXPECT_EQ(drv.lastError(), c.error) << c.name;
    }
}

TEST_F(clsCmcQdx3DrvTest, CloneReadStoresDataAndEndsAtTheEndFrame)
{
    startRead();
    drv.read(cat(frame(e1Body()), frame(e4Body(0x0010, {1, 2, 3}))));
    // lastEeAdr is the last address written. A 3-byte block at 0x10 ends at 0x10 + 3 - 1 = 0x12.
    EXPECT_EQ(drv.lastEeAdr(), 0x12);
    EXPECT_TRUE(drv.Running()); // E1 ignored in this mode, E4 stored
    run(1000);
    drv.read(frame(e4Body(0x1FD0, Bytes(16, 0xAB))));
    run(1000); // each data frame restarts the answer wait
    EXPECT_TRUE(drv.Running());
    // The end frame carries the count 2, matching the two data frames stored. A count one off
    // gives error 4 in CloneReadErrors.
    drv.read(frame(e5Body(2)));
    EXPECT_FALSE(drv.Running());
    EXPECT_EQ(drv.lastError(), 0);
    EXPECT_EQ(eep.ReadBlock(0x10, 3), (Bytes{1, 2, 3}));
    EXPECT_EQ(eep.ReadBlock(0x1FD0, 16), Bytes(16, 0xAB));
    // 0x1FD0 + 16 - 1 = 0x1FDF, the image's last byte. EndAddress 8160 is 0x1FE0, one past it and
    // equal to the image size.
    EXPECT_EQ(drv.lastEeAdr(), 0x1FDF);
    EXPECT_EQ(drv.EndAddress(), 8160);
}

TEST_F(clsCmcQdx3DrvTest, EchoArrivingWithALongAnswerInOneReadIsFound)
{
    drv.workMode(clsCmcQdx3Drv::ModeIdentify);
    drv.Send(kIdentify);
    drv.read(cat(request(kIdentify), frame(e1Body())));
    drv.workMode(clsCmcQdx3Drv::ModeCloneRead);
    drv.Send(kRead);
    Bytes bytes = request(kRead);
    // There are eight 16-byte blocks from 0 to 112, so 128 bytes in all, and the end frame's count
    // of 8 matches them.
    for (uint16_t a = 0; a < 128; a += 16)
        bytes = cat(bytes, frame(e4Body(a, Bytes(16, 0x5A))));
    bytes = cat(bytes, frame(e5Body(8)));
    // This guarantees the single read is longer than 256 bytes, so finding the echo does not
    // depend on a short buffer.
    ASSERT_GT(bytes.size(), 256u);
    drv.read(bytes);
    EXPECT_FALSE(drv.Running());
    EXPECT_EQ(drv.lastError(), 0);
    EXPECT_EQ(eep.ReadBlock(0, 128), Bytes(128, 0x5A));
}

TEST_F(clsCmcQdx3DrvTest, CloneReadErrors)
{
    Bytes lowerCase = e4Body(0x0100, {0xAB});
    // The two characters at indexes 9 and 10 become lower-case 'a' and 'b'. The "lower-case digits
    // pass" case expects the driver to accept them with no error.
    lowerCase[9] = 'a';
    lowerCase[10] = 'b';
    Bytes shortEnd = e5Body(1);
    shortEnd.resize(8);
    Bytes noCount = e5Body(1);
    noCount.resize(12);
    struct Case {
        const char* name;
        std::vector<Bytes> bodies;
        int16_t error;
    } cases[] = {
        {"pair sum 1", {e4Body(0x0100, {1, 2}, 1)}, 3},
        {"count differs from length", {cat(e4Body(0x0100, {1, 2}), TextToByteString("00"))}, 3},
        {"even length", {cat(e4Body(0x0100, {1}), {'0'})}, 3},
        {"block past the image", {e4Body(0x1FD8, Bytes(16, 1))}, 5},
        {"address from 0x8000", {e4Body(0x8000, {1})}, 5},
        {"count one less", {e4Body(0, {1}), e4Body(1, {2}), e5Body(1)}, 4},
        {"wrong identification, right count", {e4Body(0, {1}), e5Body(1, false)}, 3},
        {"end frame too short for the identification", {e4Body(0, {1}), shortEnd}, 3},
        {"end frame without count", {e4Body(0, {1}), noCount}, 4},
        {"lower-case digits pass", {lowerCase, e5Body(1)}, 0},
    };
    for (const auto& c : cases) {
        // The whole image is zeroed before each case. The check after the loop can then tell
        // whether the refused block at 0x1FD8 wrote anything, since 0x1FD8 + 16 = 0x1FE8 runs past
        // the 0x1FE0 end.
        eep.FillBlock(0, 0, 8160);
        drv.lastError(0);
        startRead();
        for (const auto& b : c.bodies)
            drv.read(frame(b));
        EXPECT_FALSE(drv.Running()) << c.name;
        EXPECT_EQ(drv.lastError(), c.error) << c.name;
    }
    EXPECT_EQ(eep.ReadByte(0x1FD8), 0); // the refused block stored nothing
}

TEST_F(clsCmcQdx3DrvTest, NoEchoIsError1AfterASecond)
{
    drv.workMode(clsCmcQdx3Drv::ModeIdentify);
    drv.Send(kIdentify);
    // At 950 ms the echo wait is still open. The tick that reaches 1000 ms ends it with error 1.
    run(950);
    EXPECT_TRUE(drv.Running());
    run(50);
    EXPECT_FALSE(drv.Running());
    EXPECT_EQ(drv.nowError(), 1);
    EXPECT_EQ(drv.lastError(), 1);
    // Reset clears nowError only; lastError still reports the failed operation.
    drv.Reset();
    EXPECT_EQ(drv.nowError(), 0);
    EXPECT_EQ(drv.lastError(), 1);
}

TEST_F(clsCmcQdx3DrvTest, ReSendsThenError2)
{
    // Two retries mean three sendings in all. For each one, the echo is read, 23 ticks (1150 ms)
    // pass with no re-send, and the 24th tick at 1200 ms re-sends. After the third sending that
    // tick ends the operation with error 2.
    sendReading(2);
    for (int sending = 1; sending <= 3; ++sending) {
        ASSERT_EQ(com.written.size(), static_cast<size_t>(sending));
        drv.read(request(kAdjust3));
        run(1150);
        EXPECT_EQ(com.written.size(), static_cast<size_t>(sending)) << sending;
        run(50);
    }
    EXPECT_EQ(com.written.size(), 3u);
    EXPECT_FALSE(drv.Running());
    EXPECT_EQ(drv.lastError(), 2);
}

TEST_F(clsCmcQdx3DrvTest, AReSentFrameIsEchoedByTheOldEchoAndItsNewEchoIgnored)
{
    sendReading(1);
    drv.read(request(kAdjust3));
    run(1200); // no answer: re-sent
    ASSERT_EQ(com.written.size(), 2u);
    // After the re-send only one echo precedes the answer, and the driver still accepts it.
    // varLastE8Answer holds the answer body without its first three bytes.
    drv.read(cat(request(kAdjust3), frame(e8Body(3, 0x5A))));
    EXPECT_FALSE(drv.Running());
    EXPECT_EQ(drv.lastError(), 0);
    EXPECT_EQ(drv.varLastE8Answer(), (Bytes{0x27, 0x27, 0x01, 0x00, 0x03, '5', 'A'}));
}

TEST_F(clsCmcQdx3DrvTest, AdjustAnswerChecks)
{
    struct Case {
        const char* name;
        Bytes body;
        int16_t error;
    } cases[] = {
        {"answer to command 3", e8Body(3, 0x80), 0},
        {"answer to another command", e8Body(4, 0x80), 3},
        {"codes not decimal", e8Body(3, 0x80, {0x27, 0x27, 0x0A, 0x00}), 3},
        {"too short", {0xEF, 0xEE, 0xE8, 0x27, 0x27, 0x01, 0x00}, 3},
    };
    for (const auto& c : cases) {
        drv.lastError(0);
        ASSERT_EQ(sendReading(), 0);
        drv.read(cat(request(kAdjust3), frame(c.body)));
        EXPECT_FALSE(drv.Running()) << c.name;
        EXPECT_EQ(drv.lastError(), c.error) << c.name;
    }
}

TEST_F(clsCmcQdx3DrvTest, CommandWithoutAnswerCompletesWhenWritten)
{
    // Without waitAnswer the command completes as soon as it is written. An answer read afterwards
    // is not stored.
    drv.workMode(clsCmcQdx3Drv::ModeAdjust);
    EXPECT_EQ(drv.Send(kAdjust3), 0);
    EXPECT_FALSE(drv.Running());
    EXPECT_TRUE(drv.SendEnable());
    drv.read(cat(request(kAdjust3), frame(e8Body(3, 1))));
    EXPECT_EQ(drv.lastError(), 0);
    EXPECT_TRUE(drv.varLastE8Answer().empty());
}

TEST_F(clsCmcQdx3DrvTest, StrayEndByteLosesTheFrameBehindIt)
{
    sendReading();
    drv.read(request(kAdjust3));
    // A lone FD ahead of the frame start spoils the frame behind it. No answer is taken, and the
    // wait ends with error 2 after 1200 ms.
    Bytes stray{0xFD, 0xEF, 0xEE, 0xE8};
    drv.read(cat(stray, frame(e8Body(3, 1))));
    EXPECT_TRUE(drv.Running());
    run(1200);
    EXPECT_EQ(drv.lastError(), 2);
}

TEST_F(clsCmcQdx3DrvTest, AnAnswerLongerThanTheWindowIsIgnored)
{
    sendReading();
    drv.read(request(kAdjust3));
    Bytes longAnswer = e8Body(3, 1);
    // The answer is padded with '0' characters to 300 bytes, more than the driver takes as one
    // frame.
    longAnswer.resize(300, '0');
    drv.read(frame(longAnswer));
    EXPECT_TRUE(drv.Running());
    run(1200);
    EXPECT_EQ(drv.lastError(), 2);
}

TEST_F(clsCmcQdx3DrvTest, LineErrorDropsThePartialFrame)
{
    sendReading();
    const Bytes answer = frame(e8Body(3, 1));
    drv.read(cat(request(kAdjust3), Bytes(answer.begin(), answer.begin() + 6)));
    // ClearRxBuffer drops the six bytes already gathered. The remaining bytes alone form no frame,
    // so only the full answer read next completes the operation.
    drv.ClearRxBuffer();
    drv.read(Bytes(answer.begin() + 6, answer.end()));
    EXPECT_TRUE(drv.Running());
    drv.read(answer);
    EXPECT_FALSE(drv.Running());
    EXPECT_EQ(drv.lastError(), 0);
}

TEST_F(clsCmcQdx3DrvTest, CloneWriteIsRefusedBeforeAnyByteGoesOut)
{
    // Both clone-write modes are refused with error 1 and lastError 8, and nothing reaches the
    // link.
    for (int16_t mode : {clsCmcQdx3Drv::ModeCloneWrite, clsCmcQdx3Drv::ModeWriteEnd}) {
        drv.lastError(0);
        drv.workMode(mode);
        EXPECT_EQ(drv.Send({0xE3, 0x27, 0x27, 0x01, 0x00}), 1);
        EXPECT_EQ(drv.lastError(), 8);
        EXPECT_FALSE(drv.Running());
    }
    EXPECT_TRUE(com.written.empty());
}

TEST_F(clsCmcQdx3DrvTest, SettingNowErrorEndsTheWait)
{
    drv.workMode(clsCmcQdx3Drv::ModeIdentify);
    drv.Send(kIdentify);
    // Setting nowError to 0 ends the wait without an error, and the next Send is accepted.
    drv.nowError(0);
    EXPECT_FALSE(drv.Running());
    EXPECT_EQ(drv.lastError(), 0);
    EXPECT_EQ(drv.Send(kIdentify), 0);
}
