#pragma once
// What the X server shows of a window, and the text drawn in it.
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <QWidget>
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
