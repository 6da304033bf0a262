/*
 * A modal editor for a segment character pattern. The constructor copies the caller's capsule,
 * builds a fixed-size dialog with a painted box and OK and Cancel, loads the pattern bits into
 * Segchar and disables the main window. SegPaintBox hands painting and left clicks to Draw and
 * ClickAt, which map between Segchar coordinates and pixels with the same scale and margin. Commit
 * sends the new bits through the cell dispatcher and then calls Release, and released lets only
 * the first Release do its work. The form's destructor deletes the editor through OnDestroy.
 */
#include "ui/cuiSegEdit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"
#include "model/Segchar.h"
#include "model/indActiveCell.h"
#include "model/indCellId.h"
#include "ui/cuiCloseWatch.h"
#include "ui/cuiFlector.h"
#include "ui/cuiPopupForm.h"

namespace
{

constexpr int kBoxSize = 200;
// The 180-pixel drawing plus a 10-pixel margin on each side fills the 200-pixel box.
constexpr int kDrawSize = 180;
constexpr int kMargin = 10;
constexpr int kButtonWidth = 84;

class SegPaintBox : public QWidget
{
public:
    SegPaintBox(cuiSegEdit& editor, QWidget* parent) : QWidget(parent), editor(editor) {}

protected:
    void paintEvent(QPaintEvent*) override { editor.Draw(this); }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) return;
        const QPoint at = event->position().toPoint();
        editor.ClickAt(at.x(), at.y());
    }

private:
    cuiSegEdit& editor;
};

QFrame* BorderPanel(QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::NoFrame);
    return panel;
}

} // namespace

