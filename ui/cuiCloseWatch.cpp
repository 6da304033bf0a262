#include "ui/cuiCloseWatch.h"

#include <QEvent>
#include <QObject>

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

} // namespace

void cuiOnClose(QObject* window, std::function<void()> onClose)
{
    new CloseWatch(window, std::move(onClose));
}
