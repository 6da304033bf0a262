/*
 * Builds each readout line from a table entry that pairs a label with how to show the raw byte.
 * The line is the label, the decimal value, two hex digits and a scaled value, right-aligned in a
 * fixed field. AdLine and DaLine only range-check k before handing the entry to lineText.
 * Temperature and Fixed turn the byte into the scaled value.
 */
#include "adjust/app/clsReadoutFormat.h"

#include <cmath>
#include <cstdio>

namespace
{

enum class Shown { Volts5, Volts10, Percent, Temperature, Empty };

struct Line {
    const char* label;
    Shown shown;
};

// The fifth A/D entry is Empty, so its line renders as an empty string.
const Line kAd[clsReadoutFormat::kAdLines] = {
    {"VIN  :", Shown::Volts10}, {"TEMPS:", Shown::Temperature},
    {"LVIN :", Shown::Volts5},  {"SD   :", Shown::Volts5},
    {"", Shown::Empty},
};

const Line kDa[clsReadoutFormat::kDaLines] = {
    {"BPF T1 :", Shown::Volts5}, {"T2/POW :", Shown::Volts5}, {"TX LVA :", Shown::Volts5},
    {"RX LVA :", Shown::Volts5}, {"REF    :", Shown::Volts5}, {"MOD BAL:", Shown::Percent},
    {"Dev    :", Shown::Volts5}, {"CTCSS  :", Shown::Volts5}, {"SQL Lev:", Shown::Percent},
};

// Adds at most three spaces, then keeps the last width characters. rightAlign("7", 3) gives "  7",
// rightAlign("1234", 3) gives "234", and text more than three short of width stays short.
std::string rightAlign(const std::string& text, size_t width)
{
    const std::string padded = "   " + text;
    return padded.size() > width ? padded.substr(padded.size() - width) : padded;
}

std::string lineText(const Line& line, int v)
{
    if (line.shown == Shown::Empty) return "";
    char hex[3];
    // Masking keeps the hex field at two digits even for v outside 0..255. For v = 128 the line
    // reads label, "128:80h:", then 128*5/255 = 2.5098 shown as "  2.51V".
    std::snprintf(hex, sizeof hex, "%02X", v & 0xFF);
    std::string text = line.label + rightAlign(std::to_string(v), 3) + ":" + hex + "h:";
    switch (line.shown) {
    case Shown::Volts5:
        return text + rightAlign(clsReadoutFormat::Fixed(v * 5.0 / 255.0, 2) + "V", 7);
    case Shown::Volts10:
        return text + rightAlign(clsReadoutFormat::Fixed(v * 10.0 / 255.0, 2) + "V", 7);
    case Shown::Percent:
        return text + rightAlign(clsReadoutFormat::Fixed(v * 100.0 / 255.0, 2) + "%", 7);
    case Shown::Temperature:
        // The sensor's ends mean an open or shorted line.
        if (v <= 0 || v >= 255) return text + "*Error";
        return text +
               rightAlign(
                   clsReadoutFormat::Fixed(clsReadoutFormat::Temperature(v), 2, false) + "'C", 8);
    default:
        return text;
    }
}

} // namespace

std::string clsReadoutFormat::AdLine(int k, int v)
{
    return k >= 0 && k < kAdLines ? lineText(kAd[k], v) : std::string();
}

std::string clsReadoutFormat::DaLine(int k, int v)
{
    return k >= 0 && k < kDaLines ? lineText(kDa[k], v) : std::string();
}

double clsReadoutFormat::Temperature(int v)
{
    // NTC divider: R25 = 47 kOhm, B = 4000 K.
    const double u = v * 5.0 / 255.0;
    // Equals 100000 * (5 - u) / u. The B-equation then gives degrees: v = 128 gives u = 2.51 V, r
    // of about 99.2 kOhm and about 9.3 'C.
    const double r = (500000.0 - 100000.0 * u) / u;
    return 1.0 / (std::log(r / 47000.0) / 4000.0 + 1.0 / 298.15) - 273.15;
}

std::string clsReadoutFormat::Fixed(double x, int decimals, bool integerDigit)
{
    // Fixed(0.5, 2, false) first prints "0.50", then drops the lone zero to give ".50". For -0.5
    // the zero after the sign goes, giving "-.50".
    const double scale = std::pow(10.0, decimals);
    // A little slack so that a decimal half stored just below itself still rounds up.
    double rounded = std::round(x * scale * (1.0 + 1e-12)) / scale;
    if (rounded == 0.0) rounded = 0.0; // no "-0.00"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
    std::string text = buf;
    if (!integerDigit) {
        const bool negative = !text.empty() && text[0] == '-';
        const size_t digit = negative ? 1 : 0;
        // Only a zero integer part matches: "10.50" fails the two-character compare and is kept.
        if (text.compare(digit, 2, "0.") == 0) text.erase(digit, 1);
    }
    return text;
}
