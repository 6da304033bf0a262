#pragma once
// Texts of the A/D and D/A readout lines: the reading in decimal and hex and the value
// it stands for (volts, percent, degrees Celsius).

#include <cstdint>
#include <string>

class clsReadoutFormat
{
public:
    static constexpr int kAdLines = 5;
    static constexpr int kDaLines = 9;
    // Lines of each list: the header line and the readings.
    static constexpr int kAdListLines = 1 + kAdLines;
    static constexpr int kDaListLines = 1 + kDaLines;

    // Line text for reading v (0..255) of A/D line k (0..4) or D/A line k (0..8).
    static std::string AdLine(int k, int v);
    static std::string DaLine(int k, int v);
    // Degrees Celsius of the temperature sensor; valid for readings 1..254.
    static double Temperature(int v);
    // Fixed-point text with the given decimals, halves away from zero; without a
    // mandatory integer digit a zero integer part is left out (".50").
    static std::string Fixed(double x, int decimals, bool integerDigit = true);
};
