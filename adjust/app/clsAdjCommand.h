#pragma once
// Adjust commands as the model builds and checks them: the payload (command number and
// value), the check of an answer and the value it carries, and the scaling between the
// wide and narrow modulation levels.

#include "adjust/link/Common.h"

#include <cstdint>
#include <string>

class clsAdjCommand
{
public:
    // Hex text of command and value: "02" + the value's digits as ASCII hex ("3031").
    static std::string Payload(int16_t command, int16_t value);
    // Seven bytes: the radio's model and sub-code, the command, two ASCII hex digits.
    static bool CheckE8Answer(const Bytes& answer, const Bytes& rigCode);
    static int16_t E8AnswerValue(const Bytes& answer);
    // a as a share of b on the 0..255 scale; 0 without a level.
    static int16_t ScaleTo255(int16_t a, int16_t b);
    // The share b of a.
    static int16_t ScaleFrom255(int16_t a, int16_t b);
};
