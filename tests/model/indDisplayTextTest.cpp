/*
 * Tests the display-text codec that maps between the raw bytes of a segment display field and an
 * editable text form, the routine that turns such bytes into triangles from segment shapes, and
 * the cell conversions that show, edit, store and paint these fields and user character patterns.
 * The codec tests pin down the character classes, the percent escapes and the per-series handling
 * of the high bit as a point. The shape tests place each character by pitch and scale inside a
 * rectangle. The conversion tests replace the host's editor-opening and drawing hooks with
 * recorders, then drive the conversions with fixture-made key, typed, picked and paint capsules.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConvFixture.h"
#include "model/Segchar.h"
#include "model/indDisplayText.h"

namespace
{

// Each code is cast to char one at a time, so values from 0x80 to 0xFF and embedded zero bytes
// land in the string as raw bytes, which a plain string literal could not hold so clearly.
std::string Bytes(std::initializer_list<int> codes)
{
    std::string s;
    for (int c : codes)
        s += static_cast<char>(c);
    return s;
}

// The display's segment shapes as the overlay ships them.
const std::vector<std::string> kSegments = {
    "-2|(44,56)(48,56)(48,60)|(44,56)(48,60)(44,60)",
    "2|(4,0)(36,0)(36,4)|(4,0)(36,4)(4,4)",
    "2|(36,4)(40,4)(40,28)|(36,4)(40,28)(36,28)",
    "2|(36,32)(40,32)(40,56)|(36,32)(40,56)(36,56)",
    "2|(4,56)(36,56)(36,60)|(4,56)(36,60)(4,60)",
    "2|(0,32)(4,32)(4,56)|(0,32)(4,56)(0,56)",
    "2|(0,4)(4,4)(4,28)|(0,4)(4,28)(0,28)",
    "2|(5,5)(9,5)(18,27)|(5,5)(18,27)(14,27)",
    "2|(18,4)(22,4)(22,28)|(18,4)(22,28)(18,28)",
    "2|(31,5)(35,5)(26,27)|(31,5)(26,27)(22,27)",
    "2|(4,28)(20,28)(20,32)|(4,28)(20,32)(4,32)",
    "2|(20,28)(36,28)(36,32)|(20,28)(36,32)(20,32)",
    "2|(14,33)(18,33)(9,55)|(14,33)(9,55)(5,55)",
    "2|(18,32)(22,32)(22,56)|(18,32)(22,56)(18,56)",
    "2|(22,33)(26,33)(35,55)|(22,33)(35,55)(31,55)",
};

// Only the edges of each class are asserted: user codes include 0x10 and 0x1F but not 0x20, and a
// code that is no display character, such as 0x1F, has a zero pattern. The 0x1800 pattern of '1'
// is the value the user-table test below reuses.
TEST(indDisplayTextCodec, CodeClasses)
{
    EXPECT_TRUE(indIsUserCharCode(0x10));
    EXPECT_TRUE(indIsUserCharCode(0x1F));
    EXPECT_FALSE(indIsUserCharCode(0x20));
    EXPECT_TRUE(indIsEscapedChar(0x7F));
    EXPECT_TRUE(indIsEscapedChar(0xFF));
    EXPECT_TRUE(indIsEscapedChar(0x15));
    EXPECT_FALSE(indIsEscapedChar(0x7E));
    EXPECT_FALSE(indIsEscapedChar(0x05));
    EXPECT_TRUE(indIsDisplayChar(0x20));
    EXPECT_TRUE(indIsDisplayChar(0x80));
    EXPECT_FALSE(indIsDisplayChar(0x1F));
    EXPECT_EQ(indCharPattern('1'), 0x1800);
    EXPECT_EQ(indCharPattern(0x7F), 0x0405);
    EXPECT_EQ(indCharPattern(0x1F), 0);
}

// The preprocessor picks the cases of the series being built. In the series-2 cases each high byte
// is written as a two-digit percent escape, while the other series shows the high bit as a '.'
// after the character, as 0xB1 becomes "1.". A percent sign itself doubles to "%%".
TEST(indDisplayTextCodec, EscapeAndUnescape)
{
    struct Case {
        std::string bytes;
        std::string text;
    } escapes[] = {
#if PRQX_SERIES == 2
        {Bytes({0x41, 0x12, 0x25, 0xB1}), "A%12%%%B1"},
        {Bytes({0x80, 0xFF}), "%80%FF"},
#else
        {Bytes({0x41, 0x12, 0x25, 0xB1}), "A%12%%1."},
        {Bytes({0x80, 0xFF, 0x92}), " .%7F.%12."},
#endif
        {Bytes({0x41, 0x05, 0x42}), "A"}, // a control byte ends the text
        {Bytes({0x7F, 0x7E}), "%7F~"},
        {"", ""},
    };
    // The expected text is streamed into each failure message so that a failing case names itself.
    for (const Case& c : escapes)
        EXPECT_EQ(indEscapeText(c.bytes), c.text) << c.text;

    // Unescaping leaves malformed or cut-off escapes, a bare '%' and an escaped control code as
    // literal text, and turns a tab into a blank.
    struct Back {
        std::string text;
        std::string bytes;
    } unescapes[] = {
#if PRQX_SERIES == 2
        {"AB.", "AB."},
        {".A", ".A"},
        {"%A0", Bytes({0xA0})},
#else
        {"AB.", Bytes({'A', 'B' | 0x80})},
        {".A", Bytes({0xA0, 'A'})},
        {"A..", Bytes({'A' | 0x80, 0xA0})},
        {"%41.", Bytes({'A' | 0x80})},
#endif
        {"%4G", "%4G"},
        {"%7F", Bytes({0x7F})},
        {"%41", "A"},
        {"%%", "%"},
        {"%05", "%05"}, // a control code is not escaped
        {"%", "%"},
        {"%1", "%1"},
        {"a\tb", "a b"},
    };
    for (const Back& b : unescapes)
        EXPECT_EQ(indUnescapeText(b.text), b.bytes) << b.text;
}

TEST(indDisplayTextCodec, RoundTripsEveryShowableCode)
{
    // Each code is placed between two ordinary letters, so the round trip also shows that it
    // neither swallows nor shifts its neighbours.
    for (int code = 0x10; code <= 0xFF; ++code) {
        // The first series' 0x81..0x8F put a point behind a control code,
        // which the editable form cannot hold; 0x80 and 0xA0 are both a
        // blank with the point. There a '.' always stands for the point.
        if (indDisplayHasPoint && ((code >= 0x80 && code <= 0x8F) || (code & 0x7F) == '.'))
            continue;
        const std::string bytes = Bytes({'x', code, 'y'});
        EXPECT_EQ(indUnescapeText(indEscapeText(bytes)), bytes) << code;
    }
    const std::string longText(300, 'Q');
    // A 300-character input comes back as 255 characters in both directions, so both functions cap
    // their output at that length.
    EXPECT_EQ(indEscapeText(longText).size(), 255u);
    EXPECT_EQ(indUnescapeText(longText).size(), 255u);
}

// Builds shapes from the shipped segment table and converts text into a field of ten characters on
// one line inside a fixed rectangle.
class indDisplayTextShapesTest : public ::testing::Test
{
protected:
    Segchar seg{kSegments};
    // 10 cells of 30 x 60 pixels: scale 0.5, pitch 30.
    QRect rect{10, 20, 300, 60};

    std::vector<indTriangle> Shapes(const std::string& text, const uint8_t* table = nullptr)
    {
        // A terminating zero is appended because the function takes a bare byte pointer. The
        // helper passes a length and per-line count of 10, one line, and a null table unless a
        // user table is given.
        std::string z = text + '\0';
        return indDisplayTextShapes(rect, reinterpret_cast<const uint8_t*>(z.data()), 10, 10, 1,
                                    table, seg);
    }
};

// Expected points are the segment coordinates halved by the 0.5 scale and then offset by a margin
// of a tenth of the pitch and of the height: 10 + 30/10 = 13 and 20 + 60/10 = 26.
TEST_F(indDisplayTextShapesTest, CharactersPlacedByPitchAndScale)
{
    const std::vector<indTriangle> one = Shapes("1");
    ASSERT_EQ(one.size(), 4u); // two segments of two triangles
    // Segment 2, first triangle (36,4)(40,4)(40,28), at 10 + 30/10, 20 + 60/10.
    EXPECT_EQ(one[0][0], QPoint(13 + 18, 26 + 2));
    EXPECT_EQ(one[0][1], QPoint(13 + 20, 26 + 2));
    EXPECT_EQ(one[0][2], QPoint(13 + 20, 26 + 14));

    const std::vector<indTriangle> two = Shapes(" 1");
    ASSERT_EQ(two.size(), 4u);
    // A leading blank moves the same triangle right by one pitch of 30 pixels and adds no
    // triangles of its own.
    EXPECT_EQ(two[0][0], QPoint(13 + 30 + 18, 26 + 2));

    // 18 triangles for "A1" means 'A' contributes 14, seven segments, on top of the 4 from '1'. An
    // empty string and a control byte give nothing.
    EXPECT_EQ(Shapes("A1").size(), 18u);
    EXPECT_TRUE(Shapes("").empty());
    EXPECT_TRUE(Shapes(Bytes({0x05})).empty()); // a control byte is a blank
}

TEST_F(indDisplayTextShapesTest, UserCharactersAndPoints)
{
    // Two bytes per user code, high byte first. The first pair equals the 0x1800 pattern of '1',
    // so code 0x10 yields the same four triangles.
    const uint8_t table[32] = {0x18, 0x00, 0x40, 0x00}; // user 0 = '1', user 1 = bit 14
    EXPECT_EQ(Shapes(Bytes({0x10}), table).size(), 4u);
    EXPECT_EQ(Shapes(Bytes({0x11}), table).size(), 2u); // bit 14 is just a segment
    // Without a table a user code has no pattern and draws as a blank.
    EXPECT_TRUE(Shapes(Bytes({0x10})).empty());         // no table: blank
#if PRQX_SERIES == 2
    EXPECT_TRUE(Shapes(Bytes({0xB1})).empty()); // no point on this display
    EXPECT_EQ(Shapes(".").size(), 2u);          // the generator's '.'
    const std::vector<indTriangle> dot = Shapes(".");
    EXPECT_EQ(dot[0][0], QPoint(13 + 11, 26 + 16)); // segment 14: (22,33)
#else
    EXPECT_EQ(Shapes(Bytes({0xB1})).size(), 6u); // '1' with the point
    EXPECT_EQ(Shapes(".").size(), 2u);           // a blank with the point
    const std::vector<indTriangle> dot = Shapes(".");
    EXPECT_EQ(dot[0][0], QPoint(13 + 22, 26 + 28)); // segment 0: (44,56)
#endif
}

TEST_F(indDisplayTextShapesTest, LinesAndNarrowFields)
{
    // A four-character field is split two per line over two lines. The rectangle is passed
    // directly rather than through the fixture helper.
    std::string z = "1111";
    // Two characters a line, two lines: line height 30, scale 0.4 (0.8 * 30 / 60).
    const std::vector<indTriangle> t = indDisplayTextShapes(
        QRect(0, 0, 300, 60), reinterpret_cast<const uint8_t*>(z.c_str()), 4, 2, 2, nullptr, seg);
    ASSERT_EQ(t.size(), 16u);
    // Index 12 is the first triangle of the fourth character, since each '1' gives four. Its y is
    // the second line's offset of 30, plus a top margin of 3, plus 1 for the scaled segment
    // corner.
    EXPECT_EQ(t[12][0].y(), 3 + 30 + 1); // fourth character on the second line
}

// Records every call the conversions make to the host hooks for opening the segment text editor
// and drawing a display. Tests can then check what was passed without any widgets.
class indConvDisplayTextTest : public ConvFixture
{
protected:
    struct Opened {
        std::string bytes;
        int selectAll;
        int length;
        const uint8_t* table;
    };
    std::vector<Opened> opened;
    struct Drawn {
        std::string text;
        int length, perLine, lines;
        const uint8_t* table;
    };
    std::vector<Drawn> drawn;
    // A zeroed user table handed to the conversions by pointer, so tests can check that the very
    // same table reaches the hooks.
    uint8_t table[32] = {};

    void SetUp() override
    {
        // The base fixture's set-up runs before the two hooks are replaced with recorders.
        ConvFixture::SetUp();
        gConvHost.OpenSegText = [this](cmcCellCapsule*, const std::string& b, int all, int len,
                                       const uint8_t* t) {
            opened.push_back({b, all, len, t});
        };
        gConvHost.DrawDisplayText = [this](cmcCellCapsule*, const uint8_t* text, int length,
                                           int perLine, int lines, const uint8_t* t) {
            // Building the string from the pointer copies up to the first zero byte, so the record
            // holds only what the conversion handed over as terminated text.
            drawn.push_back({reinterpret_cast<const char*>(text), length, perLine, lines, t});
        };
    }
    // A non-null canvas on a key-0 capsule turns it into a paint request. The recording drawing
    // hook never uses the pointer, so any address serves.
    cmcCellCapsule& Painted()
    {
        Key(0).Canvas = reinterpret_cast<QPainter*>(&editor);
        return cap;
    }
};

// The trailing 0xEE byte lies outside the 8-byte field and must survive every commit, showing that
// writes stay within the given length.
TEST_F(indConvDisplayTextTest, CommitPadsWithBlanksOrZeros)
{
    uint8_t f[9] = {'A', 'B', ' ', ' ', ' ', ' ', ' ', ' ', 0xEE};
    // The fifth argument chooses the padding: 0 fills the rest of the field with blanks, 1 with
    // zero bytes.
    EXPECT_EQ(indConvDisplayText(&Typed("ABC"), f, 8, table, 0, &action), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(f), 9), "ABC     \xEE");
    EXPECT_EQ(cap.DispText, "ABC");

    EXPECT_EQ(indConvDisplayText(&Typed("AB"), f, 8, table, 1, &action), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(f), 9),
              Bytes({'A', 'B', 0, 0, 0, 0, 0, 0, 0xEE}));

    // "%12%%123456789" unescapes to 0x12, '%' and nine digits, eleven bytes in all. Only the first
    // eight are stored, and the shown text is the stored bytes escaped again, giving
    // "%12%%123456".
    EXPECT_EQ(indConvDisplayText(&Typed("%12%%123456789"), f, 8, table, 0, &action), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(f), 9),
              Bytes({0x12, '%', '1', '2', '3', '4', '5', '6', 0xEE}));
    EXPECT_EQ(cap.DispText, "%12%%123456");

    // A popup's commit is stored the same way.
    Picked(1, 0).EditText = "Q";
    // Here the capsule from Picked carries its commit in EditText instead of typed text.
    EXPECT_EQ(indConvDisplayText(&cap, f, 8, table, 0, &action), 1);
    EXPECT_EQ(f[0], 'Q');
    EXPECT_EQ(f[1], ' ');
}

// The shown text drops trailing blanks but keeps the inner ones.
TEST_F(indConvDisplayTextTest, ShownTextEndsAtAZeroOrTrailingBlanks)
{
    uint8_t f[6] = {'A', ' ', 'B', ' ', ' ', ' '};
    indConvDisplayText(&Key(0), f, 6, table, 0, &action);
    EXPECT_EQ(cap.DispText, "A B");
    // In zero-padding mode the text stops at the first zero byte, so the blank just before it
    // stays.
    uint8_t z[6] = {'A', ' ', 0, 'C', 0, 0};
    indConvDisplayText(&Key(0), z, 6, table, 1, &action);
    EXPECT_EQ(cap.DispText, "A ");
    uint8_t c[4] = {'A', 0x05, 'B', ' '};
    indConvDisplayText(&Key(0), c, 4, table, 0, &action);
    EXPECT_EQ(cap.DispText, "A"); // the editable text ends at the control byte
    // These key-0 refreshes only set the text; nothing is drawn because no canvas was set.
    EXPECT_TRUE(drawn.empty());
}

TEST_F(indConvDisplayTextTest, PaintingDrawsTheDisplayAndNoLetters)
{
    uint8_t f[8] = {'H', 'I', 0x12, ' ', ' ', ' ', ' ', ' '};
    // A paint returns 0 and leaves DispText empty, so the segment drawing alone represents the
    // field.
    EXPECT_EQ(indConvDisplayText(&Painted(), f, 8, table, 0, &action), 0);
    EXPECT_EQ(cap.DispText, "");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "HI\x12");
    EXPECT_EQ(drawn[0].length, 8);
    // The expected per-line count is 10, even though the field is 8 bytes long and has a single
    // line.
    EXPECT_EQ(drawn[0].perLine, 10);
    EXPECT_EQ(drawn[0].lines, 1);
    EXPECT_EQ(drawn[0].table, table);
}

TEST_F(indConvDisplayTextTest, KeysOpenTheTextEditor)
{
    uint8_t f[8] = {'H', 'I', ' ', ' ', ' ', ' ', ' ', ' '};
    // Enter and Backspace both open the editor as a dialog, with the stored text selected in full.
    for (int key : {13, 8}) {
        EXPECT_EQ(indConvDisplayText(&Key(key), f, 8, table, 0, &action), 0);
        EXPECT_EQ(action, CELL_ActDialog);
    }
    // A typed character opens the editor holding just that character, unselected.
    indConvDisplayText(&Key('x'), f, 8, table, 0, &action);
    // Outside series 2 a typed '.' arrives as 0xA0, the blank that carries the point.
    indConvDisplayText(&Key('.'), f, 8, table, 0, &action);
    // Four openings in all: two from keys 13 and 8, then one each for 'x' and '.'.
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0].bytes, "HI");
    EXPECT_EQ(opened[0].selectAll, 1);
    EXPECT_EQ(opened[0].length, 8);
    EXPECT_EQ(opened[0].table, table);
    EXPECT_EQ(opened[2].bytes, "x");
    EXPECT_EQ(opened[2].selectAll, 0);
#if PRQX_SERIES == 2
    EXPECT_EQ(opened[3].bytes, ".");
#else
    EXPECT_EQ(opened[3].bytes, Bytes({0xA0}));
#endif
    opened.clear();
    // Delete and a Printed capsule carrying 13 open nothing and leave the field untouched.
    indConvDisplayText(&Key(0x7F), f, 8, table, 0, &action);
    EXPECT_EQ(action, CELL_ActNone);
    indConvDisplayText(&Printed(13), f, 8, table, 0, &action);
    EXPECT_EQ(action, CELL_ActNone);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(f), 2), "HI");
}

// The popup text is read as a decimal number and stored high byte first, so 65535 gives 0xFF,0xFF
// and " 256 " gives 0x01,0x00. Text that is not wholly a number, or is empty, stores zero.
TEST_F(indConvDisplayTextTest, UserCharacterPattern)
{
    uint8_t p[2] = {0x12, 0x34};
    struct Case {
        const char* text;
        uint8_t hi, lo;
    } cases[] = {
        {"65535", 0xFF, 0xFF}, {"xyz", 0, 0}, {" 256 ", 0x01, 0x00}, {"12ab", 0, 0}, {"", 0, 0}};
    for (const Case& c : cases) {
        p[0] = 0x12;
        p[1] = 0x34;
        Picked(1, 0).EditText = c.text;
        // Every popup commit reports a change, even when it stores zero.
        EXPECT_EQ(indConvUserChar(&cap, p, &action), 1) << c.text;
        EXPECT_EQ(p[0], c.hi) << c.text;
        EXPECT_EQ(p[1], c.lo) << c.text;
    }
    // Typed text is not this cell's way in.
    p[0] = 0x12;
    // Typed text returns 0 and leaves the pattern bytes as they were.
    EXPECT_EQ(indConvUserChar(&Typed("5"), p, &action), 0);
    EXPECT_EQ(p[0], 0x12);

    // Painting draws the single user code 0x10 with the two pattern bytes as its table, so the
    // cell shows its own pattern.
    indConvUserChar(&Painted(), p, &action);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "\x10");
    EXPECT_EQ(drawn[0].perLine, 1);
    EXPECT_EQ(drawn[0].table, p);

    int pattern = -1;
    gConvHost.OpenSegEdit = [&](cmcCellCapsule*, int v) { pattern = v; };
    p[0] = 0x12;
    p[1] = 0x34;
    // Enter opens the segment editor with the pattern as one value: 0x12 << 8 | 0x34 = 0x1234.
    EXPECT_EQ(indConvUserChar(&Key(13), p, &action), 0);
    EXPECT_EQ(action, CELL_ActDialog);
    EXPECT_EQ(pattern, 0x1234);
    pattern = -1;
    // A printed 13 is not a key press, so it opens nothing.
    indConvUserChar(&Printed(13), p, &action);
    EXPECT_EQ(action, CELL_ActNone);
    EXPECT_EQ(pattern, -1);
}

} // namespace