// ownerGrid is the sender only when the sender is a QWidget, and mainForm is that widget's window.
// Both are null without a sender.
cuiSegEdit::cuiSegEdit(const cmcCellCapsule* callerCapsule, int32_t, int pattern)
    : ownerGrid(callerCapsule ? qobject_cast<QWidget*>(callerCapsule->Sender) : nullptr),
      mainForm(ownerGrid ? ownerGrid->window() : nullptr),
      caller(std::make_unique<cmcCellCapsule>()), segments(std::make_unique<Segchar>())
{
    // The copy keeps the caller's cell and capsule usable after the opening call has returned.
    if (callerCapsule) caller->Assign(*callerCapsule);

    auto* popup = new cuiPopupForm(ownerGrid, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                                  Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The form owns the editor: destroying the form deletes it.
    popup->OnDestroy = [this] { delete this; };
    form = popup;
    form->setWindowTitle(
        QString::fromUtf8(gGTex->GetText("GI_AppInd_CharacterEditorCaption", 0).c_str()));

    auto* layout = new QHBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QFrame* boxPanel = BorderPanel(form);
    auto* boxLayout = new QVBoxLayout(boxPanel);
    boxLayout->setContentsMargins(5, 5, 5, 5);
    paintBox = new SegPaintBox(*this, boxPanel);
    paintBox->setObjectName("paintBox");
    paintBox->setFixedSize(kBoxSize, kBoxSize);
    boxLayout->addWidget(paintBox);
    layout->addWidget(boxPanel);

    QFrame* buttonPanel = BorderPanel(form);
    auto* buttons = new QVBoxLayout(buttonPanel);
    buttons->setContentsMargins(5, 5, 5, 5);
    buttons->setSpacing(4);
    buttons->addStretch(1);
    okButton = new QPushButton(
        QString::fromUtf8(gGTex->GetText("GI_AppInd_Button_OkCancel", 0).c_str()), buttonPanel);
    cancelButton = new QPushButton(
        QString::fromUtf8(gGTex->GetText("GI_AppInd_Button_OkCancel", 1).c_str()), buttonPanel);
    okButton->setFixedWidth(kButtonWidth);
    cancelButton->setFixedWidth(kButtonWidth);
    okButton->setDefault(true);
    // Esc anywhere in the editor is Cancel, whichever of its widgets has the focus.
    cuiOnEscape(form, {form, paintBox, okButton, cancelButton}, [this] { Release(); });
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addWidget(buttonPanel);

    QObject::connect(okButton, &QPushButton::clicked, form, [this] { Commit(); });
    QObject::connect(cancelButton, &QPushButton::clicked, form, [this] { Release(); });
    // Closing the window acts as Cancel.
    cuiOnClose(form, [this] { Release(); });

    form->adjustSize();
    form->setFixedSize(form->sizeHint());
    // The fixed size is taken before the form is placed under the caller's cell.
    cuiPlaceUnderCell(caller.get(), form);
    segments->SetBits(static_cast<uint32_t>(pattern));

    // Disabling the main window makes the editor modal in effect, and enabling the form afterwards
    // keeps the editor itself usable.
    if (mainForm) mainForm->setEnabled(false);
    form->setEnabled(true);
    form->show();
    form->activateWindow();
    okButton->setFocus();
    cuiTakeKeysFor(form, ownerGrid.data());
}

// Release already gave the focus back, so this only covers a form destroyed without a Release.
cuiSegEdit::~cuiSegEdit()
{
    // The sheet gets the focus back, so its cursor shows as before.
    if (!released && mainForm) cuiGiveBack(mainForm, ownerGrid);
}

double cuiSegEdit::Scale() const
{
    // Each extent is at least 1, so the division cannot be by zero. The smaller ratio fits the
    // larger extent: with a 90 by 45 pattern the scale is min(180/90, 180/45) = 2.
    const int w = std::max(segments->MaxX - segments->MinX, 1);
    const int h = std::max(segments->MaxY - segments->MinY, 1);
    return std::min(static_cast<double>(kDrawSize) / w, static_cast<double>(kDrawSize) / h);
}

void cuiSegEdit::Draw(QWidget* box)
{
    QPainter painter(box);
    // Lit segments black, dark ones white, on the form's own colour.
    painter.fillRect(box->rect(), box->palette().color(QPalette::Window));
    // An empty pattern paints only the background.
    if (segments->Count() == 0) return;
    const double s = Scale();
    for (const Segment& seg : segments->Segments) {
        // Segments that cannot be clicked are not drawn.
        if (!seg.Clickable) continue;
        const QColor color = seg.State ? Qt::black : Qt::white;
        painter.setPen(color);
        painter.setBrush(color);
        for (const dataTriangle& t : seg.Triangles) {
            QPolygon polygon;
            for (const dataPoint& p : t.p)
                polygon << QPoint(static_cast<int>((p.x - segments->MinX) * s) + kMargin,
                                  static_cast<int>((p.y - segments->MinY) * s) + kMargin);
            painter.drawPolygon(polygon);
        }
    }
}

void cuiSegEdit::ClickAt(int x, int y)
{
    // After release the form may still show, but clicks no longer change the pattern.
    if (released || segments->Count() == 0) return;
    const double s = Scale();
    // This is the inverse of Draw's mapping: a click at x = 70 with s = 2 gives (70 - 10) / 2 = 30
    // units right of MinX.
    segments->Toggle(static_cast<int>((x - kMargin) / s) + segments->MinX,
                     static_cast<int>((y - kMargin) / s) + segments->MinY);
    paintBox->update();
}

void cuiSegEdit::Commit()
{
    if (released) return;
    cmcCellObj picked;
    // The choice is a Flex0 cell with the bits as decimal text, for example bits 5 give "5". The
    // call copies the caller, takes the choice as its parent and carries the same text.
    picked.CellId = Flex0;
    cmcCellCapsule choice;
    choice.Cell = &picked;
    choice.Mode = 2;
    choice.EditText = std::to_string(segments->GetBits());
    cmcCellCapsule call;
    call.Assign(*caller);
    call.Parent = &choice;
    call.Mode = 2;
    call.Key = 0;
    call.EditText = choice.EditText;
    indActiveCell().Execute(&call, 1);
    // The form is released only after the dispatcher has taken the choice.
    Release();
}

void cuiSegEdit::Release()
{
    if (released) return;
    // The flag is set before the release, so a Release reached again while the popup is being
    // released returns at once.
    released = true;
    cuiReleasePopup(form, ownerGrid.data());
    // Now, not when the form goes: keys typed past OK reach the sheet at once.
    if (mainForm) cuiGiveBack(mainForm, ownerGrid);
}
