/*
 * Checks two cell converters through ConvFixture. indConvDtmfCode packs typed DTMF characters two
 * per byte into a digit array and sets its length. indConvHexPassword turns typed digits into an
 * integer shown at a fixed width. Each call gets a capsule from the fixture's Typed, Key or
 * Printed helper and reports through the fixture's cap text, its selection and action; every typed
 * entry here returns 1, while drawing and keys return 0.
 */
#include <gtest/gtest.h>

#include "ConvFixture.h"
#include "model/indConvDtmf.h"

namespace
{

using indConvDtmfTest = ConvFixture;

// '*' and '#' pack as nibbles E and F, letters are upper-cased, spaces and '-' are dropped, and
// unused places become 0.
TEST_F(indConvDtmfTest, DtmfTypedCodes)
{
    struct Case {
        const char* typed;
        int max;
        std::vector<uint8_t> bytes;
        int length;
        const char* shown;
    } cases[] = {
        {"12*#", 16, {0x12, 0xEF, 0, 0, 0, 0, 0, 0}, 4, "12*#"},
        {"a b-c", 16, {0xAB, 0xC0, 0, 0, 0, 0, 0, 0}, 3, "ABC"},
        {"", 16, {0, 0, 0, 0, 0, 0, 0, 0}, 0, ""},
        {"123456", 4, {0x12, 0x34, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99}, 4, "1234"},
        {"0dD", 16, {0x0D, 0xD0, 0, 0, 0, 0, 0, 0}, 3, "0DD"},
    };
    for (const Case& c : cases) {
        uint8_t digits[8];
        // Prefilled with 0x99 to show which bytes get written: max 16 rewrites all eight bytes (16
        // nibbles), while max 4 rewrites only the first two, so "123456" leaves the rest at 0x99.
        std::fill(digits, digits + 8, 0x99);
        // Starts at 9 so the expected length can only come from the converter.
        uint8_t length = 9;
        EXPECT_EQ(indConvDtmfCode(&Typed(c.typed), digits, &length, c.max, &action), 1);
        EXPECT_EQ(std::vector<uint8_t>(digits, digits + 8), c.bytes) << c.typed;
        EXPECT_EQ(length, c.length) << c.typed;
        EXPECT_EQ(cap.DispText, c.shown) << c.typed;
        // The shown text is selected in full.
        EXPECT_EQ(cap.SelLength, static_cast<int>(cap.DispText.size()));
    }
}

TEST_F(indConvDtmfTest, DtmfLengthAboveMaxIsLowered)
{
    uint8_t digits[2] = {0x12, 0x34};
    uint8_t length = 9;
    // Drawing with a stored length of 9, above max 3, lowers it to 3 and shows only the first
    // three digits of 0x12 0x34.
    EXPECT_EQ(indConvDtmfCode(&Key(0), digits, &length, 3, &action), 0);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(cap.DispText, "123");
}

TEST_F(indConvDtmfTest, DtmfKeys)
{
    uint8_t digits[2] = {0x12, 0};
    uint8_t length = 2;
    // Enter, space and backspace open the editor on the current digits "12".
    for (int key : {13, 32, 8}) {
        indConvDtmfCode(&Key(key), digits, &length, 4, &action);
        EXPECT_EQ(action, CELL_ActEdit);
        EXPECT_EQ(cap.DispText, "12");
    }
    // A DTMF character opens the editor holding just that character, with the caret after it.
    for (int key : {int('7'), int('c'), int('F'), int('*'), int('#')}) {
        indConvDtmfCode(&Key(key), digits, &length, 4, &action);
        EXPECT_EQ(action, CELL_ActEdit);
        EXPECT_EQ(cap.DispText, std::string(1, static_cast<char>(key)));
        EXPECT_EQ(cap.SelStart, 1);
    }
    // 'g' is no DTMF character, and a printing capsule takes no key, so neither opens the editor.
    indConvDtmfCode(&Key('g'), digits, &length, 4, &action);
    EXPECT_EQ(action, CELL_ActNone);
    indConvDtmfCode(&Printed(13), digits, &length, 4, &action);
    EXPECT_EQ(action, CELL_ActNone);
}

// Non-digits are dropped when hex is 0 and kept when it is 1. The first n kept characters become
// nibbles, so decimal "12" is stored as 0x0012. The value is shown zero-padded and upper-case to n
// places.
TEST_F(indConvDtmfTest, HexPasswordBothWays)
{
    struct Case {
        const char* typed;
        int n, hex;
        int value;
        const char* shown;
    } cases[] = {
        {"12", 4, 0, 0x0012, "0012"},
        {"123456", 4, 0, 0x1234, "1234"},
        {"1a2b", 4, 0, 0x0012, "0012"},
        {"1a2b", 4, 1, 0x1A2B, "1A2B"},
        {"", 4, 1, 0, "0000"},
        {"FfFfFf", 6, 1, 0xFFFFFF, "FFFFFF"},
        {"9", 1, 0, 9, "9"},
    };
    for (const Case& c : cases) {
        // Starts at 0x5555 so even an empty entry must overwrite it; it becomes 0.
        int v = 0x5555;
        EXPECT_EQ(indConvHexPassword(&Typed(c.typed), &v, c.n, c.hex, &action), 1) << c.typed;
        EXPECT_EQ(v, c.value) << c.typed;
        EXPECT_EQ(cap.DispText, c.shown) << c.typed;
    }
    int v = 0xBEEF;
    // Drawing shows the stored value as n hex digits.
    indConvHexPassword(&Key(0), &v, 4, 1, &action);
    EXPECT_EQ(cap.DispText, "BEEF");
}

TEST_F(indConvDtmfTest, HexPasswordKeys)
{
    int v = 0x1234;
    // Hex letters open the editor even with hex 0; 'x' leaves both the action and the value alone.
    for (int key : {13, 32, 8, int('0'), int('a'), int('F')}) {
        EXPECT_EQ(indConvHexPassword(&Key(key), &v, 4, 0, &action), 0);
        EXPECT_EQ(action, CELL_ActEdit) << key;
    }
    indConvHexPassword(&Key('x'), &v, 4, 0, &action);
    EXPECT_EQ(action, CELL_ActNone);
    EXPECT_EQ(v, 0x1234);
}

} // namespace
