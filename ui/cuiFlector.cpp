/*
 * Places popups below a cell and builds the drop-down list that a list cell opens: a frameless
 * popup form holding a sheet, sized to the sheet's contents and bounded by the work area. The
 * object deletes itself when its form is destroyed. Release closes the form once, whether Esc,
 * loss of activation, an end-of-edit event or the closing of the owning grid triggers it. The
 * event handler is added in the constructor and removed in the destructor.
 */
#include "ui/cuiFlector.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "common/cmcCellCapsule.h"
#include "common/cmcEvMan.h"
#include "ui/cuiCloseWatch.h"
#include "ui/cuiGrid.h"
#include "ui/cuiPopupForm.h"
#include "ui/cuiSheet.h"
#include "ui/cuiWindowPlace.h"

void cuiPlaceUnderCell(const cmcCellCapsule* capsule, QWidget* window)
{
    const QRect work = cuiWorkArea(*window);
    QRect cell;
    auto* grid = capsule ? qobject_cast<QAbstractScrollArea*>(capsule->Sender) : nullptr;
    // The cell rectangle is in viewport coordinates, so it is mapped to the screen through the
    // grid's viewport. Without a rectangle, the grid's top-left corner serves as an empty cell;
    // without a grid, the work area's corner does.
    if (grid && capsule->Rect) {
        const QPoint topLeft = grid->viewport()->mapToGlobal(capsule->Rect->topLeft());
        cell = QRect(topLeft, capsule->Rect->size());
    } else if (grid) {
        cell = QRect(grid->mapToGlobal(QPoint(0, 0)), QSize(0, 0));
    } else {
        cell = QRect(work.topLeft(), QSize(0, 0));
    }
    const int w = window->frameGeometry().width();
    const int h = window->frameGeometry().height();
    int top = cell.bottom() + 1;
    bool fitted = true;
    // The window goes below the cell first, above it when that overflows, and is pinned to the
    // work area's bottom and marked unfitted when neither fits. With a work area of 0..767, a cell
    // spanning 600..700 and a height of 200: 701+200 exceeds 768, and 600-200 is at least 0, so
    // top becomes 400.
    if (top + h > work.bottom() + 1) {
        if (cell.top() - h < work.top()) {
            top = work.bottom() + 1 - h;
            fitted = false;
        } else {
            top = cell.top() - h;
        }
    }
    int left = cell.left() + 8;
    if (left + w > work.right() + 1) {
        left = work.right() + 1 - w;
        // The window moves wholly left of the cell only when it had to cover the cell vertically,
        // so it doesn't hide the cell.
        if (!fitted && cell.left() - w >= work.left()) left = cell.left() - w;
    }
    window->move(left, top);
}

cuiFlector::cuiFlector(const cmcCellCapsule* caller, int32_t pickCellId, int32_t preselect,
                       cmcGTex* texts, const std::string& sheetName)
    : ownerGrid(caller ? caller->Sender : nullptr), texts(texts), sheetName(sheetName),
      images(caller ? static_cast<cuiImageList*>(caller->Owner) : nullptr)
{
    auto* popup =
        new cuiPopupForm(qobject_cast<QWidget*>(ownerGrid), Qt::Popup | Qt::FramelessWindowHint);
    // Destroying the popup deletes this object, which ties the object's lifetime to the form.
    popup->OnDestroy = [this] { delete this; };
    form = popup;
    sheet = new cuiSheet(form, caller, pickCellId, preselect, texts, this->sheetName, images);
    sheet->SetPopupMode(true);
    sheet->Show();

    // Measured without scroll bars; they come only when the list outgrows the screen.
    sheet->Grid()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sheet->Grid()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // If this size is larger than the work area in either direction, both bars are turned on, the
    // sheet's full size is read again and each side is capped to the work area.
    const QSize full = sheet->FitBox(form, QSize());
    int width = full.width();
    int height = full.height();
    const QRect work = cuiWorkArea(*form);
    if (width > work.width() || height > work.height()) {
        sheet->Grid()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        sheet->Grid()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        width = sheet->GetFullWidth();
        height = sheet->GetFullHeight();
        width = std::min(width, work.width());
        height = std::min(height, work.height());
    }
    form->resize(width, height);

    sheet->ResetScroll();
    // Placing comes after resizing because cuiPlaceUnderCell reads the window's frame size.
    cuiPlaceUnderCell(caller, form);
    form->show();
    sheet->Grid()->setFocus();
    // Esc and the loss of activation end the drop-down.
    cuiOnEscape(
        form, {form, sheet->Grid()}, [this] { Release(); }, true);
    cuiTakeKeysFor(form, ownerGrid);
    if (gEvMan) gEvMan->AddHandler<&cuiFlector::OnEvent>(this);
}

cuiFlector::~cuiFlector()
{
    // Unregistering first keeps events from reaching this object while it is being torn down.
    if (gEvMan) gEvMan->RemoveHandler<&cuiFlector::OnEvent>(this);
    delete sheet;
}

void cuiFlector::Release()
{
    // Esc, deactivation and events may all arrive, but the popup is released only once.
    if (released) return;
    released = true;
    cuiReleasePopup(form, ownerGrid);
}

void cuiFlector::OnEvent(const dst_EvMan_Event& event)
{
    // Any end-of-edit event closes the list. A close event closes it only when its Param1 carries
    // the address of this list's owning grid.
    if (event.Type == EV_EndEdit || (event.Type == EV_Close && ownerGrid &&
                                     event.Param1 == reinterpret_cast<intptr_t>(ownerGrid)))
        Release();
}
