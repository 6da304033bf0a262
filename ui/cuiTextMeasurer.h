#pragma once
#include <QFont>
#include <QFontMetrics>

#include "common/cmcTextExtent.h"

// Measures UTF-8 text lines in a Qt font (screen or printer).
class cuiTextMeasurer : public cmcTextMeasurer
{
public:
    explicit cuiTextMeasurer(const QFont& font) : metrics_(font) {}
    explicit cuiTextMeasurer(const QFontMetrics& metrics) : metrics_(metrics) {}

    int TextWidth(std::string_view line) const override;
    int TextHeight(std::string_view line) const override;

private:
    QFontMetrics metrics_;
};
