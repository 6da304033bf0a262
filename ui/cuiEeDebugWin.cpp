/*
 * Builds a fixed-size dialog around a sheet whose cells this window answers itself, from the main
 * model's image and snapshot, through a static handler that reads gMain. Set Comp sends a snapshot
 * event and then posts a redraw; Redraw sends an image-changed event. Redraw and goto events come
 * back through OnEvent. Closing runs FormClose, which schedules the form's deletion. The form's
 * destroy hook then deletes this object, whose destructor unregisters from the event manager and
 * deletes the sheet.
 */
#include "ui/cuiEeDebugWin.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcEeprom.h"
#include "common/cmcEvMan.h"
#include "common/cmcGTex.h"
#include "model/indActiveCell.h"
#include "model/indCellId.h"
#include "ui/cuiBevelPanel.h"
#include "ui/cuiCloseWatch.h"
#include "ui/cuiGrid.h"
#include "ui/cuiPopupForm.h"
#include "ui/cuiSheet.h"
#include "ui/cuiWindowPlace.h"
#include "ui/model/indMain.h"

namespace
{

// Without gMain the capsule is left as it is. Either way the answer is no action, so the sheet
// never starts an edit here.
uint8_t HandleCell(void*, cmcCellCapsule* capsule, int)
{
    if (gMain) cuiEeDebugWin::AnswerCell(*capsule, gMain->Image, gMain->Snapshot);
    return CELL_ActNone;
}

} // namespace

cuiEeDebugWin::cuiEeDebugWin(QWidget* owner, const std::string& caption, cmcGTex* table,
                             const std::string& sheetName, cuiImageList* images)
    : owner(owner)
{
    gEvMan->AddHandler<&cuiEeDebugWin::OnEvent>(this);

    // The form's destruction deletes this object while the sheet's widgets still stand.
    auto* popup = new cuiPopupForm(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                              Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                              Qt::WindowCloseButtonHint);
    popup->OnDestroy = [this] { FormDestroy(); };
    form = popup;
    form->setWindowTitle(QString::fromUtf8(caption.c_str()));

    QFrame* inner = nullptr;
    QFrame* panel = cuiBevelPanel(form, &inner);
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(0, 0, 0, 0);
    auto* host = new QWidget(inner);
    innerLayout->addWidget(host);

    sheet = new cuiSheet(host, nullptr, Flex0, 0, table, sheetName, images);
    sheet->SetCellHandler(&HandleCell, this);
    sheet->Show();
    cuiGrid* grid = sheet->Grid();
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Every column in sight beside the scroll bar; at most half the screen high.
    int columns = 0;
    for (int c = 0; c < grid->ColCount(); ++c)
        columns += grid->ColWidth(c);
    int rows = 0;
    for (int r = 0; r < grid->RowCount(); ++r)
        rows += grid->RowHeight(r);
    // The grid's frame and the sheet panel's frame, each counted on both sides.
    const int chrome =
        2 * grid->frameWidth() + 2 * static_cast<QFrame*>(sheet->GridPanel())->frameWidth();
    const int scrollBar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    const QScreen* screen =
        owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const int halfScreen = screen ? screen->availableGeometry().height() / 2 : 400;
    // The bevel's 8-pixel margin plus its two 2-pixel lines, on both sides: 24 pixels.
    const int frame = 2 * (8 + 2 + 2);
    const int width = columns + scrollBar + chrome;
    // Tall sheets are cut to half the screen less the bevel: rows totalling 2000 on a screen with
    // 1080 available give min(2000 + chrome, 516).
    const int height = std::min(rows + chrome, std::max(halfScreen - frame, 100));
    host->setFixedSize(width, height);
    panel->setGeometry(0, 0, width + frame, height + frame);
    form->resize(panel->width(), panel->height());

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
    // The form grows by the tallest button plus 10 pixels, which makes room for the button row
    // under the panel.
    form->resize(form->width(), form->height() + size.height() + 10);
    int right = form->width();
    // All buttons take the largest size hint and are placed right to left from the right edge with
    // 5-pixel gaps: Close rightmost, then Set Comp, then Redraw.
    for (QPushButton* b : {closeButton, setCompButton, redrawButton}) {
        b->setGeometry(right - 5 - size.width(), form->height() - 5 - size.height(), size.width(),
                       size.height());
        right = b->x();
    }
    form->setFixedSize(form->size());
    if (owner) cmcCenterControl(*form, *owner);
    QObject::connect(closeButton, &QPushButton::clicked, form, [this] { CloseClick(); });
    QObject::connect(setCompButton, &QPushButton::clicked, form, [this] { SetCompClick(); });
    QObject::connect(redrawButton, &QPushButton::clicked, form, [this] { RedrawClick(); });

    // The owner is enabled again, so the main form stays usable beside this window.
    if (owner) owner->setEnabled(true);
    cuiOnClose(form, [this] { FormClose(); });
    // Close is the cancel button: Esc on the sheet or any button closes.
    cuiOnEscape(form, {grid, closeButton, setCompButton, redrawButton}, [this] { CloseClick(); });
    form->show();
}

