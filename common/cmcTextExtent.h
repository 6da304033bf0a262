#pragma once
#include <string_view>

// Measures one line of text in the drawing surface's current font.
class cmcTextMeasurer
{
public:
    virtual ~cmcTextMeasurer() = default;
    virtual int TextWidth(std::string_view line) const = 0;
    virtual int TextHeight(std::string_view line) const = 0;
};

// Extent of a text of lines split at "\n" (an empty last line counts): the
// widest line's width and the sum of the lines' heights.
void cmcTextExtent(const cmcTextMeasurer& measurer, std::string_view text, int& width, int& height);
