/*
 * Adapts the toolkit-free placement routines to Qt widgets. Frame geometries and the screen's
 * available area become cmcRect values, the common code places them, and only the resulting
 * top-left corner is applied with move.
 */
#include "ui/cuiWindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace
{
cmcRect ToRect(const QRect& r)
{
    return cmcRect{r.left(), r.top(), r.width(), r.height()};
}
} // namespace

QRect cuiWorkArea(const QWidget& control)
{
    QScreen* screen = control.screen();
    // A widget not yet on a screen falls back to the primary screen; with no screen at all, the
    // work area is an empty rectangle.
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void cmcCenterControl(QWidget& control, const QWidget& other)
{
    const cmcRect placed =
        cmcCenterControl(ToRect(control.frameGeometry()), ToRect(other.frameGeometry()),
                         ToRect(cuiWorkArea(control)));
    control.move(placed.left, placed.top);
}

void cmcKeepInWorkArea(QWidget& control)
{
    const cmcRect placed =
        cmcKeepInWorkArea(ToRect(control.frameGeometry()), ToRect(cuiWorkArea(control)));
    control.move(placed.left, placed.top);
}
