#include "ui/cuiEeDebugWin.h"

#include <QCloseEvent>
#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/cmcEvMan.h"
#include "common/cmcGTex.h"
#include "ui/cuiBevelPanel.h"
#include "ui/cuiCloseWatch.h"
#include "ui/cuiWindowPlace.h"

cuiEeDebugWin::cuiEeDebugWin(QWidget* owner, const std::string& caption, cmcGTex* table,
                             [[maybe_unused]] const std::string& sheetName,
                             [[maybe_unused]] cuiImageList* images)
    : owner(owner)
{
    gEvMan->AddHandler<&cuiEeDebugWin::OnEvent>(this);

    form = new QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    form->setWindowTitle(QString::fromUtf8(caption.c_str()));

    QFrame* panel = cuiBevelPanel(form, nullptr);
    // The image sheet is not built yet: the panel keeps a plain client area.
    const int clientWidth = 480;
    const int clientHeight = 240;
    panel->setGeometry(0, 0, clientWidth, clientHeight);
    form->resize(clientWidth, clientHeight);
    if (owner) cmcCenterControl(*form, *owner);

    closeButton = new QPushButton(
        QString::fromUtf8(table->GetText("GI_AppInd_Button_OkCancel", 0).c_str()), form);
    setCompButton = new QPushButton("Set Comp", form);
    redrawButton = new QPushButton("Redraw", form);
    QSize size;
    for (QPushButton* b : {closeButton, setCompButton, redrawButton}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        size = size.expandedTo(b->sizeHint());
    }
    form->resize(form->width(), form->height() + size.height() + 10);
    int right = form->width();
    for (QPushButton* b : {closeButton, setCompButton, redrawButton}) {
        b->setGeometry(right - 5 - size.width(), form->height() - 5 - size.height(), size.width(),
                       size.height());
        right = b->x();
    }
    form->setFixedSize(form->size());
    QObject::connect(closeButton, &QPushButton::clicked, form, [this] { CloseClick(); });
    QObject::connect(setCompButton, &QPushButton::clicked, form, [this] { SetCompClick(); });
    QObject::connect(redrawButton, &QPushButton::clicked, form, [this] { RedrawClick(); });

    if (owner) owner->setEnabled(true);
    cuiOnClose(form, [this] { FormClose(); });
    QObject::connect(form, &QObject::destroyed, [this] { FormDestroy(); });
    form->show();
}

cuiEeDebugWin::~cuiEeDebugWin()
{
    // At exit the window may outlast the event manager.
    if (gEvMan) gEvMan->RemoveHandler<&cuiEeDebugWin::OnEvent>(this);
}

void cuiEeDebugWin::CloseClick()
{
    form->close();
}

void cuiEeDebugWin::FormClose()
{
    form->deleteLater();
}

void cuiEeDebugWin::FormDestroy()
{
    delete this;
}

void cuiEeDebugWin::SetCompClick()
{
    gEvMan->Send(EV_DebugSnapshot, 0, 0);
    gEvMan->Post(EV_EeDebugRedraw, 0, 0);
}

void cuiEeDebugWin::RedrawClick()
{
    gEvMan->Send(EV_ImageChanged, 0, 0);
}

// Nothing to redraw until the window shows the image sheet.
void cuiEeDebugWin::RedrawAll() {}

void cuiEeDebugWin::CellOfAddress(int32_t address, int32_t* column, int32_t* row)
{
    *column = address % 16 * 2 + 3;
    *row = address / 16 + 3;
}

void cuiEeDebugWin::OnEvent(const dst_EvMan_Event& event)
{
    if (event.Type == EV_EeDebugRedraw) RedrawAll();
}
