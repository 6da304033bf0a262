#pragma once
#include <QColor>
#include <QFont>
#include <QPalette>

#include "common/cmcColor.h"
#include "common/cmcFont.h"

// Colour values of the cell attributes as Qt colours: 0x00BBGGRR directly,
// system colours through the palette role that means the same.
QColor cuiToQColor(cmcColor color, const QPalette& palette);
QColor cuiToQColor(cmcColor color);

// Contrast ratio of two colours by their relative luminance: 1 (none) to 21
// (black on white); text below 3 is hard to read.
double cuiContrast(const QColor& a, const QColor& b);

// The font's face, size, style and pitch (its colour is cuiToQColor's).
QFont cuiToQFont(const cmcFont& font);
