#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace sim
{

// Faults that can be switched on. Radio faults change what the radio sends;
// cable faults change the echo; port faults act in the in-process port
// (SimSerialPort) and mean nothing on a pseudo-terminal.
enum class Fault {
    NoAnswer,         // the radio answers no request (the cable still echoes)
    NoEcho,           // the cable returns nothing of what the PC sends
    WrongEcho,        // the cable returns one byte altered (the third one sent)
    BadChecksum,      // the second data frame of a read carries a wrong checksum
    WrongFrameCount,  // the end frame of a read counts one frame too many
    MissingAddresses, // a read leaves out its second data frame
    DataOutsideImage, // a read sends one more frame, addressed at the image size
    FaRefusal,        // a write request is refused with FA
    NoE6,             // the end frame of a write is not answered
    E6Refused,        // the end frame of a write is answered E6 01
    Garbage,          // every answer is noise and a malformed frame
    SlowDrain,        // port: the transmit queue drains at Config::slowDrainBytesPerSecond
    PortUnavailable,  // port: opening fails
    WriteFails,       // port: writing fails
};

// One frame the radio received: the bytes after the last FE and before FD are
// EE EF, the command, then the body.
struct SimFrame {
    uint8_t command = 0;
    std::vector<uint8_t> body;
};

// The radio side of the clone protocol, with the cable's echo. It is a plain
// byte machine: the carrier (SimSerialPort in-process, PtyRadio on a
// pseudo-terminal) hands it the bytes the PC sent and takes what comes back.
//
// Extending it: every received frame goes to the handlers registered for its
// command byte, newest first, until one answers true. Another command set (for
// example the adjust utility's E8 commands) is added from a separate file:
//
//     radio.addHandler(0xE8, [](sim::SimRadio& r, const sim::SimFrame& f) {
//         // f.body: model code (2), sub-code (2), command number, value ...
//         if (f.body.size() < 5 || f.body[4] != 3) return false; // not ours
//         r.sendFrame(0xE8, {...answer...});
//         return true;
//     });
//
// The built-in E8 handler takes only the link script's speed switch (sub-command
// 01: "27" -> 9600 baud, "09" -> 38400 baud) and clone-mode frame (sub-command
// 55); other E8 frames fall through to handlers added later (which are asked
// first anyway). Handlers may use image(), config(), hasFault(), send() and
// sendFrame().
class SimRadio
{
public:
    struct Config {
        uint16_t modelCode = 0x2727;
        uint16_t subCode = 0;
        std::vector<uint8_t> info;       // identify answer's information block (52 bytes)
        int imageSize = 8160;            // bytes of memory
        int lastAddress = 0x1FDF;        // a read sends 0x0000..lastAddress
        bool echo = true;                // the cable returns every byte
        bool goAfterWriteRequest = true; // FB after E3
        int pacingPeriod = 128;          // FB whenever a frame ends at period*k + phase - 1
        int pacingPhase = 96;            // (period 0: no pacing)
        bool frameCount = true;          // end frames carry the frame count
        int initialBaud = 9600;          // speed the radio listens at
        std::array<uint8_t, 9> makerId{};
        int slowDrainBytesPerSecond = 200; // Fault::SlowDrain; 0: never drains
    };
    using Handler = std::function<bool(SimRadio&, const SimFrame&)>;

    // A first-series radio (model 0x2727, 8160 bytes, echo, FB pacing 128/96)
    // and a second-series one (model 0x2527, 16384 bytes, reads to 0x1FFF, no
    // echo, no FB at all). Both carry the build's maker identification.
    static Config firstSeries();
    static Config secondSeries();
    // A 52-byte information block: length byte, two comments, revision 1.0,
    // the map revision given, serial number "12345678".
    static std::vector<uint8_t> makeInfo(uint8_t mapRevision);

    explicit SimRadio(Config config = firstSeries());

    // Fault names as the simradio program takes them: no-answer, no-echo,
    // wrong-echo, bad-checksum, wrong-frame-count, missing-addresses,
    // data-outside-image, fa-refusal, no-e6, e6-refused, garbage, slow-drain,
    // port-unavailable, write-fails.
    static bool faultByName(const std::string& name, Fault& fault);
    static std::vector<std::string> faultNames();

    // Bytes the PC put on the line at `pcBaud` with `pcDataBits`. The radio
    // understands them only at its own speed; the echo comes back in any case.
    // A carrier that cannot tell on which side of a speed change the bytes were
    // sent names the other speed as `orBaud`; the radio then hears them at
    // either.
    void receive(const uint8_t* data, size_t n, int pcBaud, int pcDataBits = 8, int orBaud = 0);
    // Everything sent back on the line since the last call (echo and answers).
    std::vector<uint8_t> takeOutput();
    bool hasOutput() const { return !out_.empty(); }

    void addHandler(uint8_t command, Handler handler);
    void send(const std::vector<uint8_t>& bytes);
    // FE FE EF EE command body FD
    void sendFrame(uint8_t command, const std::vector<uint8_t>& body);

    void setFault(Fault f, bool on = true);
    bool hasFault(Fault f) const { return faults_.count(f) != 0; }
    void clearFaults() { faults_.clear(); }

    Config& config() { return config_; }
    const Config& config() const { return config_; }
    std::vector<uint8_t>& image() { return image_; }
    int baud() const { return baud_; }
    // Frames received per command byte.
    int framesReceived(uint8_t command) const { return counts_[command]; }
    // Addresses stored by data frames of writes.
    const std::vector<bool>& written() const { return written_; }
    // Mode byte pair of the last clone-mode frame (E8 55), "" before one.
    const std::string& cloneMode() const { return mode_; }
    // FB bytes sent during the current or last write.
    int goBytesSent() const { return goSent_; }

private:
    void dispatch(const std::vector<uint8_t>& frame);
    bool identify(const SimFrame& f);
    bool read(const SimFrame& f);
    bool writeRequest(const SimFrame& f);
    bool data(const SimFrame& f);
    bool end(const SimFrame& f);
    bool speedSwitch(const SimFrame& f);
    void sendGarbage(uint8_t command);
    std::vector<uint8_t> dataFrame(int address, int count, int checksumError) const;

    Config config_;
    std::vector<uint8_t> image_;
    std::vector<bool> written_;
    std::set<Fault> faults_;
    std::vector<std::pair<uint8_t, Handler>> handlers_;
    std::vector<uint8_t> out_;
    std::vector<uint8_t> frame_;
    bool inFrame_ = false;
    int baud_;
    long echoed_ = 0;
    int counts_[256] = {};
    std::string mode_;
    int writeFrames_ = 0;
    bool writeBad_ = false;
    int goSent_ = 0;
};

} // namespace sim
