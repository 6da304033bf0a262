#pragma once
#include <functional>
#include <initializer_list>

class QObject;

// Runs onClose when the window receives its close event; the watch lives as
// long as the window.
void cuiOnClose(QObject* window, std::function<void()> onClose);

// Runs onEscape, and takes the key, when Esc is pressed in any of `watched`;
// with `alsoOnLeave`, also when one of them hides or loses activation. The
// watch lives as long as `owner`.
void cuiOnEscape(QObject* owner, std::initializer_list<QObject*> watched,
                 std::function<void()> onEscape, bool alsoOnLeave = false);
