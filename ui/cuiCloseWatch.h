#pragma once
#include <functional>

class QObject;

// Runs onClose when the window receives its close event; the watch lives as
// long as the window.
void cuiOnClose(QObject* window, std::function<void()> onClose);
