#pragma once
#include <QRect>

#include "common/cmcWindowPlace.h"

class QWidget;

// Places windows inside the work area of the screen they are on.
QRect cuiWorkArea(const QWidget& control);
void cmcCenterControl(QWidget& control, const QWidget& other);
void cmcKeepInWorkArea(QWidget& control);
