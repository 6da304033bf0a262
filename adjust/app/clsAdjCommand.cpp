/*
 * Builds adjust-command payloads, checks answers against the radio's code, takes out their value,
 * and rescales modulation levels between absolute and 0..255 share form, rounding half up.
 */
#include "adjust/app/clsAdjCommand.h"

#include <cmath>

std::string clsAdjCommand::Payload(int16_t command, int16_t value)
{
    return Hex2(static_cast<uint16_t>(command)) + AsciiHex(static_cast<uint16_t>(value & 0xFF));
}

bool clsAdjCommand::CheckE8Answer(const Bytes& answer, const Bytes& rigCode)
{
    // An answer passes only with exactly seven bytes, its first four equal to the rig code's first
    // four, and its last two hex digits.
    if (answer.size() != 7) return false;
    if (rigCode.size() < 4 || !std::equal(rigCode.begin(), rigCode.begin() + 4, answer.begin()))
        return false;
    return HexDigitValue(answer[5]) >= 0 && HexDigitValue(answer[6]) >= 0;
}

int16_t clsAdjCommand::E8AnswerValue(const Bytes& answer)
{
    if (answer.size() < 7) return 0;
    return AsciiHexToInt(Bytes(answer.begin() + 5, answer.begin() + 7));
}

int16_t clsAdjCommand::ScaleTo255(int16_t a, int16_t b)
{
    if (a < 1 || b < 1) return 0;
    // Example: a 64 and b 128 give 64 * 255 / 128 = 127.5, which rounds to 128.
    const double v = std::floor(double(a) * 255.0 / double(b) + 0.5);
    return v > 255 ? 255 : static_cast<int16_t>(v);
}

int16_t clsAdjCommand::ScaleFrom255(int16_t a, int16_t b)
{
    const int32_t product = int32_t{a} * int32_t{b};
    // Example: a 200 and b 128 give 25600 / 255 = 100.4, so 100.
    const double v = std::floor(double(product) / 255.0 + 0.5);
    return v > 255 ? 255 : static_cast<int16_t>(v);
}
