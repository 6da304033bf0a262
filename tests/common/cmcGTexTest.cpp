/*
 * Checks cmcGTex, which reads named entries from overlay text, taken from a file or a line array.
 * An entry starts at a '#name' header, and scanning ends at #End_Of_Ovl. The tests cover line
 * numbering, cmcGTexJoinLines, source setup, splitting of long lines, the per-entry line cache,
 * the header index built lazily while scanning and its move-to-front order, and the fatal
 * not-found exit. Overlay writes a text to a temporary T.OVL and points a cmcGTex at it.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/cmcGTex.h"
#include "support/TempDir.h"

namespace
{
// #A x y #B z #End_Of_Ovl
const char kSmall[] = "#A\nx\ny\n#B\nz\n#End_Of_Ovl\n";

// An overlay of `entries` entries E0, E1, ... with `lines` value lines each.
std::string Numbered(int entries, int lines)
{
    // Each value line reads entry.line, so a result shows where it came from.
    std::string text = "intro line before the first header\n";
    for (int e = 0; e < entries; ++e) {
        text += "#E" + std::to_string(e) + "\n";
        for (int l = 0; l < lines; ++l)
            text += std::to_string(e) + "." + std::to_string(l) + "\n";
    }
    return text + "#End_Of_Ovl\n";
}

struct Overlay {
    TempDir dir;
    cmcGTex tex;
    explicit Overlay(const std::string& text) { tex.SetFile(dir.Write("T.OVL", text)); }
};
} // namespace

TEST(cmcGTex, LinesAreNumberedFromTheHeaderOn)
{
    struct Case {
        const char* name;
        int n;
        const char* text;
    };
    const Case cases[] = {
        {"A", 0, "x"}, {"A", 1, "y"}, {"A", 2, "#B"}, {"B", 0, "z"}, {"B", 1, "#End_Of_Ovl"},
    };
    Overlay o(kSmall);
    for (const Case& c : cases) {
        EXPECT_EQ(o.tex.GetText(c.name, c.n), c.text) << c.name << " " << c.n;
    }
    // Out of order and back again.
    EXPECT_EQ(o.tex.GetText("A", 0), "x");
    EXPECT_EQ(o.tex.GetFirstLine("B"), "z");
}

TEST(cmcGTex, JoinLinesStopsAtTheFirstHashLine)
{
    struct Case {
        const char* overlay;
        const char* name;
        const char* joined;
    };
    const Case cases[] = {
        {kSmall, "A", "x\ny"},
        {"#A\nx\n#\ny\n#End_Of_Ovl\n", "A", "x"},         // "#" alone ends it
        {"#A\nx\n\ny\n#B\n#End_Of_Ovl\n", "A", "x\n\ny"}, // an empty line belongs to it
        {"#A\n#B\nb\n#End_Of_Ovl\n", "A", ""},            // line 0 is a header
        {"#A\r\nx\r\ny\r\n#End_Of_Ovl\r\n", "A", "x\ny"}, // CR LF reads as LF
        {"#Two words\nv\n#two words\nw\n#End_Of_Ovl\n", "two words", "w"},
    };
    for (const Case& c : cases) {
        Overlay o(c.overlay);
        EXPECT_EQ(cmcGTexJoinLines(o.tex, c.name), c.joined) << c.overlay;
    }
}

TEST(cmcGTex, PlainHashLineIsAValueNotAHeader)
{
    Overlay o("#A\nx\n#\ny\n#End_Of_Ovl\n");
    // Unlike joining, GetText returns a lone '#' as an ordinary line of A.
    EXPECT_EQ(o.tex.GetText("A", 1), "#");
    EXPECT_EQ(o.tex.GetText("A", 2), "y");
}

TEST(cmcGTex, SetFileTwiceKeepsTheFirstName)
{
    cmcGTex tex;
    EXPECT_EQ(tex.SetFile("first.OVL"), 1);
    // Once a source is set, a second SetFile or SetArray returns 0 and changes nothing.
    EXPECT_EQ(tex.SetFile("second.OVL"), 0);
    EXPECT_EQ(tex.FileName(), "first.OVL");
    EXPECT_EQ(tex.SetArray({"#A", "x"}), 0);
}

TEST(cmcGTex, ArraySource)
{
    cmcGTex tex;
    ASSERT_EQ(tex.SetArray({"skipped", "#A", "x", "", "#B", "z", "#End_Of_Ovl"}), 1);
    EXPECT_EQ(tex.GetFirstLine("B"), "z");
    // Lines before the first header are skipped, and the empty line after x becomes a trailing
    // newline in the joined text.
    EXPECT_EQ(cmcGTexJoinLines(tex, "A"), "x\n");
    EXPECT_EQ(tex.SetFile("x.OVL"), 0);
}

TEST(cmcGTex, LongLinesReadAsSeveralLines)
{
    const std::string longLine(8191 + 10, 'q');
    Overlay o("#A\n" + longLine + "\nnext\n#End_Of_Ovl\n");
    EXPECT_EQ(o.tex.GetText("A", 0), std::string(8191, 'q'));
    EXPECT_EQ(o.tex.GetText("A", 1), std::string(10, 'q'));
    EXPECT_EQ(o.tex.GetText("A", 2), "next");
}

TEST(cmcGTex, ReadingAnEntryInOrderReadsEachLineOnce)
{
    Overlay o(Numbered(3, 120));
    o.tex.GetText("E1", 0);
    long reads = o.tex.LinesReadFromSource();
    for (int n = 1; n < 10; ++n)
        EXPECT_EQ(o.tex.GetText("E1", n), "1." + std::to_string(n));
    EXPECT_EQ(o.tex.LinesReadFromSource() - reads, 9);

    reads = o.tex.LinesReadFromSource();
    EXPECT_EQ(o.tex.GetText("E1", 3), "1.3"); // starts again at line 0: all cached
    EXPECT_EQ(o.tex.LinesReadFromSource(), reads);
}

TEST(cmcGTex, EntryRemembersWhereItsNextLineStarts)
{
    Overlay o(Numbered(2, 150));
    for (int n = 0; n < 100; ++n)
        o.tex.GetText("E0", n);
    EXPECT_EQ(o.tex.CacheCount(), 64); // lines 36..99 are left
    long reads = o.tex.LinesReadFromSource();
    EXPECT_EQ(o.tex.GetText("E0", 100), "0.100");
    EXPECT_EQ(o.tex.LinesReadFromSource() - reads, 1);

    // Going back past the cache reads from line 0 again.
    reads = o.tex.LinesReadFromSource();
    EXPECT_EQ(o.tex.GetText("E0", 1), "0.1");
    EXPECT_EQ(o.tex.LinesReadFromSource() - reads, 2);
}

TEST(cmcGTex, LookupInALargeOverlayReadsOnlyAsFarAsNeeded)
{
    const std::string text = Numbered(20000, 5); // about 1.5 MB
    Overlay o(text);
    EXPECT_EQ(o.tex.GetText("E3", 4), "3.4");
    // Only E0..E3 are indexed, and the scan stops within the first 200 bytes of the file.
    EXPECT_EQ(o.tex.IndexCount(), 4);
    EXPECT_LT(o.tex.ScanPosition(), 200);
    EXPECT_LT(o.tex.LinesReadFromSource(), 30);

    EXPECT_EQ(o.tex.GetText("E120", 0), "120.0");
    EXPECT_EQ(o.tex.IndexCount(), 121);
    const long afterE120 = o.tex.ScanPosition();
    EXPECT_EQ(text.compare(afterE120 - 6, 6, "#E120\n"), 0);
    EXPECT_LT(afterE120, static_cast<long>(text.size()) / 100);

    // An entry already indexed costs no scanning.
    EXPECT_EQ(o.tex.GetText("E7", 2), "7.2");
    EXPECT_EQ(o.tex.ScanPosition(), afterE120);
}

TEST(cmcGTex, FrequentEntriesMoveToTheFrontPastPlace10)
{
    Overlay o(Numbered(30, 1));
    o.tex.GetText("E29", 0); // indexes E0..E29 in file order
    EXPECT_EQ(o.tex.IndexPlace("E10"), 10);
    // Places 0..10 keep their order when used. E11 at place 11 jumps to place 0 and pushes E0 to
    // 1, and E29 later does the same, pushing E11 to 1.
    o.tex.GetText("E10", 0);
    EXPECT_EQ(o.tex.IndexPlace("E10"), 10); // places 0..10 stay
    o.tex.GetText("E11", 0);
    EXPECT_EQ(o.tex.IndexPlace("E11"), 0);
    EXPECT_EQ(o.tex.IndexPlace("E0"), 1);
    o.tex.GetText("E29", 0);
    EXPECT_EQ(o.tex.IndexPlace("E29"), 0);
    EXPECT_EQ(o.tex.IndexPlace("E11"), 1);
    EXPECT_EQ(o.tex.IndexPlace("E30"), -1);
}

TEST(cmcGTex, GlobalsStartEmpty)
{
    EXPECT_EQ(gGTex, nullptr);
}

TEST(cmcGTexDeath, TextsThatCannotBeReadAreFatal)
{
    struct Case {
        const char* overlay;
        const char* name;
        int n;
    };
    // Every case exits with code 3 and the same not-found message: an entry that is missing or
    // lies past the end marker, a line beyond the file's end, or a negative line.
    const Case cases[] = {
        {kSmall, "C", 0},                        // scan meets #End_Of_Ovl
        {kSmall, "B", 2},                        // line past the end of the file
        {"#A\nx\n#End_Of_Ovl\n#D\nd\n", "D", 0}, // headers after the end are never seen
        {"#A\nx\n", "B", 0},                     // no end marker: end of the file
        {kSmall, "A", -1},
        {kSmall, "a", 0}, // names are case-sensitive
    };
    for (const Case& c : cases) {
        Overlay o(c.overlay);
        EXPECT_EXIT(o.tex.GetText(c.name, c.n), ::testing::ExitedWithCode(3),
                    std::string("GTEX Error !\nThe index '") + c.name + "' was not found\\.")
            << c.overlay;
    }
}

TEST(cmcGTexDeath, MissingSourceIsFatal)
{
    // No source, a missing file and a line past the end of an array source all fail the same way.
    cmcGTex none;
    EXPECT_EXIT(none.GetText("A", 0), ::testing::ExitedWithCode(3),
                "GTEX Error !\nThe index 'A' was not found\\.");
    cmcGTex missing;
    missing.SetFile("/nonexistent/folder/T.OVL");
    EXPECT_EXIT(missing.GetFirstLine("A"), ::testing::ExitedWithCode(3),
                "GTEX Error !\nThe index 'A' was not found\\.");
    cmcGTex array;
    array.SetArray({"#A", "x"});
    EXPECT_EQ(array.GetText("A", 0), "x");
    EXPECT_EXIT(array.GetText("A", 1), ::testing::ExitedWithCode(3),
                "GTEX Error !\nThe index 'A' was not found\\.");
}
