/*
 * Checks cmcFont's coupled height and size fields and cmcStrToFont. cmcStrToFont parses a
 * comma-separated font text whose fields are charset, name, colour, height, size, style and pitch.
 * Each case starts from one base font and applies only the changes it expects, so any field a case
 * leaves alone must come out unchanged.
 */
#include <gtest/gtest.h>

#include "common/cmcFont.h"

namespace
{
cmcFont Base()
{
    cmcFont f;
    f.SetHeight(-13);
    f.name = "Sans";
    return f;
}
} // namespace

TEST(cmcFont, HeightAndSizeAreOneQuantity)
{
    cmcFont f;
    // Setting either value updates the other: size 9 gives height -12, and height -13 gives size
    // 10.
    f.SetSize(9);
    EXPECT_EQ(f.height, -12);
    f.SetHeight(-13);
    EXPECT_EQ(f.size, 10);
}

TEST(cmcFont, FontTextFields)
{
    struct Case {
        const char* text;
        void (*expect)(cmcFont&);
    };
    // Percent values scale the base font: %120 of height -13 is -15.6, which the test expects as
    // -15, and %150 of size 10 is 15. Charsets, names and styles are trimmed but otherwise matched
    // exactly. fsBold+xyz keeps only Bold, while fsUnderlined alone changes nothing.
    const Case cases[] = {
        {",,,%120,,,", [](cmcFont& f) { f.SetHeight(-15); }},
        {"ANSI_CHARSET ,Arial,clRed,,9,fsBold+fsItalic,fpFixed",
         [](cmcFont& f) {
             f.charset = 0;
             f.name = "Arial";
             f.color = 0x0000FF;
             f.SetSize(9);
             f.style = cmcFsBold | cmcFsItalic;
             f.pitch = cmcFpFixed;
         }},
        {",,,,,fsUnderlined", [](cmcFont&) {}},
        {",,,,,fsBold+xyz", [](cmcFont& f) { f.style = cmcFsBold; }},
        {",,,,, fsStrikeOut + fsUnderline ",
         [](cmcFont& f) { f.style = cmcFsStrikeOut | cmcFsUnderline; }},
        {",,, clRed", [](cmcFont&) {}}, // colour names are exact
        {" RUSSIAN_CHARSET", [](cmcFont& f) { f.charset = 204; }},
        {"RUSSIAN_CHARSETX,  Mono", [](cmcFont& f) { f.name = "Mono"; }},
        {"", [](cmcFont&) {}},
        {",,,0,abc", [](cmcFont&) {}}, // 0 and no number leave it
        {",,,20", [](cmcFont& f) { f.SetHeight(20); }},
        {",,,,%150", [](cmcFont& f) { f.SetSize(15); }},
        {",,,%1", [](cmcFont& f) { f.SetHeight(1); }}, // -0.13 rounds to 0: at least 1
        {",,,,3000000000", [](cmcFont& f) { f.SetSize(32767); }}, // out of range: clamped
        {",,,-3000000000", [](cmcFont& f) { f.SetHeight(-32767); }},
        {",,,,%3000000000", [](cmcFont& f) { f.SetSize(3276); }}, // 10 pt x 32767 %
        {",,,,,, fpDefault ,ignored,ignored", [](cmcFont& f) { f.pitch = cmcFpDefault; }},
        {",,,,,,fpdefault", [](cmcFont&) {}},
    };
    for (const Case& c : cases) {
        // Both fonts start with Underline and Variable pitch, so a parser that touches a field the
        // text does not set shows up as a mismatch.
        cmcFont got = Base();
        got.style = cmcFsUnderline;
        got.pitch = cmcFpVariable;
        cmcFont want = got;
        cmcStrToFont(c.text, got);
        c.expect(want);
        EXPECT_EQ(got.charset, want.charset) << c.text;
        EXPECT_EQ(got.name, want.name) << c.text;
        EXPECT_EQ(got.color, want.color) << c.text;
        EXPECT_EQ(got.height, want.height) << c.text;
        EXPECT_EQ(got.size, want.size) << c.text;
        EXPECT_EQ(got.style, want.style) << c.text;
        EXPECT_EQ(got.pitch, want.pitch) << c.text;
    }
}

TEST(cmcFont, CopyIgnoresNull)
{
    cmcFont a = Base(), b;
    // A null on either side is ignored, so b stays a default font until the real copy.
    cmcFontCopy(&b, nullptr);
    cmcFontCopy(nullptr, &a);
    EXPECT_EQ(b, cmcFont());
    cmcFontCopy(&b, &a);
    EXPECT_EQ(b, a);
}
