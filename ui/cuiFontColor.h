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

// The font's face, size, style and pitch (its colour is cuiToQColor's).
QFont cuiToQFont(const cmcFont& font);
