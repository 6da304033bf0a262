#pragma once
// What the X server shows of a window, and the text drawn in it.
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "common/cmcCellObj.h"
#include "ui/cuiGrid.h"
#include "ui/cuiSheet.h"

// The colours of the area by the number of their pixels.
inline std::map<QRgb, int> ColoursIn(const QImage& shot, const QRect& area)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[shot.pixel(x, y) | 0xFF000000];
    return counts;
}

// The most common of the colours: the background.
inline QRgb BackgroundOf(const std::map<QRgb, int>& counts)
{
    QRgb background = 0;
    int most = -1;
    for (const auto& [colour, n] : counts)
        if (n > most) {
            most = n;
            background = colour;
        }
    return background;
}

// Pixels of the area that differ clearly from its background: a cell without
// text has none.
inline int InkIn(const QImage& shot, const QRect& area)
{
    const std::map<QRgb, int> counts = ColoursIn(shot, area);
    const QRgb background = BackgroundOf(counts);
    int ink = 0;
    for (const auto& [colour, n] : counts)
        if (std::abs(qGray(colour) - qGray(background)) > 60) ink += n;
    return ink;
}

// The screen's pixels under the area of the widget (in its coordinates), as
// the X server holds them.
inline QImage ScreenUnder(const QWidget* widget, const QRect& area)
{
    const QPoint origin = widget->mapToGlobal(area.topLeft());
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, origin.x(), origin.y(), area.width(), area.height())
        .toImage();
}

// What the check finds amiss on the screen, once the X server has caught up
// with what the program drew (up to 2 s): empty when nothing is.
inline std::string OnceShown(const std::function<std::string()>& check)
{
    std::string amiss;
    (void)QTest::qWaitFor(
        [&] {
            QApplication::processEvents();
            amiss = check();
            return amiss.empty();
        },
        2000);
    return amiss;
}

// The lines of the sheet's cells that are not wholly inside their cell
// and the visible part of the grid, or whose last character the X server
// does not show.
inline std::string CutLines(cuiSheet& sheet)
{
    cuiGrid* grid = sheet.Grid();
    QWidget* view = grid->viewport();
    const QRegion visible = view->visibleRegion();
    const QImage shown = ScreenUnder(view, view->rect());
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    std::string cut;
    for (int r = 0; r < sheet.RowCount(); ++r) {
        for (int c = 0; c < sheet.ColCount(); ++c) {
            cmcCellObj* cell = sheet.GetCell(c, r);
            const QRect rect = grid->CellRect(c, r);
            const std::string text =
                sheet.ShownText(painter, cell, QRect(QPoint(0, 0), rect.size()), false);
            QFont font;
            sheet.ApplyCellFont(cell, font);
            const QFontMetrics fm(font);
            const QStringList lines = QString::fromUtf8(text.c_str()).split('\n');
            const int alignH = cell->Attr & CELL_AlignH;
            const int alignV = (cell->Attr & CELL_AlignV) >> 2;
            const int height = fm.height() * static_cast<int>(lines.size());
            int y = alignV == 1   ? rect.top() + (rect.height() - height) / 2
                    : alignV == 2 ? rect.bottom() - height - 1
                                  : rect.top() + 1;
            for (const QString& line : lines) {
                const int width = fm.horizontalAdvance(line);
                const int x = alignH == 1   ? rect.left() + (rect.width() - width) / 2
                              : alignH == 2 ? rect.right() - width - 3
                                            : rect.left() + cuiSheet::kTextMargin;
                const QRect whole(x, y, width, fm.height());
                y += fm.height();
                if (line.trimmed().isEmpty()) continue;
                const int lastLeft = x + fm.horizontalAdvance(line.left(line.size() - 1));
                const QRect last =
                    QRect(lastLeft, whole.top(), x + width - lastLeft, whole.height())
                        .intersected(shown.rect());
                if (!rect.contains(whole) || !(QRegion(whole) - visible).isEmpty() ||
                    last.isEmpty() || InkIn(shown, last) < 1)
                    cut += " (" + line.toStdString() + ")";
            }
        }
    }
    return cut;
}
