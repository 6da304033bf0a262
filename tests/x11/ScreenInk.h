#pragma once
// What the X server shows of a window, and the text drawn in it.
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <map>

// Pixels of the area that differ clearly from its most common colour (its
// background): a cell without text has none.
inline int InkIn(const QImage& shot, const QRect& area)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[shot.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (const auto& [colour, n] : counts)
        if (n > most) {
            most = n;
            background = colour;
        }
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            if (std::abs(qGray(p) - qGray(background)) > 60) ++ink;
        }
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
