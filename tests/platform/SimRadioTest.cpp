/*
 * Tests a simulated radio that talks a framed serial protocol. Each frame is FE preamble bytes,
 * then EE EF, a command byte, a body and FD. The helpers build requests and hex-text data bodies
 * with a checksum, and split the radio's output into frames. talk feeds bytes straight into
 * SimRadio and collects what it sends back. The same radio is then reached through SimSerialPort
 * in virtual time, through PtyRadio over a pseudo terminal opened with TermiosSerialPort, and
 * through the separate simradio program.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/TermiosSerialPort.h"
#include "tests/support/PtyRadio.h"
#include "tests/support/SimRadio.h"
#include "tests/support/SimRadioProcess.h"
#include "tests/support/SimSerialPort.h"

using sim::Fault;
using sim::SimRadio;
using Bytes = std::vector<uint8_t>;

namespace
{

// Builds a PC-to-radio frame. For example, request(0xE0, {1}) gives FE FE EE EF E0 01 FD.
Bytes request(uint8_t cmd, Bytes body, int preamble = 2)
{
    Bytes f(static_cast<size_t>(preamble), 0xFE);
    f.insert(f.end(), {0xEE, 0xEF, cmd});
    f.insert(f.end(), body.begin(), body.end());
    f.push_back(0xFD);
    return f;
}

// Returns the characters as their byte values; data bodies travel as hex digits, not as raw bytes.
Bytes hexText(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// Each byte becomes two hex digits and a space, so every expected string ends with a space.
std::string hex(const Bytes& b)
{
    std::string s;
    char t[4];
    for (uint8_t x : b) {
        std::snprintf(t, sizeof t, "%02X ", x);
        s += t;
    }
    return s;
}

// Frames the radio sent, each as the bytes after its last FE, without FD.
std::vector<Bytes> framesOf(const Bytes& out)
{
    std::vector<Bytes> frames;
    Bytes cur;
    bool in = false;
    for (uint8_t b : out) {
        if (b == 0xFE) {
            // Each FE starts the frame again, so a run of preamble bytes leaves only what follows
            // the last one. Bytes outside a frame, such as a lone FB, are dropped.
            cur.clear();
            in = true;
        } else if (b == 0xFD && in) {
            frames.push_back(cur);
            in = false;
        } else if (in) {
            cur.push_back(b);
        }
    }
    return frames;
}

// What a real port receives within the time given, until n bytes came.
Bytes readAtLeast(plat::SerialPort& port, size_t n, int ms = 3000)
{
    Bytes got;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Returns fewer than n bytes only on timeout, and may return more if one read brings extra, so
    // callers compare the size.
    while (got.size() < n && std::chrono::steady_clock::now() < end) {
        uint8_t buf[512];
        int k = port.read(buf, sizeof buf);
        // A negative read result counts as no bytes.
        got.insert(got.end(), buf, buf + std::max(k, 0));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return got;
}

Bytes talk(SimRadio& r, const Bytes& bytes, int baud = 9600)
{
    // The bytes count as sent at this baud. The speed-switch test shows that the radio hears only
    // noise at a speed other than its own.
    r.receive(bytes.data(), bytes.size(), baud);
    return r.takeOutput();
}

// A data frame body as the PC sends it: address, count, data, checksum.
Bytes dataBody(int address, const Bytes& data)
{
    // The checksum is the negated byte sum, so all bytes of the body add up to 0 mod 256. For
    // example, address 0x0100 with data {1,2,3}: 01+00+03+01+02+03 = 0x0A, so the checksum is
    // 0xF6.
    Bytes raw = {uint8_t(address >> 8), uint8_t(address), uint8_t(data.size())};
    raw.insert(raw.end(), data.begin(), data.end());
    uint8_t sum = 0;
    for (uint8_t b : raw)
        sum = uint8_t(sum + b);
    raw.push_back(uint8_t(-sum));
    std::string s;
    char t[3];
    for (uint8_t b : raw) {
        std::snprintf(t, sizeof t, "%02X", b);
        s += t;
    }
    return hexText(s);
}

} // namespace

TEST(SimRadio, EchoesEveryByteAndAnswersIdentify)
{
    SimRadio r;
    // A 14-byte preamble, which the echo must return in full.
    Bytes req = request(0xE0, {0x27, 0x27, 0x00, 0x00}, 14);
    Bytes out = talk(r, req);
    ASSERT_GE(out.size(), req.size());
    EXPECT_EQ(Bytes(out.begin(), out.begin() + long(req.size())), req); // the echo first
    auto frames = framesOf(Bytes(out.begin() + long(req.size()), out.end()));
    ASSERT_EQ(frames.size(), 1u);
    const Bytes& a = frames[0];
    // Three header bytes, the four body bytes taken from the request, then 52 more.
    ASSERT_EQ(a.size(), 3u + 4u + 52u);
    EXPECT_EQ(hex(Bytes(a.begin(), a.begin() + 8)), "EF EE E1 27 27 00 00 34 ");
    EXPECT_EQ(r.framesReceived(0xE0), 1);
}

TEST(SimRadio, ReadSendsTheWholeMapInAlignedChecksummedFrames)
{
    for (bool second : {false, true}) {
        SimRadio r(second ? SimRadio::secondSeries() : SimRadio::firstSeries());
        r.config().echo = false;
        // Byte a holds a*13 mod 256, so the first data byte of each frame can be checked against
        // its address.
        for (size_t a = 0; a < r.image().size(); ++a)
            r.image()[a] = uint8_t(a * 13);
        auto frames = framesOf(talk(r, request(0xE2, {0x27, 0x27, 0, 0})));
        const int last = second ? 0x1FFF : 0x1FDF;
        // One data frame per 16 bytes plus a final E5 frame. The second series ends at 0x1FFF,
        // giving 512 data frames and 513 in all. The first ends at 0x1FDF, giving 510 and 511.
        ASSERT_EQ(frames.size(), size_t((last + 1) / 16 + 1));
        int expect = 0;
        for (size_t i = 0; i + 1 < frames.size(); ++i) {
            const Bytes& f = frames[i];
            ASSERT_EQ(f[2], 0xE4);
            std::string body(f.begin() + 3, f.end());
            // 40 hex digits: two address bytes, a count, 16 data bytes and a checksum, 20 bytes in
            // all.
            ASSERT_EQ(body.size(), 40u);
            EXPECT_EQ(std::stoi(body.substr(0, 4), nullptr, 16), expect);
            int sum = 0;
            for (size_t k = 0; k < body.size(); k += 2)
                sum += std::stoi(body.substr(k, 2), nullptr, 16);
            // The decoded bytes, checksum included, must add up to 0 mod 256.
            EXPECT_EQ(sum % 256, 0);
            // Digits 6 and 7 are the first data byte, after four address digits and two count
            // digits.
            EXPECT_EQ(std::stoi(body.substr(6, 2), nullptr, 16), uint8_t(expect * 13));
            expect += 16;
        }
        const Bytes& e5 = frames.back();
        // The E5 frame ends in two hex digits of the data frame count mod 256: 510 frames give FE
        // and 512 give 00.
        ASSERT_EQ(e5.size(), 3u + 9u + 2u);
        EXPECT_EQ(e5[2], 0xE5);
        char count[3];
        std::snprintf(count, sizeof count, "%02X", int(frames.size() - 1) % 256);
        EXPECT_EQ(std::string(e5.end() - 2, e5.end()), count);
    }
}

TEST(SimRadio, WriteStoresFramesPacesWithFbAndConfirms)
{
    SimRadio r;
    r.config().echo = false;
    // The write request is answered by a lone FB, which framesOf would drop, so the raw output is
    // compared.
    EXPECT_EQ(talk(r, request(0xE3, {0x27, 0x27, 0, 0})), Bytes{0xFB});
    // Frames ending at 0x015F and at 0x01DF reach the pacing phase 96 of 128.
    int fb = 0;
    for (int a = 0x0100; a < 0x01E0; a += 16) {
        // Every byte of the frame holds the address shifted right by four, so 0x0150 ends up
        // holding 0x15.
        Bytes out = talk(r, request(0xE4, dataBody(a, Bytes(16, uint8_t(a >> 4))), 2));
        if (!out.empty()) {
            EXPECT_EQ(out, Bytes{0xFB});
            EXPECT_TRUE(a + 16 == 0x0160 || a + 16 == 0x01E0) << a;
            ++fb;
        }
    }
    EXPECT_EQ(fb, 2);
    EXPECT_EQ(r.image()[0x0150], 0x15);
    EXPECT_TRUE(r.written()[0x01DF]);
    // Addresses below the first frame stay marked as not written.
    EXPECT_FALSE(r.written()[0x00FF]);
    // The end frame carries the configured maker id followed by the frame count as two hex digits.
    Bytes end(r.config().makerId.begin(), r.config().makerId.end());
    end.push_back('0');
    end.push_back('E'); // 14 frames
    auto frames = framesOf(talk(r, request(0xE5, end)));
    ASSERT_EQ(frames.size(), 1u);
    // E6 with 00 confirms the write.
    EXPECT_EQ(hex(frames[0]), "EF EE E6 00 ");
}

TEST(SimRadio, RefusesEndWhenCountOrDataWasWrong)
{
    SimRadio r;
    r.config().echo = false;
    talk(r, request(0xE3, {0x27, 0x27, 0, 0}));
    Bytes bad = dataBody(0x0100, {1, 2, 3});
    bad[bad.size() - 1] = '0'; // checksum spoiled
    talk(r, request(0xE4, bad));
    Bytes end(r.config().makerId.begin(), r.config().makerId.end());
    // Count 01 matches the one frame sent, so the refusal can only come from the spoiled checksum.
    end.insert(end.end(), {'0', '1'});
    // E6 with 01 is the refusal.
    EXPECT_EQ(hex(framesOf(talk(r, request(0xE5, end)))[0]), "EF EE E6 01 ");
}

TEST(SimRadio, HonoursTheLinkScriptsSpeedSwitch)
{
    SimRadio r;
    r.config().echo = false;
    auto sw = [](const char* p) {
        // A switch frame with a 20-byte preamble and 0x01 in the fifth body byte. As the checks
        // show, p's two characters pick the speed: 09 for 38400 and 27 for 9600.
        return request(0xE8, {0x27, 0x27, 0, 0, 0x01, uint8_t(p[0]), uint8_t(p[1])}, 20);
    };
    // At the wrong speed the radio hears noise.
    talk(r, sw("09"), 38400);
    EXPECT_EQ(r.baud(), 9600);
    // With another fifth byte, here 0x55, the E8 frame sets the clone mode to its last two
    // characters instead of switching speed.
    talk(r, request(0xE8, {0x27, 0x27, 0, 0, 0x55, 0x30, 0x31}), 9600);
    EXPECT_EQ(r.cloneMode(), "01");
    talk(r, sw("09"), 9600);
    EXPECT_EQ(r.baud(), 38400);
    // After the switch, frames sent at the old speed get no answer.
    EXPECT_TRUE(talk(r, request(0xE0, {0x27, 0x27, 0, 0}), 9600).empty());
    EXPECT_FALSE(talk(r, request(0xE0, {0x27, 0x27, 0, 0}), 38400).empty());
    talk(r, sw("27"), 38400);
    EXPECT_EQ(r.baud(), 9600);
}

TEST(SimRadio, AddedHandlersComeFirstAndMayPassFramesOn)
{
    SimRadio r;
    r.config().echo = false;
    int seen = 0;
    // The added handler sees every E8 frame before the built-in handling. Returning false passes
    // the frame on; returning true consumes it.
    r.addHandler(0xE8, [&](SimRadio& radio, const sim::SimFrame& f) {
        ++seen;
        if (f.body.size() < 5 || f.body[4] != 0x03) return false;
        radio.sendFrame(0xE8, {0x27, 0x27, 0, 0, 0x03, '4', '2'});
        return true;
    });
    auto frames = framesOf(talk(r, request(0xE8, {0x27, 0x27, 0, 0, 0x03, '0', '0'})));
    ASSERT_EQ(frames.size(), 1u);
    // Only the handler's reply appears; no built-in answer follows it.
    EXPECT_EQ(hex(frames[0]), "EF EE E8 27 27 00 00 03 34 32 ");
    talk(r, request(0xE8, {0x27, 0x27, 0, 0, 0x55, '0', '0'})); // falls through to the link
    EXPECT_EQ(r.cloneMode(), "00");
    EXPECT_EQ(seen, 2);
}

TEST(SimRadio, FaultSwitchesChangeWhatComesBack)
{
    Bytes ident = request(0xE0, {0x27, 0x27, 0, 0});
    {
        SimRadio r;
        r.setFault(Fault::NoAnswer);
        // NoAnswer keeps the echo but drops the answer.
        EXPECT_EQ(talk(r, ident), ident); // echo only
    }
    {
        SimRadio r;
        r.setFault(Fault::NoEcho);
        Bytes out = talk(r, ident);
        EXPECT_EQ(out[0], 0xFE);
        EXPECT_EQ(framesOf(out).size(), 1u);
        // The 59 framed bytes plus three more for the preamble and FD.
        EXPECT_EQ(out.size(), 3u + 4u + 52u + 3u); // the answer alone
    }
    {
        SimRadio r;
        r.setFault(Fault::WrongEcho);
        Bytes out = talk(r, ident);
        // WrongEcho flips the low bit of the echoed byte, here the EE after the two FE.
        EXPECT_EQ(out[2], uint8_t(ident[2] ^ 1));
    }
    {
        SimRadio r;
        r.config().echo = false;
        r.setFault(Fault::FaRefusal);
        // FaRefusal answers the write request with FA instead of FB.
        EXPECT_EQ(talk(r, request(0xE3, {0x27, 0x27, 0, 0})), Bytes{0xFA});
    }
    struct ReadCase {
        Fault fault;
        size_t frames;
    };
    // WrongFrameCount and BadChecksum still send 511 frames and spoil only their contents.
    // MissingAddresses sends one frame fewer, and DataOutsideImage one more.
    for (auto c : {ReadCase{Fault::MissingAddresses, 510}, ReadCase{Fault::DataOutsideImage, 512},
                   ReadCase{Fault::WrongFrameCount, 511}, ReadCase{Fault::BadChecksum, 511}}) {
        SimRadio r;
        r.config().echo = false;
        r.setFault(c.fault);
        auto frames = framesOf(talk(r, request(0xE2, {0x27, 0x27, 0, 0})));
        EXPECT_EQ(frames.size(), c.frames);
    }
}

TEST(SimSerialPort, DrainsSlowlyInVirtualTime)
{
    uint32_t now = 0;
    SimRadio r;
    r.config().echo = false;
    r.config().slowDrainBytesPerSecond = 1000; // one byte a millisecond
    r.setFault(Fault::SlowDrain);
    // The port reads time from the given clock, so the test moves now forward by hand instead of
    // sleeping.
    sim::SimSerialPort port(
        r, [&] { return now; }, plat::SerialSettings{});
    Bytes ident = request(0xE0, {0x27, 0x27, 0, 0});
    EXPECT_EQ(port.write(ident.data(), int(ident.size())), int(ident.size()));
    // Written bytes wait in the out queue and leave at the drain rate: after 5 ms, five fewer are
    // left.
    EXPECT_EQ(port.outQueue(), int(ident.size()));
    now += 5;
    EXPECT_EQ(port.outQueue(), int(ident.size()) - 5);
    EXPECT_EQ(port.inQueue(), 0);
    now += 100;
    EXPECT_EQ(port.outQueue(), 0);
    // Once the request has drained, the 62-byte answer is in the in queue. After 5 ms it was still
    // empty.
    EXPECT_EQ(port.inQueue(), 3 + 4 + 52 + 3);

    r.config().slowDrainBytesPerSecond = 0; // a pulled cable: nothing leaves
    port.write(ident.data(), int(ident.size()));
    now += 100000;
    EXPECT_EQ(port.outQueue(), int(ident.size()));
}

TEST(SimSerialPort, FactoryHonoursPortFaults)
{
    SimRadio r;
    // Ports from the factory share the radio, so faults set on the radio reach a port that is
    // already open and refuse new ones.
    auto f = sim::SimSerialPort::factory(r, [] { return 0u; });
    std::string error;
    auto port = f(1, plat::SerialSettings{}, error);
    ASSERT_TRUE(port);
    r.setFault(Fault::WriteFails);
    uint8_t b = 0;
    // WriteFails makes write on the open port return -1.
    EXPECT_EQ(port->write(&b, 1), -1);
    r.setFault(Fault::PortUnavailable);
    // PortUnavailable makes the factory return no port and fill in error.
    EXPECT_FALSE(f(1, plat::SerialSettings{}, error));
    EXPECT_FALSE(error.empty());
}

TEST(PtyRadio, AnswersARealPortAtTheSpeedItWasSet)
{
    SimRadio r;
    // The simulated radio sits behind a pseudo terminal, whose path TermiosSerialPort opens like a
    // device.
    sim::PtyRadio radio(r);
    ASSERT_TRUE(radio.ok());
    std::string error;
    plat::SerialSettings fast;
    fast.baud = 38400;
    Bytes ident = request(0xE0, {0x27, 0x27, 0, 0}, 14);
    {
        auto port = plat::TermiosSerialPort::open(radio.path(), fast, error);
        ASSERT_TRUE(port) << error;
        port->write(ident.data(), int(ident.size()));
        // serve handles the pending traffic on this thread before the read.
        radio.serve(30);
        uint8_t buf[512];
        EXPECT_EQ(port->read(buf, sizeof buf), int(ident.size())); // echo, no answer at 38400
    }
    auto port = plat::TermiosSerialPort::open(radio.path(), plat::SerialSettings{}, error);
    ASSERT_TRUE(port) << error;
    // start runs the radio in the background while readAtLeast polls; stop ends it.
    radio.start();
    port->write(ident.data(), int(ident.size()));
    // The echo plus the 62-byte answer.
    Bytes got = readAtLeast(*port, ident.size() + 62);
    radio.stop();
    ASSERT_EQ(got.size(), ident.size() + 62);
    EXPECT_EQ(framesOf(Bytes(got.begin() + long(ident.size()), got.end())).size(), 1u);
}

// A client without an echo to wait for changes the port's speed the moment the
// last byte of a switch frame is written; the radio still hears the frame at
// the speed it was sent at, in either direction of the switch.
TEST(PtyRadio, HearsASwitchFrameWrittenJustBeforeThePortChangesSpeed)
{
    SimRadio r(SimRadio::secondSeries());
    sim::PtyRadio radio(r);
    ASSERT_TRUE(radio.ok());
    std::string error;
    auto port = plat::TermiosSerialPort::open(radio.path(), plat::SerialSettings{}, error);
    ASSERT_TRUE(port) << error;
    // Sets the line speed directly on the descriptor, right after a write, without waiting for any
    // echo.
    auto setSpeed = [&](speed_t speed) {
        struct termios t;
        ASSERT_EQ(tcgetattr(port->descriptor(), &t), 0);
        cfsetispeed(&t, speed);
        cfsetospeed(&t, speed);
        ASSERT_EQ(tcsetattr(port->descriptor(), TCSANOW, &t), 0);
    };
    auto sw = [](char a, char b) {
        return request(0xE8, {0x25, 0x27, 0, 0, 0x01, uint8_t(a), uint8_t(b)}, 20);
    };
    const Bytes toFast = sw('0', '9'), toSlow = sw('2', '7');
    const Bytes ident = request(0xE0, {0x25, 0x27, 0, 0}, 14);
    radio.start();
    // The radio has heard the line at its first speed, as after the port's opening.
    port->write(ident.data(), int(ident.size()));
    ASSERT_EQ(readAtLeast(*port, 62).size(), 62u);
    int missed = 0, firstMissed = -1;
    const int rounds = 100;
    for (int i = 0; i < rounds; ++i) {
        // Each round switches to 38400 and back to 9600. Each time it writes the switch frame,
        // changes speed at once, then identifies at the new speed.
        for (const auto& [frame, speed] : {std::pair{&toFast, B38400}, std::pair{&toSlow, B9600}}) {
            port->write(frame->data(), int(frame->size()));
            setSpeed(speed);
            port->write(ident.data(), int(ident.size()));
            // The identify answer, 62 bytes, comes only at the speed the radio listens at.
            if (readAtLeast(*port, 62, 500).size() != 62) {
                ++missed;
                if (firstMissed < 0) firstMissed = i;
            }
        }
    }
    radio.stop();
    EXPECT_EQ(missed, 0) << "of " << 2 * rounds << " switches, first in round " << firstMissed;
    // Every switch frame must reach the radio, two per round.
    EXPECT_EQ(r.framesReceived(0xE8), 2 * rounds);
}

TEST(SimRadioProgram, PrintsItsDeviceAndAnswers)
{
    // Skipped when no executable simradio is in the working directory.
    if (access("./simradio", X_OK) != 0) GTEST_SKIP() << "simradio is not built";
    sim::SimRadioProcess radio({"--series", "2", "--echo", "on", "--seconds", "30"});
    ASSERT_TRUE(radio.ok());
    std::string error;
    auto port = plat::TermiosSerialPort::open(radio.path(), plat::SerialSettings{}, error);
    ASSERT_TRUE(port) << error;
    Bytes ident = request(0xE0, {0x25, 0x27, 0, 0});
    port->write(ident.data(), int(ident.size()));
    Bytes got = readAtLeast(*port, ident.size() + 62);
    // The port is closed before the program is stopped and its exit status checked.
    port.reset();
    int status = radio.stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_EQ(got.size(), ident.size() + 62);
    auto frames = framesOf(Bytes(got.begin() + long(ident.size()), got.end()));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(hex(Bytes(frames[0].begin(), frames[0].begin() + 8)), "EF EE E1 25 27 00 00 34 ");
    // The offset 3 + 4 + 35 skips the header and the four request bytes.
    EXPECT_EQ(frames[0][3 + 4 + 35], 2); // map revision of the second series
}
