#include "ui/cuiFontColor.h"

#include <QGuiApplication>
#include <algorithm>
#include <cmath>

namespace
{
struct SystemColor {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// By system colour index (scroll bar, desktop, active caption, ...).
const SystemColor kSystemColors[] = {
    {QPalette::Active, QPalette::Button},            // 0 scroll bar
    {QPalette::Active, QPalette::Window},            // 1 desktop background
    {QPalette::Active, QPalette::Highlight},         // 2 active caption
    {QPalette::Inactive, QPalette::Highlight},       // 3 inactive caption
    {QPalette::Active, QPalette::Window},            // 4 menu
    {QPalette::Active, QPalette::Base},              // 5 window
    {QPalette::Active, QPalette::Shadow},            // 6 window frame
    {QPalette::Active, QPalette::WindowText},        // 7 menu text
    {QPalette::Active, QPalette::Text},              // 8 window text
    {QPalette::Active, QPalette::HighlightedText},   // 9 caption text
    {QPalette::Active, QPalette::Button},            // 10 active border
    {QPalette::Inactive, QPalette::Button},          // 11 inactive border
    {QPalette::Active, QPalette::Dark},              // 12 application work space
    {QPalette::Active, QPalette::Highlight},         // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},   // 14 highlighted text
    {QPalette::Active, QPalette::Button},            // 15 button face
    {QPalette::Active, QPalette::Dark},              // 16 button shadow
    {QPalette::Disabled, QPalette::Text},            // 17 grey (disabled) text
    {QPalette::Active, QPalette::ButtonText},        // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText}, // 19 inactive caption text
    {QPalette::Active, QPalette::Light},             // 20 button highlight
    {QPalette::Active, QPalette::Shadow},            // 21 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},          // 22 3-D light
    {QPalette::Active, QPalette::ToolTipText},       // 23 tool tip text
    {QPalette::Active, QPalette::ToolTipBase},       // 24 tool tip background
};
} // namespace

QColor cuiToQColor(cmcColor color, const QPalette& palette)
{
    if (color & cmcColorSystem) {
        const cmcColor index = color & 0xFF;
        if (index >= std::size(kSystemColors)) return palette.color(QPalette::Text);
        const SystemColor& s = kSystemColors[index];
        return palette.color(s.group, s.role);
    }
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QColor cuiToQColor(cmcColor color)
{
    return cuiToQColor(color, QGuiApplication::palette());
}

namespace
{
double Luminance(const QColor& c)
{
    const auto channel = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
} // namespace

double cuiContrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QFont cuiToQFont(const cmcFont& font)
{
    QFont q = QGuiApplication::font();
    if (!font.name.empty()) q.setFamily(QString::fromUtf8(font.name.data(), font.name.size()));
    if (font.height != 0) {
        q.setPixelSize(std::abs(font.height));
    } else if (font.size > 0) {
        q.setPointSize(font.size);
    }
    q.setBold(font.style & cmcFsBold);
    q.setItalic(font.style & cmcFsItalic);
    q.setUnderline(font.style & cmcFsUnderline);
    q.setStrikeOut(font.style & cmcFsStrikeOut);
    if (font.pitch == cmcFpFixed) {
        q.setFixedPitch(true);
        q.setStyleHint(QFont::TypeWriter);
    } else if (font.pitch == cmcFpVariable) {
        q.setFixedPitch(false);
    }
    // The character set has no Qt counterpart: our texts are UTF-8.
    return q;
}
