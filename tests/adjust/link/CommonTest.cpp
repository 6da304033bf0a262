/*
 * These tests check the link layer's text and hex helpers and its error box against tables of
 * inputs and expected outputs. The error box runs through a scripted message service, so it shows
 * nothing and returns OK. Together the cases pin down how each helper treats odd input: lone
 * digits, non-hex characters, empty input and 16-bit sign.
 */
#include "adjust/link/Common.h"

#include "platform/MessageService.h"

#include <gtest/gtest.h>

TEST(CommonTest, EscapeNToCrLf)
{
    EXPECT_EQ(EscapeNToCrLf("a\\nb"), "a\r\nb");
    // Only a lowercase n after the backslash becomes CR LF; a trailing lone backslash is kept.
    EXPECT_EQ(EscapeNToCrLf("a\\Nb"), "a\\Nb");
    EXPECT_EQ(EscapeNToCrLf("\\n\\n"), "\r\n\r\n");
    EXPECT_EQ(EscapeNToCrLf("end\\"), "end\\");
}

TEST(CommonTest, HexTextToBytes)
{
    struct Case {
        const char* text;
        Bytes bytes;
    } cases[] = {
        {"E0 27 27", {0xE0, 0x27, 0x27}},
        {"E0 272", {0xE0, 0x27}}, // a lone last digit is dropped
        {"ZZ", {0x00}},           // a pair not starting with a digit
        {"E8272701003031", {0xE8, 0x27, 0x27, 0x01, 0x00, 0x30, 0x31}},
        {"aF", {0xAF}},
        {"5Z", {0x05}}, // second character not a digit: the first's value
        {"", {}},
        {"7", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexTextToBytes(c.text), c.bytes) << c.text;
}

TEST(CommonTest, BytesToHexTextAndTextToByteString)
{
    EXPECT_EQ(BytesToHexText({0xE0, 0x27}), "E027");
    EXPECT_EQ(BytesToHexText({0x0A}), "0A");
    EXPECT_EQ(BytesToHexText({}), "");
    EXPECT_EQ(TextToByteString("1A"), (Bytes{0x31, 0x41}));
}

TEST(CommonTest, AsciiHexToInt)
{
    struct Case {
        Bytes digits;
        int16_t value;
    } cases[] = {
        {{'1', 'A'}, 26},
        {{'0', 'A'}, 10},
        {{'f', 'f'}, 255},
        {{'8', '0', '0', '0'}, -32768},
        {{'F', 'F', 'F', 'F'}, -1},
        {{'1', 'G', '2'}, 1},
        {{'G', '1'}, 0},
        {{}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AsciiHexToInt(c.digits), c.value);
}

TEST(CommonTest, AsciiHexAndHex2)
{
    struct Case {
        uint16_t value;
        const char* asciiHex;
        const char* hex2;
    } cases[] = {
        {0x1A, "3141", "1A"}, {5, "3035", "05"},   {0x12C, "3243", "2C"},
        {0, "3030", "00"},    {255, "4646", "FF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AsciiHex(c.value), c.asciiHex) << c.value;
        EXPECT_EQ(Hex2(c.value), c.hex2) << c.value;
    }
}

TEST(CommonTest, ShowErrorBoxIsACriticalBoxWithOkOnly)
{
    plat::ScriptedMessages boxes;
    plat::ScopedMessageService use(boxes);
    EXPECT_EQ(ShowErrorBox("one\\ntwo"), plat::IdOk);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The caption is fixed, and the backslash-n in the text arrives as CR LF.
    EXPECT_EQ(boxes.shown[0].caption, "PR-52QX ADJ Rev.1.0");
    EXPECT_EQ(boxes.shown[0].text, "one\r\ntwo");
    EXPECT_EQ(boxes.shown[0].icon, plat::MsgIcon::Error);
    EXPECT_EQ(boxes.shown[0].buttons, plat::MsgButtons::Ok);
}
