/*
 * Measures each "\n"-separated piece through the measurer, keeping the widest width and adding up
 * the heights.
 */
#include "common/cmcTextExtent.h"

#include <algorithm>

void cmcTextExtent(const cmcTextMeasurer& measurer, std::string_view text, int& width, int& height)
{
    width = 0;
    height = 0;
    while (true) {
        const size_t eol = text.find('\n');
        const std::string_view line = text.substr(0, eol);
        width = std::max(width, measurer.TextWidth(line));
        height += measurer.TextHeight(line);
        if (eol == std::string_view::npos) break;
        // Skips past the line feed, so "a\n" leaves an empty last line that is still measured.
        text.remove_prefix(eol + 1);
    }
}
