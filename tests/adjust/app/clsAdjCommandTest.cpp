/*
 * Checks the static helpers of clsAdjCommand: the hex text built for an E8 command, whether an E8
 * answer from the radio is accepted and what value it carries, and the integer scaling between a
 * range and 0..255.
 */
#include "adjust/app/clsAdjCommand.h"

#include <gtest/gtest.h>

namespace
{

// Stands for the radio's four code bytes, which CheckE8Answer compares with the first four bytes
// of an answer.
const Bytes kRig{0x27, 0x27, 0x01, 0x00};

// Builds a well-formed 7-byte answer: the four code bytes of kRig, 0x03, then two hex digit
// characters.
Bytes answer(uint8_t d1, uint8_t d2)
{
    return {0x27, 0x27, 0x01, 0x00, 0x03, d1, d2};
}

} // namespace

TEST(clsAdjCommand, Payload)
{
    EXPECT_EQ(clsAdjCommand::Payload(2, 1), "023031");
    // The command comes first as two hex digits, then the character codes of the value's two hex
    // digits: 128 is "80", '8' is 0x38 and '0' is 0x30, so the payload is "093830".
    EXPECT_EQ(clsAdjCommand::Payload(9, 128), "093830");
    EXPECT_EQ(clsAdjCommand::Payload(22, 255), "164646");
    // only the low byte of a value travels
    EXPECT_EQ(clsAdjCommand::Payload(3, 0x1AB), "034142");
}

TEST(clsAdjCommand, AnswerCheckAndValue)
{
    struct Case {
        Bytes answer;
        bool ok;
        int value;
    } cases[] = {
        {answer('F', 'F'), true, 255},
        {answer('0', '0'), true, 0},
        {answer('7', 'a'), true, 0x7A},
        {answer('G', '1'), false, 0},
        {answer(' ', '1'), false, 0},
        {{0x27, 0x27, 0x01, 0x00, 0x03, 'F'}, false, 0},
        {{0x27, 0x27, 0x01, 0x00, 0x03, 'F', 'F', 'F'}, false, 0},
        {{0x27, 0x28, 0x01, 0x00, 0x03, 'F', 'F'}, false, 0},
        {{0x27, 0x27, 0x02, 0x00, 0x03, 'F', 'F'}, false, 0},
        {{}, false, 0},
    };
    for (const Case& c : cases) {
        // Lowercase digits pass. A length other than 7, a changed code byte, a non-hex digit or an
        // empty answer is refused.
        EXPECT_EQ(clsAdjCommand::CheckE8Answer(c.answer, kRig), c.ok) << c.answer.size();
        if (c.ok) {
            EXPECT_EQ(clsAdjCommand::E8AnswerValue(c.answer), c.value);
        }
    }
    // Without the radio's codes (no read yet) nothing is acceptable.
    EXPECT_FALSE(clsAdjCommand::CheckE8Answer(answer('F', 'F'), {}));
}

TEST(clsAdjCommand, Scaling)
{
    struct Case {
        int16_t a, b, to, from;
    } cases[] = {
        {100, 200, 128, 78},  {0, 200, 0, 0}, {100, 0, 0, 0},      {255, 1, 255, 1},
        {255, 255, 255, 255}, {1, 1, 255, 0}, {200, 100, 255, 78}, {-5, 10, 0, 0},
    };
    for (const Case& c : cases) {
        // ScaleTo255 gives a*255/b and ScaleFrom255 gives a*b/255, rounded and held in 0..255. For
        // 100,200 this is 127.5, giving 128, and 78.4, giving 78. For 200,100 it is 510, held at
        // 255. A zero b gives 0.
        EXPECT_EQ(clsAdjCommand::ScaleTo255(c.a, c.b), c.to) << c.a << "," << c.b;
        EXPECT_EQ(clsAdjCommand::ScaleFrom255(c.a, c.b), c.from) << c.a << "," << c.b;
    }
}
