/*
 * Tests string helpers: splitting fields at one separator or at any of a set, skipping, trimming
 * and removing blanks, null-tolerant copies, hex text to bytes, the printable test, and a format
 * fill that places texts only into '%s'.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/cmcStrUtil.h"

using OptStr = std::optional<std::string>;

TEST(cmcStrUtil, FieldSplitsAtTheSeparator)
{
    struct Case {
        const char* text;
        char sep;
        int n;
        OptStr field;
    };
    // Fields count from 0 between separators, so "a,,b" has an empty middle field. An index past
    // the end, a negative index or a null text gives no value, while "" still has one empty field.
    const Case cases[] = {
        {"a,,b", ',', 0, "a"},
        {"a,,b", ',', 1, ""},
        {"a,,b", ',', 2, "b"},
        {"a,,b", ',', 3, std::nullopt},
        {"", ',', 0, ""},
        {"", ',', 1, std::nullopt},
        {"a,", ',', 1, ""},
        {"k\tv", '\t', 1, "v"},
        {"a,b", ',', -1, std::nullopt},
        {nullptr, ',', 0, std::nullopt},
        {"\xc3\xa9,\xc3\xa8", ',', 1, "\xc3\xa8"}, // UTF-8 bytes never separate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cmcStrField(c.text, c.sep, c.n), c.field)
            << (c.text ? c.text : "null") << " " << c.n;
    }
    EXPECT_EQ(cmcStrField(std::string("x|y"), '|', 1), OptStr("y"));
}

TEST(cmcStrUtil, FieldAnySplitsAtEverySeparatorOfTheSet)
{
    const char* text = "a b\tc,d";
    std::vector<std::string> fields;
    // The loop ends when cmcStrFieldAny gives no value, one past the last field.
    for (int i = 0; auto f = cmcStrFieldAny(text, " \t,", i); ++i)
        fields.push_back(*f);
    EXPECT_EQ(fields, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(cmcStrFieldAny(static_cast<const char*>(nullptr), ",", 0), std::nullopt);
}

TEST(cmcStrUtil, LeadByteTestAnswersFalseForUtf8)
{
    // Every byte value is checked, so no byte starts a two-byte character.
    for (int c = 0; c < 256; ++c)
        EXPECT_FALSE(cmcIsLeadByte(static_cast<unsigned char>(c))) << c;
}

TEST(cmcStrUtil, BlankHandling)
{
    struct Case {
        const char* text;
        const char* skipped;
        const char* trimmed;
        const char* removed;
    };
    // Skipping works only from the front, trimming from both ends and removal everywhere; the
    // UTF-8 bytes are kept.
    const Case cases[] = {
        {" \t a b \t", "a b \t", "a b", "ab"},
        {"", "", "", ""},
        {" \t ", "", "", ""},
        {"x", "x", "x", "x"},
        {"\xc3\xa9 ", "\xc3\xa9 ", "\xc3\xa9", "\xc3\xa9"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(cmcSkipBlanks(c.text), c.skipped);
        EXPECT_EQ(cmcSkipBlanks(std::string_view(c.text)), c.skipped);
        std::string t = c.text;
        EXPECT_EQ(cmcStrTrim(t), c.trimmed);
        std::string r = c.text;
        EXPECT_EQ(cmcStrRemoveBlanks(r), c.removed);
    }
}

TEST(cmcStrUtil, Copies)
{
    EXPECT_EQ(cmcStrDup(nullptr), "");
    EXPECT_EQ(cmcStrDup("abc"), "abc");
    EXPECT_EQ(cmcStrNDup(nullptr, 3), "");
    EXPECT_EQ(cmcStrNDup("abcdef", 3), "abc");
    // The length is an upper bound, so a shorter source is copied whole.
    EXPECT_EQ(cmcStrNDup("ab", 5), "ab");
    EXPECT_EQ(cmcStrNDup("ab", 0), "");
}

TEST(cmcStrUtil, HexTextToBytes)
{
    struct Case {
        const char* text;
        std::vector<uint8_t> bytes;
    };
    // Digits pair up across the blanks, so "1 2 3" gives 0x12, and the lone last digit fills a
    // high nibble to give 0x30. Text without hex digits gives no bytes.
    const Case cases[] = {
        {"FE FE EE EF E0 0", {0xFE, 0xFE, 0xEE, 0xEF, 0xE0, 0x00}},
        {"1 2 3", {0x12, 0x30}},
        {"aBcD", {0xAB, 0xCD}},
        {"xyz-", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        cmcBuff b = cmcHexStrToBuff(c.text);
        EXPECT_EQ(std::vector<uint8_t>(b.Data(), b.Data() + b.Length()), c.bytes) << c.text;
    }
}

TEST(cmcStrUtil, Printable)
{
    // Only 0x20 to 0x7E count as printable.
    EXPECT_FALSE(cmcIsPrintable(0x1F));
    EXPECT_TRUE(cmcIsPrintable(0x20));
    EXPECT_TRUE(cmcIsPrintable(0x7E));
    EXPECT_FALSE(cmcIsPrintable(0x7F));
    EXPECT_FALSE(cmcIsPrintable(0xA9));
    EXPECT_FALSE(cmcIsPrintable(-1));
}

// The fill-in of the About box and the help messages: user names, file names
// and topics go in as written, even when they hold '%'.
TEST(cmcStrUtil, FillFormatPutsTheTextsIntoItsPlaces)
{
    struct Case {
        const char* format;
        std::vector<std::string> texts;
        const char* filled;
    };
    // Each '%s' takes the next text, and a missing one leaves it empty; extra texts are dropped.
    // "%%" gives one '%', and other '%' sequences are copied unchanged. Inserted texts are never
    // scanned for '%'.
    const Case cases[] = {
        {"No help file.", {"PR52QX.html"}, "No help file."},
        {"Cannot show %s at %s.", {"help.html", "Contents"}, "Cannot show help.html at Contents."},
        {"%s%s", {"a", "b"}, "ab"},
        {"%s, %s, %s", {"Jo"}, "Jo, , "},
        {"File %s", {"a", "b"}, "File a"},
        {"100%% %s", {"done"}, "100% done"},
        {"%%s", {"x"}, "%s"},
        {"%%%s", {"x"}, "%x"},
        {"%s and %s", {"50%s", "%%"}, "50%s and %%"},
        {"%d %", {"x"}, "%d %"},
        {"", {"x"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cmcStrFillFormat(c.format, c.texts), c.filled) << c.format;
}
