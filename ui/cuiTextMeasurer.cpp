/*
 * Measures text lines with Qt font metrics: the width is the advance of the UTF-8 text, and the
 * height is the font's line height.
 */
#include "ui/cuiTextMeasurer.h"

#include <QString>

int cuiTextMeasurer::TextWidth(std::string_view line) const
{
    return metrics_.horizontalAdvance(QString::fromUtf8(line.data(), line.size()));
}

int cuiTextMeasurer::TextHeight(std::string_view) const
{
    return metrics_.height();
}
