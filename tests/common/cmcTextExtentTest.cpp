/*
 * Checks cmcTextExtent against a measurer of fixed size. Text splits on newlines, the width is the
 * widest line and the height is 20 per line, so empty text and an empty last piece each count as a
 * line.
 */
#include <gtest/gtest.h>

#include "common/cmcTextExtent.h"

namespace
{
// 10 pixels a character, 20 a line.
class FixedMeasurer : public cmcTextMeasurer
{
public:
    int TextWidth(std::string_view line) const override { return 10 * int(line.size()); }
    int TextHeight(std::string_view) const override { return 20; }
};
} // namespace

TEST(cmcTextExtent, WidestLineAndSumOfHeights)
{
    struct Case {
        const char* text;
        int width;
        int height;
    };
    const Case cases[] = {
        {"abc", 30, 20}, {"a\nabcd\nab", 40, 60}, {"ab\n", 20, 40}, // an empty last line counts
        {"", 0, 20},     {"\n\n", 0, 60},
    };
    FixedMeasurer m;
    for (const Case& c : cases) {
        int w = -1, h = -1;
        cmcTextExtent(m, c.text, w, h);
        EXPECT_EQ(w, c.width) << c.text;
        EXPECT_EQ(h, c.height) << c.text;
    }
}
