/*
 * Event-filter objects behind the close, Esc and popup-keyboard helpers. Each watcher is a QObject
 * parented to the window, owner or popup it serves, so Qt deletes it with that object and no
 * caller frees it. Popup keys are handled in two phases: while the popup shows, cuiTakeKeysFor
 * diverts keys from the opener to the popup. Once it ends, cuiReleasePopup hides it and, if its
 * native window was still exposed, forwards the late keys onward until the window is unexposed,
 * then deletes the popup.
 */
#include "ui/cuiCloseWatch.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace
{

class CloseWatch : public QObject
{
public:
    CloseWatch(QObject* window, std::function<void()> onClose)
        : QObject(window), onClose(std::move(onClose))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close) onClose();
        // The callback runs, but the close event is not taken, so the close still goes ahead.
        return false;
    }

private:
    std::function<void()> onClose;
};

class EscapeWatch : public QObject
{
public:
    EscapeWatch(QObject* owner, std::function<void()> onEscape, bool alsoOnLeave)
        : QObject(owner), onEscape(std::move(onEscape)), alsoOnLeave(alsoOnLeave)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            onEscape();
            // Esc is consumed, so no later handler, such as a dialog's own reject, sees it.
            return true;
        }
        // Hiding or deactivation runs the callback without consuming the event.
        if (alsoOnLeave &&
            (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide))
            onEscape();
        return false;
    }

private:
    std::function<void()> onEscape;
    bool alsoOnLeave;
};

class KeyRedirect : public QObject
{
public:
    explicit KeyRedirect(QWidget* popup) : QObject(popup), popup(popup) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only key events are diverted, and only while the popup is visible; after that the opener
        // handles its keys again.
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) ||
            !popup->isVisible())
            return false;
        QWidget* target = popup->focusWidget();
        // The key is delivered at once to the popup's focus widget, or to the popup when none has
        // focus. Returning true keeps the opener from acting on the key too.
        QCoreApplication::sendEvent(target ? target : popup, event);
        return true;
    }

private:
    QWidget* popup;
};

// Watches the window of a popup that has ended: passes on the keys it still
// gets and deletes the popup when the window is no longer shown.
class EndedPopup : public QObject
{
public:
    EndedPopup(QWidget* popup, QObject* opener) : QObject(popup), popup(popup), opener(opener) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            QObject* target = opener.data();
            // A window that opened the popup passes them to its focus widget.
            if (auto* window = qobject_cast<QWidget*>(target);
                window && window->isWindow() && window->focusWidget())
                target = window->focusWidget();
            if (!target) {
                QWidget* focus = QApplication::focusWidget();
                // With no opener left, keys go to the focused widget, but never back into the
                // popup being ended.
                if (focus && focus != popup && !popup->isAncestorOf(focus)) target = focus;
            }
            if (target) QCoreApplication::sendEvent(target, event);
            // Keys are consumed even when no target is found.
            return true;
        }
        // The window system unmapped the window: every key it had queued for
        // the window came before this.
        if (event->type() == QEvent::Expose && !static_cast<QWindow*>(watched)->isExposed())
            popup->deleteLater();
        return false;
    }

private:
    QWidget* popup;
    QPointer<QObject> opener;
};

} // namespace

void cuiOnEscape(QObject* owner, std::initializer_list<QObject*> watched,
                 std::function<void()> onEscape, bool alsoOnLeave)
{
    auto* watch = new EscapeWatch(owner, std::move(onEscape), alsoOnLeave);
    for (QObject* w : watched)
        w->installEventFilter(watch);
}

void cuiOnClose(QObject* window, std::function<void()> onClose)
{
    new CloseWatch(window, std::move(onClose));
}

void cuiTakeKeysFor(QWidget* popup, QObject* opener)
{
    // Without an opener there is nothing to divert.
    if (!opener) return;
    auto* redirect = new KeyRedirect(popup);
    opener->installEventFilter(redirect);
    // A popup that disables the opener's window: the window itself gets them.
    if (auto* widget = qobject_cast<QWidget*>(opener); widget && !widget->isWindow())
        widget->window()->installEventFilter(redirect);
}

void cuiReleasePopup(QWidget* popup, QObject* opener)
{
    QWindow* window = popup->windowHandle();
    // Exposure is read before hide(), which changes it.
    const bool shown = window && window->isExposed();
    popup->hide();
    // A window that was never exposed can have no late keys queued, so the popup is deleted on the
    // next event-loop pass.
    if (!shown) {
        popup->deleteLater();
        return;
    }
    // The filter is parented to the popup and goes with it when the popup is deleted.
    window->installEventFilter(new EndedPopup(popup, opener));
}

void cuiGiveBack(QWidget* window, QWidget* focus)
{
    window->setEnabled(true);
    window->activateWindow();
    // A focus widget hidden in the meantime cannot take the keyboard, so the window takes it
    // instead.
    if (focus && focus->isVisible())
        focus->setFocus();
    else
        window->setFocus();
}
