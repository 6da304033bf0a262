// Simulated radio on a pseudo-terminal. Prints the device path on the first
// line of stdout, then answers as a radio until it is ended (SIGINT, SIGTERM)
// or --seconds have passed. Point a program at it with PRQX_COM<N>=<path>.
// A first-series radio also takes the adjust utility's commands.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "common/cmcEeprom.h"
#include "common/cmcGTex.h"
#include "common/cmcQdxFile.h"
#include "tests/support/PtyRadio.h"
#include "tests/support/SimRadio.h"
#include "tests/support/SimRadioAdjust.h"

namespace
{

// Set only by onSignal and polled by the serve loop in main, so the radio stops within one serve
// call after SIGINT or SIGTERM.
volatile sig_atomic_t gStop = 0;
void onSignal(int)
{
    gStop = 1;
}

// Lists the options and every fault name on stderr and returns 2, so each parse error can end main
// with `return usage();`.
int usage()
{
    std::fprintf(stderr,
                 "usage: simradio [--series 1|2] [--model HEX] [--sub HEX] [--info HEX]\n"
                 "                [--echo on|off] [--go on|off] [--pacing PERIOD/PHASE|off]\n"
                 "                [--fill zero|counter] [--image FILE] [--fault NAME]...\n"
                 "                [--adjust on|off] [--pace on|off] [--seconds N]\n"
                 "faults:");
    for (const auto& n : sim::SimRadio::faultNames())
        std::fprintf(stderr, " %s", n.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

// Keeps only the hex digits of the text, so separators are skipped: "0A 1b" gives the digits
// "0A1b" and the bytes {0x0A, 0x1B}. An odd digit count is refused, and an empty text gives no
// bytes and true.
bool parseHexBytes(const char* text, std::vector<uint8_t>& out)
{
    out.clear();
    std::string digits;
    for (const char* p = text; *p; ++p)
        if (std::isxdigit(static_cast<unsigned char>(*p))) digits += *p;
    if (digits.size() % 2) return false;
    for (size_t i = 0; i < digits.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return true;
}

// Reads a clone image file into the radio's memory; the file's codes and map
// revision are taken as they are. False (and the reason on stderr) on failure.
bool loadImage(const std::string& file, sim::SimRadio& radio)
{
    // Texts of the file reader's messages, which go to stderr here.
    cmcGTex texts;
    // The table runs as pairs of "#Name" and text lines and ends with "#End_Of_Ovl".
    texts.SetArray({"#GI_Sys_AppTitle",
                    "simradio",
                    "#GI_Mess_FileErr_Headline",
                    "The clone image file cannot be served.",
                    "#GI_Mess_FileErr_FileOpen",
                    "The file does not open.",
                    "#GI_Mess_FileErr_FileAccess",
                    "The file cannot be read.",
                    "#GI_Mess_FileErr_Model",
                    "Another model.",
                    "#GI_Mess_FileErr_Extra",
                    "Another sub-code.",
                    "#GI_Mess_FileErr_MapRev",
                    "Map revision refused.",
                    "#GI_Mess_FileErr_Format",
                    "Malformed line.",
                    "#GI_Mess_FileErr_Coverage",
                    "Addresses of the clone range are missing.",
                    "#GI_Mess_FileErr_Data",
                    "Data outside the clone range.",
                    "#GI_Mess_FileErr_Newer",
                    "Newer data.",
                    "#End_Of_Ovl"});
    // The reader's messages find their texts through the global only while Load runs; it is
    // cleared again before the local table goes out of scope.
    gGTex = &texts;
    const auto& c = radio.config();
    cmcEeprom image;
    image.SetSize(c.imageSize);
    // The clone range runs from address 0 to the configured last address.
    const dst_AdrRange map[] = {{0, c.lastAddress}, {1, 0}};
    cmcQdxFile reader;
    reader.SetImage(&image);
    // Both checks accept everything, so a file of another map revision, model or sub-code still
    // loads.
    reader.SetMapRevCheck([](int) { return 1; });
    reader.SetModelCheck([](int32_t, int32_t, int*) { return 1; });
    const int result = reader.Load(file, map);
    gGTex = nullptr;
    if (result != FileErr_None) return false;
    // The radio's image is replaced by all imageSize bytes that were read.
    radio.image().assign(image.Data(), image.Data() + image.GetSize());
    return true;
}

// Only "on" and "off" are accepted; for any other text out keeps its value and the caller shows
// the usage.
bool onOff(const char* v, bool& out)
{
    if (!std::strcmp(v, "on")) return out = true, true;
    if (!std::strcmp(v, "off")) return out = false, true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Looks for --series first, because the series picks the defaults that the other options then
    // change; the main loop skips its value.
    int series = 1;
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--series")) series = std::atoi(argv[i + 1]);
    if (series != 1 && series != 2) return usage();
    sim::SimRadio::Config c =
        series == 1 ? sim::SimRadio::firstSeries() : sim::SimRadio::secondSeries();
    std::vector<sim::Fault> faults;
    bool counter = false;
    std::string imageFile;
    double seconds = 0;
    // The adjust commands are on by default only for the first series.
    bool adjust = series == 1;
    bool pace = false;
    bool subGiven = false;

    for (int i = 1; i < argc; ++i) {
        std::string opt = argv[i];
        // Every option takes a value, so an option at the end with nothing after it is a usage
        // error.
        if (i + 1 >= argc) return usage();
        const char* v = argv[++i];
        if (opt == "--series") {
        } else if (opt == "--model") {
            // Read as hex; text that is not hex gives 0, and the value is cut to 16 bits.
            c.modelCode = static_cast<uint16_t>(std::strtoul(v, nullptr, 16));
        } else if (opt == "--sub") {
            c.subCode = static_cast<uint16_t>(std::strtoul(v, nullptr, 16));
            subGiven = true;
        } else if (opt == "--info") {
            if (!parseHexBytes(v, c.info)) return usage();
        } else if (opt == "--echo") {
            if (!onOff(v, c.echo)) return usage();
        } else if (opt == "--go") {
            if (!onOff(v, c.goAfterWriteRequest)) return usage();
        } else if (opt == "--pacing") {
            if (!std::strcmp(v, "off")) {
                c.pacingPeriod = c.pacingPhase = 0;
            } else if (std::sscanf(v, "%d/%d", &c.pacingPeriod, &c.pacingPhase) != 2) {
                return usage();
            }
        } else if (opt == "--fill") {
            // Only "counter" and "zero" pass; "zero" leaves the image as the radio made it.
            counter = !std::strcmp(v, "counter");
            if (!counter && std::strcmp(v, "zero")) return usage();
        } else if (opt == "--image") {
            imageFile = v;
        } else if (opt == "--fault") {
            sim::Fault f;
            if (!sim::SimRadio::faultByName(v, f)) return usage();
            faults.push_back(f);
        } else if (opt == "--adjust") {
            if (!onOff(v, adjust)) return usage();
        } else if (opt == "--pace") {
            if (!onOff(v, pace)) return usage();
        } else if (opt == "--seconds") {
            seconds = std::atof(v);
        } else {
            return usage();
        }
    }

    sim::SimRadio radio(c);
    // The adjust side answers with the sub-code the utility expects unless told otherwise.
    std::unique_ptr<sim::SimRadioAdjust> adjustSide;
    if (adjust) adjustSide = std::make_unique<sim::SimRadioAdjust>(radio);
    // Applied after the adjust side exists, so that a sub-code given on the command line wins over
    // the one set for the utility.
    if (subGiven) radio.config().subCode = c.subCode;
    // Faults are set in command-line order; a fault named twice is set twice.
    for (auto f : faults)
        radio.setFault(f);
    if (!imageFile.empty()) {
        if (!loadImage(imageFile, radio)) return 1;
    } else {
        auto& img = radio.image();
        if (counter) {
            // Each byte is its address times 7 plus 3, modulo 256: address 0 holds 3, address 1
            // holds 10, and address 40 holds 283 mod 256 = 27.
            for (size_t a = 0; a < img.size(); ++a)
                img[a] = static_cast<uint8_t>(a * 7 + 3);
        }
        // The image header a programming program checks after a read.
        img[0] = series == 1 ? 0x27 : 0x25;
        // These header bytes are written after the counter fill, so they overwrite the fill's
        // values.
        img[1] = series == 1 ? 0x21 : 0x26;
        img[2] = 1;
        // The eight maker-ID bytes go to 0x100 to 0x107, and the series number goes to 0x108.
        for (int i = 0; i < 8; ++i)
            img[size_t(0x100 + i)] = c.makerId[size_t(i)];
        img[0x108] = static_cast<uint8_t>(series);
        img[series == 1 ? 0x11CB : 0x0FE7] = 0; // current data, no lockout
    }

    sim::PtyRadio pty(radio);
    pty.setPacing(pace);
    // Checked before the path is printed, so a failed start prints no path and exits with 1.
    if (!pty.ok()) {
        std::fprintf(stderr, "simradio: cannot make a pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    // The path goes on the first stdout line. The flush matters when stdout is a pipe, because the
    // reader waits for this line before it opens the port.
    std::printf("%s\n", pty.path().c_str());
    std::fflush(stdout);

    // The handlers are installed only after the path is out.
    signal(SIGINT, onSignal);
    signal(SIGTERM, onSignal);
    auto start = std::chrono::steady_clock::now();
    // With --seconds at 0 or below the loop ends only on a signal. Otherwise the time is checked
    // after each serve call of 50, so the run can last a little longer than asked.
    while (!gStop) {
        pty.serve(50);
        if (seconds > 0 &&
            std::chrono::steady_clock::now() - start > std::chrono::duration<double>(seconds))
            break;
    }
    return 0;
}
