#pragma once
// What the X server shows of a window, and the text drawn in it.
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

// The colours of the area by the number of their pixels.
inline std::map<QRgb, int> ColoursIn(const QImage& shot, const QRect& area)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[shot.pixel(x, y) | 0xFF000000];
    return counts;
}

// The most common of the colours: the background.
inline QRgb BackgroundOf(const std::map<QRgb, int>& counts)
{
    QRgb background = 0;
    int most = -1;
    for (const auto& [colour, n] : counts)
        if (n > most) {
            most = n;
            background = colour;
        }
    return background;
}

// Contrast ratio of two colours from their relative luminance: 1 to 21;
// text needs 3 to be read.
inline double Contrast(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Pixels of the area that differ clearly from its background: a cell without
// text has none.
inline int InkIn(const QImage& shot, const QRect& area)
{
    const std::map<QRgb, int> counts = ColoursIn(shot, area);
    const QRgb background = BackgroundOf(counts);
    int ink = 0;
    for (const auto& [colour, n] : counts)
        if (std::abs(qGray(colour) - qGray(background)) > 60) ink += n;
    return ink;
}

// The screen's pixels under the area of the widget (in its coordinates), as
// the X server holds them.
inline QImage ScreenUnder(const QWidget* widget, const QRect& area)
{
    const QPoint origin = widget->mapToGlobal(area.topLeft());
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, origin.x(), origin.y(), area.width(), area.height())
        .toImage();
}
