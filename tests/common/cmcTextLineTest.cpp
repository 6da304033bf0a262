/*
 * Reads a binary file through cmcReadTextLine with a limit of 5. CRLF becomes LF, a lone CR stays
 * in the line, longer lines split into pieces of five, and an unterminated last line is kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cmcTextLine.h"
#include "support/TempDir.h"

TEST(cmcTextLine, ReadsLinesAsTextMode)
{
    TempDir dir;
    // "1234567\n" gives "12345" and "67\n". "mid\rdle\n" gives the five characters "mid\rd" and
    // then "le\n".
    const std::string path = dir.Write("t.txt", "a\r\nb\n\r\n1234567\nmid\rdle\nlast\r");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<std::string> lines;
    std::string line;
    while (cmcReadTextLine(f, line, 5))
        lines.push_back(line);
    std::fclose(f);
    EXPECT_EQ(lines, (std::vector<std::string>{"a\n", "b\n", "\n", "12345", "67\n", "mid\rd",
                                               "le\n", "last\r"}));
}
