#pragma once
#include <functional>
#include <initializer_list>

class QObject;
class QWidget;

// Runs onClose when the window receives its close event; the watch lives as
// long as the window.
void cuiOnClose(QObject* window, std::function<void()> onClose);

// Runs onEscape, and takes the key, when Esc is pressed in any of `watched`;
// with `alsoOnLeave`, also when one of them hides or loses activation. The
// watch lives as long as `owner`.
void cuiOnEscape(QObject* owner, std::initializer_list<QObject*> watched,
                 std::function<void()> onEscape, bool alsoOnLeave = false);

// While `popup` shows, keys that reach `opener` (the grid that opened it), or
// its window itself, go to the popup's focus widget, in the order typed: the
// window system hands the popup the keyboard only some time after it opens.
void cuiTakeKeysFor(QWidget* popup, QObject* opener);

// Ends a popup: hides it, and deletes it once the window system has taken
// its window away. Keys that still reach that window until then (typed before
// the popup closed, read only now) go on, in the order typed, to `opener` (to
// its focus widget when it is a window) or, when it is gone, to the widget
// that has the keyboard.
void cuiReleasePopup(QWidget* popup, QObject* opener);

// Enables the window a popup disabled again, activates it and gives the
// keyboard to `focus` when that still shows, else to the window itself.
void cuiGiveBack(QWidget* window, QWidget* focus);
