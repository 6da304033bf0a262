/*
 * Tests the indConv routines, which turn a keystroke, typed text or popup pick carried in a cell
 * capsule into an edit action, a display string and a stored value. The fixture builds that
 * capsule: Key, Printed, Typed and Picked each fill it and return it, so later checks read cap and
 * action directly. Each converter returns 1 only when it changed the stored value. Stored values
 * range over int, byte, big-endian word and dword, fixed point, timer, list index, enable bit and
 * fixed-width text. The last test runs outside the anonymous namespace because its death test
 * needs no fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ConvFixture.h"
#include "common/cmcEeprom.h"
#include "model/indConv.h"
#include "platform/MessageService.h"

namespace
{

using indConvTest = ConvFixture;

// Parsing keeps only the first nine characters, drops anything but digits, point and minus, then
// rounds halves away from zero. For example, "12.345678901" is cut to "12.345678" and gives 12,
// and "a1b.5" becomes "1.5" and gives 2.
TEST(indConvRoutines, ParseNumberKeepsNineCharactersAndRoundsHalfAway)
{
    // One parse input and the int it must produce.
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"12", 12},
        {"2.5", 3},
        {"-2.5", -3},
        {"abc", 0},
        {"-", 0},
        {"1 2 3", 123},
        {"1234567890", 123456789},
        {"12.345678901", 12},
        {"a1b.5", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(indParseNumber(c.text), c.value) << c.text;
}

// indFilterText and indKeepChars keep digits plus the listed extra characters. indStrCopyN copies
// at most n characters and then terminates. indClampInt returns 1 only when it had to move the
// value.
TEST(indConvRoutines, FilterKeepClampCopy)
{
    EXPECT_EQ(indFilterText("a1-b.2 c", ".-"), "1-.2");
    EXPECT_EQ(indFilterText("xyz", ""), "");
    char buf[16] = "a1-b.2";
    indKeepChars(buf, ".");
    EXPECT_STREQ(buf, "1.2");
    char dst[8];
    // Filling dst with 'x' first shows that the terminator after "abc" is written by indStrCopyN
    // itself.
    std::memset(dst, 'x', sizeof dst);
    indStrCopyN(dst, "abcdefgh", 3);
    EXPECT_STREQ(dst, "abc");
    int v = 12;
    EXPECT_EQ(indClampInt(0, 10, v), 1);
    EXPECT_EQ(v, 10);
    v = -1;
    EXPECT_EQ(indClampInt(0, 10, v), 1);
    EXPECT_EQ(v, 0);
    v = 5;
    EXPECT_EQ(indClampInt(0, 10, v), 0);
    EXPECT_EQ(v, 5);
}

// The scripted service answers Cancel. The scoped object installs it for this test only, so the
// answer and the recorded box both come from it.
TEST_F(indConvTest, ConfirmBoxAsksWithTheJoinedLines)
{
    plat::ScriptedMessages box(plat::IdCancel);
    plat::ScopedMessageService scoped(box);
    EXPECT_EQ(indConfirmBox("GI_Ask"), plat::IdCancel);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].caption, "Test Title");
    EXPECT_EQ(box.shown[0].text, "First line\nSecond line");
    EXPECT_EQ(box.shown[0].buttons, plat::MsgButtons::OkCancel);
    EXPECT_EQ(box.shown[0].icon, plat::MsgIcon::Warning);
}

// Key returns the fixture's cap, so setting DispText on its result and then passing &cap feeds
// that same capsule in.
TEST_F(indConvTest, FinishKey)
{
    // The capsule from Printed gives no action even for a digit.
    EXPECT_EQ(indConvFinishKey(&Printed('5'), 0, 0), CELL_ActNone);
    Key('5').DispText = " 12 ";
    // A digit replaces the old text with just that digit, with the caret after it and nothing
    // selected.
    EXPECT_EQ(indConvFinishKey(&cap, 0, 0), CELL_ActEdit);
    EXPECT_EQ(cap.DispText, "5");
    EXPECT_EQ(cap.SelStart, 1);
    EXPECT_EQ(cap.SelLength, 0);
    Key(13).DispText = " 12 ";
    // Enter keeps the old text, trims its spaces and selects all of it: " 12 " becomes "12" with
    // length 2.
    EXPECT_EQ(indConvFinishKey(&cap, 0, 0), CELL_ActEdit);
    EXPECT_EQ(cap.DispText, "12");
    EXPECT_EQ(cap.SelLength, 2);
    EXPECT_EQ(indConvFinishKey(&Key('-'), 0, 0), CELL_ActNone);
    // Minus opens the editor only when the third argument is nonzero, and space only when the
    // second is. 'x' never does.
    EXPECT_EQ(indConvFinishKey(&Key('-'), 0, 1), CELL_ActEdit);
    EXPECT_EQ(indConvFinishKey(&Key(32), 0, 0), CELL_ActNone);
    EXPECT_EQ(indConvFinishKey(&Key(32), 1, 0), CELL_ActEdit);
    EXPECT_EQ(indConvFinishKey(&Key('x'), 1, 1), CELL_ActNone);
}

TEST_F(indConvTest, InvalidValueShowsDashesWithTheErrorMark)
{
    // Key(0) resets cap and returns it, so the flag set here is the one indShowInvalid must keep
    // while it adds CELL_Error.
    Key(0).Flags = CELL_Current;
    indShowInvalid(&cap);
    EXPECT_EQ(cap.DispText, "---");
    EXPECT_EQ(cap.Flags, CELL_Current | CELL_Error);
    EXPECT_EQ(cap.SelLength, 3);
}

// Typed commits into an int with minimum, maximum, offset and step.
TEST_F(indConvTest, IntTypedCommits)
{
    // Arguments for one typed int commit, the value held before it, and the expected return,
    // stored value and display.
    struct Case {
        const char* typed;
        int min, max, offset, step;
        int before;
        int changed;
        int after;
        const char* shown;
    } cases[] = {
        {"7", 0, 10, 0, 1, 3, 1, 7, "7"},
        {"abc", 0, 10, 0, 1, 3, 0, 3, "3"},   // nothing usable
        {"-", -5, 10, 0, 1, 3, 0, 3, "3"},    // a minus alone
        {"13", 0, 320, 0, 5, 0, 1, 15, "15"}, // 2.6 steps round to 3
        {"12", 0, 320, 0, 5, 0, 1, 10, "10"},
        {"99", 0, 10, 0, 1, 3, 1, 10, "10"}, // clamped
        {"-4", -5, 10, 0, 1, 3, 1, -4, "-4"},
        {"5", 0, 10, 1, 1, 0, 1, 4, "5"}, // shown with the offset
        {"1x2", 0, 200, 0, 1, 0, 1, 12, "12"},
    };
    // Steps round to the nearest step: "13" with step 5 is 2.6 steps, so 3, stored as 15. "12" is
    // 2.4 steps, stored as 10. With offset 1, typed "5" stores 4 and shows 4+1.
    for (const Case& c : cases) {
        int v = c.before;
        EXPECT_EQ(
            indConvInt(&Typed(c.typed), &v, c.min, c.max, c.offset, c.step, nullptr, 0, &action),
            c.changed)
            << c.typed;
        EXPECT_EQ(v, c.after) << c.typed;
        EXPECT_EQ(cap.DispText, c.shown) << c.typed;
        EXPECT_EQ(cap.SelStart, 0);
        // After a commit the whole new display text is selected.
        EXPECT_EQ(cap.SelLength, static_cast<int>(cap.DispText.size()));
        EXPECT_EQ(action, CELL_ActNone);
    }
}

// Key 32 steps up and key 8 steps down. Past max they wrap to min, and below min they wrap to max.
TEST_F(indConvTest, IntStepKeysWrapAtTheLimits)
{
    struct Case {
        int key, min, max, step, before, after;
    } cases[] = {
        {32, 0, 10, 1, 10, 0}, {8, 0, 10, 1, 0, 10},   {32, 0, 10, 1, 4, 5},
        {8, 0, 10, 1, 4, 3},   {32, 0, 30, 3, 27, 30}, {32, 0, 30, 3, 30, 0},
        {8, 0, 30, 3, 0, 30},  {32, 0, 30, 3, 4, 6}, // realigned to a whole step
    };
    for (const Case& c : cases) {
        int v = c.before;
        EXPECT_EQ(indConvInt(&Key(c.key), &v, c.min, c.max, 0, c.step, nullptr, 0, &action), 1);
        EXPECT_EQ(v, c.after) << c.key << " from " << c.before;
        EXPECT_EQ(cap.DispText, std::to_string(c.after));
        EXPECT_EQ(action, CELL_ActNone);
    }
}

TEST_F(indConvTest, IntKeysThatOpenTheEditor)
{
    int v = 42;
    // A digit opens the editor with only that digit and returns 0, because nothing is stored yet.
    EXPECT_EQ(indConvInt(&Key('7'), &v, 0, 100, 0, 1, nullptr, 0, &action), 0);
    EXPECT_EQ(action, CELL_ActEdit);
    EXPECT_EQ(cap.DispText, "7");
    EXPECT_EQ(cap.SelStart, 1);
    EXPECT_EQ(cap.SelLength, 0);

    // Enter opens the editor on the current value, fully selected.
    EXPECT_EQ(indConvInt(&Key(13), &v, 0, 100, 0, 1, nullptr, 0, &action), 0);
    EXPECT_EQ(action, CELL_ActEdit);
    EXPECT_EQ(cap.DispText, "42");
    EXPECT_EQ(cap.SelLength, 2);

    // Minus opens the editor only when min is below zero.
    indConvInt(&Key('-'), &v, 0, 100, 0, 1, nullptr, 0, &action);
    EXPECT_EQ(action, CELL_ActNone); // no negative values here
    indConvInt(&Key('-'), &v, -10, 100, 0, 1, nullptr, 0, &action);
    EXPECT_EQ(action, CELL_ActEdit);
    indConvInt(&Key('x'), &v, 0, 100, 0, 1, nullptr, 0, &action);
    EXPECT_EQ(action, CELL_ActNone);
    EXPECT_EQ(v, 42);
}

TEST_F(indConvTest, IntFixedTextAndClamp)
{
    int v = 5;
    // A non-null text argument replaces the number on display, so "" shows an empty cell.
    indConvInt(&Key(0), &v, 0, 10, 0, 1, "", 0, &action);
    EXPECT_EQ(cap.DispText, "");
    v = 200;
    // With the clamp argument set to 1, merely showing an out-of-range value pulls it to the limit
    // and returns 1. The next call finds it in range and returns 0.
    EXPECT_EQ(indConvInt(&Key(0), &v, 0, 100, 0, 1, nullptr, 1, &action), 1);
    EXPECT_EQ(v, 100);
    EXPECT_EQ(cap.DispText, "100");
    EXPECT_EQ(indConvInt(&Key(0), &v, 0, 100, 0, 1, nullptr, 1, &action), 0);
}

TEST_F(indConvTest, NoEditHostNoKeyActs)
{
    // Every key, including step keys, Enter, digits and letters, leaves every converter idle when
    // given the capsule from Printed.
    for (int key : {32, 8, 13, int('5'), int('-'), int('.'), int('o')}) {
        int v = 5;
        uint8_t b = 5;
        uint8_t field[4] = {'A', 'B', ' ', ' '};
        EXPECT_EQ(indConvInt(&Printed(key), &v, -10, 10, 0, 1, nullptr, 0, &action), 0);
        EXPECT_EQ(indConvByte(&Printed(key), &b, 0, 10, &action), 0);
        // For this decimal, arguments 6 and 4 store millionths and show four decimals. 12500 is
        // the step, so 0.0125.
        EXPECT_EQ(indConvDecimal(&Printed(key), &v, 6, 4, -99.975, 99.975, 12500, 1, 0, 0, &action),
                  0);
        EXPECT_EQ(indConvTimer(&Printed(key), &v, 10, 0, 100, 1, 0, &action), 0);
        EXPECT_EQ(indConvList(&Printed(key), &v, "GI_Sheet_Sel_Colour", &action), 0);
        EXPECT_EQ(indConvFixedText(&Printed(key), field, 4, &action), 0);
        EXPECT_EQ(v, 5);
        EXPECT_EQ(b, 5);
        EXPECT_EQ(action, CELL_ActNone) << key;
    }
}

TEST_F(indConvTest, ByteFormsWriteOnlyOnAChange)
{
    uint8_t b = 10;
    // A byte at max 10 wraps to 0 on space and back to 10 on backspace.
    EXPECT_EQ(indConvByte(&Key(32), &b, 0, 10, &action), 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(indConvByte(&Key(8), &b, 0, 10, &action), 1);
    EXPECT_EQ(b, 10);

    b = 200;
    // The Clamped byte form pulls 200 down to max 100 on display alone and reports the change.
    EXPECT_EQ(indConvByteClamped(&Key(0), &b, 0, 100, &action), 1);
    EXPECT_EQ(b, 100);
    EXPECT_EQ(cap.DispText, "100");

    b = 3;
    // The offset form shows the stored value plus the offset, 3+1 = 4, and stores typed minus the
    // offset, 9-1 = 8.
    indConvByteOffset(&Key(0), &b, 0, 9, 1, &action);
    EXPECT_EQ(cap.DispText, "4");
    EXPECT_EQ(indConvByteOffset(&Typed("9"), &b, 0, 9, 1, &action), 1);
    EXPECT_EQ(b, 8);

    b = 0;
    EXPECT_EQ(indConvByteEx(&Key(32), &b, 0, 30, 0, 3, nullptr, 0, &action), 1);
    EXPECT_EQ(b, 3);

    b = 7;
    // Unparsable text leaves the byte as it was and returns 0.
    EXPECT_EQ(indConvByte(&Typed("xyz"), &b, 0, 255, &action), 0);
    EXPECT_EQ(b, 7);
}

TEST_F(indConvTest, WordAndDwordAreBigEndian)
{
    // The 0xEE bytes around the field show that only the two bytes at f+1 are read and written.
    uint8_t f[6] = {0xEE, 0x01, 0x02, 0xEE, 0xEE, 0xEE};
    indConvWord(&Key(0), f + 1, 0, 1023, &action);
    // 0x01, 0x02 read high byte first is 1*256+2 = 258.
    EXPECT_EQ(cap.DispText, "258");
    EXPECT_EQ(indConvWord(&Typed("1000"), f + 1, 0, 1023, &action), 1);
    // 1000 is 0x03E8, written high byte first.
    EXPECT_EQ(f[1], 0x03);
    EXPECT_EQ(f[2], 0xE8);
    EXPECT_EQ(f[0], 0xEE);
    EXPECT_EQ(f[3], 0xEE);

    f[1] = 0x7F;
    f[2] = 0xFF;
    // 0x7FFF is out of range, so displaying it clamps it to 15, written back as 0x00, 0x0F.
    EXPECT_EQ(indConvWordClamped(&Key(0), f + 1, 0, 15, &action), 1);
    EXPECT_EQ(f[1], 0);
    EXPECT_EQ(f[2], 15);

    uint8_t d[4] = {0x00, 0x01, 0x00, 0x00};
    indConvDword(&Key(0), d, 0, 999999, &action);
    // Bytes 00 01 00 00 big-endian are 65536. 305419896 is 0x12345678, which the next checks
    // confirm byte by byte.
    EXPECT_EQ(cap.DispText, "65536");
    EXPECT_EQ(indConvDword(&Typed("305419896"), d, 0, 400000000, &action), 1);
    EXPECT_EQ(d[0], 0x12);
    EXPECT_EQ(d[1], 0x34);
    EXPECT_EQ(d[2], 0x56);
    EXPECT_EQ(d[3], 0x78);

    // An untouched field keeps its bytes exactly.
    uint8_t same[2] = {0x12, 0x34};
    // A digit only opens the editor, so the word is neither changed nor rewritten.
    EXPECT_EQ(indConvWord(&Key('5'), same, 0, 65535, &action), 0);
    EXPECT_EQ(same[0], 0x12);
    EXPECT_EQ(same[1], 0x34);
}

TEST_F(indConvTest, DecimalTypedCommitsAndDisplay)
{
    // A typed decimal between min and max, and the expected return, stored millionths and display.
    struct Case {
        const char* typed;
        double min, max;
        int changed;
        int stored;
        const char* shown;
    } cases[] = {
        {"-0.5", -99.975, 99.975, 1, -500000, " -0.5000"},
        {"120", -99.975, 99.975, 1, 99975000, " 99.9750"},
        {"-120", -99.975, 99.975, 1, -99975000, "-99.9750"},
        {"0.013", -99.975, 99.975, 1, 12500, "  0.0125"},
        {"12.5", -99.975, 99.975, 1, 12500000, " 12.5000"},
        {"12.51", -99.975, 99.975, 1, 12500000, " 12.5000"}, // down to a whole step
        {"-3", 0, 99.975, 1, 0, "  0.0000"},
        {"abc", -99.975, 99.975, 0, 777, "  0.0007"},
        {"99999999999", -99.975, 99.975, 1, 99975000, " 99.9750"}, // cut, then clamped
    };
    // The display is eight characters wide, with the sign placed next to the digits. "0.013" is
    // 13000 millionths, 1.04 steps, stored as one step, 12500. "12.51" is 1000.8 steps, stored as
    // 1000 steps. Failed text leaves 777, shown as 0.0007, so the display drops the digits past
    // the fourth without rounding. "99999999999" is cut to nine digits and then clamped to max.
    for (const Case& c : cases) {
        int v = 777;
        EXPECT_EQ(indConvFixedPoint(&Typed(c.typed), &v, 6, 4, c.min, c.max, 12500, 0, 0, &action),
                  c.changed)
            << c.typed;
        EXPECT_EQ(v, c.stored) << c.typed;
        EXPECT_EQ(cap.DispText, c.shown) << c.typed;
    }
}

// The strip argument caps how many trailing zeros are removed. If all decimals go, the point goes
// too.
TEST_F(indConvTest, DecimalStripsTrailingZerosUpToThePoint)
{
    struct Case {
        int value, strip;
        const char* shown;
    } cases[] = {
        {12500000, 2, " 12.50"}, {12500000, 3, " 12.5"},   {12000000, 5, " 12"},
        {12000000, 9, " 12"},    {12345000, 4, " 12.345"},
    };
    // For example, 12.3450 with a cap of 4 loses only its one zero, giving " 12.345".
    for (const Case& c : cases) {
        int v = c.value;
        indConvDecimal(&Key(0), &v, 6, 4, -99.975, 99.975, 12500, 0, c.strip, 0, &action);
        EXPECT_EQ(cap.DispText, c.shown) << c.value << " strip " << c.strip;
    }
}

TEST_F(indConvTest, DecimalKeys)
{
    int v = 12500000;
    // '.' opens the editor on the padded display with the four decimals selected, from index 4 for
    // length 4.
    indConvFixedPoint(&Key('.'), &v, 6, 4, -99.975, 99.975, 12500, 0, 0, &action);
    EXPECT_EQ(action, CELL_ActEdit);
    EXPECT_EQ(cap.DispText, " 12.5000");
    EXPECT_EQ(cap.SelStart, 4);
    EXPECT_EQ(cap.SelLength, 4);

    // Enter opens the editor without the leading padding.
    indConvFixedPoint(&Key(13), &v, 6, 4, -99.975, 99.975, 12500, 0, 0, &action);
    EXPECT_EQ(action, CELL_ActEdit);
    EXPECT_EQ(cap.DispText, "12.5000");
    indConvFixedPoint(&Key(32), &v, 6, 4, -99.975, 99.975, 12500, 0, 1, &action);
    EXPECT_EQ(action, CELL_ActEdit); // space acts as Enter without step keys
    EXPECT_EQ(cap.DispText, "");     // cleared for a fresh entry
    // Unlike the int form, minus opens the editor even when min is 0. The value stays untouched
    // until a commit.
    indConvFixedPoint(&Key('-'), &v, 6, 4, 0, 99.975, 12500, 0, 0, &action);
    EXPECT_EQ(action, CELL_ActEdit);
    EXPECT_EQ(cap.DispText, "-");
    EXPECT_EQ(v, 12500000);

    // With step keys: one step, wrapping without realignment.
    v = 99975000;
    // With the step-keys argument set, space and backspace move one step and wrap at the limits.
    EXPECT_EQ(indConvFixedPoint(&Key(32), &v, 6, 4, -99.975, 99.975, 12500, 1, 0, &action), 1);
    EXPECT_EQ(v, -99975000);
    EXPECT_EQ(indConvFixedPoint(&Key(8), &v, 6, 4, -99.975, 99.975, 12500, 1, 0, &action), 1);
    EXPECT_EQ(v, 99975000);
    v = 100;
    // 100 is not on a step, yet one step up gives 100+12500 = 12600, with no realignment.
    EXPECT_EQ(indConvFixedPoint(&Key(32), &v, 6, 4, -99.975, 99.975, 12500, 1, 0, &action), 1);
    EXPECT_EQ(v, 12600);
}

TEST_F(indConvTest, TimerCommitsDisplayAndOffText)
{
    // Timer entry in seconds. The units argument is how many stored counts make one second.
    struct Case {
        const char* typed;
        int changed;
        int stored;
    } cases[] = {
        {"1.25", 1, 12}, {"OF", 1, 0},  {"off", 1, 0}, {"o", 0, 7},     {"fo", 0, 7},
        {"99", 1, 250},  {"xyz", 0, 7}, {"0.3", 1, 3}, {"Off 5", 1, 0},
    };
    // With units 10, "1.25" is 12.5 and stores 12, and "99" is 990, clamped to 250. With the off
    // argument 1, text starting with "of", in any case, stores 0. "o" and "fo" alone change
    // nothing.
    for (const Case& c : cases) {
        int v = 7;
        EXPECT_EQ(indConvTimer(&Typed(c.typed), &v, 10, 0, 250, 1, 0, &action), c.changed)
            << c.typed;
        EXPECT_EQ(v, c.stored) << c.typed;
    }

    int v = 12;
    // 12 tenths show as "  1.200". With off text enabled, 0 shows "Off". With it disabled, 0 shows
    // the number.
    indConvTimer(&Key(0), &v, 10, 0, 250, 1, 0, &action);
    EXPECT_EQ(cap.DispText, "  1.200");
    v = 0;
    indConvTimer(&Key(0), &v, 10, 0, 250, 1, 0, &action);
    EXPECT_EQ(cap.DispText, "Off");
    indConvTimer(&Key(0), &v, 10, 0, 250, 0, 0, &action);
    EXPECT_EQ(cap.DispText, "  0.000");
    // Enter edits the number, not the off text.
    indConvTimer(&Key(13), &v, 10, 0, 250, 1, 0, &action);
    EXPECT_EQ(action, CELL_ActEdit);
    EXPECT_EQ(cap.DispText, "0.000");

    v = 600;
    // With the last argument 2, the display drops two of the three decimals, so 600 tenths show as
    // " 60.0".
    indConvTimer(&Key(0), &v, 10, 600, 3000, 0, 2, &action);
    EXPECT_EQ(cap.DispText, " 60.0");
    v = 1234;
    indConvTimer(&Key(0), &v, 1000, 0, 255, 0, 0, &action);
    EXPECT_EQ(cap.DispText, "  1.234");
}

// An entry far beyond the limits stores the nearest limit, never a wrapped value.
TEST_F(indConvTest, TimerHugeEntryStoresTheLimit)
{
    // A timer entry, its units and limits, and the limit it must store.
    struct Case {
        const char* typed;
        int units, minimum, maximum;
        int stored;
    } cases[] = {
        {"3000000", 1000, 0, 255, 255},   {"999999999", 10, 600, 3000, 3000},
        {"999999999", 1000, 0, 255, 255}, {"2147484", 1000, 0, 255, 255},
        {"99999.999", 1000, 0, 255, 255}, {"0.0001", 10, 600, 3000, 600},
    };
    // "2147484" seconds in thousandths is 2147484000, past the int range, yet it stores max 255.
    // "0.0001" in tenths is below min and stores 600.
    for (const Case& c : cases) {
        int v = 7;
        EXPECT_EQ(indConvTimer(&Typed(c.typed), &v, c.units, c.minimum, c.maximum, 0, 0, &action),
                  1)
            << c.typed;
        EXPECT_EQ(v, c.stored) << c.typed << " in units " << c.units;
    }
}

TEST_F(indConvTest, TimerKeys)
{
    int v = 3000;
    // Space wraps from max 3000 to min 600, and backspace wraps back.
    EXPECT_EQ(indConvTimer(&Key(32), &v, 10, 600, 3000, 0, 2, &action), 1);
    EXPECT_EQ(v, 600);
    EXPECT_EQ(indConvTimer(&Key(8), &v, 10, 600, 3000, 0, 2, &action), 1);
    EXPECT_EQ(v, 3000);
    // A digit, a point or either case of 'o' opens the editor with that character.
    for (int key : {'4', '.', 'o', 'O'}) {
        EXPECT_EQ(indConvTimer(&Key(key), &v, 10, 600, 3000, 0, 2, &action), 0);
        EXPECT_EQ(action, CELL_ActEdit);
        EXPECT_EQ(cap.DispText, std::string(1, static_cast<char>(key)));
    }
    indConvTimer(&Key('x'), &v, 10, 600, 3000, 0, 2, &action);
    EXPECT_EQ(action, CELL_ActNone);

    uint8_t b = 255;
    // The byte timer wraps 255 to 0 on space. "2.5" in hundredths is 250. "3" is 300, held to 255.
    EXPECT_EQ(indConvTimerByte(&Key(32), &b, 100, 1, &action), 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(indConvTimerByte(&Typed("2.5"), &b, 100, 1, &action), 1);
    EXPECT_EQ(b, 250);
    EXPECT_EQ(indConvTimerByte(&Typed("3"), &b, 100, 1, &action), 1);
    EXPECT_EQ(b, 255); // limited to a byte
}

TEST_F(indConvTest, ListShowsTextsAndStepsInDisplayOrder)
{
    const char* list = "GI_Sheet_Sel_Colour";
    // The index 1 shows "Green" with all five letters selected.
    int v = 1;
    EXPECT_EQ(indConvList(&Key(0), &v, list, &action), 0);
    EXPECT_EQ(cap.DispText, "Green");
    EXPECT_EQ(cap.SelLength, 5);
    // Display order is column by column: 0, 1, 2.
    EXPECT_EQ(indConvList(&Key(32), &v, list, &action), 1);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(cap.DispText, "Blue");
    EXPECT_EQ(indConvList(&Key(32), &v, list, &action), 1);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(indConvList(&Key(8), &v, list, &action), 1);
    EXPECT_EQ(v, 2);

    // An index the list lacks shows "error", and the step keys leave it unchanged.
    v = 9;
    EXPECT_EQ(indConvList(&Key(0), &v, list, &action), 0);
    EXPECT_EQ(cap.DispText, "error");
    EXPECT_EQ(indConvList(&Key(32), &v, list, &action), 0);
    EXPECT_EQ(v, 9);
    EXPECT_EQ(indConvList(&Key('x'), &v, list, &action), 0);
    EXPECT_EQ(action, CELL_ActNone);
}

TEST_F(indConvTest, ListEnterOpensThePopupWithoutAChange)
{
    // Records one call of the host's OpenList hook.
    struct Opened {
        cmcCellCapsule* capsule;
        int32_t id;
        int preselect;
        std::string sheet;
    };
    std::vector<Opened> opened;
    int v = 2;
    // Without a popup the answer is the same.
    EXPECT_EQ(indConvList(&Key(13), &v, "GI_Sheet_Sel_Colour", &action), 0);
    EXPECT_EQ(action, CELL_ActDialog);

    gConvHost.OpenList = [&](cmcCellCapsule* c, int32_t id, int pre, const std::string& s) {
        opened.push_back({c, id, pre, s});
    };
    // The hook gets the capsule, list id 1, the current value as preselection and the sheet name.
    // The value itself does not change.
    EXPECT_EQ(indConvList(&Key(13), &v, "GI_Sheet_Sel_Colour", &action), 0);
    EXPECT_EQ(action, CELL_ActDialog);
    EXPECT_EQ(v, 2);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].capsule, &cap);
    EXPECT_EQ(opened[0].id, 1);
    EXPECT_EQ(opened[0].preselect, 2);
    EXPECT_EQ(opened[0].sheet, "GI_Sheet_Sel_Colour");

    // The Ex form passes its own id and preselection instead of 1 and the current value.
    EXPECT_EQ(indConvListEx(&Key(13), &v, "GI_Sheet_Sel_Colour", 149, 0, &action), 0);
    EXPECT_EQ(opened.back().id, 149);
    EXPECT_EQ(opened.back().preselect, 0);
}

TEST_F(indConvTest, ListCommitFromThePopup)
{
    int v = 0;
    // Picked(id, value) commits only when the id matches the list's id, 1 for indConvList, and the
    // capsule's Mode marks a commit. Setting Mode to 0 turns the same pick into no change.
    EXPECT_EQ(indConvList(&Picked(1, 2), &v, "GI_Sheet_Sel_Colour", &action), 1);
    EXPECT_EQ(v, 2);
    // Another kind of cell, or not a commit: nothing.
    EXPECT_EQ(indConvList(&Picked(2, 7), &v, "GI_Sheet_Sel_Colour", &action), 0);
    Picked(1, 1).Mode = 0;
    EXPECT_EQ(indConvList(&cap, &v, "GI_Sheet_Sel_Colour", &action), 0);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(indConvListEx(&Picked(149, 5), &v, "GI_Sheet_Sel_Colour", 149, 0, &action), 1);
    EXPECT_EQ(v, 5);

    uint8_t b = 0;
    // The byte form takes the same commit path into a uint8_t.
    EXPECT_EQ(indConvListByte(&Picked(1, 1), &b, "GI_Sheet_Sel_Colour", &action), 1);
    EXPECT_EQ(b, 1);
}

// Bits are numbered from the most significant bit of the first byte at base. Bit n sits in byte
// base+n/8 under mask 0x80>>(n%8). For example, bit 10 is byte base+1, mask 0x20.
TEST_F(indConvTest, EnableBitsMostSignificantFirst)
{
#if PRQX_SERIES == 2
    const int32_t base = 0x0166;
    cmcEeprom image;
    image.SetSize(16384);
#else
    const int32_t base = 0x015E;
    cmcEeprom image;
    image.SetSize(8160);
#endif
    image.SetByte(base + 1, 0x20); // bit 10
    indConvEnableBit(&Key(0), image, 10, &action);
    EXPECT_EQ(cap.DispText, "Enable");
    indConvEnableBit(&Key(0), image, 9, &action);
    EXPECT_EQ(cap.DispText, "Disable");

    // Space flips the bit: bit 0 goes from clear to 0x80, and bit 10 goes from set to clear.
    EXPECT_EQ(indConvEnableBit(&Key(32), image, 0, &action), 1);
    EXPECT_EQ(image.GetByte(base), 0x80);
    EXPECT_EQ(indConvEnableBit(&Key(32), image, 10, &action), 1);
    EXPECT_EQ(image.GetByte(base + 1), 0x00);
    // A popup pick of 1 sets bit 15, the lowest bit of base+1.
    EXPECT_EQ(indConvEnableBit(&Picked(1, 1), image, 15, &action), 1);
    EXPECT_EQ(image.GetByte(base + 1), 0x01);
    EXPECT_EQ(indGetEnableBit(image, 15), 1);
    // Bit 127 is byte base+15, mask 0x01. The byte before base stays 0.
    indSetEnableBit(image, 127, 1);
    EXPECT_EQ(image.GetByte(base + 15), 0x01);
    EXPECT_EQ(image.GetByte(base - 1), 0x00);
}

TEST_F(indConvTest, FixedTextCommitPadsAndCuts)
{
    // The trailing 0xEE shows that writes stop at the 8-byte field.
    uint8_t f[9] = {'X', 'Y', 'Z', ' ', ' ', ' ', ' ', ' ', 0xEE};
    // A shorter entry is padded with spaces and a longer one is cut to the field width. The
    // display omits the padding.
    EXPECT_EQ(indConvFixedText(&Typed("AB"), f, 8, &action), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(f), 8), "AB      ");
    EXPECT_EQ(cap.DispText, "AB");
    EXPECT_EQ(f[8], 0xEE);
    EXPECT_EQ(indConvFixedText(&Typed("123456789"), f, 8, &action), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(f), 8), "12345678");
    EXPECT_EQ(f[8], 0xEE);

    uint8_t bad[4] = {'A', 0x05, 0xC1, ' '};
    // On display, the non-printable bytes 0x05 and 0xC1 are written back as spaces, yet the call
    // returns 0.
    EXPECT_EQ(indConvFixedText(&Key(0), bad, 4, &action), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bad), 4), "A   ");
    EXPECT_EQ(cap.DispText, "A");
}

TEST_F(indConvTest, FixedTextKeys)
{
    uint8_t f[4] = {'A', 'B', ' ', ' '};
    // Enter, space and backspace all open the editor on the trimmed text, fully selected.
    for (int key : {13, 32, 8}) {
        indConvFixedText(&Key(key), f, 4, &action);
        EXPECT_EQ(action, CELL_ActEdit) << key;
        EXPECT_EQ(cap.DispText, "AB");
        EXPECT_EQ(cap.SelLength, 2);
    }
    // A printable key starts a fresh entry with that character and the caret after it. 0x7F gives
    // no action.
    indConvFixedText(&Key('q'), f, 4, &action);
    EXPECT_EQ(action, CELL_ActEdit);
    EXPECT_EQ(cap.DispText, "q");
    EXPECT_EQ(cap.SelStart, 1);
    indConvFixedText(&Key(0x7F), f, 4, &action);
    EXPECT_EQ(action, CELL_ActNone);
}

TEST_F(indConvTest, RowNumbersAndTheirColours)
{
    std::vector<cmcColor> colours;
    gConvHost.SetFontColor = [&](cmcCellCapsule*, cmcColor c) { colours.push_back(c); };
    struct Case {
        int index;
        const char* shown;
        cmcColor colour;
    } cases[] = {{0, "1 ", 0xFFFFFF}, {4, "5 ", 0xFFFFFF}, {5, "New", 0x00FFFF}, {6, "", 0xFFFFFF}};
    for (const Case& c : cases) {
        cell.Index = c.index;
        // Even key 32 returns 0, so row numbers are never edited.
        EXPECT_EQ(indConvRowNo(&Key(32), 1, 5, &action), 0);
        EXPECT_EQ(cap.DispText, c.shown);
        EXPECT_TRUE(colours.empty()); // no canvas, no colour
        // The colour hook fires only when the capsule has a non-null Canvas. Any pointer serves
        // here.
        Key(0).Canvas = reinterpret_cast<QPainter*>(&editor);
        indConvRowNo(&cap, 1, 5, &action);
        ASSERT_EQ(colours.size(), 1u);
        EXPECT_EQ(colours[0], c.colour) << c.index;
        colours.clear();
    }
}

} // namespace

// Death test: asking a host with no value lists for them ends the process with code 3 and this
// message.
TEST(indConvHostTest, ListCellWithoutValueListsEndsTheProgram)
{
    indConvHost host;
    EXPECT_EXIT(host.Lists(), ::testing::ExitedWithCode(3),
                "Internal error.\nValue lists are not ready.");
}
