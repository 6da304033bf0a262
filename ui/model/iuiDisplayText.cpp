/*
 * Draws a display text as filled triangles, taken from indDisplayTextShapes, in the painter's pen
 * colour. iuiInstallConvDrawing hands this drawing and a pen-colour setter to gConvHost so that
 * converters can draw on the window layer.
 */
#include "ui/model/iuiDisplayText.h"

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include "common/cmcCellCapsule.h"
#include "model/Segchar.h"
#include "model/indConvHost.h"
#include "model/indDisplayText.h"
#include "ui/cuiFontColor.h"

void indDrawDisplayText(cmcCellCapsule* c, const uint8_t* text, int length, int perLine, int lines,
                        const uint8_t* userTable)
{
    // Without a canvas, a rectangle or the host's segment table, nothing is drawn and the painter
    // is left untouched.
    if (!c->Canvas || !c->Rect || !gConvHost.Segments) return;
    QPainter& painter = *c->Canvas;
    // Pen and brush are saved here and put back after the loop, so the caller's painter state
    // survives.
    const QPen pen = painter.pen();
    const QBrush brush = painter.brush();
    // The brush takes the pen colour so each triangle is filled in the font colour as well as
    // outlined in it.
    painter.setBrush(pen.color());
    painter.setPen(QPen(pen.color()));
    for (const indTriangle& t : indDisplayTextShapes(*c->Rect, text, length, perLine, lines,
                                                     userTable, *gConvHost.Segments))
        painter.drawPolygon(QPolygon({t[0], t[1], t[2]}));
    painter.setBrush(brush);
    painter.setPen(pen);
}

void iuiInstallConvDrawing()
{
    gConvHost.DrawDisplayText = &indDrawDisplayText;
    gConvHost.SetFontColor = [](cmcCellCapsule* c, cmcColor color) {
        if (!c->Canvas) return;
        QPen pen = c->Canvas->pen();
        pen.setColor(cuiToQColor(color));
        c->Canvas->setPen(pen);
    };
}
