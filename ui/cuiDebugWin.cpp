/*
 * Shows a top-level log window over the owner and appends each debug-text event to it. The window
 * deletes itself on close; its destroyed signal then deletes this object, whose destructor unhooks
 * the event handler.
 */
#include "ui/cuiDebugWin.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "common/cmcEvMan.h"
#include "ui/cuiWindowPlace.h"

cuiDebugWin::cuiDebugWin(QWidget* owner)
{
    form = new QWidget(owner, Qt::Window);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowTitle("Free Debug Window");
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    memo = new QPlainTextEdit(form);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(memo);

    const int ownerHeight = owner ? owner->height() : 0;
    // The window is 80% of the owner's height, at least 100: an owner 600 high gives 480, and no
    // owner gives 100.
    form->resize(400, std::max(static_cast<int>(0.8 * ownerHeight), 100));
    if (owner) cmcCenterControl(*form, *owner);
    QObject::connect(form, &QObject::destroyed, [this] { FormDestroy(); });
    form->show();

    gEvMan->AddHandler<&cuiDebugWin::OnEvent>(this);
}

cuiDebugWin::~cuiDebugWin()
{
    // At exit the window may outlast the event manager.
    if (gEvMan) gEvMan->RemoveHandler<&cuiDebugWin::OnEvent>(this);
}

void cuiDebugWin::FormDestroy()
{
    // This must be the last use of the object; the window is already being destroyed.
    delete this;
}

void cuiDebugWin::OnEvent(const dst_EvMan_Event& event)
{
    if (event.Type != EV_DebugText) return;
    // A selection is being read or copied: new lines would move it.
    if (memo->textCursor().hasSelection()) return;
    memo->appendPlainText(QString::fromUtf8(event.Text().c_str()));
}
