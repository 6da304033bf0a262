/*
 * Builds the read-only information dialog: a bevelled panel holding a sheet sized to its own
 * texts, with one button under it. The object deletes itself when its form is destroyed. Release()
 * closes the form and gives the owner's focus back at once. The released flag makes Release act
 * only once and tells the destructor that the focus has already been returned.
 */
#include "ui/cuiInformation.h"

#include <QCloseEvent>
#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/cmcGTex.h"
#include "ui/cuiBevelPanel.h"
#include "ui/cuiCloseWatch.h"
#include "ui/cuiGrid.h"
#include "ui/cuiPopupForm.h"
#include "ui/cuiSheet.h"
#include "ui/cuiWindowPlace.h"

cuiInformation::cuiInformation(QWidget* owner, const std::string& caption, cmcGTex* texts,
                               const std::string& sheetName, cuiImageList* images)
    : owner(owner)
{
    auto* popup = new cuiPopupForm(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                              Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // This is the only place the object is deleted, so it never outlives its form and must not be
    // deleted by the caller.
    popup->OnDestroy = [this] { delete this; };
    form = popup;
    form->setWindowTitle(QString::fromUtf8(caption.c_str()));

    QFrame* inner = nullptr;
    QFrame* panel = cuiBevelPanel(form, &inner);
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(0, 0, 0, 0);
    auto* host = new QWidget(inner);
    innerLayout->addWidget(host);

    sheet = new cuiSheet(host, nullptr, 0, -1, texts, sheetName, images);
    sheet->Show();
    // The radio's texts decide the size: an option per line, a long notice.
    sheet->GrowToShownTexts();
    sheet->Grid()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sheet->Grid()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // 2 * (8 + 2 + 2) = 24 pixels are added to both the width and the height of the sheet's fitted
    // box. The panel sits at the form's origin and spans the box plus this frame.
    const QSize frame(2 * (8 + 2 + 2), 2 * (8 + 2 + 2));
    const QSize full = sheet->FitBox(panel, frame);
    host->setFixedSize(full);
    panel->setGeometry(QRect(QPoint(0, 0), full + frame));

    button = new QPushButton(
        QString::fromUtf8(texts->GetText("GI_AppInd_Button_OkCancel", 0).c_str()), form);
    button->setDefault(true);
    const QSize size = button->sizeHint();
    // The form is 10 pixels taller than panel plus button, so the button sits 5 pixels from the
    // right and bottom edges. For example, a 200x120 panel and an 80x24 button give a 200x154 form
    // with the button at (115, 125).
    form->resize(panel->width(), panel->height() + 10 + size.height());
    form->setFixedSize(form->size());
    button->setGeometry(form->width() - 5 - size.width(), form->height() - 5 - size.height(),
                        size.width(), size.height());
    if (owner) cmcCenterControl(*form, *owner);
    QObject::connect(button, &QPushButton::clicked, form, [this] { Release(); });
    cuiOnClose(form, [this] { Release(); });
    // The one button is also the cancel button: Esc anywhere in the dialog.
    cuiOnEscape(form, {form, sheet->Grid(), button}, [this] { Release(); });

    if (owner) {
        ownerFocus = owner->focusWidget();
        owner->setEnabled(false);
    }
    // Enabled explicitly after the owner is disabled, so the dialog itself keeps taking input.
    form->setEnabled(true);
    form->show();
    form->activateWindow();
    button->setFocus();
    cuiTakeKeysFor(form, owner);
}

cuiInformation::~cuiInformation()
{
    // After Release() the focus was already handed back, so only a form destroyed without
    // Release() restores it here. ownerFocus becomes null if that control is gone.
    delete sheet;
    // The control that had the focus in the owner has it again.
    if (!released && owner) cuiGiveBack(owner, ownerFocus);
}

void cuiInformation::Release()
{
    if (released) return;
    released = true;
    cuiReleasePopup(form, owner);
    // Now, not when the form goes: keys typed past OK reach the owner at once.
    if (owner) cuiGiveBack(owner, ownerFocus);
}
