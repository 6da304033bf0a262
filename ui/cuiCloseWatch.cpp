#include "ui/cuiCloseWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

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
            return true;
        }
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
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) ||
            !popup->isVisible())
            return false;
        QWidget* target = popup->focusWidget();
        QCoreApplication::sendEvent(target ? target : popup, event);
        return true;
    }

private:
    QWidget* popup;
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
    if (opener) opener->installEventFilter(new KeyRedirect(popup));
}
