/*
 * Keeps a list of panels, each with a width, an owner-drawn flag and a text, and paints them side
 * by side from the left edge. PanelRect sums the widths of the panels before index i. paintEvent
 * clips to each panel's rectangle, then either draws the panel's text or calls OnDrawPanel. Every
 * panel change schedules a repaint, and a resize is passed on to OnResize.
 */
#include "ui/cuiStatusBar.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

cuiStatusBar::cuiStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

void cuiStatusBar::InsertPanel(int i, int width, bool ownerDrawn)
{
    // An index out of range is clamped, so InsertPanel(99, ...) on three panels appends a fourth.
    i = std::clamp(i, 0, PanelCount());
    panels.insert(panels.begin() + i, Panel{width, ownerDrawn, {}});
    update();
}

void cuiStatusBar::SetPanelWidth(int i, int width)
{
    // at() throws for a bad index; a negative width is stored as 0.
    panels.at(i).width = std::max(width, 0);
    update();
}

void cuiStatusBar::SetPanelText(int i, const QString& text)
{
    panels.at(i).text = text;
    update();
}

QRect cuiStatusBar::PanelRect(int i) const
{
    int left = 0;
    for (int k = 0; k < i; ++k)
        left += panels[k].width;
    // The last panel takes whatever width is left. For example, widths 100 and 50 in a 400-pixel
    // bar give the second panel 300; the result is never below zero.
    int w = i == PanelCount() - 1 ? std::max(width() - left, 0) : panels.at(i).width;
    return QRect(left, 0, w, height());
}

QSize cuiStatusBar::sizeHint() const
{
    return QSize(200, fontMetrics().height() + 8);
}

void cuiStatusBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    p.setPen(palette().mid().color());
    p.drawLine(0, 0, width(), 0);
    for (int i = 0; i < PanelCount(); ++i) {
        // Panels start one pixel down so that they leave the top border line alone.
        QRect r = PanelRect(i).adjusted(0, 1, 0, 0);
        if (r.width() <= 0) continue;
        p.save();
        p.setClipRect(r);
        if (panels[i].ownerDrawn) {
            if (OnDrawPanel) OnDrawPanel(*this, p, i, r);
        } else {
            p.setPen(palette().buttonText().color());
            p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, panels[i].text);
        }
        p.restore();
    }
}

void cuiStatusBar::resizeEvent(QResizeEvent* e)
{
    QStatusBar::resizeEvent(e);
    if (OnResize) OnResize(*this);
}