cuiEeDebugWin::~cuiEeDebugWin()
{
    // At exit the window may outlast the event manager.
    if (gEvMan) gEvMan->RemoveHandler<&cuiEeDebugWin::OnEvent>(this);
    delete sheet;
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
    // The snapshot is taken before the redraw, so the warning marks compare against the new
    // snapshot.
    gEvMan->Send(EV_DebugSnapshot, 0, 0);
    gEvMan->Post(EV_EeDebugRedraw, 0, 0);
}

void cuiEeDebugWin::RedrawClick()
{
    gEvMan->Send(EV_ImageChanged, 0, 0);
}

void cuiEeDebugWin::RedrawAll()
{
    cmcCellObj every;
    every.Category = 0;
    every.CellId = 0;
    every.Index = -1;
    cmcCellCapsule capsule;
    capsule.Cell = &every;
    sheet->RedrawCells(&capsule, CELL_RedrawAll);
}

void cuiEeDebugWin::AnswerCell(cmcCellCapsule& capsule, const cmcEeprom& image,
                               const cmcEeprom& snapshot)
{
    const cmcCellObj* cell = capsule.Cell;
    if (!cell) return;
    char text[16];
    const int32_t a = cell->Index;
    if (cell->CellId == Flex0) {
        // An index outside the image shows an empty cell.
        if (a < 0 || a >= image.GetSize()) {
            capsule.DispText.clear();
            return;
        }
        std::snprintf(text, sizeof text, "%02X", image.GetByte(a));
        capsule.DispText = text;
        // Bytes are marked only when the snapshot matches the image in size; a snapshot of another
        // size marks nothing.
        if (snapshot.GetSize() == image.GetSize() && snapshot.GetByte(a) != image.GetByte(a)) {
            capsule.Flags |= CELL_Warning;
            capsule.MarkPos = 2;
        }
    } else if (cell->CellId == Flex1) {
        // Only the low 16 bits show: index 0x12345 reads "2345".
        std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(a) & 0xFFFFu);
        capsule.DispText = text;
    } else {
        capsule.DispText = cell->GetDispText();
    }
}

void cuiEeDebugWin::CellOfAddress(int32_t address, int32_t* column, int32_t* row)
{
    *column = address % 16 * 2 + 3;
    *row = address / 16 + 3;
}

void cuiEeDebugWin::OnEvent(const dst_EvMan_Event& event)
{
    if (event.Type == EV_EeDebugRedraw) {
        RedrawAll();
    } else if (event.Type == EV_EeDebugGoto) {
        // A negative address is also skipped, since its cell would lie above or left of the data.
        int32_t column = 0, row = 0;
        CellOfAddress(event.Param2, &column, &row);
        // An address beyond the sheet has no cell to go to.
        if (event.Param2 >= 0 && column < sheet->ColCount() && row < sheet->RowCount())
            sheet->SetCurrent(column, row);
    }
}
